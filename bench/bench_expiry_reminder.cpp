// Loading the expiry reminder (加载到期合同: the scope, the setting, the
// receipt tab's list and counts; then the payment tab, read when it is first
// shown, so both lists and both counts reach their grids) until the event
// loop has painted the window, against the statements the load sent
// (captured through the statement layer's trace hook) replayed bare, in a
// company of 100,000 contracts and 1,000,000 instalments (bench/Company.h)
// whose reminder at company scope lists about 18,000 contracts, on SQLite
// or, when CORVANE_TEST_PG names a server ("host:port"), on PostgreSQL
// (case expiry-reminder-load; its first of a program just started,
// expiry-reminder-load-first).
//
// Timings alternate one raw replay and one load, and their medians and
// ratio are reported. Peak memory (the largest resident size) is measured
// in separate processes, one replaying the statements and one loading the
// window twice.

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "app/LoginContext.h"
#include "db/Provision.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "plans/Frm合同到期提醒.h"
#include "testsupport/TestEnvironment.h"

#include "BenchDatabase.h"
#include "Company.h"

using namespace corvane;
using namespace corvane::plans;

namespace {

const QDate kToday = bench::kCompanyToday;

using bench::fail;
using bench::numbersOf;
using bench::onPostgres;
using bench::peakMegabytes;

DbSettings settingsFor(const QString& folder, int rows)
{
    DbSettings s;
    if (onPostgres()) {
        s.driver = QStringLiteral("QPSQL");
        s.server = qEnvironmentVariable("CORVANE_TEST_PG");
        s.login = QStringLiteral("corvane");
        s.database = QStringLiteral("corvane_reminder_%1").arg(rows);
    } else {
        s.driver = QStringLiteral("QSQLITE");
        s.database = folder + QStringLiteral("/reminder_%1.db").arg(rows);
    }
    return s;
}

void build(const DbSettings& s)
{
    bool created = false;
    QString problem;
    provision::dropDatabase(s, &problem);
    if (!provision::createDatabase(s, &created, &problem)) fail(problem);
    bench::openConnection(s);
    if (schema::schemaExists(DbConnection())) fail(QStringLiteral("%1 exists already").arg(s.database));
    DbError e;
    if (!schema::createSchema(DbConnection(), &e)) fail(e.description);
    bench::fillCompany(bench::Plans::Receipt);
    CloseConnection();
}

// The files of the statements a first load and a warm one sent, which the
// raws replay; the measuring process "time" leaves them in the folder.
QString statementsFile(const QString& folder, const char* load)
{
    return folder + QStringLiteral("/reminder-%1.statements").arg(QString::fromLatin1(load));
}

// The statements of a load replayed bare: its raw.
qint64 rawRead(const std::vector<bench::SentStatement>& sent) { return bench::replayBare(sent); }

// The first load of a program just started: the window made (its load reads
// the receipt tab), the payment tab turned to, painted; the contracts listed.
qint64 firstLoad()
{
    auto* w = Forms::get<Frm合同到期提醒>();
    w->Show();
    w->SSTab1->setCurrentIndex(1);
    bench::paintWork(w);
    return w->MSFlexGrid2->Rows() + w->MSFlexGrid3->Rows() - 2;
}

// A warm load as the first: the receipt tab shown (untimed, turnBack), the
// load reads it, the payment tab turned to reads that, and the event loop
// paints the window.
void warmLoad(Frm合同到期提醒* w)
{
    w->加载到期合同();
    w->SSTab1->setCurrentIndex(1);
    bench::paintWork(w);
}

void turnBack(Frm合同到期提醒* w)
{
    w->SSTab1->setCurrentIndex(0);  // both tabs are read: the turn reads nothing
    QCoreApplication::processEvents();
}

int child(const QString& what, const QString& folder, const DbSettings& s)
{
    bench::openConnection(s);
    Login().当前部门编号 = QStringLiteral("D0");
    Login().当前岗位代号 = QStringLiteral("P01");
    if (what == QLatin1String("raw")) {
        const std::vector<bench::SentStatement> sent = bench::loadStatements(statementsFile(folder, "warm"));
        const qint64 n = rawRead(sent) + rawRead(sent);
        printf("%.1f %lld\n", peakMegabytes(), n);
        return 0;
    }
    if (what == QLatin1String("first")) {
        qint64 listed = 0;
        const double ms = bench::millisecondsOf([&] { listed = firstLoad(); });
        printf("%.1f %lld\n", ms, static_cast<long long>(listed));
        return 0;
    }
    if (what == QLatin1String("firstraw")) {
        const std::vector<bench::SentStatement> sent = bench::loadStatements(statementsFile(folder, "first"));
        const double ms = bench::millisecondsOf([&] { rawRead(sent); });
        printf("%.1f\n", ms);
        return 0;
    }
    if (what == QLatin1String("load")) {
        firstLoad();
        auto* w = Forms::get<Frm合同到期提醒>();
        turnBack(w);
        warmLoad(w);
        printf("%.1f %d\n", peakMegabytes(), w->MSFlexGrid2->Rows() + w->MSFlexGrid3->Rows() - 2);
        return 0;
    }
    // "time": the first load's statements and a warm one's, captured untimed
    // for the raws; then raw and warm load alternately.
    const std::vector<bench::SentStatement> first = bench::readsOnly("the first load", bench::statementsOf(firstLoad));
    auto* w = Forms::get<Frm合同到期提醒>();
    turnBack(w);
    const std::vector<bench::SentStatement> warm =
        bench::readsOnly("the load", bench::statementsOf([w] { warmLoad(w); }));
    bench::saveStatements(statementsFile(folder, "first"), first);
    bench::saveStatements(statementsFile(folder, "warm"), warm);
    fprintf(stderr, "expiry-reminder-load: %d reads replayed as its raw, %d as its first's\n", bench::readsAmong(warm),
            bench::readsAmong(first));
    const bench::Medians m = bench::alternate(
        15, [&] { rawRead(warm); }, [w] { warmLoad(w); }, [w] { turnBack(w); });
    printf("%.1f %.1f %.3f %.1f %.1f\n", m.rawMs, m.ms, m.ratio(), m.readMb, m.diskMb);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::BenchApplication app(argc, argv, bench::BenchApplication::WindowFace);
    test::doubles().clock->current = QDateTime(kToday, QTime(9, 0));
    QStringList args = app.arguments().mid(1);

    // bench_expiry_reminder --child what folder rows
    if (args.size() == 4 && args[0] == QLatin1String("--child")) {
        const int status = child(args[1], args[2], settingsFor(args[2], args[3].toInt()));
        fflush(stdout);
        bench::endProcess(status);
    }

    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/corvane-bench-XXXXXX"));
    if (!dir.isValid()) fail(QStringLiteral("no temporary folder"));
    bench::foldersMadeHere() << dir.path();
    const QString engine = onPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    const int rows = bench::companyContracts();
    const DbSettings s = settingsFor(dir.path(), rows);
    const double built = bench::millisecondsOf([&] { build(s); });
    fprintf(stderr, "database built in %.1f s\n", built / 1000);
    const QString self = QCoreApplication::applicationFilePath(), n = QString::number(rows);
    const QList<double> time = numbersOf(self, {"--child", "time", dir.path(), n});
    const QList<double> raw = numbersOf(self, {"--child", "raw", dir.path(), n});
    const QList<double> load = numbersOf(self, {"--child", "load", dir.path(), n});
    if (time.size() < 5 || raw.isEmpty() || load.size() < 2) fail(QStringLiteral("a measuring process said nothing"));
    printf("%-10s %9s %6s %8s %8s %6s %8s %8s\n", "engine", "contracts", "listed", "raw ms", "load ms", "ratio",
           "raw MB", "load MB");
    printf("%-10s %9d %6.0f %8.1f %8.1f %6.2f %8.0f %8.0f\n", qPrintable(engine), rows, load[1], time[0], time[1],
           time[2], raw[0], load[0]);
    bench::reportCase("expiry-reminder-load", qint64(load[1]), {time[1], time[0], time[2], time[3], time[4]}, load[0]);
    // The first load in processes of their own against the statements a
    // first load sent replayed as a process's first work, which starts
    // alternating.
    std::vector<double> firsts, raws;
    for (int i = 0; i < 9; ++i) {
        const auto first = [&] {
            const QList<double> o = numbersOf(self, {"--child", "first", dir.path(), n});
            if (o.size() < 2 || o[1] != load[1]) fail(QStringLiteral("a first load listed otherwise"));
            firsts.push_back(o[0]);
        };
        const auto raw = [&] { raws.push_back(numbersOf(self, {"--child", "firstraw", dir.path(), n}).value(0)); };
        bench::inTurn(i, raw, first);
    }
    const bench::Medians f = bench::paired(firsts, raws);
    printf("%-10s first load %.1f ms, its statements bare as a process's first work %.1f ms, ratio %.2f\n",
           qPrintable(engine), f.ms, f.rawMs, f.ratio());
    bench::reportCase("expiry-reminder-load-first", qint64(load[1]), f, load[0]);
    return 0;
}
