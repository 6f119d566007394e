#include "testsupport/TestDatabase.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "db/DriverError.h"
#include "db/Provision.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "testsupport/ServiceDoubles.h"
#include "testsupport/Waits.h"

namespace corvane {

namespace {
template <class T>
DbResult<T> reported(DbResult<T> result)
{
    if (!result) reportDbError(result.error());
    return result;
}
}  // namespace

DbResult<Rows> selectRows(const QString& sql, const QVariantList& values)
{
    return reported(selectRowsQuiet(sql, values));
}
DbResult<Row> selectFirst(const QString& sql, const QVariantList& values)
{
    return reported(selectFirstQuiet(sql, values));
}
DbResult<int> execute(const QString& sql, const QVariantList& values) { return reported(executeQuiet(sql, values)); }

}  // namespace corvane

namespace corvane::test {

bool testingOnPostgres() { return !qEnvironmentVariableIsEmpty("CORVANE_TEST_PG"); }

std::optional<QString> storedText(const QString& sql, const QVariantList& values)
{
    const auto rows = selectRowsQuiet(sql, values);
    if (!rows || rows->empty()) {
        ADD_FAILURE() << "no row: " << sql.toStdString() << " " << rows.error().description.toStdString();
        return std::nullopt;
    }
    const Row& r = rows->front();
    if (r.value(0).isNull()) return std::nullopt;
    return r.text(0);
}

namespace {

QString literal(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate: return u'\'' + dateText(v.toDate()) + u'\'';
    case QMetaType::QDateTime: return u'\'' + storedDateTimeText(v.toDateTime()) + u'\'';
    case QMetaType::QString: return u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    default: return v.isNull() ? QStringLiteral("NULL") : v.toString();
    }
}

}  // namespace

std::optional<QString> withLiterals(const QString& sql, const QVariantList& values)
{
    QString text;
    qsizetype next = 0;
    for (const QChar c : sql) {
        if (c != u'?') {
            text += c;
            continue;
        }
        if (next >= values.size()) return std::nullopt;
        text += literal(values[next++]);
    }
    if (next != values.size()) return std::nullopt;
    return text;
}

QString planOf(const QString& sql, const QVariantList& values)
{
    const std::optional<QString> text = withLiterals(sql, values);
    if (!text) {
        ADD_FAILURE() << "placeholders and values do not pair up: " << sql.toStdString();
        return {};
    }
    const bool lite = DbDialect() == Dialect::SQLite;
    QSqlQuery q(DbConnection());
    const auto run = [&](const QString& statement) {
        if (!q.exec(statement)) ADD_FAILURE() << statement.toStdString() << ": " << q.lastError().text().toStdString();
    };
    if (!lite) {
        run(QStringLiteral("SET enable_seqscan = off"));
        run(QStringLiteral("SET enable_bitmapscan = off"));
    }
    run((lite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + *text);
    QStringList steps;
    while (q.next()) steps << q.value(lite ? 3 : 0).toString();
    if (!lite) {
        run(QStringLiteral("RESET enable_seqscan"));
        run(QStringLiteral("RESET enable_bitmapscan"));
    }
    return steps.join(u'\n');
}

bool readsIndexAlone(const QString& plan, const QString& index)
{
    for (const QString& step : plan.split(u'\n'))
        if (step.contains(index, Qt::CaseInsensitive) &&
            (step.contains(QStringLiteral("COVERING INDEX")) || step.contains(QStringLiteral("Index Only Scan"))))
            return true;
    return false;
}

bool testingOverOdbc() { return testingOnPostgres() && !qEnvironmentVariableIsEmpty("CORVANE_TEST_ODBC"); }

DbSettings serverSettings(const DbSettings& settings)
{
    if (settings.driver != QLatin1String("QODBC")) return settings;
    DbSettings s = settings;
    s.driver = QStringLiteral("QPSQL");
    s.odbcDriver.clear();
    return s;
}

namespace {

// SQLite shows no connection's wait for another's lock, but every wait in
// its busy handler sleeps through the file system layer it opened the file
// with. The tests' connections open through one that counts those sleeps
// (and otherwise is the engine's own).
std::atomic<qint64> g_sqliteWaits{0};
sqlite3_vfs* g_engineVfs = nullptr;

int countedSleep(sqlite3_vfs*, int microseconds)
{
    ++g_sqliteWaits;
    return g_engineVfs->xSleep(g_engineVfs, microseconds);
}

void countSqliteWaits()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_engineVfs = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs counting = *g_engineVfs;
        counting.zName = "corvane-test-counting";
        counting.xSleep = countedSleep;
        sqlite3_vfs_register(&counting, 1);
    });
}

// The PostgreSQL ODBC driver sets the process's locale while it connects,
// which two threads cannot do at once (one read a locale name the other had
// just freed). The program connects from one thread; a test's workstations,
// each a thread, take turns at connecting and closing.
std::mutex& connecting()
{
    static std::mutex m;
    return m;
}

}  // namespace

ExtraConnection::ExtraConnection(const DbSettings& settings, const QString& name) : m_name(name)
{
    const std::lock_guard<std::mutex> turn(connecting());
    OpenNamedConnection(settings, name);
}

ExtraConnection::~ExtraConnection()
{
    const std::lock_guard<std::mutex> turn(connecting());
    forgetPreparedStatements(db());
    db().close();
    QSqlDatabase::removeDatabase(m_name);
}

std::unique_ptr<ExtraConnection> DbTest::openSecondConnection(const QString& name) const
{
    return std::make_unique<ExtraConnection>(m_settings, name);
}

void DbTest::atOnce(int threads, const std::function<void(const QSqlDatabase&, int thread)>& work) const
{
    // Connecting takes turns (ExtraConnection says why) and takes longer
    // than many a piece of work: the work starts once every thread is
    // connected, or the first could be done before the last began.
    std::atomic<int> connected{0};
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&, t] {
            auto conn = openSecondConnection(QStringLiteral("worker-%1").arg(t));
            ++connected;
            while (connected < threads) std::this_thread::yield();
            work(conn->db(), t);
        });
    for (auto& th : running) th.join();
}

void DbTest::pauseUntilAnotherWaits(const QSqlDatabase& db, std::chrono::milliseconds bound) const
{
    if (!testingOnPostgres()) {
        // Whoever comes to wait sleeps in the busy handler again and again
        // until this workstation lets go: one more sleep since now is its wait.
        const qint64 before = g_sqliteWaits;
        if (!waitUntil([&] { return g_sqliteWaits > before; }, bound))
            ADD_FAILURE() << "no other connection came to wait for this one's lock: the two sides did not race";
        return;
    }
    const auto holder = selectValueQuiet(db, QStringLiteral("SELECT pg_backend_pid()"));
    if (!holder) {
        ADD_FAILURE() << holder.error().description.toStdString();
        return;
    }
    // Watched from a connection of its own: a session reads the activity
    // view once per transaction, and `db` is inside its own.
    const ExtraConnection watch(serverSettings(m_settings),
                                QStringLiteral("corvane-test-watch-") + QUuid::createUuid().toString(QUuid::Id128));
    DbError problem;
    const bool seen = waitUntil(
        [&] {
            const auto waiting = selectValueQuiet(
                watch.db(),
                QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE ? = ANY(pg_blocking_pids(pid))"),
                {*holder});
            if (!waiting) problem = waiting.error();
            return !waiting || waiting->toInt() > 0;
        },
        bound);
    if (problem.isValid()) ADD_FAILURE() << problem.description.toStdString();
    else if (!seen) ADD_FAILURE() << "no other connection came to wait for this one's lock: the two sides did not race";
}

namespace {

DbSettings freshSettings(QTemporaryDir& dir)
{
    DbSettings s;
    s.company = QStringLiteral("测试物业");
    s.edition = QStringLiteral("2000");
    if (!testingOnPostgres()) {
        s.driver = QStringLiteral("QSQLITE");
        s.database = dir.filePath(QStringLiteral("corvane.db"));
        return s;
    }
    static std::atomic<int> counter{0};
    s.driver = QStringLiteral("QPSQL");
    s.server = qEnvironmentVariable("CORVANE_TEST_PG");
    s.login = QStringLiteral("corvane");
    s.database = QStringLiteral("corvane_t%1_%2_%3")
                     .arg(QCoreApplication::applicationPid())
                     .arg(++counter)
                     .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    if (testingOverOdbc()) {
        // The customer's road: Qt's ODBC driver, here with PostgreSQL's ODBC driver.
        s.driver = QStringLiteral("QODBC");
        s.odbcDriver = qEnvironmentVariable("CORVANE_TEST_ODBC");
    }
    return s;
}

void putSettings(const DbSettings& s)
{
    auto& values = doubles().settings->values;
    auto put = [&](const char* key, const QString& value) {
        values[kSettingsApp + QLatin1Char('/') + kSettingsSection + QLatin1Char('/') + QString::fromLatin1(key)] =
            value;
    };
    put("Driver", s.driver);
    put("Svr", s.server);
    put("UID", s.login);
    put("PWD", s.password);
    put("DBname", s.database);
    put("OdbcDriver", s.odbcDriver);
    put("Company", s.company);
}

// Making the tables statement by statement takes most of a test's set-up, so
// each engine's schema is made once, kept as a template and copied for every
// test: the SQLite file copied, the PostgreSQL database created from a
// template database. The templates are named by a digest of the statements,
// so a changed schema makes a new one. Every copy holds committed tables, as
// a database made afresh does, so tests on several connections see them too.

QString schemaKey(const QString& driver)
{
    const Dialect d = driver == QLatin1String("QPSQL") ? Dialect::PostgreSQL : Dialect::SQLite;
    const QByteArray statements = schema::createStatements(d).join(QLatin1Char('\n')).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(statements, QCryptographicHash::Sha1).toHex().left(12));
}

bool fillSchema(const DbSettings& s, QString* problem)
{
    ExtraConnection maker(s, QStringLiteral("corvane-test-schema"));
    if (!maker.db().isOpen()) {
        *problem = lastErrorOf(maker.db()).description;
        return false;
    }
    DbError e;
    if (!schema::createSchema(maker.db(), &e)) {
        *problem = e.description;
        return false;
    }
    return true;
}

// The database made and filled statement by statement.
bool buildDatabase(const DbSettings& s, QString* problem)
{
    return provision::createDatabase(s, nullptr, problem) && fillSchema(s, problem);
}

QString partName() { return QUuid::createUuid().toString(QUuid::Id128).left(8); }

// Beside the test programs, so that a clean build starts without one. Tests
// that start together may each build it and move it into place whole
// (replaceFile), so a test copying the template meanwhile reads one whole
// file or another. QFile's rename will not replace a file; when another
// test's lands first, it falls back to copying block by block over that
// template while others read it.
bool copySqliteTemplate(const DbSettings& s, QString* problem)
{
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("corvane-test-schema-%1.db").arg(schemaKey(s.driver)));
    if (!QFileInfo(path).isFile()) {
        DbSettings part = s;
        part.database = path + QLatin1Char('.') + partName();
        if (!buildDatabase(part, problem)) {
            QFile::remove(part.database);
            return false;
        }
        if (!replaceFile(part.database, path, problem)) return false;
    }
    if (!QFile::copy(path, s.database)) {
        *problem = QStringLiteral("无法复制 ") + path;
        return false;
    }
    return true;
}

// Runs `sql` on the server's maintenance database; `found` tells whether it gave a row.
bool onServer(const DbSettings& s, const QString& sql, const QVariantList& values, QString* problem,
              bool* found = nullptr)
{
    DbSettings admin = s;
    admin.database = QStringLiteral("postgres");
    ExtraConnection server(admin, QStringLiteral("corvane-test-server-") + partName());
    QSqlQuery q(server.db());
    // Not prepared without values: the server takes CREATE DATABASE only as a simple statement.
    bool ok = false;
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        ok = ok && q.exec();
    }
    if (!ok) {
        *problem = dbErrorOf(q.lastError()).description;
        return false;
    }
    if (found) *found = q.next();
    return true;
}

// A template database on the server, built once under a passing name and
// renamed when complete (a template may have no connection while copied).
bool copyPostgresTemplate(const DbSettings& s, QString* problem)
{
    const QString name = QStringLiteral("corvane_schema_") + schemaKey(s.driver);
    bool exists = false;
    if (!onServer(s, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}, problem, &exists))
        return false;
    if (!exists) {
        DbSettings part = s;
        part.database = name + QStringLiteral("_part_") + partName();
        if (!buildDatabase(part, problem)) return false;
        QString lost;
        // Database names are plain identifiers made here: DDL cannot bind them.
        if (!onServer(s, QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(part.database, name), {}, &lost))
            provision::dropDatabase(part, &lost);  // another test renamed its own first
    }
    // From PostgreSQL 15 a copy is written to the log block by block unless
    // it asks for the files to be copied, which costs the server far less
    // for a database as small as a test's.
    static const bool fileCopy = [&] {
        bool found = false;
        QString ignored;
        return onServer(s, QStringLiteral("SELECT 1 WHERE current_setting('server_version_num')::int >= 150000"), {},
                        &ignored, &found) &&
               found;
    }();
    return onServer(s,
                    QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"%3")
                        .arg(s.database, name, fileCopy ? QStringLiteral(" STRATEGY FILE_COPY") : QString()),
                    {}, problem);
}

// A new database with the schema for the settings' engine.
bool freshDatabase(const DbSettings& s, QString* problem)
{
    if (s.driver == QLatin1String("QSQLITE")) return copySqliteTemplate(s, problem);
    if (s.driver == QLatin1String("QPSQL")) return copyPostgresTemplate(s, problem);
    // Over ODBC the server is PostgreSQL: the copy is made through its own driver.
    if (s.driver == QLatin1String("QODBC")) return copyPostgresTemplate(serverSettings(s), problem);
    return buildDatabase(s, problem);
}

}  // namespace

void DbTest::SetUp()
{
    resetServices();
    countSqliteWaits();
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    m_settings = freshSettings(*m_dir);

    QString problem;
    ASSERT_TRUE(freshDatabase(m_settings, &problem)) << problem.toStdString();
    putSettings(m_settings);
    ASSERT_TRUE(OpenConnection(ReadDbSettings()));
}

void DbTest::TearDown()
{
    CloseConnection();
    if (testingOnPostgres()) {
        // A test that shortened the waits must not cut the drop short: on a
        // busy server dropping a database takes longer than half a second.
        SetCommandTimeoutMs(kCommandTimeoutMs);
        QString problem;
        EXPECT_TRUE(provision::dropDatabase(serverSettings(m_settings), &problem)) << problem.toStdString();
    }
    m_dir.reset();
}

void DbTest::exec(const QString& sql, const QVariantList& values)
{
    Statement st(sql, values);
    EXPECT_TRUE(st.exec()) << sql.toStdString() << ": " << st.error().description.toStdString();
}

qint64 DbTest::addContractRow(ColumnValues columns, const std::map<QString, QVariant>& more)
{
    for (const auto& m : more) {
        auto at = std::find_if(columns.begin(), columns.end(), [&](const auto& c) { return c.first == m.first; });
        if (at != columns.end()) at->second = m.second;
        else columns.emplace_back(m.first, m.second);
    }
    QStringList names;
    QVariantList values;
    for (const auto& [name, value] : columns) {
        names << name;
        values << value;
    }
    exec(QStringLiteral("INSERT INTO 合同信息 (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
             placeholders(int(names.size())) + QLatin1Char(')'),
         values);
    const auto id = selectFirst(QStringLiteral("SELECT MAX(id) FROM 合同信息"));
    return id ? id->value(0).toLongLong() : 0;
}

void DbTest::failEvery(const QString& event, const QString& table)
{
    if (testingOnPostgres()) {
        exec(
            QStringLiteral("CREATE OR REPLACE FUNCTION injected_failure() RETURNS trigger AS $$ "
                           "BEGIN RAISE EXCEPTION 'injected failure'; END $$ LANGUAGE plpgsql"));
        exec(QStringLiteral("CREATE TRIGGER injected BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION injected_failure()")
                 .arg(event, table));
    } else {
        exec(
            QStringLiteral("CREATE TRIGGER injected BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                .arg(event, table));
    }
}

void DbTest::addDepartment(const QString& code, const QString& name, const QString& categoryCode,
                           const QString& superior)
{
    exec(QStringLiteral("INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) SELECT ?, ? WHERE NOT EXISTS "
                        "(SELECT 1 FROM 职能部门类别 WHERE 部门类别代号 = ?)"),
         {categoryCode, QStringLiteral("类别") + categoryCode, categoryCode});
    exec(QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号) VALUES (?, ?, ?)"),
         {code, name, categoryCode});
    if (!superior.isEmpty())
        exec(QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES (?, ?, ?)"),
             {code, superior, QDate(2000, 1, 1)});
}

void DbTest::addPost(const QString& code, const QString& name, const QString& dept, const QString& postCategory,
                     bool head)
{
    exec(QStringLiteral("INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) SELECT ?, ? WHERE NOT EXISTS "
                        "(SELECT 1 FROM 岗位类别 WHERE 岗位类别编号 = ?)"),
         {postCategory, QStringLiteral("岗位类别") + postCategory, postCategory});
    exec(QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 部门主管) "
                        "VALUES (?, ?, ?, ?, ?)"),
         {code, name, dept, postCategory, head ? 1 : 0});
}

void DbTest::addStaff(const QString& 工号, const QString& 姓名, const QString& password, bool left)
{
    exec(QStringLiteral("INSERT INTO 员工档案 (工号, 姓名, 帐号密码, 离职日期) VALUES (?, ?, ?, ?)"),
         {工号, 姓名, password, left ? QVariant(QDate(2020, 1, 31)) : QVariant()});
}

void DbTest::assignPost(const QString& 工号, const QString& post, bool main, bool ended)
{
    exec(QStringLiteral("INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 离岗日期) VALUES (?, ?, ?, ?)"),
         {工号, post, main ? 1 : 0, ended ? QVariant(QDate(2020, 1, 31)) : QVariant()});
    exec(QStringLiteral("UPDATE 岗位信息new SET 工号 = ? WHERE 岗位代号 = ? AND 工号 IS NULL"), {工号, post});
}

void DbTest::addMenuGrant(const QString& post, const QString& group, const QString& formName, bool popedom)
{
    exec(QStringLiteral("INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) SELECT ?, ?, 1 WHERE NOT EXISTS "
                        "(SELECT 1 FROM 岗位权限设置 WHERE 组代号 = ? AND 岗位代号 = ?)"),
         {group, post, group, post});
    exec(QStringLiteral("INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES (?, ?, ?)"),
         {group, formName, popedom ? 1 : 0});
}

}  // namespace corvane::test
