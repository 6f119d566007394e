/*
 * Checks the expiry rules on plain values, with no database or window involved. The tests cover
 * the termination categories and the state each one leaves a contract in, and the 1978 threshold
 * below which a date counts as absent. They also cover renewal numbering and renewal end dates,
 * and how typed reminder days become a saved value and a cut-off date. Each table-driven case
 * streams its input into the failure message, so a failing row can be identified.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "plans/ExpiryRules.h"

using namespace corvane;
using namespace corvane::plans;

TEST(ExpiryRules, EveryCategoryButExpiryStopsTheContract)
{
    const QStringList categories = terminationCategories();
    // Exactly eight termination categories.
    ASSERT_EQ(categories.size(), 8);
    EXPECT_EQ(stateAfterEnding(QStringLiteral("合同到期")), QStringLiteral("履行完成"));
    // The loop starts at index 1 because the first category is checked by name above; every other
    // category stops the contract as 中止.
    for (int i = 1; i < categories.size(); ++i) EXPECT_EQ(stateAfterEnding(categories[i]), QStringLiteral("中止"));
    // Penalty handlings come in this fixed order.
    EXPECT_EQ(penaltyHandlings(), (QStringList{"无", "收取违约金", "支付违约金"}));
}

TEST(ExpiryRules, DatesBefore1978StandForNoDate)
{
    // Dates count as entered from 1978-01-01 on, but a penalty date is stored only from the day
    // after, so 1978-01-01 itself is entered yet stores none.
    const struct {
        QDate date;
        bool entered;
        bool penaltyStored;
    } cases[] = {
        {kNoDate, false, false},         {QDate(1977, 12, 31), false, false}, {QDate(1978, 1, 1), true, false},
        {QDate(1978, 1, 2), true, true}, {QDate(2026, 12, 10), true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isEnteredDate(c.date), c.entered) << c.date.toString().toStdString();
        EXPECT_EQ(storedPenaltyDate(c.date).has_value(), c.penaltyStored) << c.date.toString().toStdString();
    }
}

TEST(ExpiryRules, RenewalNumbersStepOnWhileTakenAndEndAtSevenDigits)
{
    // Year, a dash, then the serial zero-padded to seven digits.
    EXPECT_EQ(renewalNumber(2024, 1), QStringLiteral("2024-0000001"));
    EXPECT_EQ(renewalNumber(2024, 9999999), QStringLiteral("2024-9999999"));

    // The search starts at highest + 1, with a highest of zero or below giving serial 1, and steps
    // past taken numbers, so 41 with 42 and 43 taken gives 44. It is Exhausted once the next
    // serial would pass 9999999.
    const struct {
        qint64 highest;
        QSet<QString> taken;
        RenewalNumber::Kind kind;
        QString number;
    } cases[] = {
        {0, {}, RenewalNumber::Free, "2024-0000001"},
        {-5, {}, RenewalNumber::Free, "2024-0000001"},
        {41, {}, RenewalNumber::Free, "2024-0000042"},
        {41, {"2024-0000042", "2024-0000043"}, RenewalNumber::Free, "2024-0000044"},
        // Past 32767, where a 16-bit serial would have wrapped.
        {32767, {}, RenewalNumber::Free, "2024-0032768"},
        {9999998, {}, RenewalNumber::Free, "2024-9999999"},
        {9999998, {"2024-9999999"}, RenewalNumber::Exhausted, ""},
        {9999999, {}, RenewalNumber::Exhausted, ""},
    };
    for (const auto& c : cases) {
        const RenewalNumber n = firstFreeRenewalNumber(
            2024, c.highest, [&](const QString& number) -> std::optional<bool> { return c.taken.contains(number); });
        EXPECT_EQ(n.kind, c.kind) << c.highest;
        EXPECT_EQ(n.number, c.number) << c.highest;
        if (n.kind == RenewalNumber::Free) {
            // A free result's serial rebuilds exactly its number.
            EXPECT_EQ(renewalNumber(2024, n.serial), n.number);
        }
    }
    // Unknown when the lookup cannot answer, here already for the first candidate.
    const RenewalNumber unknown = firstFreeRenewalNumber(2024, 0, [](const QString&) { return std::nullopt; });
    EXPECT_EQ(unknown.kind, RenewalNumber::Unknown);
}

TEST(ExpiryRules, RenewalEndDateAddsThePeriodClampingToTheMonthsEnd)
{
    // Months and years clamp to the month's end, as in 2024-03-31 plus 6 months giving 2024-09-30.
    // A zero period returns the start. A missing period, an unknown or empty unit, or an end past
    // 9999-12-31 gives no date.
    const struct {
        QDate start;
        std::optional<qint64> period;
        const char* unit;
        QDate end;
    } cases[] = {
        {QDate(2024, 3, 31), 6, "月", QDate(2024, 9, 30)},
        {QDate(2024, 2, 29), 1, "年", QDate(2025, 2, 28)},
        {QDate(2024, 1, 1), 30, "日", QDate(2024, 1, 31)},
        {QDate(2024, 1, 31), 1, "月", QDate(2024, 2, 29)},
        {QDate(2024, 1, 1), 0, "年", QDate(2024, 1, 1)},
        {QDate(2024, 1, 1), std::nullopt, "年", QDate()},
        {QDate(2024, 1, 1), 3, "周", QDate()},
        {QDate(2024, 1, 1), 3, "", QDate()},
        {QDate(2024, 1, 1), 100000000, "日", QDate()},
        {QDate(9999, 1, 1), 11, "月", QDate(9999, 12, 1)},
        {QDate(9999, 12, 31), 1, "日", QDate()},
        {QDate(9999, 7, 1), 1, "年", QDate()},
    };
    for (const auto& c : cases) {
        const auto end = renewalEndDate(c.start, c.period, QString::fromUtf8(c.unit));
        EXPECT_EQ(end.value_or(QDate()), c.end) << c.unit << c.period.value_or(-1);
    }
    // Past the dates kept the renewal would run without its end.
    EXPECT_TRUE(renewalEndPastKept(QDate(9999, 12, 31), 1, QStringLiteral("日")));
    EXPECT_TRUE(renewalEndPastKept(QDate(2024, 1, 1), 100000000, QStringLiteral("日")));
    EXPECT_FALSE(renewalEndPastKept(QDate(9999, 1, 1), 11, QStringLiteral("月")));
    // True only when period and unit are usable and the end runs past 9999-12-31; a missing period
    // or unknown unit gives false although no end exists either.
    EXPECT_FALSE(renewalEndPastKept(QDate(9999, 12, 31), std::nullopt, QStringLiteral("日")));
    EXPECT_FALSE(renewalEndPastKept(QDate(9999, 12, 31), 1, QStringLiteral("周")));
}

TEST(ExpiryRules, ReminderDaysAndCutOff)
{
    const QDate today(2026, 12, 10);
    // Only a whole number from 0 to 36500, surrounding spaces allowed, is saved. The cut-off still
    // moves by whatever leading number can be read: 12abc adds 12 days, 1.5 adds 1, -1 steps back
    // a day and 36501 is still added. Extremes clamp to 9999-12-31 or 1753-01-01, and blank or
    // non-numeric text leaves today.
    const struct {
        const char* text;
        std::optional<int> saved;
        QDate cutOff;
    } cases[] = {
        {"60", 60, QDate(2027, 2, 8)},
        {"0", 0, today},
        {" 7 ", 7, QDate(2026, 12, 17)},
        {"36500", 36500, today.addDays(36500)},
        {"36501", std::nullopt, today.addDays(36501)},
        {"", std::nullopt, today},
        {"abc", std::nullopt, today},
        {"12abc", std::nullopt, QDate(2026, 12, 22)},
        {"-1", std::nullopt, QDate(2026, 12, 9)},
        {"1.5", std::nullopt, QDate(2026, 12, 11)},
        {"99999999999", std::nullopt, QDate(9999, 12, 31)},
        {"-99999999999", std::nullopt, QDate(1753, 1, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(savedReminderDays(QString::fromUtf8(c.text)), c.saved) << c.text;
        EXPECT_EQ(reminderCutOff(today, QString::fromUtf8(c.text)), c.cutOff) << c.text;
    }
}
