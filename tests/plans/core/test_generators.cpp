/*
 * Checks the plan generators as plain functions. Each takes the panel's typed texts and dates and
 * returns a Generated that holds one of two things. On success it holds rows of date and amount
 * text. On refusal it holds a message, whether that message shows in an information box, and which
 * box takes the focus. Most tests are tables of cases run under SCOPED_TRACE, comparing rows as
 * "date amount" strings against an expected string with '|' between rows. The last test checks the
 * panel's opening rule on an empty grid and which settings each mode enables.
 */
#include <gtest/gtest.h>

#include "plans/Generators.h"

using namespace corvane;
using namespace corvane::plans;

namespace {

// The span most equal-instalment cases share, 344 days from kStart to kEnd. The refusal table also
// passes the two swapped, kEnd then kStart, to get a start after its end.
const QDate kStart(2009, 1, 8);
const QDate kEnd(2009, 12, 18);

// Joins each row's date and amount text with one space, the form the expected strings are written
// in. A refused Generated carries no rows, as the refusal tests check, so it flattens to an empty
// list.
QStringList rowsOf(const Generated& g)
{
    QStringList out;
    for (const GeneratedRow& r : g.rows) out << r.date + QLatin1Char(' ') + r.amount;
    return out;
}

// Dropping empty pieces means an empty expected string expects no rows at all.
QStringList split(const char* rows) { return QString::fromUtf8(rows).split(QLatin1Char('|'), Qt::SkipEmptyParts); }

}  // namespace

TEST(EqualInstalments, WorkedExamplesAndEdges)
{
    // The field order follows the braced EqualInput built from it in the loop below, so the two
    // orders must change together.
    const struct {
        const char* total;
        const char* count;
        int decimals;
        QDate start, end;
        const char* day;
        bool last, workFirst;
        const char* rows;
    } cases[] = {
        {"10000", "3", 0, kStart, kEnd, "25", false, false, "2009-01-25 3334.00|2009-05-25 3333.00|2009-09-25 3333.00"},
        {"10000", "3", 0, kStart, kEnd, "25", true, false, "2009-01-25 3333.00|2009-05-25 3333.00|2009-09-25 3334.00"},
        {"10000", "3", 0, kStart, kEnd, "25", false, true, "2009-05-25 3334.00|2009-09-25 3333.00|2010-01-25 3333.00"},
        {"10000", "3", 0, kStart, kEnd, "0", false, false, "2009-01-08 3334.00|2009-05-03 3333.00|2009-08-26 3333.00"},
        {"10000", "3", 0, kStart, kEnd, "0", false, true, "2009-05-03 3334.00|2009-08-26 3333.00|2009-12-19 3333.00"},
        // 2.5 goes to the even neighbour; the remainder to the first.
        {"10", "4", 0, kStart, kEnd, "25", false, false,
         "2009-01-25 4.00|2009-04-25 2.00|2009-07-25 2.00|2009-10-25 2.00"},
        // 角 and 分: 0.125 at 分 gives 0.12.
        {"10", "3", 1, kStart, kEnd, "5", false, false, "2009-01-5 3.40|2009-05-5 3.30|2009-09-5 3.30"},
        {"0.25", "2", 2, kStart, kEnd, "5", true, false, "2009-01-5 0.12|2009-07-5 0.13"},
        // The total is read whole: separators and full-width digits as what they are.
        {"1,000", "2", 0, kStart, kEnd, "5", false, false, "2009-01-5 500.00|2009-07-5 500.00"},
        {"\uFF11\uFF10\uFF10", "2", 0, kStart, kEnd, "5", false, false, "2009-01-5 50.00|2009-07-5 50.00"},
        // A month span of at most half the count gives a step of 0.
        {"100", "2", 0, QDate(2009, 1, 8), QDate(2009, 2, 1), "10", false, false, "2009-01-10 50.00|2009-01-10 50.00"},
        // 29, 30 and 31 step by days as 0 does; a leading zero is a day as typed.
        {"100", "2", 0, QDate(2009, 1, 1), QDate(2009, 1, 10), "30", false, false, "2009-01-01 50.00|2009-01-06 50.00"},
        {"100", "2", 0, QDate(2009, 1, 1), QDate(2009, 3, 10), "05", false, false, "2009-01-05 50.00|2009-02-05 50.00"},
        {"100", "2.0", 0, QDate(2009, 1, 1), QDate(2009, 3, 10), "05", false, false,
         "2009-01-05 50.00|2009-02-05 50.00"},
        // An empty box reads as day 0: the dates step by days, as with a typed 0.
        {"10000", "3", 0, kStart, kEnd, "", false, false, "2009-01-08 3334.00|2009-05-03 3333.00|2009-08-26 3333.00"},
        {"10000", "3", 0, kStart, kEnd, "  ", false, true, "2009-05-03 3334.00|2009-08-26 3333.00|2009-12-19 3333.00"},
        {"100", "2", 0, QDate(2009, 1, 1), QDate(2009, 1, 10), "", false, false, "2009-01-01 50.00|2009-01-06 50.00"},
    };
    // Amounts as the cases expect them: 10000 over 3 at 0 decimals is 3333 each, and the 1 left
    // goes to the first row, or to the last when last is set. At 1 decimal, 10 over 3 is 3.3 each
    // with 3.40 first. At 2 decimals, 0.25 over 2 is 0.125, which lands on 0.12, and with last set
    // the 0.13 is on the last row. Every amount here prints with two decimals.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        // Dates as the cases expect them: a day of 25 goes into months four apart from January. A
        // day of 0, or an empty or blank day, starts on kStart and steps by days, 115 apart over
        // kStart..kEnd. With workFirst each date moves one step later, so 2010-01-25 or 2009-12-19
        // lands past kEnd. The day text goes into the date as typed, hence 2009-01-5 beside
        // 2009-01-05.
        const Generated g = 每次相同金额({QString::fromUtf8(c.total), QString::fromUtf8(c.count), c.decimals, c.start,
                                          c.end, QString::fromUtf8(c.day), c.last, c.workFirst});
        // ASSERT ends the whole test at the first refused case and prints the refusal text, rather
        // than failing again on the empty rows.
        ASSERT_TRUE(g.ok()) << g.refusal.toStdString();
        EXPECT_EQ(rowsOf(g), split(c.rows));
    }
}

TEST(EqualInstalments, Refusals)
{
    // Only the count refusals come in an information box; date and due-day refusals do not. A
    // count of 2.5 is refused though 2.0 passes in the table above. A blank day reads as day 0
    // there, while " 5", "5 " and a full-width digit are refused here.
    const struct {
        const char* count;
        QDate start, end;
        const char* day;
        const char* refusal;
        bool information;
    } cases[] = {
        {"", kStart, kEnd, "25", "请输入整数！", true},
        {"  ", kStart, kEnd, "25", "请输入整数！", true},
        {"0", kStart, kEnd, "25", "请输入整数！", true},
        {"abc", kStart, kEnd, "25", "请输入整数！", true},
        {"-2", kStart, kEnd, "25", "请输入整数！", true},
        {"2.5", kStart, kEnd, "25", "请输入整数！", true},
        {"3", QDate(1989, 12, 31), kEnd, "25", "起始日期或终止日期非法，请输入正确的日期值", false},
        {"3", kStart, QDate(1900, 1, 1), "25", "起始日期或终止日期非法，请输入正确的日期值", false},
        {"3", kEnd, kStart, "0", "起始日期或终止日期非法，请输入正确的日期值", false},
        {"3", kStart, kEnd, "5abc", "请输入正确的付款日期！", false},
        {"3", kStart, kEnd, "-3", "请输入正确的付款日期！", false},
        {"3", kStart, kEnd, " 5", "请输入正确的付款日期！", false},
        {"3", kStart, kEnd, "5 ", "请输入正确的付款日期！", false},
        {"3", kStart, kEnd, "abc", "请输入正确的付款日期！", false},
        {"3", kStart, kEnd, "５", "请输入正确的付款日期！", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Six fields are given; the trailing flags take their defaults.
        const Generated g = 每次相同金额(
            {QStringLiteral("10000"), QString::fromUtf8(c.count), 0, c.start, c.end, QString::fromUtf8(c.day)});
        EXPECT_EQ(g.refusal, QString::fromUtf8(c.refusal));
        // informationBox is compared per case, so a date or day refusal shown in an information
        // box fails too.
        EXPECT_EQ(g.informationBox, c.information);
        EXPECT_TRUE(g.rows.empty());
    }
    // An empty count points the focus at RefusalFocus::Text4.
    EXPECT_EQ(每次相同金额({"10", "", 0, kStart, kEnd, "25"}).focus, RefusalFocus::Text4);
}

TEST(RatioPlan, WorkedExamplesRefusalsAndEdges)
{
    // Ratio text is a percent followed by an eight-digit date in brackets, with '/' between
    // entries. The last entry takes what the earlier rows left, whatever percent it states. With
    // 30 and 40 of 10000, a last entry written as 20 still gets 3000. 33.333 percent of 100 twice
    // is 33.33 each, so a last entry of 0 gets 33.34. Of 0.05, 50 percent shows 0.03 first and the
    // last keeps the 0.02 left.
    const struct {
        const char* total;
        const char* ratios;
        const char* result;  // rows, or the refusal
    } cases[] = {
        {"10000", "30[20090108]/40[20090408]/30[20091218]", "2009-01-08 3000.00|2009-04-08 4000.00|2009-12-18 3000.00"},
        {"10000", "30[20090108]/40[20090408]/20[20091218]", "2009-01-08 3000.00|2009-04-08 4000.00|2009-12-18 3000.00"},
        {"10000", "100[20090108]", "2009-01-08 10000.00"},
        {"100", "33.333[20090108]/33.333[20090201]/0[20090301]", "2009-01-08 33.33|2009-02-01 33.33|2009-03-01 33.34"},
        {"0.05", "50[20090108]/50[20090201]", "2009-01-08 0.03|2009-02-01 0.02"},
        {"10000", "", "请输入比例和日期"},
        {"10000", "30[2009/01/08]/70[20090408]", "分割符“/”数量不匹配"},
        {"10000", "30[20090108]]", "“[”和“]”不匹配"},
        {"10000", "[20090108]/70[20090408]", "比例必须是数字，请核对"},
        {"10000", "3x[20090108]/70[20090408]", "比例必须是数字，请核对"},
        {"10000", "30[2009018]/70[20090408]", "比例中的日期必须是8位有效日期，如20090108"},
        {"10000", "30[20090230]/70[20090408]", "比例中的日期必须是8位有效日期，如20090108"},
        {"10000", "30[2009O108]/70[20090408]", "比例中的日期必须是8位有效日期，如20090108"},
        {"10000", "30]20090108[", "比例必须是数字，请核对"},
        {"10000", "30[20090108]/[20090408]", "比例必须是数字，请核对"},
    };
    // One column holds rows or refusal text, so a case that should succeed but is refused fails on
    // the refusal comparison. The '/' inside a bracketed date counts against the separators before
    // any date is read. Brackets written in reverse are refused as a ratio that is no number, not
    // as unmatched.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratios);
        const Generated g = 按比例生成计划(QString::fromUtf8(c.total), QString::fromUtf8(c.ratios));
        if (g.ok()) {
            EXPECT_EQ(rowsOf(g), split(c.result));
        } else EXPECT_EQ(g.refusal, QString::fromUtf8(c.result));
        // None of these ratio refusals comes in an information box.
        EXPECT_FALSE(g.informationBox);
    }
}

TEST(PeriodPlan, CountsPeriodDatesWithMonthEndsThatStay)
{
    // Rows run from start to end inclusive by period, so monthly from 2009-01-01 to 2010-01-01 is
    // 13 rows. Each row takes the total over the count to the cent, and the last takes the rest.
    // For example, 1000 over 12 is 83.33; eleven of those are 916.63, leaving 83.37. From
    // 2009-01-31, the fourth monthly row is 04-28 and still falls before 04-30.
    const struct {
        const char* total;
        QDate start, end;
        Period period;
        int count;
        const char* first;
        const char* last;
    } cases[] = {
        {"1000", QDate(2009, 1, 1), QDate(2009, 12, 31), Period::Month, 12, "2009-01-01 83.33", "2009-12-01 83.37"},
        {"1000", QDate(2009, 1, 1), QDate(2010, 1, 1), Period::Month, 13, "2009-01-01 76.92", "2010-01-01 76.96"},
        {"1000", QDate(2009, 1, 1), QDate(2009, 12, 31), Period::Quarter, 4, "2009-01-01 250.00", "2009-10-01 250.00"},
        {"1000", QDate(2009, 1, 1), QDate(2011, 1, 1), Period::Year, 3, "2009-01-01 333.33", "2011-01-01 333.34"},
        {"900", QDate(2009, 1, 31), QDate(2009, 4, 30), Period::Month, 4, "2009-01-31 225.00", "2009-04-28 225.00"},
        {"10", QDate(2009, 5, 5), QDate(2009, 5, 5), Period::Month, 1, "2009-05-05 10.00", "2009-05-05 10.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const Generated g = 按周期生成计划({QString::fromUtf8(c.total), c.start, c.end, c.period});
        ASSERT_TRUE(g.ok());
        const QStringList rows = rowsOf(g);
        // The size is asserted first so first() and last() are taken from a list of the expected
        // length.
        ASSERT_EQ(rows.size(), c.count);
        EXPECT_EQ(rows.first(), QString::fromUtf8(c.first));
        EXPECT_EQ(rows.last(), QString::fromUtf8(c.last));
    }
    // Once a month end clamps the day, later months keep the clamped day: 31 January gives 28
    // February and then 28 March.
    const Generated monthEnds = 按周期生成计划({"300", QDate(2009, 1, 31), QDate(2009, 3, 31), Period::Month});
    EXPECT_EQ(rowsOf(monthEnds), split("2009-01-31 100.00|2009-02-28 100.00|2009-03-28 100.00"));
    // A start after the end gives no period and divides by nothing.
    EXPECT_EQ(按周期生成计划({"300", QDate(2009, 3, 1), QDate(2009, 1, 1), Period::Month}).refusal,
              QStringLiteral("起始日期或终止日期非法，请输入正确的日期值"));
}

TEST(NodePlan, PercentagesOfTheMarkedNodes)
{
    // Shares are percents of 50000, one per node in order. The last node takes what the others
    // left, and its own text is not held to be a number, so 99 and abc there both give 5000. A
    // single node takes the whole 50000. A null QDate gives an empty date, hence the row "
    // 30000.00". An empty or misspelt share before the last is refused.
    const std::vector<QDate> three{QDate(2024, 1, 10), QDate(2024, 5, 1), QDate(2024, 9, 30)};
    const struct {
        std::vector<QDate> nodes;
        const char* shares;
        const char* result;
    } cases[] = {
        {three, "20/70/10", "2024-01-10 10000.00|2024-05-01 35000.00|2024-09-30 5000.00"},
        {three, "20/70/99", "2024-01-10 10000.00|2024-05-01 35000.00|2024-09-30 5000.00"},
        {three, "20/70/abc", "2024-01-10 10000.00|2024-05-01 35000.00|2024-09-30 5000.00"},
        {{QDate(2024, 1, 10)}, "30", "2024-01-10 50000.00"},
        {{QDate(2024, 1, 10), QDate()}, "40/60", "2024-01-10 20000.00| 30000.00"},
        {three, "20/70", "输入的支付比例与选择的节点数量不匹配，请核对"},
        {{}, "20", "请选择控制节点（至少选一个）"},
        {three, "", "请输入收/付款比例"},
        {three, "20//10", "比例必须是数字，请核对"},
        {three, "2o/70/10", "比例必须是数字，请核对"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shares);
        const Generated g = 按节点生成计划(QStringLiteral("50000"), c.nodes, QString::fromUtf8(c.shares));
        if (g.ok()) {
            EXPECT_EQ(rowsOf(g), QString::fromUtf8(c.result).split(QLatin1Char('|')));
        } else EXPECT_EQ(g.refusal, QString::fromUtf8(c.result));
    }
}

// Every generator that reads 总金额 refuses a total that is not an amount
// naming 总金额, and sends the keyboard back to that box; before, each
// refused it in another box's words.
TEST(Generators, ATotalThatIsNoAmountIsRefusedOnItsBox)
{
    // With one node, a share of 100 makes a valid plan, as the single-node case above shows.
    const std::vector<QDate> node{QDate(2024, 1, 10)};
    // Both texts begin with digits, one trailing letters and one in exponent form; neither may be
    // read as 12 or 1000.
    for (const char* total : {"12abc", "1e3"}) {
        SCOPED_TRACE(total);
        const QString t = QString::fromUtf8(total);
        // Each generator gets otherwise acceptable inputs taken from the tables above, so the
        // refusal seen is the one for the total.
        const Generated made[] = {
            每次相同金额({t, QStringLiteral("3"), 0, kStart, kEnd, QStringLiteral("25")}),
            按比例生成计划(t, QStringLiteral("100[20090108]")),
            按周期生成计划({t, kStart, kEnd, Period::Month}),
            按节点生成计划(t, node, QStringLiteral("100")),
        };
        // Every generator refuses in the same words, in an information box, with the focus on
        // RefusalFocus::Text8.
        for (const Generated& g : made) {
            EXPECT_EQ(g.refusal, QStringLiteral("总金额不正确！"));
            EXPECT_TRUE(g.informationBox);
            EXPECT_EQ(g.focus, RefusalFocus::Text8);
        }
    }
}

TEST(LongTermPlan, FixedAmountsStepByStep)
{
    // A fixed amount repeats count times from the first date, one step apart. The first date's day
    // is clamped to each month's length and then stays clamped: 2010-01-31 monthly gives 02-28 and
    // then 03-28, while quarterly it gives 04-30. Yearly from a leap day gives 2013-02-28.
    const struct {
        QDate first;
        const char* amount;
        const char* count;
        Period step;
        const char* result;
        RefusalFocus focus;
    } cases[] = {
        {QDate(2010, 1, 31), "5000", "3", Period::Month, "2010-01-31 5000.00|2010-02-28 5000.00|2010-03-28 5000.00",
         RefusalFocus::None},
        {QDate(2010, 1, 31), "5000", "2", Period::Quarter, "2010-01-31 5000.00|2010-04-30 5000.00", RefusalFocus::None},
        {QDate(2012, 2, 29), "0.13", "2", Period::Year, "2012-02-29 0.13|2013-02-28 0.13", RefusalFocus::None},
        // An amount past the cent, or not wholly an amount, is no amount to plan.
        {QDate(2010, 1, 1), "0.125", "2", Period::Year, "请输入计划每次金额", RefusalFocus::Text5},
        {QDate(2010, 1, 1), "1e5", "2", Period::Year, "请输入计划每次金额", RefusalFocus::Text5},
        {QDate(2010, 1, 1), "5\u5143", "2", Period::Year, "请输入计划每次金额", RefusalFocus::Text5},
        // Counts round to the even neighbour.
        {QDate(2010, 1, 1), "1", "2.5", Period::Month, "2010-01-01 1.00|2010-02-01 1.00", RefusalFocus::None},
        {QDate(2010, 1, 1), "1", "3.5", Period::Year, "2010-01-01 1.00|2011-01-01 1.00|2012-01-01 1.00|2013-01-01 1.00",
         RefusalFocus::None},
        {QDate(2010, 1, 1), "", "3", Period::Month, "请输入计划每次金额", RefusalFocus::Text5},
        {QDate(2010, 1, 1), "abc", "3", Period::Month, "请输入计划每次金额", RefusalFocus::Text5},
        {QDate(2010, 1, 1), "-5", "3", Period::Month, "请输入计划每次金额", RefusalFocus::Text5},
        {QDate(2010, 1, 1), "5", "0", Period::Month, "请输入计划次数", RefusalFocus::Text6},
        {QDate(2010, 1, 1), "5", "-3", Period::Month, "请输入计划次数", RefusalFocus::Text6},
        {QDate(2010, 1, 1), "5", "0.4", Period::Month, "请输入计划次数", RefusalFocus::Text6},
    };
    // Amounts must be exact to the cent and wholly an amount, or the focus goes to
    // RefusalFocus::Text5. Counts are rounded before they are checked, so 0.4 becomes 0 and is
    // refused on RefusalFocus::Text6 like 0 and -3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        const Generated g = 按长期合同({c.first, QString::fromUtf8(c.amount), QString::fromUtf8(c.count), c.step});
        if (g.ok()) {
            EXPECT_EQ(rowsOf(g), split(c.result));
        } else {
            EXPECT_EQ(g.refusal, QString::fromUtf8(c.result));
            EXPECT_TRUE(g.informationBox);
        }
        // Focus is checked on success too: a plan that is made leaves RefusalFocus::None.
        EXPECT_EQ(g.focus, c.focus);
    }
}

// No engine keeps a date past 9999-12-31: a plan that would reach one is
// refused, not written with dates no column can hold.
TEST(LongTermPlan, DatesPastTheLastKeptAreRefused)
{
    // From 9999-11-01, three monthly rows would need 10000-01-01 and are refused, while two end on
    // 9999-12-01 and are made. A yearly count of 99999999 from 2026 gets the same refusal.
    const QString past = QStringLiteral("计划日期超出系统能保存的日期，请核对起始日期和计划次数");
    EXPECT_EQ(按长期合同({QDate(9999, 11, 1), "5", "3", Period::Month}).refusal, past);
    EXPECT_EQ(按长期合同({QDate(2026, 1, 1), "5", "99999999", Period::Year}).refusal, past);
    EXPECT_EQ(rowsOf(按长期合同({QDate(9999, 11, 1), "5", "2", Period::Month})),
              split("9999-11-01 5.00|9999-12-01 5.00"));
    // Three equal rows from 9999-10-01 to 9999-12-31 with workFirst set: each date moves a step
    // later, the last passes 9999-12-31, and the plan is refused.
    EqualInput in{"300", "3", 0, QDate(9999, 10, 1), QDate(9999, 12, 31), "5", false, true};
    EXPECT_EQ(每次相同金额(in).refusal, past);
    // With the due day empty the dates step by days instead, and workFirst still pushes the last
    // past the limit.
    in.dueDay.clear();
    EXPECT_EQ(每次相同金额(in).refusal, past);
    // Without workFirst the same span stays within the last kept date.
    in.workFirst = false;
    EXPECT_TRUE(每次相同金额(in).ok());
}

TEST(GeneratorPanel, OpeningRuleAndEnablingTable)
{
    // On an empty grid, a label that reads wholly as a plain number opens modes 0 to 2, with
    // spaces around it allowed. Anything else forces the long-term mode, including "1,000", which
    // the equal generator accepts as a total. The two flags are opposite in each case.
    const struct {
        const char* label;
        bool allModes;
    } openings[] = {{"10000", true}, {" 1234.5 ", true}, {"", false},
                    {"abc", false},  {"1,000", false},   {"12元", false}};
    for (const auto& o : openings) {
        const PanelOpening p = openingOnEmptyGrid(QString::fromUtf8(o.label));
        EXPECT_EQ(p.modesZeroToTwo, o.allModes) << o.label;
        EXPECT_EQ(p.forceLongTerm, !o.allModes) << o.label;
    }
    // The qualifying label is passed on as the panel's total; this is checked here for a plain
    // 10000.
    EXPECT_EQ(openingOnEmptyGrid(QStringLiteral("10000")).total, QStringLiteral("10000"));

    // Each mode enables its own settings and none of another's: three for the equal mode, one for
    // each other mode.
    const struct {
        Mode mode;
        ModeSettings enabled;
    } table[] = {
        {Mode::Equal, {true, true, true, false, false, false}},
        {Mode::Ratio, {false, false, false, true, false, false}},
        {Mode::Period, {false, false, false, false, true, false}},
        {Mode::LongTerm, {false, false, false, false, false, true}},
    };
    for (const auto& t : table) EXPECT_EQ(settingsEnabledFor(t.mode), t.enabled) << int(t.mode);
}
