/*
 * Turns a bill layout into a printable page, fills it from a receipt and prints it. A BillPage
 * keeps lines, fixed labels and several field lists, each list starting with a template at index 0
 * that buildPage copies for every new field; single fields are tagged by name and row fields by
 * their row number. fillPage then writes the receipt's lines by row and the header values by name,
 * computing the total and the stored lines, and printPage draws everything on a PrintSurface in
 * millimetres. The helpers place the page in a scrolled viewport, round ties to even, and shorten
 * and wrap long 摘要 text.
 */
#include "bills/CustomBillPage.h"

#include <QApplication>
#include <cfenv>
#include <cmath>

#include "app/AmountInWords.h"
#include "platform/Dates.h"
#include "platform/PrintSurface.h"
#include "platform/TextMeasure.h"

namespace corvane::receipts {

namespace {

// 1440 twips per inch divided by 25.4 millimetres per inch, about 56.69 twips to the millimetre.
constexpr double kTwipsPerMillimetre = 1440.0 / 25.4;

// A size of zero or below falls back to 9 points.
QFont fontOf(const QString& name, double size, bool bold)
{
    QFont f(name);
    f.setPointSizeF(size > 0 ? size : 9);
    f.setBold(bold);
    return f;
}

}  // namespace

QFont PageField::font() const { return fontOf(fontName, fontSize, bold); }

// Rounds to nearest with ties to even whatever rounding mode is current, then restores that mode:
// 2.5 gives 2, 3.5 gives 4, -0.5 gives 0.
int roundHalfEven(double v)
{
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(saved);
    return static_cast<int>(r);
}

// Each axis is handled alone: when the viewport, less the other axis's scroll bar, holds the page,
// the page is centred in the full viewport and that scroll bar stays off; otherwise the bar is
// enabled with the overflow as its range. For a 210-wide page in a 200-wide viewport with a
// 17-wide vertical bar, 183 < 210, so hEnabled is set and hMax is 10.
PagePlacement placePage(double pageWidth, double pageHeight, double viewportWidth, double viewportHeight,
                        double vScrollWidth, double hScrollHeight)
{
    PagePlacement p;
    if (viewportWidth - vScrollWidth >= pageWidth) {
        p.left = (viewportWidth - pageWidth) / 2;
    } else {
        p.hEnabled = true;
        p.hMax = roundHalfEven(pageWidth - viewportWidth);
    }
    if (viewportHeight - hScrollHeight >= pageHeight) {
        p.top = (viewportHeight - pageHeight) / 2;
    } else {
        p.vEnabled = true;
        p.vMax = roundHalfEven(pageHeight - viewportHeight);
    }
    return p;
}

// The box height is derived from the measured height of the field's own name in its font.
double fieldBoxHeight(const QFont& font, const QString& name) { return TextHeightTwips(font, name) / 48.6; }

// Every list starts with its template at index 0; the loops in this file read real elements from
// index 1 up to upperBound.
BillPage::BillPage()
{
    // The templates: blue text on the page's field colour, 金额, 数量 and
    // 单价 to the right.
    for (int l = 0; l < kFieldLists; ++l) {
        PageField t;
        const auto list = static_cast<FieldList>(l);
        t.rightAligned = list == FieldList::TextJE || list == FieldList::TextSL || list == FieldList::TextDJ;
        fields[l].push_back(t);
    }
}

// Indices in Text1 whose tag is the name; a layout may place one name several times, and each copy
// is returned.
std::vector<int> BillPage::singleFields(const QString& name) const
{
    std::vector<int> out;
    const auto& l = list(FieldList::Text1);
    for (int i = 1; i <= upperBound(l); ++i)
        if (l[i].tag == name) out.push_back(i);
    return out;
}

// Row fields carry their row number as tag text, so row 3 matches the tag "3"; every field of that
// row in the list is returned.
std::vector<int> BillPage::rowFields(FieldList which, int k) const
{
    std::vector<int> out;
    const QString tag = QString::number(k);
    const auto& l = list(which);
    for (int i = 1; i <= upperBound(l); ++i)
        if (l[i].tag == tag) out.push_back(i);
    return out;
}

// The text of the first field with that name, or nullopt when the page has none; an empty string
// means the field exists but is blank.
std::optional<QString> BillPage::firstSingleField(const QString& name) const
{
    const auto found = singleFields(name);
    if (found.empty()) return std::nullopt;
    return list(FieldList::Text1)[found.front()].text;
}

// Writes the same text into every field with the name; with no such field nothing changes.
void BillPage::setSingleFields(const QString& name, const QString& text)
{
    for (int i : singleFields(name)) list(FieldList::Text1)[i].text = text;
}

// Appends to the page without clearing it. Lines need a width that rounds to at least 1, labels
// are copied as they are, and each field copies its list's template, so its alignment comes from
// there, then takes the layout's position, font and width and a height measured from its name.
// Success is the default BuildOutcome.
BuildOutcome buildPage(BillPage& page, const BillLayout& layout)
{
    page.width = layout.head.width;
    page.height = layout.head.height;
    for (const BillLayoutLine& r : layout.lines) {
        // Rounded half to even, so a width of 0.5 gives 0 and is refused while 1.5 gives 2.
        const int w = roundHalfEven(r.w);
        if (w < 1) return {false, QStringLiteral("线宽无效：") + QString::number(r.w)};
        page.Line1.push_back({r.x1, r.y1, r.x2, r.y2, w});
    }
    for (const BillLayoutText& r : layout.texts) page.Label1.push_back({r.text, r.left, r.top, r.font, r.size, r.bold});
    for (const BillLayoutField& r : layout.fields) {
        const FieldList which = listOfField(r.name);
        auto& elements = page.list(which);
        // A list holds at most 32767 fields after its template; the next one is refused with the
        // field's name.
        if (BillPage::upperBound(elements) >= 32767)
            return {false, QStringLiteral("票据格式的元素超过32767个：") + r.name};
        PageField f = elements.front();
        f.left = r.left;
        f.top = r.top;
        f.fontName = r.font;
        f.fontSize = r.size;
        f.bold = r.bold;
        f.height = fieldBoxHeight(f.font(), r.name);
        f.width = r.width;
        // Text1 fields are found later by name, the others by their row number.
        f.tag = which == FieldList::Text1 ? r.name : QString::number(r.row);
        elements.push_back(std::move(f));
    }
    return {};
}

// Copies the receipt's header into the pending bill, with 预开 as 1 or 0; 金额 is left for fillPage to
// sum from the lines.
PendingBill pendingBillOf(const ReceiptBillContext& receipt)
{
    PendingBill b;
    b.收款方式 = receipt.method;
    b.开票日期 = receipt.issueDate;
    b.预开 = receipt.preIssued ? 1 : 0;
    b.收款日期 = receipt.receiptDate;
    b.地址 = receipt.address;
    b.合同编号 = receipt.contract;
    b.contractId = receipt.contractId;
    b.税额 = receipt.taxTotal;
    return b;
}

namespace {

// A number of the line as the page prints it: an empty cell is 0 and shows nothing.
struct CellNumber {
    LineNumber value;
    // True when the cell's number text was empty: the page then prints the cell blank while value
    // still counts.
    bool empty = false;
    // As the page shows it: held to four decimals.
    Decimal shown() const { return value.decimal(); }
};
std::optional<CellNumber> cellNumber(const LineValue& cell)
{
    // A cell the receipt's lines read as no number blocks the print, so the
    // bill never prints a number other than the one the receipt counted.
    if (!cell.isNumber()) return std::nullopt;
    return CellNumber{cell.value(), cell.numberText().isEmpty()};
}

}  // namespace

// Recomputes the bill from scratch: the total and stored lines are cleared, then each receipt line
// r, counted from 1, is checked, turned into a StoredLine, added to the total and written into the
// page fields tagged r. A cell that is no number stops at once with a message naming the row, the
// column and the shown text; later rows and the header are then not filled.
FillOutcome fillPage(BillPage& page, PendingBill& bill, std::vector<StoredLine>& lines,
                     const ReceiptBillContext& receipt, const QString& userName)
{
    FillOutcome out;
    bill.金额 = LineNumber();
    lines.clear();
    const auto put = [&](FieldList l, int k, const QString& text) {
        for (int i : page.rowFields(l, k)) page.list(l)[i].text = text;
    };
    for (int r = 1; r <= static_cast<int>(receipt.lines.size()); ++r) {
        const InvoiceLine& l = receipt.lines[size_t(r - 1)];
        const struct {
            int col;
            const char* name;
            const LineValue& cell;
        } numbers[] = {{col::数量, "数量", l.数量},
                       {col::单价, "单价", l.单价},
                       {col::金额, "金额", l.金额},
                       {col::税率, "税率", l.税率},
                       {col::税额, "税额", l.税额},
                       {col::不含税单价, "不含税单价", l.不含税单价},
                       {col::不含税金额, "不含税金额", l.不含税金额}};
        // Indexed by the col constants; slots that no entry names keep a default, empty
        // CellNumber.
        std::array<CellNumber, 16> n{};
        for (const auto& number : numbers) {
            const auto v = cellNumber(number.cell);
            if (!v) {
                out.blocked = true;
                out.message = QStringLiteral("票据第%1行的%2不是数字：%3")
                                  .arg(r)
                                  .arg(QString::fromUtf8(number.name), number.cell.shown());
                return out;
            }
            n[size_t(number.col)] = *v;
        }
        StoredLine line;
        line.项目 = l.项目;
        line.摘要 = l.摘要;
        line.单位 = l.单位;
        line.数量 = n[col::数量].value;
        line.单价 = n[col::单价].value;
        line.金额 = n[col::金额].value;
        line.税率 = n[col::税率].value;
        line.税额 = n[col::税额].value;
        line.科目代号 = l.对应科目;
        line.收费项目代号 = l.收费项目;
        line.应税科目 = l.应税科目;
        line.不含税单价 = n[col::不含税单价].value;
        line.不含税金额 = n[col::不含税金额].value;
        // 非日常 is 0 for a line whose mark is 1 and 1 for any other mark.
        line.非日常 = l.mark == 1 ? 0 : 1;
        lines.push_back(line);
        bill.金额 = bill.金额 + line.金额;

        // The page has no fields for row r: the line has already been stored and added to the
        // total, the outcome is blocked with kTooFewLines, and the loop ends with the header still
        // filled below.
        if (page.rowFields(FieldList::TextXM, r).empty()) {
            out.blocked = true;
            out.message = kTooFewLines;
            break;
        }
        put(FieldList::TextXM, r, l.项目);
        put(FieldList::TextZY, r, l.摘要);
        put(FieldList::TextDW, r, l.单位);
        // An empty cell prints nothing; any other prints its four-decimal shown value as plain
        // text.
        const auto plain = [&](int col) { return n[col].empty ? QString() : n[col].shown().plain(); };
        put(FieldList::TextSL, r, plain(col::数量));
        put(FieldList::TextDJ, r, plain(col::单价));
        put(FieldList::TextJE, r, plain(col::金额));
        const CellNumber& rate = n[col::税率];
        // The rate prints as a whole percent, rounded half away from zero: 0.13 prints 13%, and
        // 0.065 gives 6.5 and prints 7%.
        put(FieldList::TextSLV, r,
            rate.empty ? QString()
                       : (rate.shown() * 100).rounded(0, Rounding::HalfAwayFromZero).plain() + QLatin1Char('%'));
        // 税额 prints to two decimals from its value, not from the four-decimal shown form.
        put(FieldList::TextSE, r, n[col::税额].empty ? QString() : n[col::税额].value.fixed(2));
    }

    // The same two-decimal text feeds 合计金额 and the amount in words, so both show one figure.
    const QString total = bill.金额.fixed(2);
    auto& singles = page.list(FieldList::Text1);
    // Header fields are matched by tag, and a tag not listed keeps its text. 票据编号 gets a
    // placeholder because the number is known only after printing, and a pre-issued bill shows 预开
    // as its 开票方式 and no 收款方式.
    for (int i = 1; i <= BillPage::upperBound(singles); ++i) {
        PageField& f = singles[i];
        const QString& tag = f.tag;
        if (tag == QStringLiteral("付款人")) f.text = receipt.payer;
        else if (tag == QStringLiteral("合计金额")) {
            f.text = total;
            // Right-aligned whatever its template says, since Text1's template is left-aligned.
            f.rightAligned = true;
        } else if (tag == QStringLiteral("大写")) f.text = 金额大写2(total);
        else if (tag == QStringLiteral("备注")) f.text = receipt.remark;
        else if (tag == QStringLiteral("开票日期")) f.text = dateText(bill.开票日期);
        else if (tag == QStringLiteral("票据编号")) f.text = QStringLiteral("<打印完成后自动生成>");
        else if (tag == QStringLiteral("开票人")) f.text = userName;
        else if (tag == QStringLiteral("地址")) f.text = receipt.address;
        else if (tag == QStringLiteral("收款方式")) f.text = receipt.preIssued ? QString() : receipt.method;
        else if (tag == QStringLiteral("开票方式")) f.text = receipt.preIssued ? QStringLiteral("预开") : QString();
    }
    return out;
}

namespace {

// Reads an item as a month: one to nine digits, the last two the month and the rest a year from
// 100 to 9999. "202403" gives 1 March 2024; "202413" and "9912" (year 99) give nullopt.
std::optional<QDate> monthOf(const QString& item)
{
    if (item.isEmpty() || item.size() > 9) return std::nullopt;
    for (QChar c : item)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const qint64 v = item.toLongLong();
    const int month = static_cast<int>(v % 100);
    const qint64 year = v / 100;
    if (month < 1 || month > 12 || year < 100 || year > 9999) return std::nullopt;
    return QDate(static_cast<int>(year), month, 1);
}

}  // namespace

// Starting at items[i], collects a run of consecutive months and returns it as first-last, leaving
// i on the run's last item so the caller's ++i moves past it. A run that meets a non-month item
// returns items[i] alone with i unchanged. With {"202401","202402","202403","202405",""}: from i =
// 0 the break at 202405 sets i to 2 and returns "202401-202403"; from i = 3 the empty item returns
// "202405".
QString 简化处理(int& i, const QStringList& items)
{
    const int m = static_cast<int>(items.size()) - 1;
    auto last = monthOf(items[i]);
    if (!last) return items[i];
    const QString first = items[i];
    QString lastText = first;
    for (int j = i + 1; j <= m; ++j) {
        const auto month = monthOf(items[j]);
        if (!month) return items[i];
        if (*month == last->addMonths(1)) {
            last = month;
            lastText = items[j];
            continue;
        }
        i = j - 1;
        return first + QLatin1Char('-') + lastText;
    }
    i = m;
    return first + QLatin1Char('-') + lastText;
}

// Joins the comma-separated items again with month runs shortened by 简化处理, then cuts the text into
// consecutive pieces, extending each one while the width callback keeps it within limit. A text
// without commas is cut as it stands, and an empty text gives one empty line.
QStringList 规格型号处理(const QString& text, double limit, const WidthMm& width)
{
    QStringList items = text.split(QLatin1Char(','));
    QString source;
    if (items.size() > 1) {
        // The scan never takes the last item on its own: a list without a
        // trailing comma would lose it.
        if (!items.last().isEmpty()) items.append(QString());
        const int m = static_cast<int>(items.size()) - 1;
        for (int i = 0; i <= m - 1; ++i) {
            const QString piece = 简化处理(i, items);
            if (!source.isEmpty()) source += QLatin1Char(',');
            source += piece;
        }
    } else {
        source = text;
    }
    QStringList lines{QString()};
    const int len = static_cast<int>(source.size());
    int a = 0, e = 0, n = 0;
    while (e < len) {
        while (e < len && width(source.mid(a, e - a)) <= limit) ++e;
        // A limit below an empty piece's width would never move on.
        if (e == a) ++e;
        const QString line = source.mid(a, e - a);
        // lines starts with one empty entry, which the first piece overwrites.
        if (n < lines.size()) lines[n] = line;
        else lines.append(line);
        ++n;
        a = e;
    }
    return lines;
}

// The application font, used to measure 摘要 text instead of each field's own font.
QFont pageFont() { return QApplication::font(); }

// Both measure in twips and convert with kTwipsPerMillimetre.
double textWidthMm(const QFont& font, const QString& text) { return TextWidthTwips(font, text) / kTwipsPerMillimetre; }
double textHeightMm(const QFont& font, const QString& text)
{
    return TextHeightTwips(font, text) / kTwipsPerMillimetre;
}

namespace {

// Only sets the surface's font properties; they must be set before measuring or printing a field.
void setFont(PrintSurface& p, const QString& name, double size, bool bold)
{
    p.FontBold = bold;
    p.FontName = name;
    p.FontSize = size;
}

// True when something was printed.
bool printAt(PrintSurface& p, double x, double y, const QString& text)
{
    if (text.isEmpty()) return false;
    p.CurrentY = y;
    p.CurrentX = x;
    p.Print(text);
    return true;
}

// The right edge is left plus width, and the text width is measured in the surface's current font,
// so setFont must already have been called for this field.
double rightAlignedX(PrintSurface& p, const PageField& f)
{
    const float right = static_cast<float>(f.left + f.width);
    return static_cast<float>(right - p.TextWidth(f.text));
}

}  // namespace

// Draws in a fixed order: lines, labels, Text1 fields, 项目, 摘要, 单位, then the number columns
// right-aligned. drew records whether anything reached the page, and the result is that of EndDoc.
bool printPage(const BillPage& page, PrintSurface& p)
{
    p.setScaleMode(PrintSurface::vbMillimeters);
    // Any line counts as drawn, although lines do not go through printAt.
    bool drew = BillPage::upperBound(page.Line1) >= 1;
    for (int i = 1; i <= BillPage::upperBound(page.Line1); ++i) {
        const PageLine& l = page.Line1[i];
        p.DrawWidth = l.width;
        p.Line(l.x1, l.y1, l.x2, l.y2);
    }
    for (int i = 1; i <= BillPage::upperBound(page.Label1); ++i) {
        const PageText& t = page.Label1[i];
        setFont(p, t.fontName, t.fontSize, t.bold);
        drew |= printAt(p, t.left, t.top, t.caption);
    }
    const auto& singles = page.list(FieldList::Text1);
    for (int i = 1; i <= BillPage::upperBound(singles); ++i) {
        const PageField& f = singles[i];
        setFont(p, f.fontName, f.fontSize, f.bold);
        // The font is set even for an empty field, and an empty field prints nothing.
        if (f.text.isEmpty()) continue;
        drew |= printAt(p, f.rightAligned ? rightAlignedX(p, f) : f.left, f.top, f.text);
    }
    const auto plainList = [&](FieldList which) {
        const auto& l = page.list(which);
        for (int i = 1; i <= BillPage::upperBound(l); ++i) {
            setFont(p, l[i].fontName, l[i].fontSize, l[i].bold);
            drew |= printAt(p, l[i].left, l[i].top, l[i].text);
        }
    };
    plainList(FieldList::TextXM);
    {
        const QFont own = pageFont();
        const auto& l = page.list(FieldList::TextZY);
        for (int i = 1; i <= BillPage::upperBound(l); ++i) {
            const PageField& f = l[i];
            setFont(p, f.fontName, f.fontSize, f.bold);
            if (f.text.isEmpty()) continue;
            // Width is measured in the application font, not the field's; a 摘要 wider than its box
            // is wrapped, with the width of the list's first field as the limit.
            if (textWidthMm(own, f.text) > f.width) {
                const QStringList lines =
                    规格型号处理(f.text, l[1].width, [&](const QString& s) { return textWidthMm(own, s); });
                // Wrapped lines are spaced by the height of one character in the application font.
                const double pitch = textHeightMm(own, QStringLiteral("的"));
                // At most four wrapped lines are printed; any beyond are dropped.
                for (int j = 0; j < std::min<int>(4, lines.size()); ++j) {
                    setFont(p, f.fontName, f.fontSize, f.bold);
                    drew |= printAt(p, f.left, f.top + j * pitch, lines[j]);
                }
            } else {
                drew |= printAt(p, f.left, f.top, f.text);
            }
        }
    }
    plainList(FieldList::TextDW);
    for (FieldList which :
         {FieldList::TextSL, FieldList::TextDJ, FieldList::TextJE, FieldList::TextSLV, FieldList::TextSE}) {
        const auto& l = page.list(which);
        for (int i = 1; i <= BillPage::upperBound(l); ++i) {
            setFont(p, l[i].fontName, l[i].fontSize, l[i].bold);
            if (l[i].text.isEmpty()) continue;
            drew |= printAt(p, rightAlignedX(p, l[i]), l[i].top, l[i].text);
        }
    }
    // A print of the bill always gives the clerk one sheet, a blank one when
    // the page holds nothing: the printer starts a job only when something is
    // drawn, and an invisible blank is enough to start it.
    if (!drew) printAt(p, 0, 0, QStringLiteral(" "));
    return p.EndDoc();
}

}  // namespace corvane::receipts
