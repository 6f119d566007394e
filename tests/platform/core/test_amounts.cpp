#include <gtest/gtest.h>

#include <limits>

#include "platform/Amounts.h"
#include "platform/CellText.h"

using namespace corvane;

TEST(Amounts, TypedAndStoredAmountsAreReadInTheProgramOrRefused)
{
    const struct {
        const char* text;
        std::optional<qint64> cents;
    } cases[] = {
        {"1234.5", 123450},
        {" 12 ", 1200},
        {"0.005", 1},
        {"-0.005", -1},
        {"-12.345", -1235},
        {".5", 50},
        {"9999999999999999.99", 999999999999999999LL},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1e3", std::nullopt},
        {"1,234", std::nullopt},
        {"12.3.4", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"10000000000000000", std::nullopt},         // seventeen digits do not fit DECIMAL(18,2)
        {"00000000000000000012.5", 1250},            // leading zeros take no room
        {"123456789012345678901234", std::nullopt},  // would overflow a 64-bit count of hundredths
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseCents(QString::fromUtf8(c.text)), c.cents) << c.text;
        // A database that hands the amount back as text is read by the same rule.
        if (*c.text) {
            EXPECT_EQ(centsOf(QString::fromUtf8(c.text)), c.cents) << c.text;
        }
    }
}

TEST(Amounts, TypedAmountsAreTakenAsTypedOrRefused)
{
    const struct {
        const char* text;
        std::optional<qint64> cents;
    } cases[] = {
        {"1234.5", 123450},
        {" -12.34 ", -1234},
        {"9999999999999.99", 999999999999999LL},  // thirteen digits: kept exactly on every engine
        {"-9999999999999.99", -999999999999999LL},
        {"00000000000001234.56", 123456},  // leading zeros take no room
        {"123456.789", std::nullopt},      // a third decimal would be rounded away
        {"0.005", std::nullopt},
        {"1.230", std::nullopt},
        {"12345678901234.56", std::nullopt},  // fourteen digits: SQLite would keep a float
        {"10000000000000", std::nullopt},
        {"9999999999999999.99", std::nullopt},
        {"", std::nullopt},
        {"12万", std::nullopt},
        {"1.2.3", std::nullopt},
        // Thousands separators read as such, between groups of three only.
        {"1,000.00", 100000},
        {"-1,234,567.89", -123456789},
        {"999,999.5", 99999950},
        {"1,00", std::nullopt},
        {"1,0000", std::nullopt},
        {"1000,000", std::nullopt},
        {",100", std::nullopt},
        {"1,000,", std::nullopt},
        {"1,,000", std::nullopt},
        {"1.000,00", std::nullopt},
        // A first group begins with a digit other than 0.
        {"0,125", std::nullopt},
        {"-0,125", std::nullopt},
        {"012,345", std::nullopt},
        {"\uFF10\uFF0C\uFF11\uFF12\uFF15", std::nullopt},
        // Full-width forms as an input method types them.
        {"\uFF19\uFF19", 9900},
        {"\uFF11\uFF12\uFF0E\uFF15", 1250},
        {"\uFF0D\uFF15", -500},
        {"\uFF11\uFF0C\uFF10\uFF10\uFF10", 100000},
        {"\u300012\u3000", 1200},
        // Exponents, words and trailing text are no amount.
        {"1e5", std::nullopt},
        {"1e309", std::nullopt},
        {"1E5", std::nullopt},
        {"12abc", std::nullopt},
        {"120.5\u5143", std::nullopt},
        {"abc12", std::nullopt},
        {"1 000", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"--5", std::nullopt},
        {"+5", 500},
        {".5", 50},
        {"5.", 500},
        {" ", std::nullopt},
        {"\uFF10\uFF0E\uFF10\uFF10\uFF15", std::nullopt},  // a sub-cent figure typed full-width
    };
    for (const auto& c : cases) EXPECT_EQ(parseTypedCents(QString::fromUtf8(c.text)), c.cents) << c.text;
}

// The same reading for a column of other decimals: an amount comes out as
// the plain text the column takes.
TEST(Amounts, WholeNumbersComeOutAsTheirPlainText)
{
    const struct {
        const char* text;
        int decimals, wholeDigits;
        std::optional<QString> plain;
    } cases[] = {
        {"12.345678", 6, 13, QStringLiteral("12.345678")},
        {"12.3456789", 6, 13, std::nullopt},
        {"\uFF12\uFF0E\uFF15", 6, 13, QStringLiteral("2.5")},
        {"1,000", 6, 13, QStringLiteral("1000")},
        {"-007", 0, 3, QStringLiteral("-7")},
        {"1000", 0, 3, std::nullopt},
        {"0.50", 2, 13, QStringLiteral("0.50")},
        {"-.5", 2, 13, QStringLiteral("-0.5")},
        {"2.5\u4EF6", 6, 13, std::nullopt},
        {"0,125", 6, 13, std::nullopt},
        {"10,125", 6, 13, QStringLiteral("10125")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeNumberText(QString::fromUtf8(c.text), c.decimals, c.wholeDigits), c.plain) << c.text;
}

// An amount typed into a box whose amount is recorded as it stands, as
// money; an empty box reads as 0 only where its window says so.
TEST(Amounts, TypedAmountsAreMoneyOnlyWhenWhollyAnAmount)
{
    const struct {
        const char* text;
        EmptyText empty;
        std::optional<qint64> cents;
    } cases[] = {
        {"10.01", EmptyText::Refused, 1001},
        {"1,000.00", EmptyText::Refused, 100000},
        {"\uFF19\uFF19", EmptyText::Refused, 9900},
        {"", EmptyText::Refused, std::nullopt},
        {"", EmptyText::ReadsAsZero, 0},
        {" \u3000", EmptyText::ReadsAsZero, 0},
        {"abc", EmptyText::ReadsAsZero, std::nullopt},
        {" 120.5\u5143", EmptyText::ReadsAsZero, std::nullopt},
        {"1e5", EmptyText::ReadsAsZero, std::nullopt},
        {"0.005", EmptyText::Refused, std::nullopt},
        {"0.010", EmptyText::Refused, std::nullopt},
        {"12345678901234", EmptyText::Refused, std::nullopt},  // fourteen digits: not kept exactly on every engine
    };
    for (const auto& c : cases) {
        const auto got = typedAmount(QString::fromUtf8(c.text), c.empty);
        EXPECT_EQ(got.has_value(), c.cents.has_value()) << c.text;
        if (got && c.cents) {
            EXPECT_EQ(got->cents(), c.cents) << c.text;
        }
    }
}

// What a store writes as it stands: whole cents that every engine keeps.
TEST(Amounts, StoresKeepOnlyWholeCents)
{
    EXPECT_TRUE(keptWhole(Decimal::fromCents(1001)));
    EXPECT_TRUE(keptWhole(Decimal::fromCents(-999999999999999LL)));
    EXPECT_FALSE(keptWhole(Decimal::fromRaw(1000'50)));  // 10.005
    EXPECT_FALSE(keptWhole(Decimal::fromCents(1000000000000000LL)));
    EXPECT_FALSE(keptWhole(Decimal::fromCents(-1000000000000000LL)));
    // A bill line's amount, held to twelve decimals, by the same rule.
    const auto line = [](const char* text) { return keptWhole(LineNumber::of(QString::fromUtf8(text))); };
    EXPECT_TRUE(line("10.01"));
    EXPECT_TRUE(line("-9999999999999.99"));
    EXPECT_FALSE(line("10.005"));
    EXPECT_FALSE(line("10.000000000001"));
    EXPECT_FALSE(line("10000000000000"));
    EXPECT_FALSE(line("99999999999999999999999"));
}

// SQLite hands DECIMAL back as a binary double: each reads as its shortest
// text would, whole hundredths and halves alike.
TEST(Amounts, StoredDoublesReadAsTheirShortestText)
{
    for (const double v : {1234.56, 0.1 + 0.2, 0.285, -0.005, 1e-9, 99999999999.99, -42.0, 0.0, 2.675, 123456789012.345,
                           1e15 + 0.25, 5e-3, 79999.995})
        EXPECT_EQ(centsOf(v),
                  parseCents(QString::number(v, 'g', 15).contains(QLatin1Char('e')) ? QString::number(v, 'f', 6)
                                                                                    : QString::number(v, 'g', 15)))
            << v;
}

// The grid's texts written in place: a whole number as QString::number
// writes it, cents with two decimals, both to the ends of qint64.
TEST(Amounts, CellTextsWrittenInPlaceReadAsTheirNumbers)
{
    constexpr qint64 kMin = std::numeric_limits<qint64>::min(), kMax = std::numeric_limits<qint64>::max();
    const struct {
        qint64 v;
        const char* cents;
    } cases[] = {{0, "0.00"},
                 {5, "0.05"},
                 {-5, "-0.05"},
                 {100, "1.00"},
                 {-123456, "-1234.56"},
                 {kMax, "92233720368547758.07"},
                 {kMin, "-92233720368547758.08"}};
    for (const auto& c : cases) {
        CellTextBuffer buffer;
        EXPECT_EQ(writeWhole(c.v, buffer).toString(), QString::number(c.v)) << c.v;
        EXPECT_EQ(writeCents(c.v, buffer).toString(), QString::fromLatin1(c.cents)) << c.v;
    }
}
