/*
 * Checks the date helpers through their results alone: the text forms shown and stored, the strict
 * readers of stored text, and arithmetic held to the dates every engine keeps. Each test builds
 * its inputs inline and compares them with literal expected values, so the tests share no state
 * and may run in any order.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/Dates.h"

using namespace corvane;

// What every window shows and the database layer keeps as text.
TEST(Dates, TextsOfDaysAndMoments)
{
    const QDate day(2026, 1, 2);
    EXPECT_EQ(dateText(day), QStringLiteral("2026-01-02"));
    // An invalid date gives an empty text rather than a placeholder, and so does the empty
    // optional on the next line.
    EXPECT_EQ(dateText(QDate()), QString());
    EXPECT_EQ(dateText(std::optional<QDate>()), QString());
    // Years below 1000 are padded to four digits, so the text keeps a fixed width.
    EXPECT_EQ(dateText(std::optional<QDate>(QDate(987, 3, 4))), QStringLiteral("0987-03-04"));

    // A moment at exactly midnight shows as the day alone; one second past midnight brings the
    // time back, as the next line checks.
    EXPECT_EQ(dateTimeText(QDateTime(day, QTime(0, 0))), QStringLiteral("2026-01-02"));
    EXPECT_EQ(dateTimeText(QDateTime(day, QTime(0, 0, 1))), QStringLiteral("2026-01-02 00:00:01"));
    EXPECT_EQ(dateTimeText(QDateTime()), QString());
    // Unlike the shown form above, the stored form carries the time even at midnight.
    EXPECT_EQ(storedDateTimeText(QDateTime(day, QTime(0, 0))), QStringLiteral("2026-01-02 00:00:00"));
    EXPECT_EQ(storedDateTimeText(QDateTime()), QString());

    // A stored value's day, the time dropped, whatever the driver gave.
    struct Case {
        // The value as a driver might hand it over: null, text with either separator, a date-time
        // or a bare date.
        QVariant in;
        const char* day;
    } days[] = {{QVariant(), ""},
                {"2026-01-02 08:05:06", "2026-01-02"},
                {"2026/01/02", "2026-01-02"},
                {QDateTime(day, QTime(23, 59, 59)), "2026-01-02"},
                {day, "2026-01-02"},
                {"not a date", "not a date"}};
    // A text that is no date is passed through unchanged rather than emptied; the streamed message
    // names the failing input.
    for (const Case& c : days) EXPECT_EQ(dayText(c.in), QString::fromUtf8(c.day)) << c.in.toString().toStdString();

    // The day of a date stored as text, cut from the text as it stands.
    const std::pair<const char*, const char*> stored[] = {{"2026-01-02", "2026-01-02"},
                                                          {"2026-01-02 08:05:06", "2026-01-02"},
                                                          {" 2026-01-02T08:05:06", "2026-01-02"},
                                                          {"", ""}};
    for (const auto& [in, day] : stored) {
        // Text and view must agree on each input: both drop a leading blank and whatever follows
        // the day, whether a space or a 'T' separates them.
        EXPECT_EQ(storedDayText(QString::fromUtf8(in)), QString::fromUtf8(day)) << in;
        EXPECT_EQ(storedDayView(QString::fromUtf8(in)), QString::fromUtf8(day)) << in;
    }
    const QString whole = QString::fromLatin1("2026-01-02");
    // Comparing data pointers shows that a text already holding just the day comes back as the
    // same buffer, not a rebuilt one.
    EXPECT_EQ(storedDayText(whole).constData(), whole.constData());  // the stored text itself
}

// Read back only in exactly the form written: a text that merely begins
// with a date is no date.
TEST(Dates, TheStoredFormsReadBackWholeOnly)
{
    // Only zero-padded year-month-day text is accepted; the refused cases are unpadded parts, a
    // trailing blank, an impossible day, another separator and empty text.
    EXPECT_EQ(shortDate(u"2026-01-02"), QDate(2026, 1, 2));
    for (const char16_t* refused : {u"2026-1-2", u"2026-01-02 ", u"2026-02-30", u"2026/01/02", u""})
        EXPECT_EQ(shortDate(refused), std::nullopt) << QString::fromUtf16(refused).toStdString();
    // The date-time reader demands the space-separated form with seconds; a bare day, an hour of
    // 25 or a 'T' separator each give nullopt.
    EXPECT_EQ(storedDateTime(u"2026-01-02 08:05:06"), QDateTime(QDate(2026, 1, 2), QTime(8, 5, 6)));
    for (const char16_t* refused : {u"2026-01-02", u"2026-01-02 25:00:00", u"2026-01-02T08:05:06", u"x"})
        EXPECT_EQ(storedDateTime(refused), std::nullopt) << QString::fromUtf16(refused).toStdString();
}

// Every engine keeps the dates from 1753-01-01 to 9999-12-31; adding days,
// months or years gives none outside them, and the clamped form holds to them.
TEST(Dates, AddingStaysWithinTheDatesKept)
{
    using corvane::addDaysKept, corvane::addMonthsKept, corvane::addYearsKept;
    // The two ends of the kept range, both inclusive, as the first two checks show.
    const QDate last(9999, 12, 31), first(1753, 1, 1);
    EXPECT_TRUE(corvane::isKeptDate(last));
    EXPECT_TRUE(corvane::isKeptDate(first));
    EXPECT_FALSE(corvane::isKeptDate(QDate(10000, 1, 1)));
    EXPECT_FALSE(corvane::isKeptDate(QDate(1752, 12, 31)));
    // An invalid date counts as outside the range.
    EXPECT_FALSE(corvane::isKeptDate(QDate()));
    // Each row pairs a computed result with the expected one; nullopt means the step would leave
    // the kept range or overflow.
    const struct {
        std::optional<QDate> got, expected;
    } cases[] = {
        {addDaysKept(QDate(9999, 12, 30), 1), last},
        {addDaysKept(last, 1), std::nullopt},
        {addDaysKept(first, -1), std::nullopt},
        {addDaysKept(QDate(2026, 12, 10), 99999999), std::nullopt},
        {addDaysKept(QDate(2026, 12, 10), std::numeric_limits<qint64>::max()), std::nullopt},
        {addMonthsKept(QDate(2024, 3, 31), 6), QDate(2024, 9, 30)},
        {addMonthsKept(QDate(9999, 12, 1), 1), std::nullopt},
        {addMonthsKept(QDate(2026, 1, 1), std::numeric_limits<qint64>::min()), std::nullopt},
        {addYearsKept(QDate(2024, 2, 29), 1), QDate(2025, 2, 28)},
        {addYearsKept(QDate(9999, 1, 1), 1), std::nullopt},
        {addYearsKept(QDate(), 1), std::nullopt},
    };
    // Month ends clamp: 2024-03-31 plus six months is 2024-09-30, and 2024-02-29 plus a year is
    // 2025-02-28. The extreme qint64 counts show that overflow is refused, not wrapped.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
    // Fractional counts round down: 1.5 adds one day, while -1.5 takes two, from the 10th to the
    // 8th.
    EXPECT_EQ(corvane::addDaysWithinKept(QDate(2026, 12, 10), 1.5), QDate(2026, 12, 11));
    EXPECT_EQ(corvane::addDaysWithinKept(QDate(2026, 12, 10), -1.5), QDate(2026, 12, 8));
    // Results outside the range are pinned to the nearer end instead of failing, even for -1e300,
    // which no integer count could hold.
    EXPECT_EQ(corvane::addDaysWithinKept(QDate(2026, 12, 10), 99999999), last);
    EXPECT_EQ(corvane::addDaysWithinKept(QDate(2026, 12, 10), -1e300), first);
}
