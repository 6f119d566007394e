#pragma once
// Bound statements over DbConnection. No value is ever pasted into SQL text:
// every value is a positional "?" parameter.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "db/Connection.h"
#include "db/StoreTypes.h"
#include "db/StoresOnly.h"
#include "platform/Dates.h"

// The driver's own classes stay inside db/: what a store or window needs of
// them comes through the types below.
class QSqlQuery;
class QSqlRecord;

namespace corvane {

// One row of a result, by column name (case-insensitive) or position.
class Row {
public:
    Row() = default;
    explicit Row(const QSqlRecord& record);
    QVariant value(const QString& column) const;
    QVariant value(int index) const;
    // The column as text, "" for NULL.
    QString text(const QString& column) const;
    QString text(int index) const;
    bool isNull(const QString& column) const;
    bool isNull(int index) const;
    // A 0/1 flag column: set when it holds a number other than 0; NULL is not set.
    bool flag(const QString& column) const;
    bool flag(int index) const;
    int count() const;

private:
    friend class ColumnPositions;
    // Rows are copied freely and never changed: one record shared.
    std::shared_ptr<const QSqlRecord> m_record;
};
using Rows = std::vector<Row>;

class LongRows;

// A statement with its bound values. Failures are kept in error(); the
// report* helpers show them in the standard error box.
class Statement {
public:
    explicit Statement(const QString& sql, const QVariantList& values = {});
    // The same on another connection (see OpenNamedConnection).
    Statement(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
    // A prepared statement that ran without error is kept for the next
    // Statement of the same text on the same connection (PostgreSQL).
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& bind(const QVariant& value);
    // Planned anew for its own values on every run: its prepared query is
    // not kept for the next Statement of its text. PostgreSQL gives a kept
    // statement one plan for any values after five runs, which for a long
    // read whose best plan depends on its values (a range of dates) can be
    // far slower. Costs a prepare a run; call it before exec().
    Statement& planEachRun();
    // A long read of many rows, stepped with next() and read with value():
    // on SQLite and on PostgreSQL through the engine's own client library,
    // which converts only the columns asked for (db/LongRows.h); through
    // ODBC as any statement. On PostgreSQL its rows come as the server makes
    // them, and it is planned for its values on every run. Call it before
    // exec().
    Statement& longRead();

    // Runs it forward-only, with the wait cursor showing. False on failure
    // (error() tells why): a text holding U+0000 is refused before anything
    // is sent; a lock or statement time-out asks the user to try again later;
    // a login connection found gone is reopened, not the statement re-run,
    // and the user is asked to repeat the action.
    bool exec();
    // Steps to the next row. False at the end, and when reading failed
    // (error() then tells why): check error() after the loop.
    bool next();
    // The current row as a whole (a copy of every column).
    Row row() const;
    // One column of the current row, without copying the row: the reader of
    // large results, which a loop over next() asks column by column.
    QVariant value(int index) const;
    int rowsAffected() const;
    // The identity of the row an INSERT ... RETURNING / OUTPUT INSERTED gave
    // back, as the driver gave it: null when no row was inserted.
    QVariant lastInsertId() const;
    // The whole row an INSERT ... RETURNING / OUTPUT INSERTED gave back:
    // empty when no row was inserted.
    const Row& insertedRow() const { return m_insertedRow; }
    const DbError& error() const { return m_error; }

private:
    friend class ColumnPositions;
    QSqlDatabase m_db;
    QString m_sql;
    QVariantList m_values;
    std::unique_ptr<QSqlQuery> m_query;  // made by exec()
    // Instead of m_query, a long read on the engine's own library (longRead).
    std::unique_ptr<LongRows> m_rows;
    DbError m_error;
    QVariant m_insertId;
    Row m_insertedRow;
    bool m_prepared = false;  // m_query was prepared, so it may be kept
    bool m_keep = true;       // a prepared query is taken from and given back to the kept ones
    bool m_longRead = false;
    bool prepare();
};

// Where each column of a result stands, found by name once: a read of many
// rows names the columns it takes and reads every row by position, without
// searching the row's names again. Names match whatever their letter case
// (PostgreSQL gives unquoted names back in small letters); a column the
// statement computes is named with AS, so that every engine gives it the
// same name.
class ColumnPositions {
public:
    // The columns of a statement that ran.
    explicit ColumnPositions(const Statement& ran);
    // The columns of the rows; none when there is no row (nothing is read).
    explicit ColumnPositions(const Rows& rows);
    // The position of `name`, -1 when the result has no such column: a
    // statement that does not name what its reader reads (asserted).
    int operator()(QStringView name) const;

private:
    QStringList m_names;
};

// Rows, the first row (an empty Row when none) and rows affected, without
// showing anything: the caller reports the result's error its own way.
DbResult<Rows> selectRowsQuiet(const QString& sql, const QVariantList& values = {});
DbResult<Row> selectFirstQuiet(const QString& sql, const QVariantList& values = {});
DbResult<int> executeQuiet(const QString& sql, const QVariantList& values = {});
// The same on another connection.
DbResult<Rows> selectRowsQuiet(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
DbResult<int> executeQuiet(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
// The first column of the first row; a null value when there is no row.
DbResult<QVariant> selectValueQuiet(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// A statement's text with the values it binds, in order.
struct BoundSql {
    QString sql;
    QVariantList values;
};
// The INSERT of one row into `table`, its columns in the row's order; with
// an `idColumn` it gives back that column of the new row
// (dialect::insertReturningId).
BoundSql insertStatement(Dialect d, const QString& table, const ColumnValues& row, const QString& idColumn = {});
// The same giving back the columns `returned` of the new row
// (dialect::insertReturning): Statement::insertedRow() holds them, and
// lastInsertId() the first. With a `condition` the row is inserted only
// while it holds (dialect::insertSelectReturning): bind its values after.
BoundSql insertReturningStatement(Dialect d, const QString& table, const ColumnValues& row, const QStringList& returned,
                                  const QString& condition = {});
// Inserts the row on `db`: rows affected.
DbResult<int> insertQuiet(const QSqlDatabase& db, const QString& table, const ColumnValues& row);
// Inserts the rows on `db` in one statement, each naming the columns of the
// first in its order (an error names the table otherwise): rows affected.
DbResult<int> insertRowsQuiet(const QSqlDatabase& db, const QString& table, const std::vector<ColumnValues>& rows);
// Inserts the row on `db` and gives back its new identity (`idColumn`),
// checked as checkedInsertId does.
DbResult<qint64> insertReturningIdQuiet(const QSqlDatabase& db, const QString& table, const ColumnValues& row,
                                        const QString& idColumn);
// The identity an INSERT that ran gave back (Statement::lastInsertId), as
// the key later statements write under: an error when none came back, or
// when it is not a whole number above 0. `table` names the table in the error.
DbResult<qint64> checkedInsertId(const Statement& insert, const QString& table);

// A date as the database keeps it (SQLite: text "YYYY-MM-DD"), and a
// date-time ("YYYY-MM-DD HH:MM:SS"). Null dates bind as NULL. Statement also
// converts QDate and QDateTime values this way when it binds them.
QVariant dateValue(const QDate& date);
QVariant dateTimeValue(const QDateTime& dateTime);
QVariant dateValue(Dialect d, const QDate& date);
QVariant dateTimeValue(Dialect d, const QDateTime& dateTime);
// A day (a date picker's) bound into a date-time column: the day at 00:00:00.
QVariant dayStartValue(const QDate& date);
// A date or date-time column is read, whatever the driver returned, by
// toDate and toDateTime (platform/Dates.h).
// A date column read as a date, or none when it is NULL or holds no date.
std::optional<QDate> optionalDate(const QVariant& value);

// An amount in cents as a money column keeps it ("0.00"), NULL for none.
QVariant amountOrNull(const std::optional<qint64>& cents);

// "?, ?, ?" for an IN list of n values.
QString placeholders(int n);

// A write of a row loaded earlier holds the row to what was loaded: appends
// " AND column = ?" (binding `loaded`) to `sql`, or " AND column IS NULL" for
// a null value. An empty text matches NULL as well, as both showed as an
// empty box.
void appendAsLoaded(QString& sql, QVariantList& values, const QString& column, const QVariant& loaded);

// One business action: rolls back unless committed. For numbering, begin it
// with Transaction::Write so the write lock is held from the start (SQLite
// BEGIN IMMEDIATE), then take NumberingLock for the key.
class Transaction {
public:
    enum Mode { Normal, Write };
    explicit Transaction(Mode mode = Normal);
    // The same on another connection.
    explicit Transaction(const QSqlDatabase& db, Mode mode = Normal);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();
    const DbError& error() const { return m_error; }

private:
    QSqlDatabase m_db;
    bool m_active = false;
    int m_openCount = 0;
    DbError m_error;
};

// Serialises number allocation for `key` across workstations until the
// enclosing transaction ends (PostgreSQL advisory lock, SQL Server applock;
// on SQLite the Write transaction already holds the database's write lock).
bool takeNumberingLock(const QSqlDatabase& db, const QString& key, DbError* error = nullptr);

// Drops the statements kept prepared on this connection. The connection
// layer calls it before it closes or reopens a connection.
void forgetPreparedStatements(const QSqlDatabase& db);

// Tests make a statement fail as the driver would: a hook that returns a
// fault for a statement's text fails that statement before it is sent.
struct DriverFault {
    QString text;        // the engine's words
    QString nativeCode;  // the engine's error code, "" for none
    // The driver filed it under the connection (a link that is gone).
    bool connectionError = false;
};
using StatementFaultHook = std::function<std::optional<DriverFault>(const QString& sql)>;
void setStatementFaultHook(StatementFaultHook hook);

// What the connection last reported (why an open failed), as the standard
// error box shows it.
DbError lastErrorOf(const QSqlDatabase& db);

}  // namespace corvane
