/*
 * Tests how the shared connection is configured, opened, reopened and asked for the server date.
 * ConnectionSettings writes settings into the service doubles and reads any message boxes back
 * from `doubles().boxes`, so every failure can be counted. Its tests leave the process-wide
 * connection closed after each run. ConnectionOnDatabase runs on the live test database through
 * DbTest. It checks that ReopenInPlace reaches the same data but starts a new session. These tests
 * also check that reads and connection-lost errors keep working.
 */
#include <gtest/gtest.h>
#include <QFileInfo>
#include <QTemporaryDir>

#include "db/Connection.h"
#include "db/Sql.h"
#include "testsupport/ServiceDoubles.h"
#include "testsupport/TestDatabase.h"

namespace corvane {
namespace {

using test::doubles;

// Stores the value under `kSettingsApp/kSettingsSection/key` in the settings double, the key that
// ReadDbSettings looks up. For example, "Driver" lands at `<app>/<section>/Driver`.
void setDbSetting(const QString& key, const QString& value)
{
    doubles().settings->values[kSettingsApp + '/' + kSettingsSection + '/' + key] = value;
}

class ConnectionSettings : public ::testing::Test {
protected:
    void SetUp() override { test::resetServices(); }
    // OpenConnection sets process-wide state (DbConnection, DbEdition, DbConnectString), which
    // would otherwise carry into the next test.
    void TearDown() override { CloseConnection(); }
};

TEST_F(ConnectionSettings, MissingKeysTakeTheirDefaults)
{
    const DbSettings s = ReadDbSettings();
    EXPECT_EQ(s.driver, "QODBC");
    EXPECT_EQ(s.edition, "2000");
#ifdef Q_OS_WIN
    EXPECT_EQ(s.odbcDriver, "SQL Server");
#else
    EXPECT_EQ(s.odbcDriver, "FreeTDS");
#endif
    EXPECT_TRUE(s.server.isEmpty() && s.login.isEmpty() && s.password.isEmpty() && s.database.isEmpty());

    // The edition is kept exactly as written, spaces included. QSQLITE needs no server, and the
    // edition is recorded whether or not the open succeeds.
    setDbSetting("Edition", " 2005 ");
    setDbSetting("Driver", "QSQLITE");
    OpenConnection(ReadDbSettings());
    EXPECT_EQ(DbEdition, " 2005 ");
}

// A value holding `;` or `}`, or with edge spaces, is wrapped in braces with each `}` doubled.
// Login and password never appear in the string.
TEST_F(ConnectionSettings, OdbcStringQuotesValuesAndLeavesCredentialsOut)
{
    DbSettings s;
    s.driver = "QODBC";
    s.odbcDriver = "FreeTDS";
    s.server = "srv;Trusted_Connection=yes";
    s.database = "合同}库";
    s.login = "sa";
    s.password = "p;w}d";
    const QString text = BuildConnectString(s);
    // Worked example: 合同}库 becomes {合同}}库}. The `;` inside the server value cannot add a
    // Trusted_Connection option, because the braces keep it inside the value.
    EXPECT_EQ(text, "DRIVER={FreeTDS};SERVER={srv;Trusted_Connection=yes};DATABASE={合同}}库}");
    EXPECT_FALSE(text.contains("p;w"));
    EXPECT_FALSE(text.contains("UID") || text.contains("PWD"));

    // " plain " is braced for its spaces, while "Corvane" needs no braces.
    s.server = " plain ";
    s.database = "Corvane";
    EXPECT_EQ(BuildConnectString(s), "DRIVER={FreeTDS};SERVER={ plain };DATABASE=Corvane");

    // A port goes apart from the host; a named instance stays as it is.
    s.server = "db.example:5433";
    EXPECT_EQ(BuildConnectString(s), "DRIVER={FreeTDS};SERVER=db.example;PORT=5433;DATABASE=Corvane");
    s.server = "db\\SQLEXPRESS";
    EXPECT_EQ(BuildConnectString(s), "DRIVER={FreeTDS};SERVER=db\\SQLEXPRESS;DATABASE=Corvane");

    // QPSQL gets space-separated key=value pairs, with the port split off here as well.
    s.driver = "QPSQL";
    s.server = "db.example:5433";
    EXPECT_EQ(BuildConnectString(s), "host=db.example port=5433 dbname=Corvane");
}

// For SQLite the database file path itself is the connect string. The credentials reach the
// driver's userName and password even though the open fails.
TEST_F(ConnectionSettings, LoginAndPasswordGoToTheDriver)
{
    QTemporaryDir dir;
    setDbSetting("Driver", "QSQLITE");
    setDbSetting("DBname", dir.filePath("missing.db"));
    setDbSetting("UID", "sa");
    setDbSetting("PWD", "a;b");
    OpenConnection(ReadDbSettings());
    EXPECT_EQ(DbConnection().userName(), "sa");
    EXPECT_EQ(DbConnection().password(), "a;b");
    EXPECT_EQ(DbConnectString, dir.filePath("missing.db"));
}

// Each case clears the settings first, so one case's driver or file name cannot carry into the
// next. "No settings at all" means the default QODBC driver with an empty server.
TEST_F(ConnectionSettings, UnreachableDatabaseIsAFailedConnection)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("nothing-here.db");
    struct Case {
        const char* what;
        QString driver, database;
    } cases[] = {
        {"no settings at all", QString(), QString()},
        {"SQLite file that does not exist", "QSQLITE", missing},
        {"SQLite without a file name", "QSQLITE", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doubles().settings->values.clear();
        if (!c.driver.isEmpty()) setDbSetting("Driver", c.driver);
        if (!c.database.isEmpty()) setDbSetting("DBname", c.database);
        EXPECT_FALSE(OpenConnection(ReadDbSettings()));
        EXPECT_FALSE(DbConnection().isOpen());
    }
    // A failed open must not leave a new empty file behind.
    EXPECT_FALSE(QFileInfo::exists(missing)) << "a missing file must not be created";
}

// Only one box is shown across both calls. This means OpenConnection reports its failure by return
// value alone, and ReOpenConnection is the call that shows the box.
TEST_F(ConnectionSettings, ReOpenConnectionThatFailsShowsOneMessageAndStaysUnopened)
{
    QTemporaryDir dir;
    setDbSetting("Driver", "QSQLITE");
    setDbSetting("DBname", dir.filePath("gone.db"));
    OpenConnection(ReadDbSettings());

    ReOpenConnection();

    ASSERT_EQ(doubles().boxes->shown.size(), 1);
    EXPECT_EQ(doubles().boxes->shown[0].title, "Corvane");
    EXPECT_FALSE(doubles().boxes->shown[0].text.isEmpty());
    EXPECT_FALSE(DbConnection().isOpen());
}

// ReopenInPlace hands back a DbError instead of showing a box. The caller decides how to report
// it.
TEST_F(ConnectionSettings, ReopenInPlaceThatFailsGivesItsErrorAndShowsNothing)
{
    QTemporaryDir dir;
    struct Case {
        const char* driver;
        QString server, database;
        const char* words;  // what the error must say
    };
    // A file that is not there, and a server that refuses the connection
    // (nothing listens on port 1): the driver's words, or ours when it has none.
    for (const Case& c : {Case{"QSQLITE", "", dir.filePath("gone.db"), "无法重新连接数据库"},
                          Case{"QPSQL", "127.0.0.1:1", "corvane", "127.0.0.1"}}) {
        doubles().settings->values.clear();
        setDbSetting("Driver", c.driver);
        setDbSetting("Svr", c.server);
        setDbSetting("DBname", c.database);
        OpenConnection(ReadDbSettings());

        const DbError error = ReopenInPlace();

        // The SQLite case expects the fallback wording, and the PostgreSQL case expects the
        // driver's message naming the host.
        EXPECT_TRUE(error.isValid()) << c.driver;
        EXPECT_TRUE(error.description.contains(QString::fromUtf8(c.words))) << error.description.toStdString();
        EXPECT_FALSE(DbConnection().isOpen()) << c.driver;
    }
    // Checked after both cases, so neither failure may have shown a box.
    EXPECT_TRUE(doubles().boxes->shown.isEmpty());
}

// With no connection, GetServerDate returns no date. It reports through the standard box: an
// information icon, with error number 0 and the description on a second line.
TEST_F(ConnectionSettings, ServerDateWithoutAConnectionShowsTheStandardErrorBox)
{
    EXPECT_EQ(GetServerDate(), std::nullopt);
    ASSERT_EQ(doubles().boxes->shown.size(), 1);
    const auto& box = doubles().boxes->shown[0];
    EXPECT_EQ(box.title, "提示");
    EXPECT_EQ(box.icon(), vbInformation);
    EXPECT_TRUE(box.text.startsWith("错误号：0\n错误描述：")) << box.text.toStdString();
}

class ConnectionOnDatabase : public test::DbTest {};

TEST_F(ConnectionOnDatabase, ServerDateIsTheServersDate)
{
    const QString direct = test::testingOnPostgres() ? "SELECT to_char(now(), 'YYYY-MM-DD')"
                                                     : "SELECT strftime('%Y-%m-%d', 'now', 'localtime')";
    // Reading the engine's date just before and just after brackets the call. If the date changes
    // at midnight between the reads, the result still matches one of them.
    const auto before = selectFirst(direct);
    const auto date = GetServerDate();
    const auto after = selectFirst(direct);
    ASSERT_TRUE(date && before && after);
    EXPECT_TRUE(*date == toDate(before->value(0)) || *date == toDate(after->value(0)));
    EXPECT_TRUE(doubles().boxes->shown.isEmpty());
}

TEST_F(ConnectionOnDatabase, ServerDateAfterTheConnectionIsLostGivesNoDate)
{
    // The connection is closed underneath the code, so GetServerDate must notice the loss itself.
    DbConnection().close();
    EXPECT_EQ(GetServerDate(), std::nullopt);
    ASSERT_EQ(doubles().boxes->shown.size(), 1);
    EXPECT_EQ(doubles().boxes->shown[0].title, "提示");
}

TEST_F(ConnectionOnDatabase, ReopenInPlaceReachesTheSameDatabase)
{
    // The insert runs without a transaction, so it is already stored when the reopen happens.
    exec("INSERT INTO SystemSetup (Code, Value) VALUES (?, ?)", {"合同同步", "0"});
    ASSERT_FALSE(ReopenInPlace().isValid());
    const auto row = selectFirst("SELECT Value FROM SystemSetup WHERE Code = ?", {"合同同步"});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("Value"), "0");
}

// Whatever the engine does to reopen, nothing of the old session is left:
// its temporary tables, and the writes of a transaction it had open, whose
// commit then fails rather than reporting a success.
TEST_F(ConnectionOnDatabase, ReopenInPlaceBeginsAFreshSession)
{
    exec("CREATE TEMP TABLE scratch (n INTEGER)");
    exec("INSERT INTO scratch (n) VALUES (1)");
    ASSERT_FALSE(ReopenInPlace().isValid());
    // The quiet select is used because a failure is the expected result here, and it must not add
    // a box.
    EXPECT_FALSE(selectFirstQuiet("SELECT COUNT(*) FROM scratch")) << "the temporary table outlived its session";

    {
        Transaction tx;
        ASSERT_TRUE(tx.isActive());
        exec("INSERT INTO SystemSetup (Code, Value) VALUES (?, ?)", {"合同同步", "0"});
        ASSERT_FALSE(ReopenInPlace().isValid());
        // The transaction outlives the session it began in, so its commit has nothing left to
        // commit.
        EXPECT_FALSE(tx.commit());
    }
    const auto rows = selectFirst("SELECT COUNT(*) FROM SystemSetup");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->value(0).toInt(), 0) << "the old session's write was kept";
    // The reopened session writes and reads as a new one does.
    exec("INSERT INTO SystemSetup (Code, Value) VALUES (?, ?)", {"合同同步", "1"});
    const auto row = selectFirst("SELECT Value FROM SystemSetup WHERE Code = ?", {"合同同步"});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("Value"), "1");
}

}  // namespace
}  // namespace corvane
