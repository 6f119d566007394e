#pragma once
// A fresh database for each test: a SQLite file in a temporary folder, or, when
// CORVANE_TEST_PG names a server ("host:port"), a new PostgreSQL database on it
// (user "corvane", no password), reached through Qt's ODBC driver as well when
// CORVANE_TEST_ODBC names an ODBC driver. The schema is created, the settings double
// points at the database and DbConnection is open.

#include <gtest/gtest.h>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "db/Connection.h"
#include "db/Sql.h"
#include "testsupport/Waits.h"

namespace corvane {

// A test's own reads and writes on the test database: a failure shows the
// standard error box, which the services double records, as a store's
// unexpected failure would be shown. Rows; the first row (an empty Row when
// none); rows affected.
DbResult<Rows> selectRows(const QString& sql, const QVariantList& values = {});
DbResult<Row> selectFirst(const QString& sql, const QVariantList& values = {});
DbResult<int> execute(const QString& sql, const QVariantList& values = {});

}  // namespace corvane

namespace corvane::test {

// True when the database tests run on PostgreSQL (CORVANE_TEST_PG is set).
bool testingOnPostgres();
// True when they reach it through Qt's ODBC driver: CORVANE_TEST_ODBC names
// the ODBC driver ("PostgreSQL Unicode").
bool testingOverOdbc();
// The settings that reach the same server through its own Qt driver (making
// and dropping databases, which only corvane-db does).
DbSettings serverSettings(const DbSettings& settings);

// The first column of the first row as stored, as text (a number as "0", a
// date as "yyyy-MM-dd"); no value for NULL. No row fails the test.
std::optional<QString> storedText(const QString& sql, const QVariantList& values = {});
// An expected stored value in a table of cases: nullptr for NULL.
inline std::optional<QString> stored(const char* text)
{
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

// `sql` with `values` written in as literals, for a plan or a client that
// binds none (no question mark may stand in a literal of `sql`); nothing
// when its placeholders and the values do not pair up.
std::optional<QString> withLiterals(const QString& sql, const QVariantList& values);
// How the engine would run `sql` with `values` (withLiterals): its plan, a
// step a line. PostgreSQL is told to prefer an index, as it does on a
// company's tables.
QString planOf(const QString& sql, const QVariantList& values = {});
// True when a step of `plan` reads `index` without its table's rows.
bool readsIndexAlone(const QString& plan, const QString& index);

// Another connection to the test database, made and used in one thread.
class ExtraConnection {
public:
    ExtraConnection(const DbSettings& settings, const QString& name);
    ~ExtraConnection();
    ExtraConnection(const ExtraConnection&) = delete;
    ExtraConnection& operator=(const ExtraConnection&) = delete;
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The settings that reach the test database (also in the settings double).
    const DbSettings& dbSettings() const { return m_settings; }
    // A second, independent connection; create it in the thread that uses it.
    std::unique_ptr<ExtraConnection> openSecondConnection(const QString& name) const;
    // Runs `work` on `threads` further connections at once, each in a thread
    // of its own, starting together once all are connected, and waits for
    // all of them.
    void atOnce(int threads, const std::function<void(const QSqlDatabase&, int thread)>& work) const;
    // For a workstation holding a lock on `db` (inside its transaction):
    // returns once another connection to the test database has come to wait
    // for it, seen from outside `db` (PostgreSQL's activity view, read from a
    // connection of its own; SQLite's busy handler). A side never seen
    // waiting within `bound` fails the test: the two did not race.
    void pauseUntilAnotherWaits(const QSqlDatabase& db, std::chrono::milliseconds bound = kGenerousWait) const;

    // Small fixture builders. A department's category and a post's category
    // are created on first use.
    void addDepartment(const QString& code, const QString& name, const QString& categoryCode,
                       const QString& superior = QString());
    void addPost(const QString& code, const QString& name, const QString& dept, const QString& postCategory,
                 bool head = false);
    void addStaff(const QString& 工号, const QString& 姓名, const QString& password, bool left = false);
    void assignPost(const QString& 工号, const QString& post, bool main = true, bool ended = false);
    void addMenuGrant(const QString& post, const QString& group, const QString& formName, bool popedom);

    // A row of 合同信息 with `columns`, then `more` by name (a name in both
    // takes its value from `more`). Its id.
    using ColumnValues = corvane::ColumnValues;
    qint64 addContractRow(ColumnValues columns, const std::map<QString, QVariant>& more = {});

    // Runs a fixture statement; a failure fails the test.
    void exec(const QString& sql, const QVariantList& values = {});
    // A trigger that makes every `event` (INSERT, UPDATE, DELETE) on `table`
    // fail with "injected failure".
    void failEvery(const QString& event, const QString& table);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    DbSettings m_settings;
};

}  // namespace corvane::test
