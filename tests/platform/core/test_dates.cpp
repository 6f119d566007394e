#include <gtest/gtest.h>

#include "platform/Dates.h"

using namespace corvane;

// What every window shows and the database layer keeps as text.
TEST(Dates, TextsOfDaysAndMoments)
{
    const QDate day(2026, 1, 2);
    EXPECT_EQ(dateText(day), QStringLiteral("2026-01-02"));
    EXPECT_EQ(dateText(QDate()), QString());
    EXPECT_EQ(dateText(std::optional<QDate>()), QString());
    EXPECT_EQ(dateText(std::optional<QDate>(QDate(987, 3, 4))), QStringLiteral("0987-03-04"));

    EXPECT_EQ(dateTimeText(QDateTime(day, QTime(0, 0))), QStringLiteral("2026-01-02"));
    EXPECT_EQ(dateTimeText(QDateTime(day, QTime(0, 0, 1))), QStringLiteral("2026-01-02 00:00:01"));
    EXPECT_EQ(dateTimeText(QDateTime()), QString());
    EXPECT_EQ(storedDateTimeText(QDateTime(day, QTime(0, 0))), QStringLiteral("2026-01-02 00:00:00"));
    EXPECT_EQ(storedDateTimeText(QDateTime()), QString());

    // A stored value's day, the time dropped, whatever the driver gave.
    struct Case {
        QVariant in;
        const char* day;
    } days[] = {{QVariant(), ""},
                {"2026-01-02 08:05:06", "2026-01-02"},
                {"2026/01/02", "2026-01-02"},
                {QDateTime(day, QTime(23, 59, 59)), "2026-01-02"},
                {day, "2026-01-02"},
                {"not a date", "not a date"}};
    for (const Case& c : days) EXPECT_EQ(dayText(c.in), QString::fromUtf8(c.day)) << c.in.toString().toStdString();
}

// Read back only in exactly the form written: a text that merely begins
// with a date is no date.
TEST(Dates, TheStoredFormsReadBackWholeOnly)
{
    EXPECT_EQ(shortDate(u"2026-01-02"), QDate(2026, 1, 2));
    for (const char16_t* refused : {u"2026-1-2", u"2026-01-02 ", u"2026-02-30", u"2026/01/02", u""})
        EXPECT_EQ(shortDate(refused), std::nullopt) << QString::fromUtf16(refused).toStdString();
    EXPECT_EQ(storedDateTime(u"2026-01-02 08:05:06"), QDateTime(QDate(2026, 1, 2), QTime(8, 5, 6)));
    for (const char16_t* refused : {u"2026-01-02", u"2026-01-02 25:00:00", u"2026-01-02T08:05:06", u"x"})
        EXPECT_EQ(storedDateTime(refused), std::nullopt) << QString::fromUtf16(refused).toStdString();
}
