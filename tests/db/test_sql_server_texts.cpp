// What the SQL Server dialect sends, rendered once and compared with the
// reviewed text in sql_server.expected.sql. No SQL Server runs here: this is
// where a change to its statements shows, as a diff to review.

#include <gtest/gtest.h>

#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "testsupport/ExpectedText.h"

namespace corvane {
namespace {

// Every dialect call below takes this value, so each rendered statement is the SQL Server form
// whichever engine the test run itself uses.
constexpr Dialect kSql = Dialect::SqlServer;

TEST(SqlServerTexts, EveryStatementThatDiffersByDialect)
{
    // All sections are appended to this one text in the order written, and the whole of it is
    // compared at the end, so moving a section also shows as a diff.
    QString out;
    // Each section hands its heading and statements to test::appendStatements, which writes them
    // into out.
    auto section = [&](const QString& what, const QStringList& statements) {
        test::appendStatements(out, what, statements);
    };

    // These settings are only rendered into text below, so the server and database named here need
    // not exist.
    DbSettings odbc;
    odbc.driver = QStringLiteral("QODBC");
    odbc.odbcDriver = QStringLiteral("FreeTDS");
    odbc.server = QStringLiteral("db.example:1433");
    odbc.database = QStringLiteral("Corvane");
    // Not statements: the driver's connection string and options.
    out += QStringLiteral("-- connection string: ") + BuildConnectString(odbc) + QLatin1Char('\n');
    // kCommandTimeoutMs is the program's own command time-out, so the options shown are the ones a
    // real connection is opened with.
    out += QStringLiteral("-- connect options: ") + ConnectOptions(odbc, kCommandTimeoutMs) + QStringLiteral("\n\n");
    // The statements SQL Server is sent after connecting when it is reached through the QODBC
    // driver.
    section(QStringLiteral("session"), SessionStatements(kSql, QStringLiteral("QODBC"), kCommandTimeoutMs));
    section(QStringLiteral("numbering lock"), {dialect::numberingLock(kSql)});
    section(QStringLiteral("row lock"),
            {dialect::lockingSelect(kSql, QStringLiteral("ID"), QStringLiteral("合同付款计划表"),
                                    QStringLiteral("ID = ?"))});
    // selectTop gets the rest of the query after SELECT and a limit of 1, so the expected text
    // shows where this dialect puts the row limit.
    section(QStringLiteral("row limit"),
            {dialect::selectTop(
                kSql, 1, QStringLiteral("合同编号 FROM 合同信息 WHERE 合同编号 LIKE ? ORDER BY 合同编号 DESC"))});
    // Four ways an insert reports the key of its new row: a plain insert, an insert-select guarded
    // by NOT EXISTS, insertStatement given the id column, and insertReturningStatement returning
    // three columns.
    section(
        QStringLiteral("identity read-back"),
        {dialect::insertReturningId(kSql, QStringLiteral("报销单表"),
                                    {QStringLiteral("报销单编号"), QStringLiteral("报销金额")},
                                    QStringLiteral("报销单ID")),
         dialect::insertSelectReturningId(
             kSql, QStringLiteral("票据"), {QStringLiteral("票据编号"), QStringLiteral("入库单编号")},
             QStringLiteral("ID"), QStringLiteral("NOT EXISTS (SELECT 1 FROM 票据 WHERE 票据编号 = ?)")),
         insertStatement(kSql, QStringLiteral("报销附件"),
                         {{QStringLiteral("报销单明细ID"), 1}, {QStringLiteral("附件类型"), QStringLiteral("合同")}},
                         QStringLiteral("ID"))
             .sql,
         insertReturningStatement(kSql, QStringLiteral("合同信息"),
                                  {{QStringLiteral("合同编号"), QStringLiteral("HT-1")},
                                   {QStringLiteral("合同名称"), QStringLiteral("维修")}},
                                  {QStringLiteral("id"), QStringLiteral("合同编号"), QStringLiteral("合同金额")})
             .sql});
    // Unlike the 报销附件 insert above, no id column is given to insertStatement here.
    section(QStringLiteral("a row by its column table"),
            {insertStatement(
                 kSql, QStringLiteral("SystemSetup"),
                 {{QStringLiteral("Code"), QStringLiteral("合同同步")}, {QStringLiteral("Value"), QStringLiteral("0")}})
                 .sql});
    // Release is rendered too, so the expected text records what the dialect gives for a step SQL
    // Server does not have.
    section(QStringLiteral("savepoints (SQL Server keeps one until the transaction ends: no release)"),
            {dialect::setSavepoint(kSql, QStringLiteral("signoff")),
             dialect::rollbackToSavepoint(kSql, QStringLiteral("signoff")),
             dialect::releaseSavepoint(kSql, QStringLiteral("signoff"))});
    // Each date expression is wrapped in a SELECT so every line of the expected text is a whole
    // statement.
    section(
        QStringLiteral("dates"),
        {QStringLiteral("SELECT ") + dialect::serverNow(kSql), QStringLiteral("SELECT ") + dialect::serverToday(kSql),
         QStringLiteral("SELECT ") + dialect::serverNowText(kSql, 1800),
         QStringLiteral("SELECT ") + dialect::dateTimeText(kSql, QStringLiteral("合同信息.合同终止日期")) +
             QStringLiteral(" FROM 合同信息")});
    // The searched text holds %, _, [ and !, characters with a meaning in a LIKE pattern or its
    // escape, so the bound value shows how containsText treats them.
    const auto like = dialect::containsText(kSql, QStringLiteral("合同名称"), QStringLiteral("50%_[a]!"));
    section(QStringLiteral("text search and concatenation (the bound value on the second line)"),
            {QStringLiteral("SELECT id FROM 合同信息 WHERE ") + like.sql, like.value,
             QStringLiteral("SELECT ") + dialect::concat(kSql, QStringLiteral("工号"), QStringLiteral("姓名")) +
                 QStringLiteral(" FROM 员工档案")});
    // The schema's CREATE statements, so a changed column type or default for SQL Server shows in
    // the diff.
    section(QStringLiteral("schema"), schema::createStatements(kSql));

    EXPECT_TRUE(test::matchesExpectedText(out, QStringLiteral("db/sql_server.expected.sql")));
}

}  // namespace
}  // namespace corvane
