// The receipt window against a company's database, on SQLite or, when
// CORVANE_TEST_PG names a server ("host:port"), on PostgreSQL:
// - opening the window as the contract list opens it (handed the row, shown
//   modally) until its first paint, on a contract of 24 instalments (its own
//   20 and its merged supplement's 4) while 合同收款计划表 holds 1,000,000
//   instalments of 100,000 other contracts with 500,000 receipts, against
//   every statement the opening sends replayed bare (forward-only, every
//   column), in alternating rounds (case receipt-window-open; its peak_mb
//   is the growth of the resident size over its rounds);
// - taking the next self-numbered bill of a layout whose 20,000 bills were
//   recorded without printing (no 流水号), where probing one number at a
//   time would run 20,000 queries.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "Company.h"
#include "WindowOpening.h"
#include "app/LoginContext.h"
#include "contracts/ContractHandovers.h"
#include "db/Provision.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "platform/Amounts.h"
#include "receipts/BillStore.h"
#include "receipts/ReceiptStore.h"
#include "receipts/Registration.h"
#include "receipts/frm合同收款.h"
#include "testsupport/TestEnvironment.h"

using namespace corvane;
using namespace corvane::bench;
using namespace corvane::receipts;

namespace {

constexpr int kBills = 20000;

class Database {
public:
    Database()
    {
        settings = openFreshDatabase(QStringLiteral("receipts"), m_dir);
        fill();
    }
    DbSettings settings;

private:
    void fill()
    {
        // 20,000 bills of layout ZD taken without printing: no serial.
        runSql(QStringLiteral("INSERT INTO 票据 (入库单编号, 票据编号, 开票部门编号) SELECT 'ZD', %1, 'D01' FROM %2")
                   .arg(eightDigits(QStringLiteral("n")), series(kBills)));
        fillCompany(Plans::Receipt);
    }
    QTemporaryDir m_dir;
};

Database& database()
{
    static Database db;
    return db;
}

void BM_SelfNumberedBill(benchmark::State& state)
{
    database();
    for (auto _ : state) {
        Transaction tx(DbConnection(), Transaction::Write);
        const auto bill = addSelfNumberedBill(DbConnection(), QStringLiteral("ZD"), QStringLiteral("D01"));
        if (!bill) fail(bill.error().description);
        if (bill->number != selfNumberText(kBills + 1)) fail(QStringLiteral("wrong number ") + bill->number);
        tx.rollback();
    }
}

// The rule as first written: one probe per taken number.
void BM_ProbePerNumber(benchmark::State& state)
{
    database();
    for (auto _ : state) {
        qint64 n = 1;
        for (;;) {
            Statement probe(QStringLiteral("SELECT ID FROM 票据 WHERE 入库单编号 = ? AND 票据编号 = ?"),
                            {QStringLiteral("ZD"), selfNumberText(n)});
            if (!probe.exec()) fail(probe.error().description);
            if (!probe.next()) break;
            ++n;
        }
        if (n != kBills + 1) fail(QStringLiteral("probe"));
    }
}

// What the login set for the clerk of the benchmark's department.
void logIn()
{
    Login().当前部门编号 = QStringLiteral("D9");
    Login().当前部门名称 = QStringLiteral("第9管理处");
    Login().当前岗位代号 = QStringLiteral("P01");
}

// What the contract list hands over for HT-BENCH's row, whose id it read.
contract::ReceiptHandover benchHandover(qint64 id)
{
    return {kBenchContract, QStringLiteral("基准合同"), QStringLiteral("D9 第9管理处"), id, QStringLiteral("D9")};
}

void openWindow(const contract::ReceiptHandover& h) { contract::contractHandovers().frm合同收款(h); }

void windowOpen()
{
    logIn();
    const auto id = selectFirstQuiet(QStringLiteral("SELECT ID FROM 合同信息 WHERE 合同编号 = 'HT-BENCH'"));
    if (!id) fail(id.error().description);
    const contract::ReceiptHandover h = benchHandover(id->value(0).toLongLong());
    reportWindowOpen<frm合同收款>("receipt-window-open", kBenchInstalments, database().settings,
                                  {QString::number(h.id)}, [&] { openWindow(h); });
    // Every second instalment holds one receipt of 500.
    const auto plan = receiptPlanOf(kBenchContract);
    if (!plan) fail(plan.error().description);
    Decimal received;
    for (const ReceiptInstalment& r : *plan) received = received + r.received;
    if (received != Decimal::whole(500 * kBenchInstalments / 2)) fail(QStringLiteral("received sums"));
}

}  // namespace

BENCHMARK(BM_SelfNumberedBill)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ProbePerNumber)->Unit(benchmark::kMillisecond)->Iterations(3);
int main(int argc, char** argv)
{
    bench::BenchApplication app(argc, argv, bench::BenchApplication::WindowFace);
    // A first opening's measuring process (see firstOpeningChild).
    contract::ReceiptHandover handover;
    firstOpeningChild<frm合同收款>(
        app.arguments().mid(1),
        [&](const QStringList& extra) {
            logIn();
            receipts::registerReceiptWindows();
            openListFirst();
            handover = benchHandover(extra.value(0).toLongLong());
        },
        [&] { openWindow(handover); });
    const double built = millisecondsOf([] { database(); });
    fprintf(stderr, "database built in %.1f s\n", built / 1000);
    receipts::registerReceiptWindows();
    windowOpen();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::endProcess(0);
}
