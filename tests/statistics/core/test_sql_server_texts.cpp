// The statistics statements as the SQL Server dialect sends them, with their
// staged lists, compared with the reviewed text in
// sql_server_statistics.expected.sql (no SQL Server runs here).

#include <gtest/gtest.h>

#include "db/Dialect.h"
#include "statistics/StatisticsQuery.h"
#include "testsupport/ExpectedText.h"

namespace corvane::statistics {
namespace {

// Every statement in this test is built for the SQL Server dialect.
constexpr Dialect kSql = Dialect::SqlServer;

TEST(SqlServerTexts, StatisticsWithStagedLists)
{
    QString out;
    // Each section appends its statements under a heading to `out`, and the whole of `out` is
    // compared once at the end.
    auto section = [&](const QString& what, const QStringList& statements) {
        test::appendStatements(out, what, statements);
    };
    // One list past what SQL Server binds one by one, one short of it.
    QStringList many, few;
    // The loop runs up to bindLimit inclusive, so `many` holds bindLimit + 1 codes; a limit of 3
    // would give D0 to D3, which is four values.
    for (int i = 0; i <= dialect::bindLimit(kSql); ++i) many << QStringLiteral("D%1").arg(i);
    // Two types stay well under the limit, so they remain bound parameters.
    few << QStringLiteral("HT01") << QStringLiteral("HT02");
    SummaryCriteria c;
    c.types = few;
    c.departments = many;
    c.states = {QStringLiteral("履行中")};
    c.counterparties = many;
    c.start = DateRange{QDate(2026, 1, 1), QDate(2026, 12, 31)};
    c.end = DateRange{QDate(2026, 1, 1), QDate(2027, 12, 31)};

    section(QStringLiteral("staging"),
            {dialect::createSessionValuesTable(kSql), clearStagingTable(kSql), stageValue(kSql)});
    const SqlText summary = summaryQuery(kSql, c, kReceiptCategory);
    // Departments and counterparties both pass the limit, so exactly two lists are staged; the two
    // types and the single state are not.
    EXPECT_EQ(summary.staged.size(), 2u);
    section(QStringLiteral("summary, by department"), {summary.sql});
    c.grouping = Grouping::Counterparty;
    section(QStringLiteral("summary, by counterparty"), {summaryQuery(kSql, c, kPaymentCategory).sql});
    c.grouping = Grouping::ContractType;
    section(QStringLiteral("summary, by type"), {summaryQuery(kSql, c, kReceiptCategory).sql});
    c.grouping = Grouping::Counterparty;
    // Going by the heading, the first DetailGroup drills into the group 甲方, and the second, with
    // its first flag set and no name, covers the whole receipt category.
    section(QStringLiteral("drill-down of a group and of a whole category"),
            {detailQuery(kSql, c, DetailGroup{false, QStringLiteral("甲方"), false}, kReceiptCategory).sql,
             detailQuery(kSql, c, DetailGroup{true, QString(), false}, kReceiptCategory).sql});
    // Both calls use the same quarter but differ in their flag. The list of departments past the
    // limit is staged, while the two-item list is bound.
    section(QStringLiteral("instalments, staged and bound departments"),
            {instalmentQuery(kSql, true, many, QDate(2026, 1, 1), QDate(2026, 3, 31)).sql,
             instalmentQuery(kSql, false, few, QDate(2026, 1, 1), QDate(2026, 3, 31)).sql});

    // The text of all sections must match the expected file exactly, so any difference fails the
    // test.
    EXPECT_TRUE(test::matchesExpectedText(out, QStringLiteral("statistics/sql_server_statistics.expected.sql")));
}

}  // namespace
}  // namespace corvane::statistics
