// The forms a clerk types a date in.
#include <gtest/gtest.h>
#include <QLocale>

#include "platform/TypedDate.h"

using namespace corvane;

namespace {

const QDate kTyped(2026, 11, 27);

TEST(TypedDate, TheFormsAClerkWritesADateIn)
{
    EXPECT_EQ(typedDate(" 2026-11-27 "), kTyped);
    EXPECT_EQ(typedDate("2026.11.27"), kTyped);
    // The short form follows the system locale and the long form the default locale, so this holds
    // under any locale.
    EXPECT_EQ(typedDate(QLocale::system().toString(kTyped, QLocale::ShortFormat)), kTyped);
    EXPECT_EQ(typedDate(QLocale().toString(kTyped, QLocale::LongFormat)), kTyped);
    // Partial dates, mixed separators and impossible days are refused rather than completed or
    // clamped.
    EXPECT_EQ(typedDate("2026-11"), std::nullopt);
    EXPECT_EQ(typedDate("2026-11/27"), std::nullopt);
    EXPECT_EQ(typedDate("2026-02-29"), std::nullopt);
}

}  // namespace
