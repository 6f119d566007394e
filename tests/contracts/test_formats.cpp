/*
 * Checks the texts the contract windows make from amounts, dates, flags and leading numbers, and
 * that a grid filled through FlexGridFill shows each value with exactly the text those functions
 * give. The grid test fills one two-column grid per value kind and compares column 1 with the
 * expected text cell by cell.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <limits>
#include <optional>
#include <vector>

#include "contracts/ContractFormats.h"
#include "contracts/ContractGridFormats.h"

using namespace corvane;
using namespace corvane::contract;

TEST(Formats, AmountsDatesAndFlags)
{
    // Amounts round to two places, 0.285 to 0.29, -0.005 to -0.01 and 0.004 to 0.00; blanks around
    // a number are ignored, and NULL or non-numeric input gives an empty text.
    struct Case {
        QVariant in;
        const char* out;
    } amounts[] = {{QVariant(), ""},  {"1234.5", "1234.50"}, {0.285, "0.29"}, {"-0.005", "-0.01"},
                   {"0.004", "0.00"}, {12, "12.00"},         {"abc", ""},     {" 7 ", "7.00"}};
    for (const Case& c : amounts)
        EXPECT_EQ(amountText(c.in), QString::fromUtf8(c.out)) << c.in.toString().toStdString();
    EXPECT_EQ(amountTextNoLeadingZero(0), QStringLiteral(".00"));
    EXPECT_EQ(amountTextNoLeadingZero(-50), QStringLiteral("-.50"));
    EXPECT_EQ(dateText("2026-01-02"), QStringLiteral("2026-01-02"));
    // A midnight time is dropped; any other time is kept after a space, whether it comes as text
    // with a T or as a QDateTime.
    EXPECT_EQ(dateText("2026-01-02 00:00:00"), QStringLiteral("2026-01-02"));
    EXPECT_EQ(dateText("2026-01-02T08:05:06"), QStringLiteral("2026-01-02 08:05:06"));
    EXPECT_EQ(dateText(QDateTime(QDate(2026, 1, 2), QTime(0, 0))), QStringLiteral("2026-01-02"));
    EXPECT_EQ(dateText(QVariant()), QString());
    EXPECT_EQ(flagText(QVariant()), QString());
    EXPECT_EQ(flagText(0), QStringLiteral("False"));
    // The number at the start is read past leading blanks up to the first character that cannot
    // belong to it; text with no number gives 0.
    EXPECT_EQ(leadingNumber(" -12abc"), -12);
    EXPECT_EQ(leadingNumber("1.5"), 1.5);
    EXPECT_EQ(leadingNumber("abc"), 0);
    // What the number keys let through from an input method.
    EXPECT_EQ(leadingNumber(QString::fromUtf8("\uFF11\uFF12\uFF0E\uFF15\u6708")), 12.5);
}

// The list keeps amounts, dates and flags as values in the grid; a row
// rewritten in place writes their texts. Every cell must read exactly as the
// text of its value in the list's format.
TEST(Formats, AGridShowsValuesWithTheSameTexts)
{
    // Column 1 is given the kind, each value gets its own row, and every cell is compared with
    // textOf of its value; row 0 holds the headings, so value i sits in row i + 1.
    const auto check = [](int kind, const auto& values, const auto& fillOne, const auto& textOf) {
        FlexGrid g;
        g.setCols(2);
        g.setColKind(1, kind);
        {
            FlexGridFill fill(g);
            for (const auto& v : values) {
                fill.row();
                fillOne(fill, v);
            }
        }
        ASSERT_EQ(g.Rows(), int(values.size()) + 1);
        for (int i = 0; i < int(values.size()); ++i)
            EXPECT_EQ(g.TextMatrix(i + 1, 1), textOf(values[size_t(i)])) << "kind " << kind << ", row " << i + 1;
    };
    // Cents from NULL through both ends of qint64, each expected to read exactly as centsText
    // writes it.
    const std::vector<std::optional<qint64>> amounts{
        std::nullopt, 123450, 29, -1, 0, 1200, -123456789012345678LL, std::numeric_limits<qint64>::max()};
    check(
        flexKindAmount, amounts, [](FlexGridFill& f, std::optional<qint64> c) { f.amount(1, c); },
        [](std::optional<qint64> c) { return c ? centsText(*c) : QString(); });
    // Well-formed, impossible and badly shaped dates alike must come out as dateText makes them.
    const std::vector<QString> dates{
        "",           "2026-01-02",          "2026-01-02 00:00:00", "2026-01-02T08:05:06", "2026-01-02 23:59:59",
        "2026-02-30", "2026-01-02 25:00:00", "2026/01/02",          " 2026-01-02",         "2026-01-02 08:05",
        "not a date", "0000-01-01",          "9999-12-31 12:00:00"};
    check(
        flexKindDate, dates, [](FlexGridFill& f, const QString& d) { fillDate(f, 1, d); },
        [](const QString& d) { return dateText(QVariant(d)); });
    // A NULL flag stays empty; true and false read as flagText of 1 and of 0.
    const std::vector<std::optional<bool>> flags{std::nullopt, true, false};
    check(
        flexKindFlag, flags, [](FlexGridFill& f, std::optional<bool> b) { f.flag(1, b); },
        [](std::optional<bool> b) { return b ? flagText(*b ? 1 : 0) : QString(); });
}
