// A clerk's saves against a company's database, on SQLite or, when
// CORVANE_TEST_PG names a server ("host:port"), on PostgreSQL: each through
// the store its window's save calls, against every statement it sent
// replayed bare (replayAll: in the same transactions, on the same
// connection, each text prepared once for every round, as the program
// keeps its own), in alternating rounds, what the last round wrote put back
// untimed before each (goal: ratio at most 1.3 each; at 1,000,000 contracts
// within 1.5 times the figure at 100,000). The company (bench/Company.h)
// has its contracts' serial numbers, their sign-off documents, ten receipt
// instalments each with their receipts, and a bill per contract:
// - write-contract-numbered: a new contract numbered and saved (the record
//   window's 确定 on a new contract: the next serial, whether the number is
//   taken in every table that names contracts, the insert, the read back);
// - write-contract-save: a contract not yet submitted saved again (确定 on a
//   saved contract, held to the row as the window read it);
// - write-contract-delete: that contract deleted from the list;
// - write-plan-save: HT-BENCH's 20 receipt instalments saved, one changed
//   (the plan window's 保存);
// - write-receipt: a receipt recorded against two of its instalments (the
//   receipt window's record of a printed bill);
// - write-payment-form: a payment form saved against one of HT-BENCH's 20
//   payment instalments (the payment window's 生成报销单: the form, its line,
//   the payment record and the lowered balance, the approval path).

#include <QApplication>
#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "Company.h"
#include "contracts/ContractStore.h"
#include "contracts/RecordSheet.h"
#include "db/Sql.h"
#include "payments/PaymentStore.h"
#include "plans/PlanStore.h"
#include "receipts/ReceiptStore.h"
#include "testsupport/TestEnvironment.h"

using namespace corvane;
using namespace corvane::bench;

namespace {

constexpr int kRounds = 15;

class Database {
public:
    Database()
    {
        openFreshDatabase(QStringLiteral("writes"), m_dir);
        fillCompany(Plans::Receipt);
        const UntimedFill untimed;
        // The serials numbering continues from, and a bill of each contract.
        runSql(QStringLiteral("UPDATE 合同信息 SET 流水号 = id WHERE 合同编号 LIKE 'HT-0%'"));
        runSql(
            QStringLiteral("INSERT INTO 票据 (入库单编号, 票据编号, 合同编号, 金额) "
                           "SELECT 'RK' || (id / 10000), 'P' || id, 合同编号, 1000 FROM 合同信息"));
        runSql(onPostgres() ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
    }

private:
    QTemporaryDir m_dir;
};

qint64 valueOf(const QString& sql)
{
    const auto row = selectFirstQuiet(sql);
    if (!row) fail(sql + QLatin1Char('\n') + row.error().description);
    return row->value(0).toLongLong();
}

// HT-BENCH as its windows were opened on it: the saves hold it by its id.
contract::OpenedContract benchContract()
{
    return {valueOf(QStringLiteral("SELECT id FROM 合同信息 WHERE 合同编号 = '%1'").arg(kBenchContract)),
            kBenchContract};
}

contract::RecordSheet benchSheet()
{
    contract::RecordSheet s;
    s.name = QStringLiteral("第12号楼电梯维修合同");
    s.counterparty = QStringLiteral("华东第12工程有限公司");
    s.bank = QStringLiteral("中国工商银行第12支行");
    s.account = QStringLiteral("6222000000012");
    s.typeCode = QStringLiteral("BT1");
    s.amount = 12000000;
    s.start = QDate(2027, 1, 1);
    s.end = QDate(2027, 12, 31);
    s.mainTerms = QStringLiteral("每季度检修一次");
    return s;
}

contract::NewContract numberedContract()
{
    contract::NewContract c;
    c.automatic = true;
    c.prefix = QStringLiteral("HT");
    c.columns = contract::savedColumns(benchSheet(), QStringLiteral("E001"));
    c.columns.emplace_back(QStringLiteral("对应部门"), QStringLiteral("D9"));
    return c;
}

// `work` against the statements it sent, replayed bare; `reset` puts back
// what either wrote, untimed before each.
template <class Work, class Reset>
void timeWrite(const char* name, Work&& work, Reset&& reset)
{
    reset();
    const std::vector<SentStatement> sent = statementsOf(work);
    const auto statements = std::count_if(sent.begin(), sent.end(), [](const SentStatement& s) { return !isBound(s); });
    reset();
    PreparedReplay prepared;
    const Medians m = alternate(
        kRounds, [&] { replayAll(sent, &prepared); }, work, reset);
    fprintf(stderr, "%s: %.2f ms, its %td statements bare %.2f ms, ratio %.2f\n", name, m.ms, statements, m.rawMs,
            m.ratio());
    reportCase(name, statements, m);
}

void newContract()
{
    const qint64 last = valueOf(QStringLiteral("SELECT MAX(id) FROM 合同信息"));
    timeWrite(
        "write-contract-numbered",
        [] {
            const auto out = contract::insertContract(numberedContract());
            if (out.outcome != contract::InsertedContract::Inserted)
                fail(QStringLiteral("numbering: ") + out.error.description);
        },
        [&] { runSql(QStringLiteral("DELETE FROM 合同信息 WHERE id > %1").arg(last)); });
}

// A contract not yet submitted, numbered as the record window numbers it.
contract::InsertedContract unsubmitted()
{
    const auto out = contract::insertContract(numberedContract());
    if (out.outcome != contract::InsertedContract::Inserted)
        fail(QStringLiteral("numbering: ") + out.error.description);
    return out;
}

void contractSave()
{
    const contract::InsertedContract saved = unsubmitted();
    contract::RecordSheet changed = benchSheet();
    changed.amount = 13000000;
    changed.mainTerms = QStringLiteral("每月检修一次");
    const ColumnValues columns = contract::savedColumns(changed, QStringLiteral("E001"));
    const ColumnValues before = contract::savedColumns(benchSheet(), QStringLiteral("E001"));
    timeWrite(
        "write-contract-save",
        [&] {
            const auto out = contract::updateEditableContract(saved.id, columns, saved.version);
            if (out.kind != contract::ContractSaveOutcome::Done) fail(QStringLiteral("save ") + out.error.description);
        },
        // The row as the window read it, so every save is held to it.
        [&] {
            QStringList sets;
            QVariantList values;
            for (const auto& [name, value] : before) {
                sets << name + QStringLiteral(" = ?");
                values << value;
            }
            Statement put(QStringLiteral("UPDATE 合同信息 SET ") + sets.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE id = ?"),
                          values + QVariantList{saved.id});
            if (!put.exec()) fail(put.error().description);
        });
    runSql(QStringLiteral("DELETE FROM 合同信息 WHERE id = %1").arg(saved.id));
}

void contractDelete()
{
    const contract::InsertedContract saved = unsubmitted();
    const QString copy = QStringLiteral("bench_deleted");
    // The contract's row as inserted, put back under its id before each.
    runSql(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM 合同信息 WHERE id = %2").arg(copy).arg(saved.id));
    timeWrite(
        "write-contract-delete",
        [&] {
            const auto out = contract::deleteContract(saved.id, contract::DeletableWhile::NeverSubmitted);
            if (out.kind != contract::WriteOutcome::Done) fail(QStringLiteral("delete ") + out.error.description);
        },
        [&] {
            runSql(QStringLiteral("DELETE FROM 合同信息 WHERE id = %1").arg(saved.id));
            runSql(QStringLiteral("INSERT INTO 合同信息 SELECT * FROM %1").arg(copy));
        });
    runSql(QStringLiteral("DROP TABLE %1").arg(copy));
}

void planSave()
{
    const auto loaded = plans::instalmentsOf(plans::PlanKind::Receipt, kBenchContract);
    if (!loaded || loaded->size() != 20) fail(QStringLiteral("HT-BENCH's instalments"));
    std::vector<plans::InstalmentToSave> rows;
    for (const plans::StoredInstalment& s : *loaded)
        rows.push_back({s.id, s.date, s.amount, s.balance, s.condition, s});
    rows[3].condition = QStringLiteral("验收合格后支付");
    const qint64 changed = loaded->at(3).id;
    const contract::OpenedContract opened = benchContract();
    timeWrite(
        "write-plan-save",
        [&] {
            const auto out = plans::savePlan(plans::PlanKind::Receipt, opened, rows);
            if (out.kind != plans::PlanSaveOutcome::Saved) fail(QStringLiteral("plan ") + out.error.description);
        },
        [&] { runSql(QStringLiteral("UPDATE 合同收款计划表 SET 收款条件 = NULL WHERE ID = %1").arg(changed)); });
}

void receipt()
{
    const auto loaded = plans::instalmentsOf(plans::PlanKind::Receipt, kBenchContract);
    if (!loaded || loaded->size() < 2) fail(QStringLiteral("HT-BENCH's instalments"));
    const std::vector<receipts::Collected> collected = {{loaded->at(0).id, Decimal::whole(300)},
                                                        {loaded->at(1).id, Decimal::whole(200)}};
    const qint64 last = valueOf(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM 合同收款记录"));
    const QDateTime now(kCompanyToday, QTime(10, 0));
    timeWrite(
        "write-receipt",
        [&] {
            const auto out = receipts::recordReceipts(QStringLiteral("RK1"), QStringLiteral("P1"), collected, now);
            if (!out || *out != 2) fail(QStringLiteral("receipt ") + (out ? QString() : out.error().description));
        },
        [&] { runSql(QStringLiteral("DELETE FROM 合同收款记录 WHERE ID > %1").arg(last)); });
}

// The tables a payment form's save writes, each with its key: what a
// round added is what lies above the key's highest before the first.
const std::pair<const char*, const char*> kFormTables[] = {
    {"报销单表", "报销单ID"}, {"报销单明细", "ID"}, {"报销附件", "ID"},    {"报销附件图片", "ID"},
    {"报销单审批路径", "ID"}, {"报销单审批", "ID"}, {"合同付款记录", "ID"}};

void paymentForm()
{
    // HT-BENCH's payment instalments, beside the company's receipt ones.
    runSql(QStringLiteral("INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额) "
                          "SELECT '%1', %2, 1000, 1000 FROM %3")
               .arg(kBenchContract, daysAfter(QStringLiteral("2026-01-15"), QStringLiteral("n * 30")), series(20)));
    const qint64 instalment =
        valueOf(QStringLiteral("SELECT MIN(ID) FROM 合同付款计划表 WHERE 合同编号 = '%1'").arg(kBenchContract));
    payments::PaymentRequest q;
    q.contractNumber = kBenchContract;
    q.contractId = benchContract().id;
    q.contractName = QStringLiteral("基准合同");
    q.amount = Decimal::whole(400);
    q.payee = QStringLiteral("华东第9工程有限公司");
    q.userDepartment = QStringLiteral("D9");
    q.department = QStringLiteral("D9");
    q.departmentCategory = QStringLiteral("C1");
    q.subject = QStringLiteral("5501");
    q.paymentDate = kCompanyToday;
    q.付款方式 = QStringLiteral("银行-网上银行");
    q.报销类型 = QStringLiteral("非预算");
    q.报销费用类别 = QStringLiteral("管理费用");
    q.handlerName = QStringLiteral("张三");
    q.operatorCode = QStringLiteral("E001");
    q.now = QDateTime(kCompanyToday, QTime(10, 0));
    q.rows = {payments::GridInstalment{instalment, Decimal::whole(1000), true, Decimal::whole(400)}};
    q.steps = {payments::PathStep{1, QStringLiteral("D9"), QStringLiteral("P01")}};
    std::vector<std::pair<QString, qint64>> before;
    for (const auto& [table, key] : kFormTables)
        before.emplace_back(
            QStringLiteral("DELETE FROM %1 WHERE %2 > ").arg(QString::fromUtf8(table), QString::fromUtf8(key)),
            valueOf(QStringLiteral("SELECT COALESCE(MAX(%2), 0) FROM %1")
                        .arg(QString::fromUtf8(table), QString::fromUtf8(key))));
    timeWrite(
        "write-payment-form",
        [&] {
            const auto out = payments::保存报销单(q);
            if (out.kind != payments::FormSaveOutcome::Saved) fail(QStringLiteral("form ") + out.error.description);
        },
        [&] {
            for (const auto& [sql, last] : before) runSql(sql + QString::number(last));
            runSql(QStringLiteral("UPDATE 合同付款计划表 SET 余额 = 1000 WHERE ID = %1").arg(instalment));
        });
}

}  // namespace

int main(int argc, char** argv)
{
    bench::BenchApplication app(argc, argv);
    test::doubles().clock->current = QDateTime(kCompanyToday, QTime(9, 0));
    std::unique_ptr<Database> db;
    const double built = millisecondsOf([&] { db = std::make_unique<Database>(); });
    fprintf(stderr, "database built in %.1f s\n", built / 1000);
    newContract();
    contractSave();
    contractDelete();
    planSave();
    receipt();
    paymentForm();
    bench::endProcess(0);
}
