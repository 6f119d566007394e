// The two statistics windows on a large database: companyContracts()
// contracts (100,000 unless scripts/bench --contracts says otherwise) of
// both categories (some leases), each drawn on its own (bench_draw) into one
// of 200 departments of three levels and 20 types, a state of companyState
// (bench/Company.h), a counterparty (one for every 33 contracts), a start
// over five years, a term of one to three years and an amount; ten monthly
// instalments per contract and settlements on six in ten (some payments
// void). Timed, each a whole run from 统计 until the event loop has painted
// the grid (statements, grid fill, column sizing, paint), the windows shown:
//   - the summary's 统计 with everything ticked, for each grouping
//     (statistics-summary-department, -counterparty, -type);
//   - the instalment window's 统计 on both tabs, every department ticked,
//     over one month and over one year (statistics-month-*, -year-*);
// warm, against the statements the window sent in that run, captured
// through the statement layer's trace hook and replayed bare (forward-only,
// every column), in alternating rounds; and each first (<case>-first): the
// first 统计 of a program just started, against the same statements
// replayed bare as the first work of another. The year cases also against
// the engine's own client: warm against the client's second run in one
// session (-client), first against its first (-client-first).
// On SQLite, or on PostgreSQL when CORVANE_TEST_PG names a server
// ("host:port").
//
//   bench_statistics [rounds]      default: 5 (3 at 1,000,000 contracts)

#include <QApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>

#include "app/LoginContext.h"
#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/Provision.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "statistics/StatisticsStore.h"
#include "statistics/frm合同收付款统计.h"
#include "statistics/frm合同汇总统计.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TestEnvironment.h"

#include "BenchDatabase.h"
#include "Company.h"
#include "statistics/DepartmentTreeView.h"

using namespace corvane;

namespace {

using bench::fail;
using bench::onPostgres;

void run(const QString& sql)
{
    QSqlQuery q(DbConnection());
    if (!q.exec(sql)) fail(sql + QLatin1Char('\n') + q.lastError().text());
}

DbSettings settingsFor(const QString& folder)
{
    DbSettings s;
    if (onPostgres()) {
        s.driver = QStringLiteral("QPSQL");
        s.server = qEnvironmentVariable("CORVANE_TEST_PG");
        s.login = QStringLiteral("corvane");
        // A database of each size: a later run of the same size keeps it.
        s.database = QStringLiteral("corvane_bench_statistics_%1").arg(bench::companyContracts());
    } else {
        s.driver = QStringLiteral("QSQLITE");
        s.database = folder + QStringLiteral("/statistics.db");
    }
    return s;
}

void build(const DbSettings& s, int contracts)
{
    QString problem;
    if (!provision::createDatabase(s, nullptr, &problem)) fail(problem);
    bench::openConnection(s);
    const bench::UntimedFill untimed;
    if (schema::schemaExists(DbConnection())) {
        QSqlQuery q(DbConnection());
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM 合同信息")) && q.next() && q.value(0).toInt() == contracts)
            return;
        fail(QStringLiteral("%1 exists with other contents").arg(s.database));
    }
    DbError e;
    if (!schema::createSchema(DbConnection(), &e)) fail(e.description);
    const bool pg = onPostgres();

    // 10 top departments, 4 below each, 150 below those.
    QStringList codes;
    DbConnection().transaction();
    auto dept = [&](const QString& code, const QString& superior) {
        run(QStringLiteral(
                "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, app部门类别) VALUES ('%1', '部门%1', '职能部门')")
                .arg(code));
        run(QStringLiteral(
                "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('%1', %2, '2000-01-01')")
                .arg(code,
                     superior.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + superior + QLatin1Char('\'')));
        codes << code;
    };
    for (int t = 1; t <= 10; ++t) dept(QStringLiteral("A%1").arg(t, 2, 10, QLatin1Char('0')), QString());
    for (int t = 1; t <= 10; ++t)
        for (int m = 1; m <= 4; ++m)
            dept(QStringLiteral("A%1-%2").arg(t, 2, 10, QLatin1Char('0')).arg(m),
                 QStringLiteral("A%1").arg(t, 2, 10, QLatin1Char('0')));
    for (int i = 0; i < 150; ++i) {
        const int t = 1 + i % 10, m = 1 + (i / 10) % 4;
        const QString parent = QStringLiteral("A%1-%2").arg(t, 2, 10, QLatin1Char('0')).arg(m);
        dept(parent + QStringLiteral("-%1").arg(i, 3, 10, QLatin1Char('0')), parent);
    }
    for (int t = 1; t <= 20; ++t)
        run(QStringLiteral(
                "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 公用) VALUES ('T%1', '%2', '%3', 1)")
                .arg(t, 2, 10, QLatin1Char('0'))
                .arg(t == 10 ? QStringLiteral("租赁合同") : QStringLiteral("类型%1").arg(t))
                .arg(t <= 10 ? QStringLiteral("收款合同") : QStringLiteral("付款合同")));
    run(QStringLiteral("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('Corvane', 'A01', 'P01')"));
    DbConnection().commit();

    // The departments by number, so the generators can pick one.
    run(QStringLiteral("CREATE TABLE bench_dept (n INTEGER, code VARCHAR(20))"));
    DbConnection().transaction();
    for (int i = 0; i < codes.size(); ++i)
        run(QStringLiteral("INSERT INTO bench_dept VALUES (%1, '%2')").arg(i).arg(codes[i]));
    DbConnection().commit();

    // Each contract's department, state, type, counterparty, start, term and
    // amount drawn on their own (bench_draw); a counterparty for every 33
    // contracts, as a larger company deals with more of them.
    bench::fillDraws(contracts);
    const QString counterparty = QStringLiteral("'对方单位' || (r.f % %1)").arg(std::max(1, contracts / 33));
    const QString start = bench::daysAfter(QStringLiteral("2020-01-01"), QStringLiteral("r.d % 2000"));
    run(QStringLiteral(
            "INSERT INTO 合同信息 (合同编号, 合同名称, 合同类型, 对应部门, 对方单位, 合同金额, 合同起始日期, "
            "合同终止日期, 合同签订日期, 合同生效日期, 合同状态) "
            "SELECT 'HT-' || %1, '第' || (r.n % 3000) || '号楼合同', 'T' || %2, d.code, %3, "
            "(r.e % 10000000) / 100.0, %4, %5, %4, %4, %6 "
            "FROM bench_draw r JOIN bench_dept d ON d.n = r.a % 200")
            .arg(bench::eightDigits(QStringLiteral("r.n")),
                 pg ? QStringLiteral("lpad((1 + r.c % 20)::text, 2, '0')")
                    : QStringLiteral("printf('%02d', 1 + r.c % 20)"),
                 counterparty, start,
                 bench::daysAfter(QStringLiteral("2020-01-01"), QStringLiteral("r.d % 2000 + 365 * (1 + r.g % 3)")),
                 bench::companyState(QStringLiteral("r.b"))));
    for (const bool receipt : {true, false}) {
        const QString plan = receipt ? QStringLiteral("合同收款计划表 (合同编号, 收款日期, 收款金额, 余额)")
                                     : QStringLiteral("合同付款计划表 (合同编号, 付款日期, 付款金额, 余额)");
        const QString which = receipt ? QStringLiteral("<= 'T10'") : QStringLiteral("> 'T10'");
        if (pg)
            run(QStringLiteral(
                    "INSERT INTO %1 SELECT c.合同编号, (c.合同起始日期 + k * INTERVAL '1 month')::date, "
                    "ROUND(c.合同金额 / 10, 2), ROUND(c.合同金额 / 10, 2) FROM 合同信息 c, generate_series(0, 9) AS k "
                    "WHERE c.合同类型 %2 ORDER BY c.合同编号, k")
                    .arg(plan, which));
        else
            run(QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM k WHERE n < 9) "
                               "INSERT INTO %1 SELECT c.合同编号, date(c.合同起始日期, '+' || k.n || ' months'), "
                               "ROUND(c.合同金额 / 10, 2), ROUND(c.合同金额 / 10, 2) FROM 合同信息 c, k "
                               "WHERE c.合同类型 %2 ORDER BY c.合同编号, k.n")
                    .arg(plan, which));
    }
    run(
        QStringLiteral("INSERT INTO 合同收款记录 (合同收款计划ID, 收款金额) SELECT ID, 收款金额 FROM 合同收款计划表 "
                       "WHERE ID % 10 < 6"));
    run(QStringLiteral(
        "INSERT INTO 合同付款记录 (合同付款计划ID, 付款金额, 作废) "
        "SELECT ID, 付款金额, CASE WHEN ID % 7 = 0 THEN 1 ELSE 0 END FROM 合同付款计划表 WHERE ID % 10 < 6"));
    // A company's tables have been vacuumed by now, as in bench/Company.h;
    // unvacuumed, the server would vacuum them in the middle of the rounds.
    run(onPostgres() ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

// The statement run `times` times in one session of the engine's own
// command-line client (sqlite3, psql) on the database `s`, set as the
// program sets its own (the page cache; the time-outs and no JIT): the time
// the client itself reports for each run, its rows written to /dev/null.
// The first is a new session's first, as a window's first 统计 in a program
// just started; the second a warm one, as the window's next.
std::vector<double> clientMs(const DbSettings& s, const bench::SentStatement& q, int times)
{
    // Its server process held where the program's is (bench::holdServerSession).
    const int serverCpu = bench::serverSessionCpu();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QString script;
    if (onPostgres()) {
        const QString server = s.server;
        const int colon = server.lastIndexOf(QLatin1Char(':'));
        p.start(QStringLiteral("psql"),
                {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                 QStringLiteral("-h"), server.left(colon), QStringLiteral("-p"), server.mid(colon + 1),
                 QStringLiteral("-U"), s.login, QStringLiteral("-d"), s.database, QStringLiteral("-o"),
                 QStringLiteral("/dev/null")});
        script = QStringLiteral("SET statement_timeout = %1;\nSET jit = off;\n").arg(CommandTimeoutMs());
        if (serverCpu >= 0)
            script += QStringLiteral(
                          "SELECT pg_backend_pid() AS server_pid \\gset\n\\setenv CORVANE_SERVER_PID :server_pid\n"
                          "\\! taskset -p -c %1 \"$CORVANE_SERVER_PID\"\n")
                          .arg(serverCpu);
        script += QStringLiteral("\\timing on\n");
    } else {
        p.start(QStringLiteral("sqlite3"), {s.database});
        // The client on the program's own connection settings (its page cache).
        for (const QString& sql : SessionStatements(Dialect::SQLite, s.driver, CommandTimeoutMs()))
            script += sql + QStringLiteral(";\n");
        script += QStringLiteral(".output /dev/null\n.timer on\n");
    }
    const std::optional<QString> text = test::withLiterals(q.sql, q.values);
    if (!text) fail(QStringLiteral("the statement's placeholders and values do not pair up"));
    for (int i = 0; i < times; ++i) script += *text + QStringLiteral(";\n");
    p.write(script.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(-1) || p.exitCode() != 0) fail(QStringLiteral("the command-line client failed"));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (serverCpu >= 0 && !out.contains(QStringLiteral("new affinity list: %1\n").arg(serverCpu)))
        fail(QStringLiteral("psql's server process was not held: ") + out);
    // psql: "Time: 1234.567 ms (00:01.235)"; sqlite3: "Run Time: real 1.234 user ...".
    static const QRegularExpression psqlTime(QStringLiteral("Time: ([0-9.]+) ms")),
        sqliteTime(QStringLiteral("Run Time: real ([0-9.]+)"));
    std::vector<double> ms;
    for (auto m = psqlTime.globalMatch(out); m.hasNext();) ms.push_back(m.next().captured(1).toDouble());
    for (auto m = sqliteTime.globalMatch(out); m.hasNext();) ms.push_back(m.next().captured(1).toDouble() * 1000);
    if (int(ms.size()) != times) fail(QStringLiteral("the client gave no time: ") + out);
    return ms;
}

struct Case {
    const char* name;
    // 统计 pressed, until the event loop has painted the grid.
    std::function<void()> run;
    bool client;  // the year cases: also against the engine's own client
};

// What a run of the case sends, which its raw replays: captured, so the
// raw never differs from what the window sends (a statement of the window
// that writes, such as the staging of a long list, stops the program).
std::vector<bench::SentStatement> statementsOf(const Case& c)
{
    std::vector<bench::SentStatement> sent = bench::statementsOf(c.run);
    bench::readsOnly(c.name, sent);
    return sent;
}

// The one statement of a case that the engine's own client runs alone.
const bench::SentStatement& clientStatement(const Case& c, const std::vector<bench::SentStatement>& sent)
{
    if (sent.size() != 1) fail(QStringLiteral("%1 sends %2 statements, not one").arg(c.name).arg(sent.size()));
    return sent.front();
}

// The two windows opened and shown as the clerk has them before 统计:
// everything ticked on the summary, every department on the instalments'.
struct Windows {
    frm合同汇总统计* summary;
    frm合同收付款统计* instalments;
    std::vector<Case> cases;

    Windows()
    {
        Login().当前部门编号 = QStringLiteral("A01");
        Login().当前部门名称 = QStringLiteral("部门A01");
        Login().当前岗位代号 = QStringLiteral("P01");
        summary = Forms::get<frm合同汇总统计>();
        summary->Show();
        summary->Check1->click();
        summary->Check2->click();
        summary->Check3->click();
        summary->Check5->click();
        summary->Command11->click();
        instalments = Forms::get<frm合同收付款统计>();
        instalments->Show();
        instalments->Check1->click();
        QCoreApplication::processEvents();

        auto grouping = [this](QRadioButton* option) {
            return [=, this] {
                option->setChecked(true);
                summary->Command10->click();
                bench::paintWork(summary->MSFlexGrid1);
                if (summary->MSFlexGrid1->Rows() < 3) fail(QStringLiteral("the summary is empty"));
            };
        };
        auto tab = [this](int index, QDate from, QDate to) {
            return [=, this] {
                instalments->SSTab1->setCurrentIndex(index);
                instalments->DTPicker1->setDate(from);
                instalments->DTPicker2->setDate(to);
                instalments->Command1->click();
                FlexGrid* g = index == 0 ? instalments->MSFlexGrid1 : instalments->MSFlexGrid2;
                bench::paintWork(g);
                if (g->Rows() < 2) fail(QStringLiteral("no instalments"));
            };
        };
        const QDate month(2023, 1, 1), monthEnd = month.addMonths(1).addDays(-1),
                                       yearEnd = month.addYears(1).addDays(-1);
        cases = {
            {"statistics-summary-department", grouping(summary->Option1), false},
            {"statistics-summary-counterparty", grouping(summary->Option2), false},
            {"statistics-summary-type", grouping(summary->Option3), false},
            {"statistics-month-receipts", tab(0, month, monthEnd), false},
            {"statistics-month-payments", tab(1, month, monthEnd), false},
            {"statistics-year-receipts", tab(0, month, yearEnd), true},
            {"statistics-year-payments", tab(1, month, yearEnd), true},
        };
    }

    int rows(const Case& c) const
    {
        if (QString::fromLatin1(c.name).contains(QLatin1String("summary"))) return summary->MSFlexGrid1->Rows() - 1;
        return (instalments->SSTab1->currentIndex() == 0 ? instalments->MSFlexGrid1 : instalments->MSFlexGrid2)
                   ->Rows() -
               1;
    }

    const Case& named(const QString& name) const
    {
        for (const Case& c : cases)
            if (name == QLatin1String(c.name)) return c;
        fail(QStringLiteral("no case ") + name);
    }
};

// The measuring processes, each the first of a program just started on the
// database (the login's connection open): "first" opens both windows and
// times the case's first 统计 to its painted grid; "bare" replays the
// statements the parent's run of the case sent bare as that process's
// first work. Each prints its ms and rows.
int child(const QString& what, const QString& name, const DbSettings& s, const QString& file)
{
    bench::openConnection(s);
    Windows w;
    const Case& c = w.named(name);
    if (what == QLatin1String("first")) {
        const double ms = bench::millisecondsOf(c.run);
        printf("%.1f %d\n", ms, w.rows(c));
        return 0;
    }
    const std::vector<bench::SentStatement> sent = bench::loadStatements(file);
    qint64 rows = 0;
    const double ms = bench::millisecondsOf([&] { rows = bench::replayBare(sent); });
    printf("%.1f %lld\n", ms, static_cast<long long>(rows));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::BenchApplication app(argc, argv, bench::BenchApplication::WindowFace);
    const QStringList args = app.arguments().mid(1);
    const int contracts = bench::companyContracts();

    // bench_statistics --child first|bare case folder statements-file
    if (args.size() == 5 && args[0] == QLatin1String("--child")) {
        const int status = child(args[1], args[2], settingsFor(args[3]), args[4]);
        fflush(stdout);
        bench::endProcess(status);
    }
    const int rounds = !args.isEmpty() ? std::max(1, args[0].toInt()) : (contracts >= 1000000 ? 3 : 5);

    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/corvane-bench-XXXXXX"));
    if (!dir.isValid()) fail(QStringLiteral("no temporary folder"));
    bench::foldersMadeHere() << dir.path();
    QElapsedTimer building;
    building.start();
    // CORVANE_BENCH_DIR keeps the SQLite database for a later run.
    const QString folder =
        qEnvironmentVariableIsEmpty("CORVANE_BENCH_DIR") ? dir.path() : qEnvironmentVariable("CORVANE_BENCH_DIR");
    const DbSettings settings = settingsFor(folder);
    build(settings, contracts);
    CloseConnection();
    fprintf(stderr, "database built in %.1f s\n", double(building.elapsed()) / 1000.0);

    // The first 统计 of each case in processes of their own, against the
    // same statements read bare as a process's first work, alternating
    // which starts; for the year cases also against the client's first run
    // in a session of its own.
    const QString self = QCoreApplication::applicationFilePath();
    struct First {
        bench::Medians bare, client;
        int rows = 0;
    };
    std::map<std::string, First> firsts;
    {
        bench::openConnection(settings);
        Windows w;
        for (const Case& c : w.cases) {
            // The statements the bare replays and the client runs.
            const std::vector<bench::SentStatement> sent = statementsOf(c);
            const QString file = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".statements"));
            bench::saveStatements(file, sent);
            std::vector<double> ms, bare, client;
            First f;
            for (int i = 0; i < rounds; ++i) {
                const auto window = [&] {
                    const QList<double> o = bench::numbersOf(self, {"--child", "first", c.name, folder, file});
                    ms.push_back(o.value(0));
                    f.rows = int(o.value(1));
                };
                const auto raw = [&] {
                    bare.push_back(bench::numbersOf(self, {"--child", "bare", c.name, folder, file}).value(0));
                };
                bench::inTurn(i, raw, window);
                if (c.client) client.push_back(clientMs(settings, clientStatement(c, sent), 1).front());
            }
            f.bare = bench::paired(ms, bare);
            if (c.client) f.client = bench::paired(ms, client);
            firsts[c.name] = f;
        }
        CloseConnection();
        FormRegistry::instance().unloadAll();
    }

    bench::openConnection(settings);
    Windows w;
    const QString engine = onPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    printf("%-11s %-38s %8s %10s %10s %7s %11s %5s\n", "engine", "case", "rows", "run ms", "raw ms", "ratio",
           "statements", "goal");
    const auto line = [&](const QByteArray& name, int rows, const bench::Medians& m, const char* what, bool client) {
        const bool holds = m.ms <= 1000 && (!client || m.ratio() <= 1.2);
        printf("%-11s %-38s %8d %10.1f %10.1f %7.2f %11s %5s\n", qPrintable(engine), name.constData(), rows, m.ms,
               m.rawMs, m.ratio(), what, holds ? "ok" : "MISS");
        fflush(stdout);
        bench::reportCase(name.constData(), rows, m);
    };
    for (const Case& c : w.cases) {
        const std::vector<bench::SentStatement> sent = statementsOf(c);
        int statements = 0;
        const bench::Medians m = bench::alternate(
            rounds, [&] { bench::replayBare(sent); },
            [&] {
                const int before = statistics::statementsIssued();
                c.run();
                statements = statistics::statementsIssued() - before;
            });
        const int rows = w.rows(c);
        line(c.name, rows, m, qPrintable(QString::number(statements)), false);
        const First& f = firsts[c.name];
        if (f.rows != rows) fail(QStringLiteral("%1: the first run showed %2 rows").arg(c.name).arg(f.rows));
        line(QByteArray(c.name) + "-first", rows, f.bare, "bare", false);
        if (!c.client) continue;
        // The same statement in the engine's own client, its warm run (the
        // second of one session) in rounds alternating with the window's
        // next 统计 (case <name>-client: ms the window's, raw_ms the
        // client's own timing); and the window's first against the client's
        // first (<name>-client-first).
        const bench::SentStatement& q = clientStatement(c, sent);
        std::vector<double> clients, windows;
        for (int i = 0; i < rounds; ++i) {
            const auto client = [&] { clients.push_back(clientMs(settings, q, 2).back()); };
            const auto window = [&] { windows.push_back(bench::millisecondsOf(c.run)); };
            bench::inTurn(i, client, window);
        }
        const char* tool = onPostgres() ? "psql" : "sqlite3";
        line(QByteArray(c.name) + "-client", rows, bench::paired(windows, clients), tool, true);
        line(QByteArray(c.name) + "-client-first", rows, f.client, tool, true);
    }
    // A database made in the temporary folder goes with it; ending skips the
    // rest of the teardown.
    bench::endProcess(0);
}
