/*
 * Checks which contracts the list form shows for each filter option, in both department and
 * company scope, and tests the statement builder and dueLimit on their own. The fixture seeds
 * contracts whose end dates, instalments, states and dates fall on either side of each option's
 * limits, with today taken as 2026-12-10, the date R1 is said to end on. Each case sets the filter
 * widgets, lists again, then compares the listed numbers, the row count, the count label and the
 * current row.
 */
#include <gtest/gtest.h>

#include "ContractFixture.h"
#include "contracts/ContractListQuery.h"
#include "db/Dialect.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// Contracts of D01 unless named B*, which belong to D02.
class ListQueryTest : public ContractTest {
protected:
    void SetUp() override
    {
        ContractTest::SetUp();
        // Stops when the base setup failed fatally, so nothing is seeded after it.
        if (HasFatalFailure()) return;
        const QString T1 = QStringLiteral("T1"), T2 = QStringLiteral("T2"), T3 = QStringLiteral("T3");
        const QString D01 = QStringLiteral("D01"), D02 = QStringLiteral("D02");
        // Builds the extra-column map that sets only 合同终止日期.
        auto end = [](int y, int m, int d) {
            return std::map<QString, QVariant>{{QStringLiteral("合同终止日期"), QDate(y, m, d)}};
        };
        // Two due instalments; ends on the 60-day limit.
        addContract("P1", D01, T1, "履行中", end(2027, 2, 8));
        // From 2026-12-10, dueLimit(today, 60) is 2027-02-08, so this instalment falls inside the
        // limit and P2's on 2027-02-09 falls outside.
        addPayment("P1", QDate(2026, 11, 1), "100", "100");
        addPayment("P1", QDate(2027, 2, 8), "50", "50");
        // Ends one day after the limit; its open instalment too; its due one is paid.
        addContract("P2", D01, T1, "履行中", end(2027, 2, 9));
        addPayment("P2", QDate(2027, 2, 9), "10", "10");
        // Due on 2026-11-01 but with a zero balance, so it does not make P2 due.
        addPayment("P2", QDate(2026, 11, 1), "10", "0");
        // Ends today with an instalment due today.
        addContract("R1", D01, T2, "履行中", end(2026, 12, 10));
        addReceipt("R1", QDate(2026, 12, 10), "5", "5");
        addContract("N1", D01, T1, "未提交");
        addContract("S1", D01, T1, "签约中");
        addContract("S2", D01, T1, "审批中");
        addContract("S3", D01, T1, "审批通过");
        addContract("S4", D01, T1, "签约完成");
        addContract("X1", D01, T1, "审批未通过");
        addContract("X2", D01, T1, "已作废");
        // Placed for the ended option's default range of 2026-06-01 to 06-30: E1, E2 and E3 take
        // effect on 06-01, 06-30 and 06-01, inside it, and E4 on 05-31, outside it.
        addContract("E1", D01, T1, "已中止",
                    {{"合同生效日期", QDate(2026, 6, 1)}, {"合同中止日期", QDate(2026, 6, 19)}});
        addContract("E2", D01, T1, "中止",
                    {{"合同生效日期", QDate(2026, 6, 30)}, {"合同中止日期", QDate(2026, 6, 20)}});
        addContract("E3", D01, T2, "履行完成",
                    {{"合同生效日期", QDate(2026, 6, 1)}, {"合同终止日期", QDate(2026, 7, 1)}});
        addContract("E4", D01, T2, "履行完成", {{"合同生效日期", QDate(2026, 5, 31)}});
        // A lease contract fits every option but is never listed.
        addContract("L1", D01, T3, "履行中", end(2026, 12, 1));
        addReceipt("L1", QDate(2026, 12, 1), "5", "5");
        addContract("L2", D01, T3, "中止", {{"合同生效日期", QDate(2026, 6, 1)}});
        // The B contracts belong to D02, so only the company-scope cases list them.
        addContract("B1", D02, T1, "履行中", end(2026, 12, 1));
        addPayment("B1", QDate(2026, 12, 1), "5", "5");
        addContract("B2", D02, T1, "中止", {{"合同生效日期", QDate(2026, 6, 15)}});
        addContract("B3", D02, T1, "审批中");
        grantCompanyScope("D01", "P01");
    }
};

using Set = QSet<QString>;
// Turns UTF-8 literals into a set, so the expected contracts compare regardless of order.
Set set(std::initializer_list<const char*> l)
{
    Set s;
    for (const char* n : l) s << QString::fromUtf8(n);
    return s;
}

}  // namespace

TEST_F(ListQueryTest, EachOptionInBothScopes)
{
    // Indices into options[] below; the order must match the radio buttons listed there.
    enum Opt { Live, PayDue, RecvDue, Ending, Ended, Overdue, Signing, All };
    struct Case {
        const char* name;
        Opt option;
        bool company;
        Set expected;
        // Days are read as the days box would be: "abc" counts as 0, leaving only R1, which ends
        // today; -1 lists none; 99999999 is clamped to 9999-12-31, which lets in P2's end and its
        // instalment of 2027-02-09.
        const char* days = "60";
        // Basis 0 tests the effective date, 1 the end date and 2 the suspension date against
        // from..to; from 2026-06-20, E2 is in and E1, suspended on 06-19, is out.
        int basis = 0;
        QDate from = QDate(2026, 6, 1), to = QDate(2026, 6, 30);
    } cases[] = {
        {"in force", Live, false, set({"P1", "P2", "R1", "N1", "S1"})},
        {"in force, company", Live, true, set({"P1", "P2", "R1", "N1", "S1", "B1"})},
        {"payments due, listed once", PayDue, false, set({"P1"})},
        {"payments due, company", PayDue, true, set({"P1", "B1"})},
        {"receipts due", RecvDue, false, set({"R1"})},
        {"receipts due, company", RecvDue, true, set({"R1"})},
        {"ending by the limit", Ending, false, set({"P1", "R1"})},
        {"ending, company", Ending, true, set({"P1", "R1", "B1"})},
        {"ending, days not a number", Ending, false, set({"R1"}), "abc"},
        {"ending, days before today", Ending, false, set({}), "-1"},
        {"ending, days past the last date kept", Ending, false, set({"P1", "P2", "R1"}), "99999999"},
        {"payments due, days past the last date kept", PayDue, false, set({"P1", "P2"}), "99999999"},
        {"ending, days before the first date kept", Ending, false, set({}), "-99999999"},
        {"ended, all three kinds", Ended, false, set({"E1", "E2", "E3"})},
        {"ended, company", Ended, true, set({"E1", "E2", "E3", "B2"})},
        {"ended by end date", Ended, false, set({"E3"}), "60", 1, QDate(2026, 7, 1), QDate(2026, 7, 1)},
        {"ended by suspension date", Ended, false, set({"E2"}), "60", 2, QDate(2026, 6, 20), QDate(2026, 6, 30)},
        {"ended, from after to", Ended, false, set({}), "60", 0, QDate(2026, 6, 30), QDate(2026, 6, 1)},
        {"overdue", Overdue, false, set({"R1"})},
        {"overdue, company", Overdue, true, set({"R1", "B1"})},
        {"before effect", Signing, false, set({"N1", "S1", "S2", "S3", "S4"})},
        {"before effect, company", Signing, true, set({"N1", "S1", "S2", "S3", "S4", "B3"})},
        {"all", All, false, set({"P1", "P2", "R1", "N1", "S1", "S2", "S3", "S4", "X1", "X2", "E1", "E2", "E3", "E4"})},
        {"all, company", All, true,
         set({"P1", "P2", "R1", "N1", "S1", "S2", "S3", "S4", "X1", "X2", "E1", "E2", "E3", "E4", "B1", "B2", "B3"})},
    };
    frmCorvane* f = openList();
    QRadioButton* options[] = {f->Option3[0], f->Option3[1], f->Option3[2], f->Option3[3],
                               f->Option1[0], f->Option1[1], f->Option4,    f->Option2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options[c.option]->setChecked(true);
        f->Check1->setChecked(c.company);
        f->Text2->setText(QString::fromUtf8(c.days));
        f->Option5[size_t(c.basis)]->setChecked(true);
        f->DTPicker1->setDate(c.from);
        f->DTPicker2->setDate(c.to);
        // Lists again with the case's settings; each contract must then appear once, the label
        // must count the rows, and the current row must be the last one.
        listAgain(*f);
        EXPECT_EQ(listed(*f), c.expected);
        EXPECT_EQ(f->MSFlexGrid1->Rows() - 1, c.expected.size()) << "each contract once";
        EXPECT_EQ(f->Label1[2]->text(), QStringLiteral("共有 %1 份合同").arg(c.expected.size()));
        EXPECT_EQ(f->MSFlexGrid1->Row(), f->MSFlexGrid1->Rows() - 1);
    }
}

TEST(ListStatement, EveryValueIsBoundAndTheOrderIsStable)
{
    contract::ListSelection s;
    // A department value holding quotes, so any value spliced into the text would leave a quote in
    // the statement.
    s.department = QStringLiteral("D01' OR '1'='1");
    s.filter = contract::ListFilter::已终止履行合同;
    s.today = QDate(2026, 12, 10);
    s.from = QDate(2026, 1, 1);
    s.to = QDate(2026, 12, 31);
    const auto b = contract::contractListStatement(s);
    // No quote and no year in the text means the department and the dates are passed as bound
    // values.
    EXPECT_FALSE(b.sql.contains(QLatin1Char('\'')));
    EXPECT_FALSE(b.sql.contains(QStringLiteral("2026")));
    EXPECT_TRUE(b.values.contains(s.department));
    // Ordering by id keeps the row order the same on every run.
    EXPECT_TRUE(b.sql.endsWith(QStringLiteral("ORDER BY 合同信息.id")));
}

// Dates come as text on every engine, so no driver turns them into
// QDateTime through the time-zone rules on the way.
TEST(ListStatement, DatesAreReadAsText)
{
    const struct {
        Dialect dialect;
        const char* submitted;
    } cases[] = {
        {Dialect::SQLite, "合同信息.提交日期 AS 提交日期"},
        {Dialect::PostgreSQL, "to_char(合同信息.提交日期, 'YYYY-MM-DD HH24:MI:SS') AS 提交日期"},
        {Dialect::SqlServer, "CONVERT(VARCHAR(19), 合同信息.提交日期, 120) AS 提交日期"},
    };
    // Each engine's statement, built from a default selection, must read 提交日期 with that engine's
    // conversion and the other date columns through dialect::dateTimeText.
    for (const auto& c : cases) {
        const QString sql = contract::contractListStatement({}, c.dialect).sql;
        EXPECT_TRUE(sql.contains(QString::fromUtf8(c.submitted))) << sql.toStdString();
        for (const char* column : {"合同签订日期", "合同生效日期", "合同终止日期", "合同中止日期", "流转结束日期"}) {
            const QString name = QString::fromUtf8(column);
            EXPECT_TRUE(sql.contains(dialect::dateTimeText(c.dialect, QStringLiteral("合同信息.") + name) +
                                     QStringLiteral(" AS ") + name))
                << column;
        }
    }
}

TEST(ListStatement, DueLimitCountsWholeDays)
{
    // From 2026-12-10: 60 days is 2027-02-08; fractions round down, so 1.5 gives one day ahead and
    // -1.5 two days back; 0 gives today.
    const QDate today(2026, 12, 10);
    EXPECT_EQ(contract::dueLimit(today, 60), QDate(2027, 2, 8));
    EXPECT_EQ(contract::dueLimit(today, 1.5), QDate(2026, 12, 11));
    EXPECT_EQ(contract::dueLimit(today, -1.5), QDate(2026, 12, 8));
    EXPECT_EQ(contract::dueLimit(today, 0), today);
    // No engine keeps a date past 9999-12-31: the limit stops there.
    EXPECT_EQ(contract::dueLimit(today, 99999999), QDate(9999, 12, 31));
    EXPECT_EQ(contract::dueLimit(today, 1e300), QDate(9999, 12, 31));
    // A far negative count stops at 1753-01-01, just as a far positive one stops at 9999-12-31.
    EXPECT_EQ(contract::dueLimit(today, -99999999), QDate(1753, 1, 1));
}
