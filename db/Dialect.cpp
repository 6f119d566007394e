/*
 * Assembles the SQL text that differs between the three engines from a Dialect and the caller's
 * fragments; the header's inline overloads pass in DbDialect(), the login connection's dialect.
 * The insert builders share one head, one placeholder list and withReturning, which puts the
 * returned columns where each engine expects them. serverNowText and plainDate go through
 * dateTimeText, so date-times are read back as "yyyy-MM-dd HH:mm:ss" text. moneySum and
 * moneySumCents are a pair: whatever the first makes the server return, the second reads back as
 * cents.
 */
#include "db/Dialect.h"

#include "platform/Amounts.h"

namespace corvane::dialect {

QString selectTop(Dialect d, int n, const QString& selectBody)
{
    // n is always a count chosen by the program, never a user's value; the
    // clause sits at opposite ends of the statement, so binding it would move
    // the caller's parameters between dialects.
    const QString count = QString::number(n);
    // Example: n 5 with body "a FROM t" gives "SELECT TOP 5 a FROM t" on SQL Server and "SELECT a
    // FROM t LIMIT 5" elsewhere.
    if (d == Dialect::SqlServer) return QStringLiteral("SELECT TOP ") + count + QLatin1Char(' ') + selectBody;
    return QStringLiteral("SELECT ") + selectBody + QStringLiteral(" LIMIT ") + count;
}

QString serverNow(Dialect d)
{
    // Each enumerator returns inside the switch; the empty string after it is reached only by a
    // value outside the enum.
    switch (d) {
    case Dialect::SQLite: return QStringLiteral("datetime('now','localtime')");
    case Dialect::PostgreSQL: return QStringLiteral("LOCALTIMESTAMP");
    case Dialect::SqlServer: return QStringLiteral("GETDATE()");
    }
    return {};
}

QString serverNowText(Dialect d, qint64 secondsAgo)
{
    // The offset is negated so it counts back: secondsAgo 90 gives "-90". That becomes SQLite's
    // modifier '-90 seconds', PostgreSQL's INTERVAL '-90 seconds' and DATEADD(SECOND, -90, ...).
    // SQLite's datetime already yields the text form, so only the other two are wrapped in
    // dateTimeText.
    const QString ago = QString::number(-secondsAgo);
    switch (d) {
    case Dialect::SQLite: return QStringLiteral("datetime('now', 'localtime', '%1 seconds')").arg(ago);
    case Dialect::PostgreSQL: return dateTimeText(d, QStringLiteral("LOCALTIMESTAMP + INTERVAL '%1 seconds'").arg(ago));
    case Dialect::SqlServer: return dateTimeText(d, QStringLiteral("DATEADD(SECOND, %1, GETDATE())").arg(ago));
    }
    return {};
}

QString serverToday(Dialect d)
{
    switch (d) {
    case Dialect::SQLite: return QStringLiteral("date('now','localtime')");
    case Dialect::PostgreSQL: return QStringLiteral("CURRENT_DATE");
    // Midnight of today as a datetime: the date type is unknown before SQL Server 2008.
    case Dialect::SqlServer: return QStringLiteral("DATEADD(day, DATEDIFF(day, 0, GETDATE()), 0)");
    }
    return {};
}

namespace {
// Example: 3 gives "?, ?, ?"; 0 gives an empty string.
QString placeholderList(int n)
{
    QStringList marks;
    for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

QString insertHead(const QString& table, const QStringList& columns)
{
    // Example: table "t" with columns a and b gives "INSERT INTO t (a, b)".
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(")");
}

// SQL Server gives the OUTPUT clause before the rows, the others RETURNING after.
QString withReturning(Dialect d, const QString& head, const QString& rows, const QStringList& returned)
{
    // Example: returned {id, no} puts " OUTPUT INSERTED.id, INSERTED.no" before the rows on SQL
    // Server, and " RETURNING id, no" after them elsewhere.
    if (d == Dialect::SqlServer)
        return head + QStringLiteral(" OUTPUT INSERTED.") + returned.join(QStringLiteral(", INSERTED.")) + rows;
    return head + rows + QStringLiteral(" RETURNING ") + returned.join(QStringLiteral(", "));
}
}  // namespace

QString insertReturning(Dialect d, const QString& table, const QStringList& columns, const QStringList& returned)
{
    // One placeholder per column, so values are bound in the columns' order.
    return withReturning(d, insertHead(table, columns),
                         QStringLiteral(" VALUES (") + placeholderList(int(columns.size())) + QStringLiteral(")"),
                         returned);
}

QString insertReturningId(Dialect d, const QString& table, const QStringList& columns, const QString& idColumn)
{
    return insertReturning(d, table, columns, {idColumn});
}

QString insertSelectReturningId(Dialect d, const QString& table, const QStringList& columns, const QString& idColumn,
                                const QString& condition)
{
    return insertSelectReturning(d, table, columns, {idColumn}, condition);
}

QString insertSelectReturning(Dialect d, const QString& table, const QStringList& columns, const QStringList& returned,
                              const QString& condition)
{
    // A SELECT without FROM yields one row when the condition holds and none otherwise, so nothing
    // is inserted or returned then. The condition's placeholders follow the columns' in the text,
    // so they are bound after them.
    return withReturning(
        d, insertHead(table, columns),
        QStringLiteral(" SELECT ") + placeholderList(int(columns.size())) + QStringLiteral(" WHERE ") + condition,
        returned);
}

// PostgreSQL's LIKE compares letter case, hence ILIKE there.
QString likeOperator(Dialect d) { return d == Dialect::PostgreSQL ? QStringLiteral("ILIKE") : QStringLiteral("LIKE"); }

QString escapeLike(const QString& text)
{
    QString escaped = text;
    // The escape character is doubled first; otherwise the '!' put before '%', '_' and '[' would
    // be doubled too. Example: "50%_" becomes "50!%!_".
    escaped.replace(QLatin1String("!"), QLatin1String("!!"));
    escaped.replace(QLatin1String("%"), QLatin1String("!%"));
    escaped.replace(QLatin1String("_"), QLatin1String("!_"));
    // SQL Server reads "[" as the start of a character class.
    escaped.replace(QLatin1String("["), QLatin1String("!["));
    return escaped;
}

LikeCondition containsText(Dialect d, const QString& expression, const QString& text)
{
    // Example: expression "name" with text "a_b" on SQLite gives "name LIKE ? ESCAPE '!'" and the
    // value "%a!_b%".
    return {expression + QLatin1Char(' ') + likeOperator(d) + QStringLiteral(" ? ESCAPE '!'"),
            QLatin1Char('%') + escapeLike(text) + QLatin1Char('%')};
}

QString concat(Dialect d, const QString& a, const QString& b)
{
    const QString op = d == Dialect::SqlServer ? QStringLiteral(" + ") : QStringLiteral(" || ");
    // The parentheses keep the result one operand wherever the caller embeds it. Example: "(a ||
    // b)", or "(a + b)" on SQL Server.
    return QLatin1Char('(') + a + op + b + QLatin1Char(')');
}

QString setSavepoint(Dialect d, const QString& name)
{
    return (d == Dialect::SqlServer ? QStringLiteral("SAVE TRANSACTION ") : QStringLiteral("SAVEPOINT ")) + name;
}

QString rollbackToSavepoint(Dialect d, const QString& name)
{
    return (d == Dialect::SqlServer ? QStringLiteral("ROLLBACK TRANSACTION ")
                                    : QStringLiteral("ROLLBACK TO SAVEPOINT ")) +
           name;
}

QString releaseSavepoint(Dialect d, const QString& name)
{
    // SQL Server has no release; the savepoint ends with the transaction.
    return d == Dialect::SqlServer ? QString() : QStringLiteral("RELEASE SAVEPOINT ") + name;
}

QString numberingLock(Dialect d)
{
    switch (d) {
    // The empty string means there is no statement to run.
    case Dialect::SQLite: return {};  // BEGIN IMMEDIATE already holds the write lock
    // hashtext turns the key text into the integer the advisory lock takes. The _xact_ form frees
    // the lock when the transaction ends.
    case Dialect::PostgreSQL: return QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))");
    case Dialect::SqlServer:
        // SET NOCOUNT ON suppresses row-count messages, so sp_getapplock's return code arrives as
        // the single value of the final SELECT.
        return QStringLiteral(
            "SET NOCOUNT ON; DECLARE @r int; "
            "EXEC @r = sp_getapplock @Resource = ?, @LockMode = 'Exclusive', @LockOwner = 'Transaction'; "
            "SELECT @r");
    }
    return {};
}

QString lockingSelect(Dialect d, const QString& columns, const QString& table, const QString& condition)
{
    const QString select = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table;
    const QString where = QStringLiteral(" WHERE ") + condition;
    switch (d) {
    case Dialect::SQLite: return select + where;
    case Dialect::PostgreSQL: return select + where + QStringLiteral(" FOR UPDATE");
    // The table hint must follow the table name, before WHERE; PostgreSQL's FOR UPDATE closes the
    // statement instead.
    case Dialect::SqlServer: return select + QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)") + where;
    }
    return select + where;
}

QString dateTimeText(Dialect d, const QString& column)
{
    switch (d) {
    case Dialect::SQLite: return column;
    case Dialect::PostgreSQL: return QStringLiteral("to_char(") + column + QStringLiteral(", 'YYYY-MM-DD HH24:MI:SS')");
    // Style 120 is "yyyy-mm-dd hh:mi:ss", exactly 19 characters, so VARCHAR(19) cuts off only the
    // fractional seconds.
    case Dialect::SqlServer: return QStringLiteral("CONVERT(VARCHAR(19), ") + column + QStringLiteral(", 120)");
    }
    return column;
}

QString ddlType(Dialect d, ColumnType type, int length)
{
    // SQL Server is the case where both flags are false.
    const bool lite = d == Dialect::SQLite, pg = d == Dialect::PostgreSQL;
    switch (type) {
    case ColumnType::Text:
        if (lite) return QStringLiteral("TEXT");
        // Example: length 40 gives "VARCHAR(40)" on PostgreSQL and "NVARCHAR(40)" on SQL Server;
        // SQLite's TEXT ignores the length.
        return (pg ? QStringLiteral("VARCHAR(") : QStringLiteral("NVARCHAR(")) + QString::number(length) +
               QLatin1Char(')');
    case ColumnType::LongText: return lite || pg ? QStringLiteral("TEXT") : QStringLiteral("NVARCHAR(MAX)");
    case ColumnType::Int: return lite || pg ? QStringLiteral("INTEGER") : QStringLiteral("INT");
    case ColumnType::Identity:
        if (lite) return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        if (pg) return QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        return QStringLiteral("INT IDENTITY(1,1) PRIMARY KEY");
    // From Flag through Single the spelling is the same in every dialect.
    case ColumnType::Flag: return QStringLiteral("SMALLINT");
    case ColumnType::Money: return QStringLiteral("DECIMAL(18,2)");
    case ColumnType::Price: return QStringLiteral("DECIMAL(19,6)");
    case ColumnType::Rate: return QStringLiteral("DECIMAL(9,4)");
    case ColumnType::Single: return QStringLiteral("REAL");
    // SQLite keeps dates as text so that text comparison orders them; TEXT
    // affinity keeps them text whatever is bound.
    case ColumnType::Date: return lite ? QStringLiteral("TEXT") : QStringLiteral("DATE");
    case ColumnType::DateTime:
        if (lite) return QStringLiteral("TEXT");
        return pg ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME");
    case ColumnType::Blob:
        if (lite) return QStringLiteral("BLOB");
        return pg ? QStringLiteral("BYTEA") : QStringLiteral("VARBINARY(MAX)");
    }
    return {};
}

QString plainDate(Dialect d, const QString& column)
{
    // PostgreSQL gets the column as it stands; elsewhere it is read as text.
    return d == Dialect::PostgreSQL ? column : dateTimeText(d, column);
}

QString notSearchedBy(Dialect d, const QString& expression)
{
    // Example: "c.dept" becomes "+c.dept" on SQLite.
    return d == Dialect::SQLite ? QStringLiteral("+") + expression : expression;
}

bool sumsEachKeyThroughItsIndexes(Dialect d) { return d == Dialect::PostgreSQL; }

bool groupsBySorting(Dialect d) { return d == Dialect::SQLite; }

bool listsRangeByItsKeysFirst(Dialect d) { return d != Dialect::PostgreSQL; }

bool sumsEachKeyOnItsFirstListedRow(Dialect d) { return d == Dialect::SQLite; }

QString moneySum(Dialect d, const QString& column)
{
    // Each value is rounded to whole cents before summing, so no binary fraction accumulates.
    // Example: 12.35 * 100 may be 1234.9999…, which ROUND makes 1235.
    if (d == Dialect::SQLite)
        return QStringLiteral("SUM(CAST(ROUND(") + column + QStringLiteral(" * 100) AS INTEGER))");
    return QStringLiteral("SUM(") + column + QLatin1Char(')');
}

std::optional<qint64> moneySumCents(Dialect d, const QVariant& value)
{
    // SUM over no rows is NULL, which is reported as no sum.
    if (value.isNull()) return std::nullopt;
    // The SQLite sum is already an integer count of cents; the other engines' decimal sum is
    // converted by centsOf.
    if (d == Dialect::SQLite) return value.toLongLong();
    return centsOf(value);
}

// SQL Server's 2,100-placeholder cap leaves room for a statement's other parameters beside a
// 400-value list.
int bindLimit(Dialect d) { return d == Dialect::SqlServer ? 400 : 1000; }

QString sessionValuesTable(Dialect d)
{
    // The leading '#' makes the table private to the SQL Server session; the other engines use
    // CREATE TEMP TABLE.
    return d == Dialect::SqlServer ? QStringLiteral("#statistics_values") : QStringLiteral("statistics_values");
}

QString createSessionValuesTable(Dialect d)
{
    switch (d) {
    case Dialect::SQLite:
    case Dialect::PostgreSQL:
        // IF NOT EXISTS lets the statement run again in a session that already made the table; the
        // OBJECT_ID test does the same on SQL Server.
        return QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS statistics_values (list INTEGER, value TEXT)");
    case Dialect::SqlServer:
        // The temporary database may sort text otherwise than ours.
        return QStringLiteral(
            "IF OBJECT_ID('tempdb..#statistics_values') IS NULL CREATE TABLE #statistics_values "
            "(list INT, value NVARCHAR(400) COLLATE DATABASE_DEFAULT)");
    }
    return {};
}

}  // namespace corvane::dialect
