// The receipt window's rules without a window: VAT arithmetic of a line, the
// rate look-up, the spreading of a total, the model text (规格型号) and the
// reading of a print window's hand-back.
#include <gtest/gtest.h>

#include "receipts/ReceiptRules.h"

namespace corvane::receipts {
namespace {

// Dereferences leadingDecimal's result, so every text passed here must start with a number.
Decimal dec(const char* text) { return *leadingDecimal(QString::fromUtf8(text)); }

// Rates are given as percents, and 查找当前税率 hands 6 back as 0.06. JY01, with no tax fields, serves
// as an item without a tax setting.
std::vector<RateEntry> rates()
{
    return {
        {"WY01", "物业服务费", "510101", "物业服务", dec("6"), "2221", "SK1", "物业管理服务"},
        {"JY01", "场地租金", "510201", "经营收入", dec("0"), "", "", ""},
        {"LOW", "低税率", "5103", "其他", dec("1.5"), "2223", "SK3", "低税"},
        {"WY01", "物业服务费", "999", "物业服务", dec("13"), "X", "X", "X"},  // a second row: never found
    };
}

// Each cell is made with LineValue::typed and its column, so its text is judged by that column's
// decimals rule.
InvoiceLine line(const char* qty, const char* price, const char* amount, const char* code = "WY01")
{
    InvoiceLine l;
    l.项目 = QStringLiteral("物业服务费");
    l.数量 = LineValue::typed(QString::fromUtf8(qty), col::数量);
    l.单价 = LineValue::typed(QString::fromUtf8(price), col::单价);
    l.金额 = LineValue::typed(QString::fromUtf8(amount), col::金额);
    l.收费项目 = QString::fromUtf8(code);
    return l;
}

// What the computed columns show.
QStringList computed(const InvoiceLine& l)
{
    // Same order as the "after" lists in LineComputations.
    return {l.数量.shown(), l.单价.shown(),       l.金额.shown(),      l.税率.shown(),
            l.税额.shown(), l.不含税单价.shown(), l.不含税金额.shown()};
}

TEST(ReceiptRules, LineNumbersReadTheLeadingNumberToTwelvePlaces)
{
    // Leading blanks are skipped. Reading stops at anything that is not part of a number, so
    // "1.2.3" reads 1.2. Halves round away from zero (0.125 to 0.13). A 32-digit number still
    // reads as nonzero.
    EXPECT_EQ(LineNumber::of(QStringLiteral("  -12.5abc")).fixed(2), "-12.50");
    EXPECT_EQ(LineNumber::of(QStringLiteral("abc")).fixed(2), "0.00");
    EXPECT_EQ(LineNumber::of(QString()).fixed(6), "0.000000");
    EXPECT_EQ(LineNumber::of(QStringLiteral("33.333333")).fixed(6), "33.333333");
    EXPECT_EQ(LineNumber::of(QStringLiteral("0.125")).fixed(2), "0.13");
    EXPECT_EQ(LineNumber::of(QStringLiteral("1.2.3")).fixed(2), "1.20");
    EXPECT_EQ(LineNumber::of(QStringLiteral("99999999999999999999999999999999")).isZero(), false);
}

// A line's number is what its cell shows: as the clerk typed it, counting
// only when the text is wholly a number of its column (金额 two decimals,
// 数量 and 单价 six), or computed and held at its column's decimals.
TEST(ReceiptRules, ALineNumberIsWhatItsCellShows)
{
    struct Case {
        const char* what;
        LineValue value;
        const char* shown;
        const char* value12;  // the value to twelve places
        bool empty, number;
        const char* numberText;
    };
    // The division gives an optional, dereferenced here. 100/3 shows as 33.333333 when held at six
    // places.
    const LineNumber third = *(LineNumber::of(QStringLiteral("100")) / LineNumber::of(QStringLiteral("3")));
    const auto typed = [](const char* text, int column) { return LineValue::typed(QString::fromUtf8(text), column); };
    // Separators and full-width digits still count, and numberText gives them in plain form
    // ("1,000.00" to "1000.00"). A unit, an exponent, too many decimals for the column (0.125 in
    // 金额, seven places in 数量) or "0,125" makes the text no number, worth 0. Blanks are not empty,
    // yet count as a number with an empty numberText.
    const std::vector<Case> cases = {
        {"typed as the clerk wrote it", typed("500.00", col::金额), "500.00", "500.000000000000", false, true,
         "500.00"},
        {"typed with separators", typed("1,000.00", col::金额), "1,000.00", "1000.000000000000", false, true,
         "1000.00"},
        {"typed full-width", typed("\uFF12\uFF0E\uFF15", col::数量), "\uFF12\uFF0E\uFF15", "2.500000000000", false,
         true, "2.5"},
        {"a price to six places", typed("33.333333", col::单价), "33.333333", "33.333333000000", false, true,
         "33.333333"},
        {"typed with a unit", typed("2.5件", col::数量), "2.5件", "0.000000000000", false, false, ""},
        {"an amount with a unit", typed("1000元", col::金额), "1000元", "0.000000000000", false, false, ""},
        {"an exponent", typed("1e3", col::单价), "1e3", "0.000000000000", false, false, ""},
        {"an amount past the cent", typed("0.125", col::金额), "0.125", "0.000000000000", false, false, ""},
        {"a quantity past six places", typed("1.2345678", col::数量), "1.2345678", "0.000000000000", false, false, ""},
        {"a comma group after a leading 0", typed("0,125", col::金额), "0,125", "0.000000000000", false, false, ""},
        {"typed without a number", typed("x", col::单价), "x", "0.000000000000", false, false, ""},
        {"typed blanks", typed("  ", col::数量), "  ", "0.000000000000", false, true, ""},
        {"typed nothing", typed("", col::金额), "", "0.000000000000", true, true, ""},
        {"nothing", LineValue(), "", "0.000000000000", true, true, ""},
        {"computed to six", LineValue::at(third, 6), "33.333333", "33.333333000000", false, true, "33.333333"},
        {"computed to two, rounded away from zero", LineValue::at(LineNumber::of(QStringLiteral("-0.125")), 2), "-0.13",
         "-0.130000000000", false, true, "-0.13"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.shown(), QString::fromUtf8(c.shown)) << c.what;
        EXPECT_EQ(c.value.value().fixed(12), c.value12) << c.what;
        EXPECT_EQ(c.value.isEmpty(), c.empty) << c.what;
        EXPECT_EQ(c.value.isNumber(), c.number) << c.what;
        EXPECT_EQ(c.value.numberText(), QString::fromUtf8(c.numberText)) << c.what;
    }
    // fixedOrEmpty gives "" for an empty value; otherwise it rounds, so 0.125 typed in 单价 (three
    // places, within its six) gives 0.13.
    EXPECT_EQ(LineValue().fixedOrEmpty(2), "");
    EXPECT_EQ(typed("0.125", col::单价).fixedOrEmpty(2), "0.13");
}

// The first typed cell that is no number, line by line, 数量 before 单价
// before 金额; computed cells are numbers.
TEST(ReceiptRules, TheFirstCellThatIsNoNumberIsFound)
{
    // Rows are numbered from 1, so the pair (0, 0) stands for "none found".
    const auto found = [](const std::vector<InvoiceLine>& lines) {
        const auto cell = firstCellNotANumber(lines);
        return cell ? std::pair{cell->row, cell->column} : std::pair{0, 0};
    };
    EXPECT_EQ(found({}), std::pair(0, 0));
    EXPECT_EQ(found({line("1", "", "1,000.00"), line("", "", "")}), std::pair(0, 0));
    // Row 1 is all numbers. In row 2, 单价 "3元" is checked before 金额 "12abc", so (2, 单价) is found.
    EXPECT_EQ(found({line("1", "", "100.00"), line("2", "3元", "12abc")}), std::pair(2, int(col::单价)));
    // 100.005 has three decimals in 金额, so row 1 is found before row 2's unit.
    EXPECT_EQ(found({line("1", "", "100.005"), line("2.5件", "", "")}), std::pair(1, int(col::金额)));
    EXPECT_EQ(found({line("1e3", "", "")}), std::pair(1, int(col::数量)));
    InvoiceLine computedLine = line("", "", "100");
    CurrentItem cur;
    // After computeFromAmount the cells hold computed values, which always count as numbers.
    computeFromAmount(computedLine, rates(), cur);
    EXPECT_EQ(found({computedLine}), std::pair(0, 0));
}

TEST(ReceiptRules, ALineShowsItsValuesInTheirColumns)
{
    // A pick on 2 × 53 fills rate 0.06, tax 106 × 0.06 / 1.06 = 6.00, net amount 100.00 and net
    // price 100 / 2 = 50.000000. The 16 cells come in grid order.
    InvoiceLine l = line("2", "53", "106.00");
    CurrentItem cur;
    pickItem(l, QStringLiteral("物业服务费"), QStringLiteral("WY01"), rates(), cur);
    l.摘要 = QStringLiteral("2026年1月");
    const std::array<QString, 16> expected = {"物业服务费", "2026年1月",    "",          "2",      "53",   "106.00",
                                              "0.06",       "6.00",         "",          "510101", "WY01", "2221",
                                              "SK1",        "物业管理服务", "50.000000", "100.00"};
    EXPECT_EQ(cellsOf(l), expected);
}

TEST(ReceiptRules, RateLookUpTakesTheFirstExactCodeAndKeepsValuesWhenNotFound)
{
    CurrentItem cur;
    // LOW's 1.5 becomes 0.015. Codes must match exactly: "wy01" returns an empty Decimal and
    // leaves cur as the LOW look-up set it.
    EXPECT_EQ(查找当前税率(rates(), QStringLiteral("WY01"), cur), dec("0.06"));
    EXPECT_EQ(cur.当前对应科目, "510101");
    EXPECT_EQ(cur.当前税控项目编号, "SK1");
    EXPECT_EQ(查找当前税率(rates(), QStringLiteral("LOW"), cur), dec("0.015"));
    EXPECT_EQ(查找当前税率(rates(), QStringLiteral("wy01"), cur), Decimal());
    EXPECT_EQ(cur.当前税控项目名称, "低税");  // kept from the last item found
}

TEST(ReceiptRules, LineComputations)
{
    struct Case {
        const char* name;
        InvoiceLine before;
        int computation;    // 0 pick, 1 A, 2 B
        QStringList after;  // 数量 单价 金额 税率 税额 不含税单价 不含税金额
    };
    // Case B from 100.00 at 6 %: tax 100 × 0.06 / 1.06 = 5.66 and net 94.34. An empty or 0
    // quantity becomes 1, and the price is the amount over the quantity (100 / 3 = 33.333333). The
    // net price is 94.339623 divided by the quantity. A recomputes 金额 at two places (2 × 53 =
    // 106.00), while a pick keeps the typed texts ("318" stays "318"). LOW's rate shows 0.02 but
    // taxes 101.5 at 0.015 to 1.50.
    const std::vector<Case> cases = {
        {"B: worked example",
         line("", "", "100.00"),
         2,
         {"1", "100.000000", "100.00", "0.06", "5.66", "94.339623", "94.34"}},
        {"B: quantity 0 becomes 1",
         line("0", "5", "50"),
         2,
         {"1", "50.000000", "50", "0.06", "2.83", "47.169811", "47.17"}},
        {"B: three units, price read back to six places",
         line("3", "", "100"),
         2,
         {"3", "33.333333", "100", "0.06", "5.66", "31.446541", "94.34"}},
        {"A: quantity and price", line("2", "53", ""), 1, {"2", "53", "106.00", "0.06", "6.00", "50.000000", "100.00"}},
        {"A: 1.5 % shows 0.02, computes 0.015",
         line("1", "101.5", "", "LOW"),
         1,
         {"1", "101.5", "101.50", "0.02", "1.50", "100.000000", "100.00"}},
        {"A: code no longer in the table",
         line("1", "100", "", "GONE"),
         1,
         {"1", "100", "100.00", "0.00", "0.00", "100.000000", "100.00"}},
        {"pick on the prepared line",
         line("1", "100.00", "100.00"),
         0,
         {"1", "100.00", "100.00", "0.06", "5.66", "94.339623", "94.34"}},
        {"pick with an empty price", line("1", "", ""), 0, {"1", "", "", "0.06", "0.00", "0.000000", "0.00"}},
        {"pick on three units records their tax",
         line("3", "106", "318"),
         0,
         {"3", "106", "318", "0.06", "18.00", "100.000000", "300.00"}},
        {"pick of an item without setting",
         line("1", "100", "100", "JY01"),
         0,
         {"1", "100", "100", "0.00", "0.00", "100.000000", "100.00"}},
    };
    for (const Case& c : cases) {
        InvoiceLine l = c.before;
        CurrentItem cur;
        switch (c.computation) {
        // The pick gives "项目" as the item name and the line's own code.
        case 0: pickItem(l, QStringLiteral("项目"), l.收费项目, rates(), cur); break;
        case 1: computeFromQuantityAndPrice(l, rates(), cur); break;
        default: computeFromAmount(l, rates(), cur); break;
        }
        EXPECT_EQ(computed(l), c.after) << c.name;
    }
}

TEST(ReceiptRules, APickMarksTheLineAndCopiesTheCodes)
{
    InvoiceLine l = line("1", "100", "100", "");
    CurrentItem cur;
    pickItem(l, QStringLiteral("物业服务费"), QStringLiteral("WY01"), rates(), cur);
    EXPECT_EQ(l.mark, 1);
    EXPECT_EQ(l.项目, "物业服务费");
    EXPECT_EQ(l.收费项目, "WY01");
    EXPECT_EQ(l.对应科目, "510101");
    EXPECT_EQ(l.应税科目, "2221");
    EXPECT_EQ(l.税控编号, "SK1");
    EXPECT_EQ(l.税控名称, "物业管理服务");
    EXPECT_EQ(cur.当前税率, dec("0.06"));
}

TEST(ReceiptRules, VatRecomputationFromTheCurrentRate)
{
    CurrentItem cur;
    cur.当前税率 = dec("0.06");
    cur.当前税控项目编号 = QStringLiteral("SK1");
    cur.当前税控项目名称 = QStringLiteral("服务");
    InvoiceLine l = line("2", "50", "100.00");
    // Uses cur's rate without a look-up: 100.00 at 0.06 gives tax 5.66, and 94.339623 / 2 gives
    // net price 47.169811. When 金额 is no number, tax and net come out as zero, yet the rate still
    // shows 0.02.
    增值税计算(l, cur);
    EXPECT_EQ(computed(l), (QStringList{"2", "50", "100.00", "0.06", "5.66", "47.169811", "94.34"}));
    EXPECT_EQ(l.税控编号, "SK1");
    cur.当前税率 = dec("0.015");
    l = line("1", "x", "abc");
    增值税计算(l, cur);
    EXPECT_EQ(computed(l), (QStringList{"1", "x", "abc", "0.02", "0.00", "0.000000", "0.00"}));
}

TEST(ReceiptRules, TotalsSumLineByLine)
{
    // A cell that is no number adds nothing.
    std::vector<InvoiceLine> lines = {line("1", "", "100.00"), line("1", "", "50.5"), line("1", "", "50.5x"),
                                      line("", "", "")};
    lines[0].税额 = LineValue::at(LineNumber::of(QStringLiteral("5.66")), 2);
    lines[1].税额 = LineValue::at(LineNumber::of(QStringLiteral("2.86")), 2);
    // 100.00 + 50.5 = 150.50, with "50.5x" adding nothing. Tax is 5.66 + 2.86 = 8.52, and income
    // is 150.50 − 8.52 = 141.98.
    const Totals t = totalsOf(lines);
    EXPECT_EQ(t.合计.fixed(2), "150.50");
    EXPECT_EQ(t.合计税额.fixed(2), "8.52");
    EXPECT_EQ(t.合计收入.fixed(2), "141.98");
    EXPECT_TRUE(totalsOf({}).合计.isZero());
}

TEST(ReceiptRules, SpreadingATotal)
{
    struct Case {
        const char* name;
        const char* total;
        std::vector<const char*> balances;
        QStringList expected;  // "*amount" marked, "" unmarked
    };
    // Balances are taken in order while the total lasts. 1000 over 300, 500 and 400 pays 300, then
    // 500, then the remaining 200. Zero balances stay unmarked. A total of 0 marks the first open
    // row with 0.00. A −50 balance raises what is left to 150, so 120 is paid in full. Rows after
    // the total runs out stay unmarked.
    const std::vector<Case> cases = {
        {"1000 over 300 500 400", "1000", {"300", "500", "400"}, {"*300.00", "*500.00", "*200.00"}},
        {"1200 gives every balance", "1200", {"300", "500", "400"}, {"*300.00", "*500.00", "*400.00"}},
        {"excess goes nowhere", "5000", {"300", "500", "400"}, {"*300.00", "*500.00", "*400.00"}},
        {"settled rows skipped", "400", {"0", "300", "500"}, {"", "*300.00", "*100.00"}},
        {"nothing marks the first open row", "0", {"0", "300", "500"}, {"", "*0.00", ""}},
        {"a negative balance adds to the rest", "100", {"-50", "120"}, {"*-50.00", "*120.00"}},
        {"stops where the total ends", "300", {"300", "500"}, {"*300.00", ""}},
    };
    for (const Case& c : cases) {
        std::vector<Decimal> balances;
        for (const char* b : c.balances) balances.push_back(dec(b));
        QStringList got;
        for (const Spread& s : spreadTotal(dec(c.total), balances))
            got << (s.marked ? QLatin1Char('*') + s.amount.fixed(2) : QString());
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(ReceiptRules, ModelTextForTheVatLine)
{
    // A Chinese character counts two columns, as "a月" measuring 3 shows, so 30 of them (60
    // columns) are cut to 20 characters, i.e. 40 columns.
    const QString chinese30 = QString(30, QChar(0x6708));
    const QString digits45 = QString(45, QLatin1Char('7'));
    struct Case {
        QString in, out;
    };
    // Text of at most 40 columns stays as it is, even 101,102,103. In longer text, runs are
    // written as the first number, a dash and the last number's final two digits: 101 to 110
    // becomes 101-10, and 106 down to 104 becomes 106-04. Whatever still passes 40 columns is cut
    // at 40.
    const std::vector<Case> cases = {
        {"101,102,103", "101,102,103"},
        {QString(40, QLatin1Char('x')), QString(40, QLatin1Char('x'))},
        {"101,102,103,104,105,106,107,108,109,110,112", "101-10,112"},
        {"101,103,105,107,109,111,113,115,117,119,121",
         QStringLiteral("101,103,105,107,109,111,113,115,117,119,121").left(40)},
        {digits45, digits45.left(40)},
        {chinese30, chinese30.left(20)},
        {"106,105,104,120,122,124,126,128,130,132,134", "106-04,120,122,124,126,128,130,132,134"},
        {"100,113,200,202,204,206,208,210,212,214,216",
         QStringLiteral("100-13,200,202,204,206,208,210,212,214,216").left(40)},
        {"201,202,203,204,205,206,207,208,209,210,211", "201-11"},
    };
    for (const Case& c : cases) EXPECT_EQ(规格型号处理(c.in), c.out) << qPrintable(c.in);
    EXPECT_EQ(displayWidth(QStringLiteral("a月")), 3);
}

TEST(ReceiptRules, HandBacksCountOnlyWithTheirRoadsFields)
{
    struct Case {
        const char* what;
        std::optional<BillHandBack> back;
        PrintRoad road;
        bool printed;
    };
    // On the VAT road a bill counts only with book, number and id, and id 0 still counts. On the
    // custom road book and number are enough, and an id changes nothing. No hand-back never
    // counts.
    const std::vector<Case> cases = {
        {"VAT bill", BillHandBack{"B1", "00000012", 77}, PrintRoad::Vat, true},
        {"VAT bill id 0", BillHandBack{"B1", "00000012", 0}, PrintRoad::Vat, true},
        {"VAT without id", BillHandBack{"B1", "00000012", std::nullopt}, PrintRoad::Vat, false},
        {"VAT without book", BillHandBack{"", "00000012", 77}, PrintRoad::Vat, false},
        {"VAT without number", BillHandBack{"B1", "", 77}, PrintRoad::Vat, false},
        {"custom bill", BillHandBack{"B1", "00000012", std::nullopt}, PrintRoad::Custom, true},
        {"custom bill with id", BillHandBack{"B1", "00000012", 77}, PrintRoad::Custom, true},
        {"custom without number", BillHandBack{"B1", "", std::nullopt}, PrintRoad::Custom, false},
        {"custom without book", BillHandBack{"", "00000012", std::nullopt}, PrintRoad::Custom, false},
        {"nothing on VAT", std::nullopt, PrintRoad::Vat, false},
        {"nothing on custom", std::nullopt, PrintRoad::Custom, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPrinted(c.back, c.road), c.printed) << c.what;
}

TEST(ReceiptRules, SettingsFileFirstField)
{
    // Leading blanks are skipped, the field ends at a comma or the line's end, and enclosing
    // quotes are dropped.
    EXPECT_EQ(firstField(QStringLiteral("  01 增值税普通发票,x\r\nnext")), "01 增值税普通发票");
    EXPECT_EQ(firstField(QStringLiteral("\"01 增值税普通发票\",2")), "01 增值税普通发票");
    EXPECT_EQ(firstField(QString()), "");
}

TEST(ReceiptRules, StoredLinesWriteNullForEmptyTextsAndNumbersReadWhole)
{
    // The empty 摘要 is stored as null, the empty 单价 as 0, and "1,000.5" is read whole, separator
    // included, as 1000.50.
    InvoiceLine l = line("2", "", "1,000.5");
    const StoredLine s = storedLine(l);
    EXPECT_TRUE(s.摘要.isNull());
    EXPECT_EQ(s.项目.toString(), "物业服务费");
    EXPECT_EQ(s.数量.fixed(6), "2.000000");
    EXPECT_EQ(s.单价.fixed(6), "0.000000");
    EXPECT_EQ(s.金额.fixed(2), "1000.50");
}

}  // namespace
}  // namespace corvane::receipts
