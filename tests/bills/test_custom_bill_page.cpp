// The custom bill page without a window: building it from a layout, the
// placement in the viewport, filling it from a receipt, the summary line
// breaker, and what reaches the printer (read back from a PDF).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/AmountInWords.h"
#include "bills/CustomBillPage.h"
#include "platform/PrintSurface.h"
#include "platform/TextMeasure.h"
#include "testsupport/NeededTools.h"
#include "testsupport/PdfPrinter.h"
#include "testsupport/PrintQueue.h"

namespace corvane::receipts {
namespace {

// Every field gets the same font and size, so a test varies only position, width and row. The row
// defaults to 0, and the building test shows that the row plays no part for single fields.
BillLayoutField field(const char* name, double l, double t, double w, int row = 0)
{
    return {QString::fromUtf8(name), l, t, w, row, QStringLiteral("Noto Sans CJK SC"), 10, false};
}

// A layout of `rows` bill lines with every row field, and some single fields.
BillLayout layoutOf(int rows)
{
    BillLayout l;
    // Each test repeats the same head, and the window tests insert the same 210 and 99 as the
    // layout's 宽 and 高.
    l.head = {1, "D01", "收据", 210, 99, "ZD", false};
    for (int r = 1; r <= rows; ++r)
        for (const auto& [name, list] : kRowFields) l.fields.push_back(field(name, 10, 20 + 8 * r, 20, r));
    for (const char* name : {"付款人", "合计金额", "大写", "备注", "开票日期", "票据编号", "开票人", "地址", "户名",
                             "收款方式", "开票方式"})
        l.fields.push_back(field(name, 10, 80, 40));
    return l;
}

// Each array is indexed by the col:: constants, so its eight cells must be listed in that column
// order.
ReceiptBillContext receiptOf(std::initializer_list<std::array<const char*, 8>> lines)
{
    ReceiptBillContext c;
    c.opener = BillOpener::前台收款;
    c.layoutName = QStringLiteral("收据");
    c.method = QStringLiteral("现金");
    c.issueDate = QDate(2026, 12, 10);
    c.receiptDate = QDate(2026, 12, 9);
    c.payer = QStringLiteral("O'Brien");
    c.address = QStringLiteral("翠湖路1号");
    c.remark = QStringLiteral("备注一");
    c.contract = QStringLiteral("HT-1");
    // The tax total is fixed and does not come from the lines. The filling test's lines carry 5.66
    // + 0.82 + 6.79 = 13.27 in tax, yet the bill's 税额 comes out as this 6.79.
    c.taxTotal = LineNumber::of(QStringLiteral("6.79"));
    for (const auto& cells : lines) {
        const auto text = [&cells](int i) { return QString::fromUtf8(cells[size_t(i)]); };
        InvoiceLine line;
        line.项目 = text(col::项目);
        line.摘要 = text(col::摘要);
        line.单位 = text(col::单位);
        // The column passed to typed decides how the cell is read as a number; the quantities test
        // shows wrong text being caught only when fillPage runs.
        line.数量 = LineValue::typed(text(col::数量), col::数量);
        line.单价 = LineValue::typed(text(col::单价), col::单价);
        line.金额 = LineValue::typed(text(col::金额), col::金额);
        line.税率 = LineValue::typed(text(col::税率), col::税率);
        line.税额 = LineValue::typed(text(col::税额), col::税额);
        line.mark = 1;
        c.lines.push_back(line);
    }
    return c;
}

QString boxText(const BillPage& p, FieldList l, int k)
{
    const auto found = p.rowFields(l, k);
    return found.empty() ? QStringLiteral("<none>") : p.list(l)[found.front()].text;
}

// On destruction, empty measures are set again, so a measure a test injects cannot reach later
// tests, even when an ASSERT leaves the test early.
class TextMeasureGuard {
public:
    ~TextMeasureGuard()
    {
        setTextWidthMeasure({});
        setTextHeightMeasure({});
    }
};

TEST(CustomBillPage, RoundingAndPlacement)
{
    // Ties go to the even neighbour: 1.5 and 2.5 both round to 2. The building test counts on this
    // when line widths of 1.5 and 2.5 both become 2.
    EXPECT_EQ(roundHalfEven(1.5), 2);
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(30.4), 30);
    // Narrower and lower than the viewport less the scroll bars: centred.
    PagePlacement p = placePage(100, 50, 200, 100, 5, 5);
    EXPECT_FALSE(p.hEnabled || p.vEnabled);
    EXPECT_DOUBLE_EQ(p.left, 50);
    EXPECT_DOUBLE_EQ(p.top, 25);
    // 30.4 mm wider than the inner width: a range of 30, at the left edge.
    p = placePage(230.4, 50, 200, 100, 5, 5);
    EXPECT_TRUE(p.hEnabled);
    EXPECT_EQ(p.hMax, 30);
    EXPECT_DOUBLE_EQ(p.left, 0);
    // Wider than the room beside the vertical bar, though not than the viewport.
    p = placePage(198, 50, 200, 100, 5, 5);
    EXPECT_TRUE(p.hEnabled);
    EXPECT_EQ(p.hMax, -2);
}

TEST(CustomBillPage, BuildingPutsEachRowInItsList)
{
    TextMeasureGuard guard;
    setTextHeightMeasure([](const QFont&, const QString&) { return 243.0; });  // 5 mm at 48.6
    BillLayout l;
    l.head = {1, "D01", "收据", 210, 99, "ZD", false};
    // The two widths, 1.5 and 2.5, both round to 2, as the checks on Line1 below expect.
    l.lines = {{0, 0, 100, 0, 1.5}, {0, 10, 100, 10, 2.5}};
    l.texts = {{"标题", 5, 5, "宋体", 12, true}};
    l.fields = {field("金额", 100, 30, 30, 1), field("金额", 100, 40, 30, 1), field("金额 ", 10, 10, 10, 7),
                field("付款人", 10, 10, 40, 3), field("税率", 10, 10, 10, 2)};
    BillPage page;
    ASSERT_TRUE(buildPage(page, l).ok);
    // Index 0 of each element list is a template, shown holding no tag below, so two lines fill
    // indices 1 and 2, and upperBound reports the last index.
    ASSERT_EQ(BillPage::upperBound(page.Line1), 2);
    EXPECT_EQ(page.Line1[1].width, 2);
    EXPECT_EQ(page.Line1[2].width, 2);
    EXPECT_EQ(BillPage::upperBound(page.Label1), 1);
    // Both 金额 fields in row 1 land in TextJE, in layout order. "金额 " with its trailing blank does
    // not join them.
    EXPECT_EQ(page.rowFields(FieldList::TextJE, 1), (std::vector<int>{1, 2}));
    // Trailing blank: a single field; 行 plays no part for single fields.
    EXPECT_EQ(page.singleFields(QStringLiteral("金额 ")), std::vector<int>{1});
    EXPECT_EQ(page.singleFields(QStringLiteral("付款人")), std::vector<int>{2});
    EXPECT_TRUE(page.list(FieldList::TextJE)[1].rightAligned);
    // After building, 税率 boxes are not right-aligned. The printing test still expects "6%" to end
    // at its box's right edge.
    EXPECT_FALSE(page.list(FieldList::TextSLV)[1].rightAligned);
    EXPECT_FALSE(page.list(FieldList::Text1)[1].rightAligned);
    EXPECT_DOUBLE_EQ(page.list(FieldList::TextJE)[1].height, 5);
    EXPECT_EQ(page.list(FieldList::TextJE)[0].tag, QString());  // the template holds nothing

    BillPage empty;
    BillLayout none;
    none.head = l.head;
    // A head alone builds, and it leaves every field list with upper bound 0.
    EXPECT_TRUE(buildPage(empty, none).ok);
    for (const auto& list : empty.fields) EXPECT_EQ(BillPage::upperBound(list), 0);

    BillPage thin;
    BillLayout bad = l;
    // The thin 0.4 line is inserted second. Building fails on it, but it does not clear the one
    // line already built ahead of it.
    bad.lines.insert(bad.lines.begin() + 1, BillLayoutLine{0, 0, 1, 1, 0.4});
    EXPECT_FALSE(buildPage(thin, bad).ok);
    EXPECT_EQ(BillPage::upperBound(thin.Line1), 1);  // what was built before stays
}

TEST(CustomBillPage, FillingFromTheReceipt)
{
    BillPage page;
    ASSERT_TRUE(buildPage(page, layoutOf(5)).ok);
    // The pending bill is made from a receipt with no lines. Its totals come from the receipt
    // passed to fillPage, which has three lines.
    PendingBill bill = pendingBillOf(receiptOf({}));
    std::vector<StoredLine> lines;
    const auto receipt = receiptOf({{"物业费", "202001", "月", "1", "100.00", "100.00", "0.06", "5.66"},
                                    {"能耗费", "", "", "2", "7.25", "14.50", "0.06", "0.82"},
                                    {"租金", "", "", "", "", "120.00", "0.06", "6.79"}});
    const FillOutcome out = fillPage(page, bill, lines, receipt, QStringLiteral("王芳"));
    EXPECT_FALSE(out.blocked);
    ASSERT_EQ(lines.size(), 3u);
    // 100.00 + 14.50 + 120.00 = 234.50.
    EXPECT_EQ(bill.金额.fixed(2), "234.50");
    EXPECT_EQ(bill.税额.fixed(2), "6.79");
    EXPECT_EQ(boxText(page, FieldList::TextXM, 3), "租金");
    // Line amounts show without trailing zeros ("100", "14.5"), while the total below keeps two
    // decimals.
    EXPECT_EQ(boxText(page, FieldList::TextJE, 1), "100");
    EXPECT_EQ(boxText(page, FieldList::TextJE, 2), "14.5");
    EXPECT_EQ(boxText(page, FieldList::TextJE, 3), "120");
    // A rate of 0.06 shows as a percentage.
    EXPECT_EQ(boxText(page, FieldList::TextSLV, 3), "6%");
    EXPECT_EQ(boxText(page, FieldList::TextSE, 3), "6.79");
    EXPECT_EQ(boxText(page, FieldList::TextSL, 3), "");  // an empty cell counts 0 and shows nothing
    // The layout has five rows and the receipt has three, so rows 4 and 5 stay empty.
    EXPECT_EQ(boxText(page, FieldList::TextXM, 4), "");
    EXPECT_EQ(page.firstSingleField(QStringLiteral("合计金额")), "234.50");
    // Filling right-aligns the total's single field, which building leaves as it is.
    EXPECT_TRUE(page.list(FieldList::Text1)[page.singleFields(QStringLiteral("合计金额")).front()].rightAligned);
    EXPECT_EQ(page.firstSingleField(QStringLiteral("大写")), 金额大写2(QStringLiteral("234.50")));
    // Self-numbered bills get their number only after printing, so this placeholder stands in the
    // box until then.
    EXPECT_EQ(page.firstSingleField(QStringLiteral("票据编号")), "<打印完成后自动生成>");
    EXPECT_EQ(page.firstSingleField(QStringLiteral("开票人")), "王芳");
    EXPECT_EQ(page.firstSingleField(QStringLiteral("开票日期")), "2026-12-10");
    EXPECT_EQ(page.firstSingleField(QStringLiteral("收款方式")), "现金");
    // On a receipt that is not pre-issued, the method shows and 开票方式 stays empty; the pre-issued
    // page below swaps the two.
    EXPECT_EQ(page.firstSingleField(QStringLiteral("开票方式")), "");
    EXPECT_EQ(page.firstSingleField(QStringLiteral("户名")), "");

    // Pre-issued: no payment method, "预开" instead.
    BillPage pre;
    ASSERT_TRUE(buildPage(pre, layoutOf(5)).ok);
    auto preReceipt = receipt;
    preReceipt.preIssued = true;
    // The same bill and lines vectors are reused; only the field texts are checked here.
    fillPage(pre, bill, lines, preReceipt, QStringLiteral("王芳"));
    EXPECT_EQ(pre.firstSingleField(QStringLiteral("收款方式")), "");
    EXPECT_EQ(pre.firstSingleField(QStringLiteral("开票方式")), "预开");
}

TEST(CustomBillPage, TooFewLinesOrAWrongCellBlockPrinting)
{
    const auto receipt = receiptOf({{"a", "", "", "1", "1", "1.00", "0", "0"},
                                    {"b", "", "", "1", "1", "2.00", "0", "0"},
                                    {"c", "", "", "1", "1", "4.00", "0", "0"}});
    BillPage page;
    // A layout of two rows cannot show three lines.
    ASSERT_TRUE(buildPage(page, layoutOf(2)).ok);
    PendingBill bill;
    std::vector<StoredLine> lines;
    FillOutcome out = fillPage(page, bill, lines, receipt, QString());
    EXPECT_TRUE(out.blocked);
    EXPECT_EQ(out.message, kTooFewLines);
    // Printing is blocked, yet all three lines are still stored.
    EXPECT_EQ(lines.size(), 3u);
    // The total is 1 + 2 + 4 = 7, so the third line, which got no row, is still summed.
    EXPECT_EQ(page.firstSingleField(QStringLiteral("合计金额")), "7.00");  // the line that did not fit counts

    auto wrong = receipt;
    // A unit after the number blocks the bill. The message counts lines from 1 and quotes the cell
    // as it was typed.
    wrong.lines[1].金额 = LineValue::typed(QStringLiteral("1000元"), col::金额);
    BillPage other;
    ASSERT_TRUE(buildPage(other, layoutOf(5)).ok);
    out = fillPage(other, bill, lines, wrong, QString());
    EXPECT_TRUE(out.blocked);
    EXPECT_EQ(out.message, "票据第2行的金额不是数字：1000元");
}

// A custom bill prints a line's quantity and unit price only when its cell
// is wholly a number, as the receipt's lines read it: full-width digits are
// the digits they stand for and thousands separators separate thousands, and
// an exponent or a unit after the number blocks the print in the page's
// words, never prints the number the text merely begins with.
TEST(CustomBillPage, QuantitiesAndPricesAreReadOnlyWhenWhollyNumbers)
{
    const struct {
        bool quantity;
        const char* text;
        // A non-empty value is the expected six-decimal form. An empty value expects the blocked
        // message instead.
        const char* stored;  // the line's number as stored; "" blocked
    } cases[] = {
        {true, "\uFF19\uFF19", "99.000000"},
        {false, "\uFF11\uFF12\uFF0E\uFF15", "12.500000"},
        {true, "2.5", "2.500000"},
        {false, "0.123456", "0.123456"},
        {true, "1,000", "1000.000000"},
        {false, "1,000.00", "1000.000000"},
        {true, "0,125", ""},
        {true, "1e5", ""},
        {false, "1e309", ""},
        {true, "2.5\u4EF6", ""},
        {false, "12abc", ""},
        {false, "0.1234567", ""},
    };
    // Each case builds its own page, bill and line store, so one blocked case cannot affect the
    // next.
    for (const auto& c : cases) {
        auto receipt = receiptOf({{"a", "", "", "1", "1", "1.00", "0", "0"}});
        LineValue& cell = c.quantity ? receipt.lines[0].数量 : receipt.lines[0].单价;
        cell = LineValue::typed(QString::fromUtf8(c.text), c.quantity ? col::数量 : col::单价);
        BillPage page;
        ASSERT_TRUE(buildPage(page, layoutOf(5)).ok);
        PendingBill bill;
        std::vector<StoredLine> lines;
        const FillOutcome out = fillPage(page, bill, lines, receipt, QString());
        // An empty stored string means the case must block, so its first character decides which
        // branch checks it.
        if (*c.stored) {
            EXPECT_FALSE(out.blocked) << c.text << out.message.toStdString();
            ASSERT_EQ(lines.size(), 1u) << c.text;
            EXPECT_EQ((c.quantity ? lines[0].数量 : lines[0].单价).fixed(6), QString::fromUtf8(c.stored)) << c.text;
        } else {
            EXPECT_TRUE(out.blocked) << c.text;
            EXPECT_EQ(out.message,
                      QStringLiteral("票据第1行的%1不是数字：%2")
                          .arg(c.quantity ? QStringLiteral("数量") : QStringLiteral("单价"), QString::fromUtf8(c.text)))
                << c.text;
        }
    }
}

TEST(CustomBillPage, SummariesJoinRunsOfMonths)
{
    // A measure of zero width never cuts, so every case comes back as one line.
    const WidthMm wide = [](const QString&) { return 0.0; };
    struct Case {
        const char* text;
        const char* joined;
    };
    // Consecutive months join into a range, even across a year's end (202012 to 202101). A
    // trailing comma is dropped, and text that is not a month passes through as it stands. Empty
    // input still gives one empty line.
    for (const Case& c :
         {Case{"202001,202002,202005,", "202001-202002,202005"}, Case{"202001,202002,202005", "202001-202002,202005"},
          Case{"202001,202003,", "202001-202001,202003"}, Case{"202001,202002,202003,", "202001,202002,202003"},
          Case{"物业费,202001,", "物业费,202001"}, Case{"202012,202101,202105,", "202012-202101,202105"},
          Case{"", ""}}) {
        EXPECT_EQ(规格型号处理(QString::fromUtf8(c.text), 100, wide), QStringList{QString::fromUtf8(c.joined)})
            << c.text;
    }
}

TEST(CustomBillPage, SummariesAreCutWhereALineGetsTooWide)
{
    // A character is 2 mm wide; the limit is 5 mm: the third character
    // makes a line too wide and stays on it.
    const WidthMm width = [](const QString& s) { return 2.0 * s.size(); };
    // At 2 mm each, "一二" is 4 mm, which fits. "一二三" is 6 mm, over the 5 mm limit, and its third
    // character stays on that line, so seven characters split 3, 3 and 1.
    EXPECT_EQ(规格型号处理(QStringLiteral("一二三四五六七"), 5, width), (QStringList{"一二三", "四五六", "七"}));
    // A limit no text meets still moves on, a character a line.
    EXPECT_EQ(规格型号处理(QStringLiteral("ab"), -1, width), (QStringList{"a", "b"}));
}

class CustomBillPrinting : public ::testing::Test {
protected:
    // Test printers write their PDFs into the temporary folder. TearDown removes the devices, so
    // no later test prints into a deleted folder.
    void SetUp() override { printers = &test::installTestPrinters(dir.path()); }
    void TearDown() override { Printing::setDevices(nullptr); }
    QTemporaryDir dir;
    test::TestPrinters* printers = nullptr;

    // The page is printed as job "票据" and the words of the last job's PDF are returned. A missing
    // job gives an empty list and a failed expectation, not a crash.
    std::vector<test::PdfWord> printed(const BillPage& page)
    {
        EXPECT_TRUE(printPage(page, *Printing::startJob(QStringLiteral("票据"))));
        EXPECT_FALSE(printers->jobs.empty());
        if (printers->jobs.empty()) return {};
        return test::pdfWords(printers->jobs.back().file);
    }
};

// This returns the first word whose text matches exactly, or nullptr when there is none, so
// callers ASSERT before using the result.
const test::PdfWord* find(const std::vector<test::PdfWord>& words, const QString& text)
{
    for (const auto& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

TEST_F(CustomBillPrinting, NumbersEndAtTheirBoxesRightEdge)
{
    BillPage page;
    BillLayout l;
    l.head = {1, "D01", "收据", 210, 99, "ZD", false};
    // The number boxes start at 100 and are 30 wide, so their right edge is at 130. The text boxes
    // start at 20.
    l.fields = {field("金额", 100, 30, 30, 1), field("税率", 100, 40, 30, 1),  field("税额", 100, 50, 30, 1),
                field("项目", 20, 30, 30, 1),  field("合计金额", 100, 60, 30), field("付款人", 20, 60, 30)};
    ASSERT_TRUE(buildPage(page, l).ok);
    page.list(FieldList::TextJE)[1].text = QStringLiteral("1234.5");
    page.list(FieldList::TextSLV)[1].text = QStringLiteral("6%");
    page.list(FieldList::TextSE)[1].text = QStringLiteral("69.88");
    page.list(FieldList::TextXM)[1].text = QStringLiteral("XM");
    // Text1[1] is 合计金额, the first single field in layout order. It is right-aligned by hand here,
    // because fillPage is what normally does it.
    page.list(FieldList::Text1)[1].text = QStringLiteral("888.00");
    page.list(FieldList::Text1)[1].rightAligned = true;
    page.list(FieldList::Text1)[2].text = QStringLiteral("Payer");
    const auto words = printed(page);
    for (const char* text : {"1234.5", "6%", "69.88", "888.00"}) {
        const test::PdfWord* w = find(words, QString::fromUtf8(text));
        ASSERT_TRUE(w) << text;
        // Each number must end within 0.5 mm of the box's right edge at 130, whatever its length.
        EXPECT_NEAR(w->xMax, 130, 0.5) << text;
    }
    EXPECT_NEAR(find(words, QStringLiteral("XM"))->xMin, 20, 0.5);
    EXPECT_NEAR(find(words, QStringLiteral("Payer"))->xMin, 20, 0.5);
    // The box's top is at 30, and the printed text must start between 29.5 and 33.
    EXPECT_GT(find(words, QStringLiteral("XM"))->yMin, 29.5);
    EXPECT_LT(find(words, QStringLiteral("XM"))->yMin, 33);
    EXPECT_EQ(printers->jobs.back().pages, 1);
}

// Through Qt's native printer on a real print queue, as the recording drew it.
TEST_F(CustomBillPrinting, OnARealPrintQueueTheBillLandsWhereItWasDrawn)
{
    CORVANE_NEEDS_TOOL(test::printQueueMissing());
    BillPage page;
    BillLayout l;
    l.head = {1, "D01", "收据", 210, 99, "ZD", false};
    l.fields = {field("金额", 100, 30, 30, 1), field("项目", 20, 30, 30, 1), field("合计金额", 100, 60, 30),
                field("付款人", 20, 60, 30)};
    ASSERT_TRUE(buildPage(page, l).ok);
    // This run's own payer finds its job among those of the tests running at once.
    const QString payer = QStringLiteral("恒远物业%1").arg(QCoreApplication::applicationPid());
    page.list(FieldList::TextJE)[1].text = QStringLiteral("1234.50");
    page.list(FieldList::TextXM)[1].text = QStringLiteral("物业服务费");
    page.list(FieldList::Text1)[1].text = QStringLiteral("1234.50");
    page.list(FieldList::Text1)[1].rightAligned = true;
    page.list(FieldList::Text1)[2].text = payer;

    // The first print only records the drawing steps. The second print goes through the real
    // queue, and textsNotInPlace compares each recorded text with where the PDF put it.
    test::TestPrinters& recording = test::installQueueRecording(dir.path());
    ASSERT_TRUE(printPage(page, *Printing::startJob(QStringLiteral("票据"))));
    ASSERT_EQ(recording.jobs.size(), 1u);
    const test::TestPrinters::Job drawn = recording.jobs[0];
    test::printOnQueue();
    ASSERT_TRUE(printPage(page, *Printing::startJob(QStringLiteral("票据"))));
    const QString pdf = test::waitForQueuedJob({payer, QStringLiteral("物业服务费")});
    ASSERT_FALSE(pdf.isEmpty()) << "the queue wrote no bill";
    EXPECT_EQ(test::pdfPageCount(pdf), 1);
    // An empty list means every recorded text was found in place.
    EXPECT_EQ(test::textsNotInPlace(drawn.steps, pdf).join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(CustomBillPrinting, ALongSummaryPrintsItsFirstFourLines)
{
    BillPage page;
    BillLayout l;
    l.head = {1, "D01", "收据", 210, 99, "ZD", false};
    l.fields = {field("摘要", 20, 20, 12, 1), field("摘要", 20, 70, 80, 2)};
    ASSERT_TRUE(buildPage(page, l).ok);
    TextMeasureGuard guard;
    // Every character 2 mm wide on the page, lines 4 mm apart.
    setTextWidthMeasure([](const QFont&, const QString& s) { return 2.0 * s.size() * 1440 / 25.4; });
    setTextHeightMeasure([](const QFont&, const QString&) { return 4.0 * 1440 / 25.4; });
    // The second field is at top 70, so filtering for words above 60 keeps only this one's lines.
    page.list(FieldList::TextZY)[1].text = QStringLiteral("AAAAAAA,BBBBBBB,CCCCCCC,DDDDDDD,EEEEEEE,FFFFFFF");
    page.list(FieldList::TextZY)[2].text = QStringLiteral("short");
    const auto words = printed(page);
    // Lines of seven characters (the seventh one too wide for 12 mm).
    QStringList lines;
    std::vector<double> tops;
    for (const auto& w : words)
        if (w.yMin < 60) lines << w.text, tops.push_back(w.yMin);
    // At 2 mm each, seven characters make 14 mm, over 12, and the seventh stays on the line. Only
    // four lines print, and everything after "CC,DDDD" is dropped.
    EXPECT_EQ(lines, (QStringList{"AAAAAAA", ",BBBBBB", "B,CCCCC", "CC,DDDD"}));
    ASSERT_EQ(tops.size(), 4u);
    // Successive lines must be 4 mm apart, which is the injected line height.
    for (size_t j = 1; j < tops.size(); ++j) EXPECT_NEAR(tops[j] - tops[j - 1], 4, 0.1);
    ASSERT_TRUE(find(words, QStringLiteral("short")));
    EXPECT_NEAR(find(words, QStringLiteral("short"))->xMin, 20, 0.5);
}

TEST_F(CustomBillPrinting, APageWithNothingToDrawStillPrintsOneBlankSheet)
{
    // No elements at all, and a layout whose fields and captions are all empty.
    BillPage bare;
    BillPage blankFields;
    BillLayout l;
    l.head = {1, "D01", "收据", 210, 99, "ZD", false};
    l.fields = {field("付款人", 20, 20, 40), field("金额", 100, 30, 30, 1), field("摘要", 20, 40, 60, 1)};
    ASSERT_TRUE(buildPage(blankFields, l).ok);
    // Both the page with no elements and the page with only empty fields must still give a
    // one-page, non-empty PDF with no words.
    for (const BillPage* page : {&bare, &blankFields}) {
        printers->jobs.clear();
        EXPECT_TRUE(printPage(*page, *Printing::startJob(QStringLiteral("票据"))));
        ASSERT_EQ(printers->jobs.size(), 1u);
        EXPECT_EQ(printers->jobs[0].pages, 1);
        EXPECT_TRUE(QFileInfo(printers->jobs[0].file).size() > 0);
        EXPECT_TRUE(test::pdfWords(printers->jobs[0].file).empty());
    }
    // A device that cannot print says so.
    printers->jobs.clear();
    printers->refuse = true;
    // A line gives the page something to draw before the refusing device is tried.
    bare.Line1.push_back({0, 0, 10, 10, 1});
    const auto job = Printing::startJob(QStringLiteral("票据"));
    EXPECT_FALSE(printPage(bare, *job));
    // The job reports the device's refusal text, and no job is recorded.
    EXPECT_EQ(job->lastError(), printers->refusal);
    EXPECT_TRUE(printers->jobs.empty());
}

}  // namespace
}  // namespace corvane::receipts
