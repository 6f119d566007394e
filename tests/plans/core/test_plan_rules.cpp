/*
 * Checks the rules that carry plan rows between the grid and the save. generatedRow reads a
 * generated date and amount once into a PlanRow and marks which one did not read. checkPlan turns
 * the rows into values to save, or refuses at the first unread one. storedAmountText and
 * unreadableTypedAmount show and check amounts kept in cents, and the store's column names are
 * held against the schema.
 */
#include <gtest/gtest.h>

#include "db/Schema.h"
#include "plans/PlanRules.h"
#include "plans/PlanStore.h"

using namespace corvane;
using namespace corvane::plans;

// A generated row is read once, as it is written into the grid: its date
// as a typed date reads, its amount by the rule the save holds typed amounts
// to; what reads as none is kept as the row's unread value.
TEST(PlanRules, AGeneratedRowIsReadOnce)
{
    using Unread = PlanRow::Unread;
    // A date reads with '-' or '/', a one- or two-digit day, and spaces trimmed. An impossible
    // day, month 13, mixed separators, eight digits run together or a three-digit day does not
    // read. An amount reads with comma grouping, to two decimals; 1e5 and 1.005 do not. When both
    // fail, the date is the one marked. An empty date or amount is no value and is not marked
    // unread.
    const struct {
        const char *date, *amount;
        QDate read;
        std::optional<qint64> cents;
        Unread unread;
    } cases[] = {
        {"2009-01-08", "1000.00", QDate(2009, 1, 8), 100000, Unread::None},
        {"2009-01-5", "0.50", QDate(2009, 1, 5), 50, Unread::None},
        {"2009/1/5", "-2.50", QDate(2009, 1, 5), -250, Unread::None},
        {" 2024-02-29 ", "1", QDate(2024, 2, 29), 100, Unread::None},
        {"", "1", QDate(), 100, Unread::None},
        {"2024-02-30", "1", QDate(), 100, Unread::Date},
        {"2009-13-01", "1", QDate(), 100, Unread::Date},
        {"2009-01/05", "1", QDate(), 100, Unread::Date},
        {"20090108", "1", QDate(), 100, Unread::Date},
        {"2009-01-005", "1", QDate(), 100, Unread::Date},
        {"2009-01-05", "1,000", QDate(2009, 1, 5), 100000, Unread::None},
        {"2009-01-05", "1e5", QDate(2009, 1, 5), std::nullopt, Unread::Amount},
        {"2009-01-05", "1.005", QDate(2009, 1, 5), std::nullopt, Unread::Amount},
        {"2009-01-05", "", QDate(2009, 1, 5), std::nullopt, Unread::None},
        {"2024-02-30", "x", QDate(), std::nullopt, Unread::Date},
    };
    for (const auto& c : cases) {
        const PlanRow r = generatedRow({QString::fromUtf8(c.date), QString::fromUtf8(c.amount)});
        EXPECT_EQ(r.value.date.value_or(QDate()), c.read) << c.date;
        EXPECT_EQ(r.value.amount, c.cents) << c.amount;
        // A generated row's balance starts equal to its amount.
        EXPECT_EQ(r.value.balance, c.cents) << c.amount;
        EXPECT_EQ(r.unread, c.unread) << c.date << " " << c.amount;
        // A generated row is new: it has no id and an empty condition.
        EXPECT_FALSE(r.value.id.has_value());
        EXPECT_TRUE(r.value.condition.isEmpty());
    }
}

TEST(PlanRules, StoredAmountsShowPlain)
{
    // Cents come back without trailing zeros and with the sign kept; no value gives an empty
    // string.
    EXPECT_EQ(storedAmountText(100000), QStringLiteral("1000"));
    EXPECT_EQ(storedAmountText(100050), QStringLiteral("1000.5"));
    EXPECT_EQ(storedAmountText(1), QStringLiteral("0.01"));
    EXPECT_EQ(storedAmountText(-250), QStringLiteral("-2.5"));
    EXPECT_EQ(storedAmountText(std::nullopt), QString());
}

TEST(PlanRules, TheFirstUnreadValueIsNamedBeforeAnythingIsSaved)
{
    const PlanCaptions captions{QStringLiteral("收款日期"), QStringLiteral("收款金额"), QStringLiteral("余额")};
    PlanRow good;
    good.value = {7, QDate(2009, 1, 5), 100000, std::nullopt, QStringLiteral("验收后"), std::nullopt};
    const PlanRow badDate = generatedRow({QStringLiteral("2009-02-30"), QStringLiteral("1")});
    const PlanRow badAmount = generatedRow({QStringLiteral("2009-02-01"), QStringLiteral("12abc")});
    const PlanRow empty;
    // checkPlan names only the first unread row, counted from 1 in the order given, with that
    // row's date or amount caption. An empty row is not unread, so the bad date after it is named
    // as row 3. Any refusal leaves the rows empty.
    const struct {
        std::vector<const PlanRow*> rows;
        const char* refusal;
    } cases[] = {
        {{&good, &badDate, &badAmount}, "第2行的收款日期不正确！"},
        {{&good, &badAmount, &badDate}, "第2行的收款金额不正确！"},
        {{&good, &empty, &badDate}, "第3行的收款日期不正确！"},
    };
    for (const auto& c : cases) {
        const CheckedPlan checked = checkPlan(c.rows, captions);
        EXPECT_EQ(checked.refusal, QString::fromUtf8(c.refusal));
        EXPECT_TRUE(checked.rows.empty());
    }
    // Passing rows keep their id and values; a balance the row did not hold stays absent and is
    // not taken from its amount. An empty row passes with no date and no id.
    const CheckedPlan ok = checkPlan({&good, &empty}, captions);
    ASSERT_TRUE(ok.refusal.isEmpty());
    ASSERT_EQ(ok.rows.size(), 2u);
    EXPECT_EQ(ok.rows[0].date, QDate(2009, 1, 5));
    EXPECT_EQ(ok.rows[0].amount, 100000);
    EXPECT_FALSE(ok.rows[0].balance.has_value());
    EXPECT_EQ(ok.rows[0].id, 7);
    EXPECT_FALSE(ok.rows[1].date.has_value());
    EXPECT_FALSE(ok.rows[1].id.has_value());
}

TEST(PlanRules, TheEditFrameIsHeldToTheSavesAmountRule)
{
    const PlanCaptions captions{QStringLiteral("付款日期"), QStringLiteral("付款金额"), QStringLiteral("余额")};
    // The amount and balance typed into the edit frame go through one reading. The caption
    // returned is the first unreadable one, amount before balance, and an empty balance is
    // accepted. "1e309" and "1.2.3" are refused as a balance.
    const struct {
        const char *amount, *balance, *refused;
    } cases[] = {
        {"1200", "1200", ""},       {"1200.5", "", ""},    {" 1200 ", "0", ""},       {"-10", "-10", ""},
        {"abc", "abc", "付款金额"}, {"1,000", "1000", ""}, {"1e5", "", "付款金额"},   {"1200", "1e309", "余额"},
        {"12abc", "", "付款金额"},  {"1200", "x", "余额"}, {"1200", "1.2.3", "余额"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unreadableTypedAmount(QString::fromUtf8(c.amount), QString::fromUtf8(c.balance), captions)
                      .value_or(QString()),
                  QString::fromUtf8(c.refused))
            << c.amount << " / " << c.balance;
}

// A misspelt column fails here, not at a customer's.
TEST(PlanStore, EveryColumnItNamesIsInTheSchema)
{
    // The missing names are joined by commas, so a failure prints every misspelt column at once.
    EXPECT_EQ(schema::columnsNotInSchema(columnsNamedByStore()).join(QStringLiteral(", ")).toStdString(), "");
}
