#pragma once
// The SQL that differs between SQLite, PostgreSQL and SQL Server, in one place.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "db/Connection.h"
#include "db/StoresOnly.h"

namespace corvane {

// The logical column types of our schema description.
enum class ColumnType {
    Text,      // text(n): short text of at most n characters
    LongText,  // ntext: text without a length limit
    Int,
    Identity,  // integer assigned by the database on insert; the table's primary key
    Flag,      // SMALLINT holding 0 or 1
    Money,     // DECIMAL(18,2)
    Price,     // DECIMAL(19,6)
    Rate,      // DECIMAL(9,4)
    Single,    // REAL: single precision (sizes and positions of layouts)
    Date,
    DateTime,
    Blob,
};

}  // namespace corvane

namespace corvane::dialect {

// "SELECT TOP n ..." or "SELECT ... LIMIT n": give the select without its
// leading "SELECT" keyword.
QString selectTop(Dialect d, int n, const QString& selectBody);
// The server's local date and time as an expression.
QString serverNow(Dialect d);
// The server's local date and time `secondsAgo` seconds before now, as text
// "yyyy-MM-dd HH:mm:ss": times that workstations compare come from one clock.
QString serverNowText(Dialect d, qint64 secondsAgo);
// The server's local date (no time) as an expression.
QString serverToday(Dialect d);
// INSERT that gives back the new identity of column `idColumn`:
// inserts into `table` (columns) VALUES (placeholders).
QString insertReturningId(Dialect d, const QString& table, const QStringList& columns, const QString& idColumn);
// The same giving back the columns `returned` of the new row, in their
// order: a row read back without a round trip of its own. The identity
// column comes first when the caller wants it as the new identity.
QString insertReturning(Dialect d, const QString& table, const QStringList& columns, const QStringList& returned);
// The same as INSERT ... SELECT (placeholders) WHERE `condition`: a row is
// inserted only while the condition holds (its placeholders follow the
// columns'), and no identity comes back when none was.
QString insertSelectReturningId(Dialect d, const QString& table, const QStringList& columns, const QString& idColumn,
                                const QString& condition);
// The same giving back the columns `returned` (see insertReturning).
QString insertSelectReturning(Dialect d, const QString& table, const QStringList& columns, const QStringList& returned,
                              const QString& condition);
// Case-insensitive LIKE operator (ILIKE on PostgreSQL).
QString likeOperator(Dialect d);

// "`expression` holds `text` as typed, whatever the letter case": the
// condition with one placeholder, and the value to bind to it. The wildcard
// characters of the text are escaped, so "50%" finds "50%", not "50 and more".
struct LikeCondition {
    QString sql;
    QString value;
};
LikeCondition containsText(Dialect d, const QString& expression, const QString& text);
// The text with LIKE's wildcards (and the escape character '!') escaped.
QString escapeLike(const QString& text);
// String concatenation of two expressions.
QString concat(Dialect d, const QString& a, const QString& b);
// A savepoint inside the open transaction: set, rolled back to (the
// transaction goes on), and released (SQL Server keeps it until the end).
// `name` is a plain identifier chosen by the program.
QString setSavepoint(Dialect d, const QString& name);
QString rollbackToSavepoint(Dialect d, const QString& name);
QString releaseSavepoint(Dialect d, const QString& name);

// The statement that takes the numbering lock on one key (one placeholder),
// held until the transaction ends; on SQL Server it answers sp_getapplock's
// result, negative when the lock was not granted.
QString numberingLock(Dialect d);

// A select that holds the rows it finds against every other workstation's
// write until the transaction ends: "SELECT columns FROM table WHERE
// condition", with FOR UPDATE on PostgreSQL and UPDLOCK, HOLDLOCK on SQL
// Server. On SQLite the transaction must be a Transaction::Write, whose
// write lock already holds every row. Read what others may have written in
// a statement after it: on PostgreSQL this one's other columns and
// sub-queries see the rows as they stood when it began to wait.
QString lockingSelect(Dialect d, const QString& columns, const QString& table, const QString& condition);

// A date or date-time column read as text "yyyy-MM-dd HH:mm:ss" (SQLite
// keeps that text already). PostgreSQL's driver would otherwise turn every
// timestamp into a local QDateTime, a time-zone conversion per value that
// the stored wall-clock time never needed.
QString dateTimeText(Dialect d, const QString& column);

// ---- Long reads (the statistics)

// A plain date column of a long listing as read: PostgreSQL's date value as
// it comes (its driver reads it as a QDate without any zone, and to_char
// over every row cost a fifth of the statement), elsewhere dateTimeText.
QString plainDate(Dialect d, const QString& column);
// `expression` kept from every index as a search term: SQLite's unary plus
// (its planner then searches by the other terms); elsewhere as it stands.
QString notSearchedBy(Dialect d, const QString& expression);
// Whether a sum over each of many keys runs faster as a sub-query per key,
// read through the indexes of its rows (PostgreSQL), than as one aggregate
// grouped over the join of those rows (SQLite, SQL Server).
bool sumsEachKeyThroughItsIndexes(Dialect d);
// Whether a sum over each key of a listing in the keys' order runs faster
// worked out on each key's first listed row, through the pages the listing
// has just read (SQLite), than as one aggregate read before the listing.
bool sumsEachKeyOnItsFirstListedRow(Dialect d);
// Whether the engine groups rows by sorting them (SQLite has no hashed
// grouping): rows read in an index's order of the groups spare that sort.
bool groupsBySorting(Dialect d);
// Whether a listing of the rows of a range runs faster given first the keys
// that have a row in the range, read in the keys' order (SQLite, SQL
// Server), than as the one join the engine plans itself (PostgreSQL).
bool listsRangeByItsKeysFirst(Dialect d);

// The money sum of a column as the engine keeps it exactly: whole cents on
// SQLite (whose DECIMAL is a binary float), the decimal sum elsewhere. Read
// the value back with moneySumCents().
QString moneySum(Dialect d, const QString& column);
std::optional<qint64> moneySumCents(Dialect d, const QVariant& value);

// The most values a list binds one by one (the engines limit the
// placeholders of a statement: SQL Server to 2,100); longer lists go into a
// session's table of values.
int bindLimit(Dialect d);
// The session's temporary table of values (list INTEGER, value text), no
// other connection sees it: its name, and the statement that makes it when
// it is missing.
QString sessionValuesTable(Dialect d);
QString createSessionValuesTable(Dialect d);

// The column type as the dialect's DDL spells it (`length` is used by Text only).
// An identity column's type already carries PRIMARY KEY.
QString ddlType(Dialect d, ColumnType type, int length = 0);

inline QString selectTop(int n, const QString& body) { return selectTop(DbDialect(), n, body); }
inline QString serverNow() { return serverNow(DbDialect()); }
inline QString serverToday() { return serverToday(DbDialect()); }
inline QString likeOperator() { return likeOperator(DbDialect()); }
inline QString insertSelectReturningId(const QString& table, const QStringList& columns, const QString& idColumn,
                                       const QString& condition)
{
    return insertSelectReturningId(DbDialect(), table, columns, idColumn, condition);
}
inline LikeCondition containsText(const QString& expression, const QString& text)
{
    return containsText(DbDialect(), expression, text);
}
inline QString concat(const QString& a, const QString& b) { return concat(DbDialect(), a, b); }
inline QString insertReturningId(const QString& table, const QStringList& columns, const QString& idColumn)
{
    return insertReturningId(DbDialect(), table, columns, idColumn);
}

}  // namespace corvane::dialect
