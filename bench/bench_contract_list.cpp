// Refreshing the contract list (合同筛选's 确定: the list's statement, the
// grid fill and the column fit, until the event loop has painted the grid)
// against the statements the refresh sent (captured through the statement
// layer's trace hook) replayed bare, forward-only, over a company
// of companyContracts() contracts (or the sizes given), each drawn on its
// own (bench_draw) into one of ten departments, a state of companyState
// (bench/Company.h), a type, a day over eight years, a term and an amount,
// listed whole (按全公司显示, 全部) so the window shows every contract, on
// SQLite or, when CORVANE_TEST_PG names a server ("host:port"), on
// PostgreSQL.
//
// The timings alternate one raw read and one refresh, which goes first
// alternating too, so both meet the same state of a shared machine; the
// medians and their ratio are reported. Peak memory (the largest resident
// size) is measured in separate processes, one reading the rows raw and one
// refreshing the list twice, so neither carries the other's or the database
// build's memory. At 1,000,000 rows the list is also sorted by a header
// press (to its paint) and searched for a counterparty (from the typing,
// the pause the search waits for included, to the row found, painted). The
// filter panel is opened before each refresh's clock starts. The first refresh of a program
// just started (the list opened as it opens) is timed in processes of their
// own against the statements a first refresh sent, replayed as the first
// work after the same opening.
//
// A new contract announced (the record window's 确定) is timed in the warm
// process too, to the paint, in the list as listed and sorted.
//
// Each size gives lines of the cases contract-list-refresh,
// contract-list-refresh-first, contract-list-announced-new and
// contract-list-announced-new-sorted for scripts/bench.
//
//   bench_contract_list [rows ...]      default: the company's size

#include <sys/resource.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "app/Changes.h"
#include "app/LoginContext.h"
#include "contracts/frmCorvane.h"
#include "db/Dialect.h"
#include "db/Provision.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/Waits.h"

#include "BenchDatabase.h"
#include "Company.h"

using namespace corvane;

namespace {

using bench::fail;
using bench::median;
using bench::numbersOf;
using bench::onPostgres;
using bench::peakMegabytes;

DbSettings settingsFor(const QString& folder, int rows)
{
    DbSettings s;
    s.company = QStringLiteral("基准物业");
    if (onPostgres()) {
        s.driver = QStringLiteral("QPSQL");
        s.server = qEnvironmentVariable("CORVANE_TEST_PG");
        s.login = QStringLiteral("corvane");
        s.database = QStringLiteral("corvane_bench_%1").arg(rows);
    } else {
        s.driver = QStringLiteral("QSQLITE");
        s.database = folder + QStringLiteral("/bench_%1.db").arg(rows);
    }
    return s;
}

void run(const QString& sql)
{
    QSqlQuery q(DbConnection());
    if (!q.exec(sql)) fail(sql + QLatin1Char('\n') + q.lastError().text());
}

// A company's contracts over its departments, states and dates, made by the
// database itself, on the login connection, which the caller closes.
void build(const DbSettings& s, int rows)
{
    bool created = false;
    QString problem;
    if (!provision::createDatabase(s, &created, &problem)) fail(problem);
    bench::openConnection(s);
    if (schema::schemaExists(DbConnection())) {
        QSqlQuery q(DbConnection());
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM 合同信息")) && q.next() && q.value(0).toInt() == rows) return;
        fail(QStringLiteral("%1 exists with other contents").arg(s.database));
    }
    // A million contracts inserted in one statement outlast the program's
    // time limit for a statement on PostgreSQL.
    const bench::UntimedFill untimed;
    DbError e;
    if (!schema::createSchema(DbConnection(), &e)) fail(e.description);
    QString department = QStringLiteral("CASE r.a % 10");
    for (int d = 1; d <= 10; ++d) {
        run(QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D%1', '第%1管理处')")
                .arg(d, 2, 10, QLatin1Char('0')));
        department += QStringLiteral(" WHEN %1 THEN 'D%2'").arg(d - 1).arg(d, 2, 10, QLatin1Char('0'));
    }
    department += QStringLiteral(" END");
    run(QStringLiteral(
        "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 字, 对应科目) "
        "VALUES ('T1', '维修合同', '付款合同', 'WX', '5501'), ('T2', '物业服务合同', '收款合同', 'WY', '')"));
    const bool pg = onPostgres();
    // Each contract's department, type, state, day, term, amount and
    // counterparty drawn on their own (bench_draw).
    bench::fillDraws(rows);
    const QString account = pg ? QStringLiteral("lpad((r.f % 100000000000)::text, 11, '0')")
                               : QStringLiteral("printf('%011d', r.f % 100000000000)");
    const QString amount = QStringLiteral("(r.e % 10000000) / 100.0");
    // Signed over eight years, a term of one to three years; the timestamps
    // of the sign-off as the days before.
    const QString signedOn = bench::daysAfter(QStringLiteral("2019-01-01"), QStringLiteral("r.d % 2900"));
    const QString effective = bench::daysAfter(QStringLiteral("2019-01-04"), QStringLiteral("r.d % 2900"));
    const QString ends = bench::daysAfter(QStringLiteral("2020-01-01"), QStringLiteral("r.d % 2900 + (r.g % 3) * 365"));
    const QString submitted = pg ? QStringLiteral("TIMESTAMP '2018-12-22 10:20:30' + (r.d % 2900) * INTERVAL '1 day'")
                                 : QStringLiteral("datetime('2018-12-22 10:20:30', '+' || (r.d % 2900) || ' days')");
    const QString finished = pg ? QStringLiteral("TIMESTAMP '2018-12-27 16:00:00' + (r.d % 2900) * INTERVAL '1 day'")
                                : QStringLiteral("datetime('2018-12-27 16:00:00', '+' || (r.d % 2900) || ' days')");
    run(QStringLiteral(
            "INSERT INTO 合同信息 (合同编号, 流水号, 合同名称, 合同类型, 对应部门, 对方单位, 对方开户行, "
            "对方帐号, 合同金额, "
            "合同签订日期, 合同生效日期, 合同期限, 合同终止日期, 合同状态, 签约人, 对方签约人, 提交日期, "
            "流转结束日期, 流转通过) "
            "SELECT 'WX-' || %1, i, '第' || (i % 3000) || '号楼公共设施维修合同', "
            "CASE WHEN r.c % 3 = 0 THEN 'T2' ELSE 'T1' END, %2, '华东第' || (r.f % %11) || '建设工程有限公司', "
            "'中国工商银行第' || (r.f % 120) || '支行', '62220' || %3, %4, %5, %6, 12 * (1 + r.g % 3), %7, "
            "%8, '经办人' || (i % 50), '对方代表' || (r.f % 400), %9, %10, 1 "
            "FROM (SELECT n AS i, a, b, c, d, e, f, g FROM bench_draw) r")
            .arg(bench::eightDigits(QStringLiteral("i")), department, account, amount, signedOn, effective, ends,
                 bench::companyState(QStringLiteral("r.b")), submitted, finished,
                 QString::number(std::max(1, rows / 111))));
    // A company's tables have been vacuumed by now, as in bench/Company.h;
    // unvacuumed, the server would vacuum them in the middle of the rounds.
    if (pg) run(QStringLiteral("VACUUM ANALYZE"));
}

frmCorvane* openList(const DbSettings& s)
{
    bench::openConnection(s);
    Login().当前部门编号 = QStringLiteral("D01");
    Login().当前部门名称 = QStringLiteral("第一管理处");
    Login().当前岗位代号 = QStringLiteral("P01");
    auto* list = Forms::get<frmCorvane>();
    list->Show();  // first activation: tree, scope, first list
    // The whole company, every state.
    list->Check1->setChecked(true);
    list->Option2->setChecked(true);
    return list;
}

// The files of the statements a first refresh and a warm one sent, which
// the raws replay; the measuring process "time" leaves them in the folder.
QString statementsFile(const QString& folder, int rows, const char* refresh)
{
    return folder + QStringLiteral("/list-%1-%2.statements").arg(rows).arg(QString::fromLatin1(refresh));
}

// The statements of a refresh replayed bare: its raw. Fewer rows than the
// company's contracts: the statements listed less than the list shows.
void rawRead(const std::vector<bench::SentStatement>& sent, int rows)
{
    if (bench::replayBare(sent) < rows) fail(QStringLiteral("the raw read lost rows"));
}

// The measuring processes. Each prints one line of numbers.
int child(const QString& what, const QString& folder, const DbSettings& s, int rows)
{
    if (what == QLatin1String("raw")) {
        // The list window is not opened: the raw read's peak is the read's alone.
        bench::openConnection(s);
        const std::vector<bench::SentStatement> sent = bench::loadStatements(statementsFile(folder, rows, "warm"));
        for (int i = 0; i < 2; ++i) rawRead(sent, rows);
        printf("%.1f\n", peakMegabytes());
        return 0;
    }
    frmCorvane* list = openList(s);
    QCoreApplication::processEvents();  // the list as the clerk sees it opened
    // 合同筛选 opens the filter panel, untimed: the clerk's press is its 确定.
    const auto openFilter = [list] {
        list->Command6->click();
        bench::paintWork(list->Picture2);
    };
    const auto refresh = [list] {
        list->Command1->click();
        bench::paintWork(list->MSFlexGrid1);
    };
    // A list showing other than the company's contracts times nothing worth a case.
    const auto checkShown = [list, rows] {
        if (list->MSFlexGrid1->Rows() != rows + 1)
            fail(QStringLiteral("the list shows %1 contracts of %2").arg(list->MSFlexGrid1->Rows() - 1).arg(rows));
    };
    if (what == QLatin1String("first") || what == QLatin1String("firstraw")) {
        // The whole company's first refresh in a program just started, or
        // the statements a first refresh sent replayed bare as that
        // program's first work.
        QElapsedTimer first;
        const std::vector<bench::SentStatement> sent =
            what == QLatin1String("first") ? std::vector<bench::SentStatement>{}
                                           : bench::loadStatements(statementsFile(folder, rows, "first"));
        if (what == QLatin1String("first")) openFilter();
        first.start();
        if (what == QLatin1String("first")) refresh();
        else rawRead(sent, rows);
        const double ms = double(first.nsecsElapsed()) / 1e6;
        if (what == QLatin1String("first")) checkShown();
        printf("%.1f\n", ms);
        return 0;
    }
    const double afterOpen = peakMegabytes();
    if (what == QLatin1String("refresh")) {
        openFilter();
        refresh();
        checkShown();
        printf("%.1f %.1f\n", afterOpen, peakMegabytes());
        return 0;
    }
    // Timing: raw and refresh alternately, after the statements of this
    // process's first refresh and of a warm one are captured, untimed.
    openFilter();
    const std::vector<bench::SentStatement> firstSent =
        bench::readsOnly("the first refresh", bench::statementsOf(refresh));
    checkShown();
    openFilter();
    const std::vector<bench::SentStatement> sent = bench::readsOnly("the refresh", bench::statementsOf(refresh));
    bench::saveStatements(statementsFile(folder, rows, "first"), firstSent);
    bench::saveStatements(statementsFile(folder, rows, "warm"), sent);
    fprintf(stderr, "contract-list-refresh: %d reads replayed as its raw, %d as its first's\n", bench::readsAmong(sent),
            bench::readsAmong(firstSent));
    const int rounds = rows >= 1000000 ? 3 : 7;
    std::vector<double> raw, refreshes;
    std::vector<bench::Reads> reads;
    QElapsedTimer t;
    for (int i = 0; i < rounds; ++i)
        for (int k = 0; k < 2; ++k) {
            if ((k == 0) == (i % 2 == 0)) {
                t.start();
                rawRead(sent, rows);
                raw.push_back(double(t.nsecsElapsed()) / 1e6);
            } else {
                openFilter();
                reads.push_back(bench::readsBy([&] {
                    t.start();
                    refresh();
                    refreshes.push_back(double(t.nsecsElapsed()) / 1e6);
                }));
                checkShown();
            }
        }
    // A header press on the amounts, then on the contract names; a quick
    // search for a counterparty from the first row.
    FlexGrid& g = *list->MSFlexGrid1;
    auto press = [&](int col) {
        int x = g.ColWidth(0);
        for (int c = g.LeftCol(); c < col; ++c) x += g.ColWidth(c);
        t.start();
        emit g.MouseDown(vbLeftButton, 0, float(x + 10), float(g.RowHeight(0) / 2));
        bench::paintWork(&g);
        return double(t.nsecsElapsed()) / 1e6;
    };
    // A new contract announced as the record window's 确定 announces it (its
    // row read and put in its place, the list painted), in the list as
    // listed and in the list sorted by a header press; each taken out again
    // untimed.
    int made = 0;
    const auto announceNew = [&] {
        std::vector<double> ms;
        for (int i = 0; i < 3; ++i) {
            run(QStringLiteral("INSERT INTO 合同信息 (合同编号, 合同名称, 合同类型, 对应部门, 对方单位, 合同金额, "
                               "合同状态) SELECT 'NEW-%1', 合同名称, 合同类型, 对应部门, 对方单位, 合同金额, 合同状态 "
                               "FROM 合同信息 WHERE 合同编号 = 'WX-00000001'")
                    .arg(++made));
            QSqlQuery q(DbConnection());
            if (!q.exec(QStringLiteral("SELECT MAX(id) FROM 合同信息")) || !q.next()) fail(q.lastError().text());
            const qint64 id = q.value(0).toLongLong();
            t.start();
            emit changes().contractsEdited({id});
            bench::paintWork(list->MSFlexGrid1);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            if (list->MSFlexGrid1->Rows() != rows + 2) fail(QStringLiteral("the new contract was not listed"));
            run(QStringLiteral("DELETE FROM 合同信息 WHERE id = %1").arg(id));
            emit changes().contractsEdited({id});
        }
        return median(ms);
    };
    const double announcedListed = announceNew();
    const double sortAmount = press(6), sortName = press(2);
    const double announcedSorted = announceNew();
    list->Command13->click();
    bench::paintWork(list->Picture3);
    bool listed = false;
    const QObject watch;
    QObject::connect(list->List1->model(), &QAbstractItemModel::modelReset, &watch, [&] { listed = true; });
    t.start();
    list->Text3->setText(QStringLiteral("第899建设"));
    if (!test::processEventsUntil([&] { return listed; })) fail(QStringLiteral("the quick search listed nothing"));
    list->List1->setCurrentRow(0);
    list->Command14->click();
    QCoreApplication::processEvents();  // the row found, painted
    const double search = double(t.nsecsElapsed()) / 1e6;
    bench::Medians read;
    bench::medianReads(read, reads);
    printf("%.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.3f %.1f %.1f %.1f %.1f\n", median(raw), median(refreshes),
           *std::min_element(raw.begin(), raw.end()), *std::max_element(raw.begin(), raw.end()),
           *std::min_element(refreshes.begin(), refreshes.end()), *std::max_element(refreshes.begin(), refreshes.end()),
           sortAmount + sortName, search, bench::paired(refreshes, raw).ratio(), read.readMb, read.diskMb,
           announcedListed, announcedSorted);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::BenchApplication app(argc, argv, bench::BenchApplication::WindowFace);
    QStringList args = app.arguments().mid(1);

    // bench_contract_list --child what folder rows
    if (args.size() == 4 && args[0] == QLatin1String("--child")) {
        const int rows = args[3].toInt();
        const int status = child(args[1], args[2], settingsFor(args[2], rows), rows);
        fflush(stdout);
        bench::endProcess(status);  // the peak is taken; tearing a million rows down is no part of it
    }

    QList<int> sizes;
    for (const QString& a : args) {
        bool number = false;
        const int rows = a.toInt(&number);
        if (!number || rows < 1) fail(QStringLiteral("not a list size: %1").arg(a));
        sizes << rows;
    }
    if (sizes.isEmpty()) sizes = {bench::companyContracts()};
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/corvane-bench-XXXXXX"));
    if (!dir.isValid()) fail(QStringLiteral("no temporary folder"));
    bench::foldersMadeHere() << dir.path();
    const QString engine = onPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    printf("%-10s %8s %9s %9s %7s %13s %13s %8s %8s %9s %10s\n", "engine", "rows", "raw ms", "refresh", "ratio",
           "raw range", "refresh range", "raw MB", "list MB", "sorts ms", "search ms");
    for (int rows : sizes) {
        const DbSettings s = settingsFor(dir.path(), rows);
        build(s, rows);
        CloseConnection();
        const QString self = QCoreApplication::applicationFilePath(), n = QString::number(rows);
        const QList<double> time = numbersOf(self, {"--child", "time", dir.path(), n});
        const QList<double> raw = numbersOf(self, {"--child", "raw", dir.path(), n});
        const QList<double> list = numbersOf(self, {"--child", "refresh", dir.path(), n});
        if (time.size() < 13 || raw.isEmpty() || list.size() < 2)
            fail(QStringLiteral("a measuring process said nothing"));
        printf("%-10s %8d %9.0f %9.0f %7.2f %6.0f-%-6.0f %6.0f-%-6.0f %8.0f %8.0f %9.0f %10.0f\n", qPrintable(engine),
               rows, time[0], time[1], time[8], time[2], time[3], time[4], time[5], raw[0], list[1], time[6], time[7]);
        fflush(stdout);
        bench::reportCase("contract-list-refresh", rows, {time[1], time[0], time[8], time[9], time[10]}, list[1]);
        bench::reportCase("contract-list-announced-new", rows, {time[11]}, list[1]);
        bench::reportCase("contract-list-announced-new-sorted", rows, {time[12]}, list[1]);
        // The first refresh in processes of their own, against its statement
        // read bare as the first work of one, which starts alternating.
        std::vector<double> firsts, raws;
        for (int i = 0; i < (rows >= 1000000 ? 3 : 7); ++i) {
            const auto first = [&] { firsts.push_back(numbersOf(self, {"--child", "first", dir.path(), n}).value(0)); };
            const auto bare = [&] { raws.push_back(numbersOf(self, {"--child", "firstraw", dir.path(), n}).value(0)); };
            bench::inTurn(i, bare, first);
        }
        bench::reportCase("contract-list-refresh-first", rows, bench::paired(firsts, raws), list[1]);
    }
    return 0;
}
