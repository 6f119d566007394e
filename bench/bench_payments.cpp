// The payment window against a company's database, on SQLite or, when
// CORVANE_TEST_PG names a server ("host:port"), on PostgreSQL, each case
// against every statement its work sends, replayed bare (forward-only, every
// column), in alternating rounds:
// - budget-check: the budget check of one department and subject while
//   报销单表 holds 500,000 forms of 200 departments and the income vouchers
//   100,000 lines (goal: within 50 ms);
// - payment-window-open: the window opened as the contract list opens it
//   (handed what the list hands over, shown modally) until its first paint,
//   on a contract of 24 instalments (its own 20 and its merged supplement's
//   4), while 合同付款计划表 holds 1,000,000 instalments of 100,000 other
//   contracts with 500,000 payment records (goal: within 50 ms); its
//   peak_mb is the growth of the resident size over its rounds.

#include <QApplication>
#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "Company.h"
#include "WindowOpening.h"
#include "app/LoginContext.h"
#include "contracts/ContractHandovers.h"
#include "db/Sql.h"
#include "payments/PaymentStore.h"
#include "payments/Registration.h"
#include "payments/frm合同付款处理.h"
#include "testsupport/TestEnvironment.h"

using namespace corvane;
using namespace corvane::bench;
using namespace corvane::payments;

namespace {

void fillBudget()
{
    Transaction tx;
    runSql(
        QStringLiteral(
            "INSERT INTO 报销单表 (报销单编号, 流水号, 部门代号, 报批日期, 审批通过, 报销类型, 报销单类型, 出纳退回) "
            "SELECT 'F' || n, n, 'D' || (100 + n % 200), %1, 0, "
            "CASE WHEN n % 7 = 0 THEN '非预算' ELSE '预算' END, '合同付款', 0 FROM %2")
            .arg(daysAfter(QStringLiteral("2026-01-01"), QStringLiteral("n % 365")), series(500000)));
    runSql(
        QStringLiteral("INSERT INTO 报销单明细 (报销单ID, 科目代号, 金额) SELECT 报销单ID, "
                       "CASE WHEN 报销单ID % 2 = 0 THEN '5501' ELSE '5502' END, 10.5 FROM 报销单表"));
    runSql(QStringLiteral(
               "INSERT INTO 收入凭证 (收款部门编号, 凭证日期, 交审日期) SELECT 'D' || (100 + n % 200), %1, %1 FROM %2")
               .arg(daysAfter(QStringLiteral("2026-01-01"), QStringLiteral("n % 365")), series(50000)));
    runSql(
        QStringLiteral("INSERT INTO 收入凭证明细 (凭证ID, 科目代号, 科目名称, 贷方金额, 借方金额) "
                       "SELECT ID, '5501', '维修费', 100, 1 FROM 收入凭证 UNION ALL "
                       "SELECT ID, '5502', '绿化费', 100, 1 FROM 收入凭证"));
    runSql(
        QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 预算, 支出项) VALUES ('5501', '维修费', 1, 1), "
                       "('5502', '绿化费', 1, 1)"));
    runSql(
        QStringLiteral("INSERT INTO 预算计划 (计划编号, 部门代号, 年度, 审核通过, 审核完成日期) VALUES ('P142', "
                       "'D142', '2026', 1, '2026-01-05')"));
    runSql(QStringLiteral(
        "INSERT INTO 预算详细 (计划编号, 科目代码, 一月, 二月, 三月, 四月, 五月, 六月, 七月, 八月, 九月, 十月, 十一月, "
        "十二月, 数据来源) VALUES ('P142', '5501', 1e6, 1e6, 1e6, 1e6, 1e6, 1e6, 1e6, 1e6, 1e6, 1e6, 1e6, 1e6, "
        "'支出预算')"));
    if (!tx.commit()) fail(tx.error().description);
}

class Database {
public:
    Database()
    {
        settings = openFreshDatabase(QStringLiteral("payments"), m_dir);
        fillBudget();
        fillCompany(Plans::Payment);
    }
    DbSettings settings;

private:
    QTemporaryDir m_dir;
};

void budgetCheck()
{
    const auto run = [] {
        const auto check =
            检查预算余额(QStringLiteral("5501"), Decimal::whole(1), QStringLiteral("2026-12"), QStringLiteral("D142"));
        if (!check || !check->fits) fail(QStringLiteral("budget check"));
    };
    // Its raw: every statement the check sends, replayed bare.
    const std::vector<SentStatement> sent = readsOnly("the budget check", statementsOf(run));
    fprintf(stderr, "budget-check: %d reads replayed as its raw\n", readsAmong(sent));
    const auto raw = [&] {
        if (replayBare(sent) < 1) fail(QStringLiteral("the balance statement gave no line"));
    };
    reportCase("budget-check", 1, alternate(21, raw, run));
}

// What the login set for the clerk of the benchmark's department.
void logIn()
{
    Login().当前部门编号 = QStringLiteral("D9");
    Login().当前部门名称 = QStringLiteral("第9管理处");
    Login().当前岗位代号 = QStringLiteral("P01");
}

// What the contract list hands over for HT-BENCH's row, whose id it read.
contract::PaymentHandover benchHandover(qint64 id)
{
    contract::PaymentHandover h;
    h.number = kBenchContract;
    h.id = id;
    h.name = QStringLiteral("基准合同");
    h.amount = Decimal::whole(24000);
    h.ownerDepartment = QStringLiteral("D9 第9管理处");
    h.ownerDepartmentCode = QStringLiteral("D9");
    h.budgetSubject = QStringLiteral("5501");
    h.userDepartmentText = QStringLiteral("D9 第9管理处");
    h.userDepartmentCode = QStringLiteral("D9");
    h.counterparty = QStringLiteral("华东第9工程有限公司");
    h.bank = QStringLiteral("中国工商银行第9支行");
    h.account = QStringLiteral("6222000000009");
    return h;
}

void openWindow(const contract::PaymentHandover& h) { contract::contractHandovers().frm合同付款处理(h); }

void windowOpen(const DbSettings& s)
{
    logIn();
    const auto id = selectFirstQuiet(QStringLiteral("SELECT ID FROM 合同信息 WHERE 合同编号 = 'HT-BENCH'"));
    if (!id) fail(id.error().description);
    const contract::PaymentHandover h = benchHandover(id->value(0).toLongLong());
    reportWindowOpen<frm合同付款处理>("payment-window-open", kBenchInstalments, s, {QString::number(h.id)},
                                      [&] { openWindow(h); });
    // The window closes and reopens its connection at activation: what that
    // alone takes, beside the figure above.
    std::vector<double> reopens;
    for (int i = 0; i < 15; ++i)
        reopens.push_back(millisecondsOf([] {
            if (ReopenInPlace().isValid()) fail(QStringLiteral("cannot reopen the connection"));
        }));
    fprintf(stderr, "payment-window-open: reopening the connection alone %.1f ms (median)\n", median(reopens));
}

}  // namespace

int main(int argc, char** argv)
{
    bench::BenchApplication app(argc, argv, bench::BenchApplication::WindowFace);
    test::doubles().clock->current = QDateTime(kCompanyToday, QTime(9, 0));
    // A first opening's measuring process (see firstOpeningChild).
    contract::PaymentHandover handover;
    firstOpeningChild<frm合同付款处理>(
        app.arguments().mid(1),
        [&](const QStringList& extra) {
            logIn();
            payments::registerPaymentWindows();
            openListFirst();
            handover = benchHandover(extra.value(0).toLongLong());
        },
        [&] { openWindow(handover); });
    std::unique_ptr<Database> db;
    const double built = millisecondsOf([&] { db = std::make_unique<Database>(); });
    fprintf(stderr, "database built in %.1f s\n", built / 1000);
    payments::registerPaymentWindows();
    // The window first: its first opening is timed in processes of their
    // own, and its warm one follows no other case.
    windowOpen(db->settings);
    budgetCheck();
    FormRegistry::instance().unloadAll();
    CloseConnection();
    return 0;
}
