#pragma once
// What the benchmarks share: giving up with a message, an empty database of
// our schema open as the login connection, the benchmark program's main, and
// the one line per case that scripts/bench gathers into its table of results.

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QFile>

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFont>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include <sqlite3.h>

#include "db/Connection.h"
#include "db/Provision.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "db/StatementTrace.h"
#include "testsupport/TestEnvironment.h"

namespace corvane::bench {

// The folders of the SQLite databases this process made. A process that
// ends at once (endProcess) or gives up (fail) skips the destructors of the
// folders a function's static or main holds, and a company's file left in
// /tmp by every run is gigabytes at a million contracts.
inline QStringList& foldersMadeHere()
{
    static QStringList folders;
    return folders;
}

inline void removeFoldersMadeHere()
{
    for (const QString& folder : foldersMadeHere()) QDir(folder).removeRecursively();
}

[[noreturn]] inline void fail(const QString& what)
{
    fprintf(stderr, "%s\n", qPrintable(what));
    removeFoldersMadeHere();
    std::exit(1);
}

inline bool onPostgres() { return !qEnvironmentVariableIsEmpty("CORVANE_TEST_PG"); }

// On PostgreSQL a case's work is done by its session's server process, and
// on a machine whose processors run at two speeds where the system put that
// process moved a warm figure by half within a minute. scripts/bench names
// one processor (CORVANE_BENCH_SERVER_CPU) for the server processes of the
// sessions it times: the program's and those it measures against (a bare
// read's in a process of its own, psql's), so a figure and its raw meet the
// same processor. The parallel workers a statement splits into stay where
// the system puts them, as at the company: held with the rest on one
// processor, a summary that splits took twice as long at a million
// contracts. Negative: no processor named, nothing held.
inline int serverSessionCpu()
{
    bool ok = false;
    const int cpu = qEnvironmentVariableIntValue("CORVANE_BENCH_SERVER_CPU", &ok);
    return ok && onPostgres() ? cpu : -1;
}

// Holds the login connection's server process on serverSessionCpu(). The
// server runs as another user: holding its process takes root, as
// scripts/bench runs.
inline void holdServerSession()
{
    const int cpu = serverSessionCpu();
    if (cpu < 0) return;
    QSqlQuery q(DbConnection());
    if (!q.exec(QStringLiteral("SELECT pg_backend_pid()")) || !q.next())
        fail(QStringLiteral("the session's server process: ") + q.lastError().text());
    const pid_t pid = q.value(0).toInt();
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    if (sched_setaffinity(pid, sizeof set, &set) != 0)
        fail(QStringLiteral("cannot hold server process %1 on processor %2: %3")
                 .arg(pid)
                 .arg(cpu)
                 .arg(QString::fromLocal8Bit(strerror(errno))));
}

// The login connection opened on `s`, its server session held.
inline void openConnection(const DbSettings& s)
{
    if (!OpenConnection(s)) fail(QStringLiteral("cannot open the database"));
    holdServerSession();
}

// A fresh database of our schema named `name`, open as the login connection:
// on the PostgreSQL server CORVANE_TEST_PG names (dropped first, so every run
// starts empty), otherwise a SQLite file in `dir`. Its settings.
inline DbSettings openFreshDatabase(const QString& name, const QTemporaryDir& dir)
{
    DbSettings s;
    if (!qEnvironmentVariableIsEmpty("CORVANE_TEST_PG")) {
        s.driver = QStringLiteral("QPSQL");
        s.server = qEnvironmentVariable("CORVANE_TEST_PG");
        s.login = QStringLiteral("corvane");
        s.database = QStringLiteral("corvane_bench_") + name;
    } else {
        if (!dir.isValid()) fail(QStringLiteral("no temporary folder"));
        s.driver = QStringLiteral("QSQLITE");
        s.database = dir.filePath(name + QStringLiteral(".db"));
        if (!foldersMadeHere().contains(dir.path())) foldersMadeHere() << dir.path();
    }
    QString problem;
    provision::dropDatabase(s, &problem);
    if (!provision::createDatabase(s, nullptr, &problem)) fail(problem);
    openConnection(s);
    DbError e;
    if (!schema::createSchema(DbConnection(), &e)) fail(e.description);
    return s;
}

// An empty database of our schema for the program's lifetime, on the engine
// openFreshDatabase chooses.
class EmptyDatabase {
public:
    explicit EmptyDatabase(const QString& name = QStringLiteral("empty")) { openFreshDatabase(name, m_dir); }

private:
    QTemporaryDir m_dir;
};

// A statement that must succeed, on the login connection.
inline void runSql(const QString& sql)
{
    QSqlQuery q(DbConnection());
    if (!q.exec(sql)) fail(sql + QLatin1Char('\n') + q.lastError().text());
}

// Filling a company of a million contracts on PostgreSQL takes longer than
// the clerk's time-out: for its lifetime the login connection has none.
// The filling is not what is timed.
class UntimedFill {
public:
    UntimedFill()
    {
        if (onPostgres()) runSql(QStringLiteral("SET statement_timeout = 0"));
    }
    ~UntimedFill()
    {
        if (onPostgres()) runSql(QStringLiteral("SET statement_timeout = %1").arg(CommandTimeoutMs()));
    }
    UntimedFill(const UntimedFill&) = delete;
    UntimedFill& operator=(const UntimedFill&) = delete;
};

// The company's size in contracts: CORVANE_BENCH_CONTRACTS (scripts/bench
// --contracts), else 100,000. Everything a company holds per contract
// (instalments, settlements, documents) grows with it.
inline int companyContracts()
{
    const int n = qEnvironmentVariableIntValue("CORVANE_BENCH_CONTRACTS");
    return n > 0 ? n : 100000;
}

// The draws a company's rows are made from: table bench_draw with one row
// per n from 1 to `count` and seven columns a to g, each its own uniform
// draw in [0, 2^30) from one generator of a fixed seed. A generator takes
// one column for each thing it spreads (department, state, type, day,
// amount...), so none of them follows from another or from n.
inline void fillDraws(int count)
{
    runSql(
        QStringLiteral("CREATE TABLE bench_draw (n INTEGER PRIMARY KEY, a INTEGER, b INTEGER, c INTEGER, "
                       "d INTEGER, e INTEGER, f INTEGER, g INTEGER)"));
    std::mt19937_64 draw(47);
    const auto next = [&] { return qint64(draw() >> 34); };
    // Literal rows, 500 to a statement: numbers the generator made.
    for (int n = 1; n <= count;) {
        QString sql = QStringLiteral("INSERT INTO bench_draw VALUES ");
        for (int k = 0; k < 500 && n <= count; ++k, ++n) {
            if (k) sql += QLatin1Char(',');
            sql += QStringLiteral("(%1").arg(n);
            for (int c = 0; c < 7; ++c) sql += QLatin1Char(',') + QString::number(next());
            sql += QLatin1Char(')');
        }
        runSql(sql);
    }
}

// Rows made by the database itself, for INSERT ... SELECT: "n" runs from 1
// to count.
inline QString series(int count)
{
    if (onPostgres()) return QStringLiteral("(SELECT generate_series(1, %1) AS n) s").arg(count);
    return QStringLiteral(
               "(WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) SELECT n FROM s) s")
        .arg(count);
}

// A statement as a window sent it.
struct SentStatement {
    QString sql;
    QVariantList values;
};

// The statements `work` sends on its way, in order.
template <class Work>
std::vector<SentStatement> statementsOf(Work&& work)
{
    std::vector<SentStatement> sent;
    setStatementTraceHook([&](const QString& sql, const QVariantList& values) { sent.push_back({sql, values}); });
    work();
    setStatementTraceHook({});
    return sent;
}

// Whether a statement a window sent reads (and only reads).
inline bool isRead(const SentStatement& s)
{
    const QString head = s.sql.trimmed().left(6).toUpper();
    return head == QLatin1String("SELECT") || head.startsWith(QLatin1String("WITH"));
}

// Whether it is a transaction's bound (db/StatementTrace.h), no statement.
inline bool isBound(const SentStatement& s)
{
    return s.values.isEmpty() &&
           (s.sql == kTraceBegin || s.sql == kTraceBeginWrite || s.sql == kTraceCommit || s.sql == kTraceRollback);
}

// The driver's own queries of a replay, each prepared once for its text.
using PreparedReplay = std::map<QString, std::unique_ptr<QSqlQuery>>;

// Every statement of `sent` replayed bare, in order, in the transactions the
// work opened: each text prepared once on the driver's own query, its values
// bound as sent, every column of every row read; the rows read. The raw of a
// work that writes. With `kept`, the queries prepared stay there for the
// next replay, as the program keeps its prepared statements from one save
// to the next (on PostgreSQL a text prepared afresh costs its own round
// trips).
inline qint64 replayAll(const std::vector<SentStatement>& sent, PreparedReplay* kept = nullptr)
{
    QSqlDatabase db = DbConnection();
    PreparedReplay own;
    PreparedReplay& prepared = kept ? *kept : own;
    qint64 rows = 0;
    for (const SentStatement& s : sent) {
        if (isBound(s)) {
            const bool ok = s.sql == kTraceBegin      ? db.transaction()
                            : s.sql == kTraceCommit   ? db.commit()
                            : s.sql == kTraceRollback ? db.rollback()
                                                      : QSqlQuery(db).exec(s.sql);
            if (!ok) fail(s.sql + QStringLiteral(": ") + db.lastError().text());
            continue;
        }
        auto& q = prepared[s.sql];
        if (!q) {
            q = std::make_unique<QSqlQuery>(db);
            q->setForwardOnly(true);
            if (!q->prepare(s.sql)) fail(q->lastError().text());
        }
        for (const QVariant& v : s.values) {
            if (v.metaType().id() >= QMetaType::User) fail(QStringLiteral("a value the driver cannot bind: ") + s.sql);
            q->addBindValue(v);
        }
        if (!q->exec()) fail(q->lastError().text());
        const int columns = q->record().count();
        while (q->next()) {
            for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(q->value(c));
            ++rows;
        }
        q->finish();
    }
    return rows;
}

// The reads among `sent` replayed bare, in order: forward-only, every column
// of every row read, each as a long read (the quickest read the statement
// layer has: on SQLite the engine's own statement), whether or not the
// window's read of it was one; the rows they gave. The connection's own
// set-up, which sends no statement through the program's statement layer,
// is not among them; a work that writes is held to its reads by readsOnly.
inline qint64 replayBare(const std::vector<SentStatement>& sent)
{
    qint64 rows = 0;
    for (const SentStatement& s : sent) {
        if (!isRead(s)) continue;
        Statement st(s.sql, s.values);
        st.longRead();
        if (!st.exec()) fail(st.error().description);
        int columns = -1;
        while (st.next()) {
            if (columns < 0) columns = st.row().count();
            for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(st.value(c));
            ++rows;
        }
        if (st.error().isValid()) fail(st.error().description);
    }
    return rows;
}

// Statements kept in a file for a measuring process of its own.
inline void saveStatements(const QString& path, const std::vector<SentStatement>& sent)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) fail(QStringLiteral("cannot write ") + path);
    QDataStream out(&f);
    out << qint32(sent.size());
    for (const SentStatement& s : sent) out << s.sql << s.values;
}

inline std::vector<SentStatement> loadStatements(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read ") + path);
    QDataStream in(&f);
    qint32 n = 0;
    in >> n;
    std::vector<SentStatement> sent(size_t(std::max(0, n)));
    for (SentStatement& s : sent) in >> s.sql >> s.values;
    return sent;
}

// The reads among `sent`, for the program's own figures.
inline int readsAmong(const std::vector<SentStatement>& sent)
{
    return int(std::count_if(sent.begin(), sent.end(), isRead));
}

// `sent`, when every statement in it reads (a transaction's bounds aside):
// a raw replaying reads bare is
// then the whole of what the work sent. A work that also writes has no such
// raw, and its case would compare it with less than it sends.
inline const std::vector<SentStatement>& readsOnly(const char* work, const std::vector<SentStatement>& sent)
{
    for (const SentStatement& s : sent)
        if (!isRead(s) && !isBound(s))
            fail(QStringLiteral("%1 wrote, which its bare replay would leave out: %2")
                     .arg(QString::fromLatin1(work), s.sql));
    if (sent.empty()) fail(QStringLiteral("%1 sent no statement").arg(QString::fromLatin1(work)));
    return sent;
}

// The resident size of this process now, in megabytes.
inline double residentMegabytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    if (fields.size() < 2) return 0;
    return double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs this program again with `args` (a measuring process of its own) and
// reads the numbers it prints on its standard output.
inline QList<double> numbersOf(const QString& self, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(self, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) fail(QStringLiteral("%1 failed").arg(args.join(' ')));
    QList<double> out;
    for (const QString& w :
         QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out << w.trimmed().toDouble();
    return out;
}

// The largest resident size of this process so far.
inline double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class F>
double millisecondsOf(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

struct Medians {
    double ms = 0;
    double rawMs = -1;  // negative: the case has no raw
    // The median of each round's ms over its raw's; 0: none was paired,
    // and the ratio is that of the medians.
    double pairedRatio = 0;
    // What the engine read from the system in a run of the work
    // (engineReadMegabytes), and what of it came from the disk
    // (diskReadMegabytes); negative: not counted.
    double readMb = -1;
    double diskMb = -1;
    double ratio() const { return pairedRatio > 0 ? pairedRatio : rawMs > 0 ? ms / rawMs : 0.0; }
};

// The medians of rounds in which runs[i] and raws[i] were timed together,
// and the median of each round's ratio. A round's two timings meet the
// machine in one state; the medians of each side taken apart need not (a
// virtual processor's speed can change between rounds), and their ratio
// then compares a slow phase with a fast one.
inline Medians paired(const std::vector<double>& runs, const std::vector<double>& raws)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(runs.size(), raws.size()); ++i)
        if (raws[i] > 0) ratios.push_back(runs[i] / raws[i]);
    return {median(runs), median(raws), median(ratios)};
}

// What the engine has asked the system for on the login connection so
// far, in megabytes: pages its own cache did not hold. On SQLite the
// connection's cache misses; on PostgreSQL the blocks the server read into
// its shared buffers for this database, its parallel workers' too. Each is
// a read of the system's file cache, which may hold the page in memory:
// it says nothing of the disk (diskReadMegabytes does).
inline double engineReadMegabytes()
{
    const QSqlDatabase db = DbConnection();
    QSqlQuery q(db);
    const auto value = [&](const char* sql) {
        if (!q.exec(QString::fromUtf8(sql)) || !q.next())
            fail(QString::fromUtf8(sql) + QLatin1Char('\n') + q.lastError().text());
        return q.value(0).toDouble();
    };
    if (onPostgres()) {
        // A session's counts reach the server's statistics when it is idle,
        // at most once a second unless asked: asked here, they have by the
        // time this statement's answer arrives.
        value("SELECT pg_stat_force_next_flush()");
        return value(
                   "SELECT blks_read * current_setting('block_size')::bigint FROM pg_stat_database "
                   "WHERE datname = current_database()") /
               (1024.0 * 1024.0);
    }
    const QVariant handle = db.driver()->handle();
    // Not counted would read as nothing read.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        fail(QStringLiteral("the connection gives no SQLite handle to count its reads by"));
    int misses = 0, highest = 0;
    sqlite3_db_status(*static_cast<sqlite3* const*>(handle.constData()), SQLITE_DBSTATUS_CACHE_MISS, &misses, &highest,
                      0);
    return double(misses) * value("PRAGMA page_size") / (1024.0 * 1024.0);
}

// What the process doing the engine's work has read from the disk so far,
// in megabytes (the kernel's read_bytes of /proc/<pid>/io: reads the
// system's file cache could not serve): on SQLite this process; on
// PostgreSQL the login connection's server process, not its parallel
// workers. Negative when the system does not say (another user's process
// is readable only by root, as scripts/bench runs).
inline double diskReadMegabytes()
{
    QString pid = QStringLiteral("self");
    if (onPostgres()) {
        QSqlQuery q(DbConnection());
        if (!q.exec(QStringLiteral("SELECT pg_backend_pid()")) || !q.next()) return -1;
        pid = q.value(0).toString();
    }
    QFile f(QStringLiteral("/proc/%1/io").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("read_bytes:")) return double(line.mid(11).trimmed().toLongLong()) / (1024.0 * 1024.0);
    return -1;
}

// What a run read: the engine from the system (engineReadMegabytes) and of
// that the disk (diskReadMegabytes, negative when not counted).
struct Reads {
    double engineMb = 0;
    double diskMb = -1;
};

// What `work` read. Never below nothing: SQLite's count, summed over the
// connection's databases (its temporary one among them), has fallen by a
// page over a payment window's opening that read none.
template <class Work>
Reads readsBy(Work&& work)
{
    const double engineBefore = engineReadMegabytes(), diskBefore = diskReadMegabytes();
    work();
    const double diskAfter = diskReadMegabytes();
    Reads r;
    r.engineMb = std::max(0.0, engineReadMegabytes() - engineBefore);
    if (diskBefore >= 0 && diskAfter >= 0) r.diskMb = std::max(0.0, diskAfter - diskBefore);
    return r;
}

// The medians of what the runs read, put beside their times.
inline void medianReads(Medians& m, const std::vector<Reads>& reads)
{
    std::vector<double> engine, disk;
    for (const Reads& r : reads) {
        engine.push_back(r.engineMb);
        if (r.diskMb >= 0) disk.push_back(r.diskMb);
    }
    m.readMb = median(engine);
    m.diskMb = disk.size() == reads.size() && !disk.empty() ? median(disk) : -1;
}

// The bare statement and the program's work in turn, so both meet the same
// state of a shared machine; the medians of each, and of each round's
// ratio. Which of them goes first alternates too, so neither always finds
// the caches the other just warmed.
// `setup` runs untimed before each of them (e.g. emptying the table both
// fill).
template <class Raw, class Run, class Setup = void (*)()>
Medians alternate(
    int rounds, Raw&& raw, Run&& run, Setup&& setup = [] {})
{
    std::vector<double> raws, runs;
    std::vector<Reads> reads;
    for (int i = 0; i < rounds; ++i) {
        for (int k = 0; k < 2; ++k) {
            setup();
            if ((k == 0) == (i % 2 == 0)) raws.push_back(millisecondsOf(raw));
            else reads.push_back(readsBy([&] { runs.push_back(millisecondsOf(run)); }));
        }
    }
    Medians m = paired(runs, raws);
    medianReads(m, reads);
    return m;
}

// Round `round` of work timed against its raw: the two run in the order the
// round gives, so neither always finds the caches the other just warmed.
template <class Raw, class Work>
void inTurn(int round, Raw&& raw, Work&& work)
{
    if (round % 2) {
        work();
        raw();
    } else {
        raw();
        work();
    }
}

// What the work just done left to the event loop, run as a workstation's
// loop runs it next: posted events, then the paint of what changed. Fails
// unless `w` (or a widget in it) was painted: the work's figure then ends
// at its first paint, with no second one added.
inline void paintWork(QWidget* w)
{
    struct Watch : QObject {
        QWidget* w;
        bool painted = false;
        explicit Watch(QWidget* watched) : w(watched) {}
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && o->isWidgetType() &&
                (o == w || w->isAncestorOf(static_cast<QWidget*>(o))))
                painted = true;
            return false;
        }
    } watch(w);
    QCoreApplication::instance()->installEventFilter(&watch);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&watch);
    if (!watch.painted) fail(QStringLiteral("%1 was not painted").arg(w->objectName()));
}

template <class Run>
Medians repeat(int rounds, Run&& run)
{
    std::vector<double> runs;
    for (int i = 0; i < rounds; ++i) runs.push_back(millisecondsOf(run));
    return {median(runs), -1};
}

// One line of the results table (scripts/bench collects the lines that start
// with "result"): case, engine, rows, median ms, median raw ms, the ratio
// (Medians::ratio), the process's peak resident megabytes so far, and the
// medians of what the engine read from the system in a run of the work and
// of what of it came from the disk.
inline void reportCase(const char* name, qint64 rows, const Medians& m, double peakMb = peakMegabytes())
{
    const char* engine = onPostgres() ? "postgresql" : "sqlite";
    // A write takes well under a millisecond: its tenths would say nothing
    // of its growth.
    const int places = m.ms < 10 ? 2 : 1;
    const QByteArray raw =
        m.rawMs < 0 ? QByteArray("\t")
                    : QByteArray::number(m.rawMs, 'f', places) + '\t' + QByteArray::number(m.ratio(), 'f', 2);
    const auto mb = [](double v) { return v < 0 ? QByteArray() : QByteArray::number(v, 'f', 1); };
    printf("result\t%s\t%s\t%lld\t%.*f\t%s\t%.0f\t%s\t%s\n", name, engine, static_cast<long long>(rows), places, m.ms,
           raw.constData(), peakMb, mb(m.readMb).constData(), mb(m.diskMb).constData());
    fflush(stdout);
}

// The application of a benchmark program: offscreen unless QT_QPA_PLATFORM
// says otherwise, with the services of the tests; WindowFace when it times
// windows, whose text is measured in the face the clerks' screens show.
class BenchApplication : public QApplication {
public:
    enum Face { DefaultFace, WindowFace };
    BenchApplication(int& argc, char** argv, Face face = DefaultFace) : QApplication(offscreen(argc), argv)
    {
        if (face == WindowFace) QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC")));
        test::installTestEnvironment();
    }

private:
    static int& offscreen(int& argc)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};

// Ends a measuring process at once (tearing down what it built is no part of
// what it measures), its databases' folders and its program folder removed,
// which their owners otherwise remove as the process winds down.
[[noreturn]] inline void endProcess(int status)
{
    fflush(stdout);
    removeFoldersMadeHere();
    if (const QString home = test::programFolder(); !home.isEmpty()) QDir(home).removeRecursively();
    std::_Exit(status);
}

// The main of a benchmark program that needs nothing before or after its runs.
inline int runBenchmarks(int argc, char** argv)
{
    BenchApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace corvane::bench
