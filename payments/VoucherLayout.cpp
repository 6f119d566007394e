/*
 * Lays out a reimbursement form's accounting voucher as a flat list of VoucherStep records (text,
 * line, new page) in millimetres, then replays them on a PrintSurface. layoutVoucher drives a
 * Builder that collects steps in drawing order: header lines, two data lines, a five-column table
 * whose rows may run over several pages, the total row, signatures and the approval trail.
 * voucherCell and voucherTrailLines fit single cells and trail lines. Every size comes from the
 * VoucherMeasure functions, so the layout depends only on them, and drawVoucher just replays the
 * steps.
 */
#include "payments/VoucherLayout.h"

#include <algorithm>
#include <cmath>

#include "app/AmountInWords.h"
#include "platform/PrintSurface.h"

namespace corvane::payments {

namespace {

constexpr double kPageWidth = 190;

struct Builder {
    const VoucherMeasure& m;
    std::vector<VoucherStep> steps;

    double TW(double size, bool bold, const QString& s) const { return m.width(size, bold, s); }
    double TH(double size, bool bold, const QString& s) const { return m.height(size, bold, s); }
    void text(double x, double y, const QString& s, double size = 10.5, bool bold = false)
    {
        // Empty strings produce no step, so blank fields draw nothing.
        if (s.isEmpty()) return;
        VoucherStep st;
        st.kind = VoucherStep::Text;
        st.x = x;
        st.y = y;
        st.text = s;
        st.size = size;
        st.bold = bold;
        steps.push_back(st);
    }
    void line(double x1, double y1, double x2, double y2)
    {
        VoucherStep st;
        st.kind = VoucherStep::Line;
        st.x = x1;
        st.y = y1;
        st.x2 = x2;
        st.y2 = y2;
        steps.push_back(st);
    }
    void newPage()
    {
        VoucherStep st;
        st.kind = VoucherStep::NewPage;
        steps.push_back(st);
    }
    // Company name and title; gives the first data line.
    double headerLines(const QString& company)
    {
        text((kPageWidth - TW(16, true, company)) / 2, 0, company, 16, true);
        const double L16 = TH(16, true, QStringLiteral("中"));
        const QString title = QStringLiteral("核  算  凭  证");
        text((kPageWidth - TW(14, true, title)) / 2, 2 * L16, title, 14, true);
        // The returned top is the title's top plus one bold and one regular 14-point line height;
        // voucherPositions computes Y1 with the same sum, so the first page's data lines and a
        // continuation page's table start line up with this header.
        return 2 * L16 + TH(14, true, QStringLiteral("中")) + TH(14, false, QStringLiteral("中"));
    }
    void append(const std::vector<VoucherStep>& more) { steps.insert(steps.end(), more.begin(), more.end()); }
};

QString money(Decimal d) { return d.fixed(2); }

// A third of the text's height below the row's rule, as long as the text then
// ends above the next rule; a face with taller lines is centred in the row.
double rowTextTop(double top, double textHeight)
{
    // With a 3.9 mm text: min(1.3, (6.2 - 3.9) / 2 = 1.15) gives 1.15, so the text is centred;
    // with 3 mm: min(1.0, 1.6) gives 1.0; a text taller than 6.2 mm starts on the rule.
    return top + std::min(textHeight / 3, std::max(0.0, (kVoucherRow - textHeight) / 2));
}

}  // namespace

// Each measurement first resets unit, face, size and weight on the surface, so measuring changes
// its font state; the lambdas hold the surface by reference, so the measure is usable only while
// the surface lives.
VoucherMeasure measureOn(PrintSurface& surface)
{
    VoucherMeasure m;
    auto set = [&surface](double size, bool bold) {
        surface.setScaleMode(PrintSurface::vbMillimeters);
        surface.FontName = QStringLiteral("宋体");
        surface.FontSize = size;
        surface.FontBold = bold;
    };
    m.width = [&surface, set](double size, bool bold, const QString& s) {
        set(size, bold);
        return surface.TextWidth(s);
    };
    m.height = [&surface, set](double size, bool bold, const QString& s) {
        set(size, bold);
        return surface.TextHeight(s);
    };
    return m;
}

VoucherPositions voucherPositions(double L16, double L14, double L14Regular, double L105, double TH合计, int detailRows)
{
    VoucherPositions p;
    p.Y1 = 2 * L16 + L14 + L14Regular;
    p.Y2 = p.Y1 + 2 * L105;
    p.T = p.Y2 + 2 * L105;
    // The two extra rows are the heading row and the total row: 7 rows give B = T + 9 × 6.2 = T +
    // 55.8 mm.
    p.B = p.T + (qMax(7, detailRows) + 2) * kVoucherRow;
    p.Y3 = p.B + TH合计 / 3;
    return p;
}

std::vector<VoucherStep> voucherCell(const QString& text, double top, double left, double width, bool right,
                                     const VoucherMeasure& m)
{
    std::vector<VoucherStep> out;
    auto put = [&out](double x, double y, const QString& s, double size) {
        if (s.isEmpty()) return;
        VoucherStep st;
        st.x = x;
        st.y = y;
        st.text = s;
        st.size = size;
        out.push_back(st);
    };
    const float w = float(width);
    double size = 10.5;
    auto narrower = [&](double atSize) { return w < float(m.width(atSize, false, text)); };
    if (right) {
        // Amounts step down from 10.5 to 8 to 7 points and are drawn at 7 even if still too wide,
        // right-aligned 1 mm inside the cell.
        if (narrower(size)) size = 8;
        if (narrower(size)) size = 7;
        put(left + width - m.width(size, false, text) - 1, top + (kVoucherRow - m.height(size, false, text)) / 2, text,
            size);
        return out;
    }
    if (narrower(size)) size = 8;
    // Still too wide at 8 points: split by average character width. Example: 30 characters
    // measuring 90 mm in a 66 mm cell give 3 mm each and n = 22, so 22 characters go at top + 0.5
    // and 8 on a second line one 测 height lower; the empty check keeps the division off a zero
    // length.
    if (narrower(size) && !text.isEmpty()) {
        const double perChar = m.width(size, false, text) / text.size();
        const int n = qBound(0, int(std::nearbyint(width / perChar)), int(text.size()));
        put(left, top + 0.5, text.left(n), size);
        put(left, top + 0.5 + m.height(size, false, QStringLiteral("测")), text.mid(n), size);
        return out;
    }
    put(left, top + (kVoucherRow - m.height(size, false, text)) / 2, text, size);
    return out;
}

QStringList voucherTrailLines(const std::vector<std::pair<QString, QString>>& trail, const VoucherMeasure& m)
{
    QStringList lines;
    QString current;
    for (const auto& [department, person] : trail) {
        const QString entry = department + QLatin1Char(' ') + person;
        // An entry that does not fit closes the current line and starts the next; if the first
        // entry alone is too wide, the closed line is empty. Every entry is followed by " |  ",
        // and the final add below means an empty trail still gives one empty line.
        if (m.width(10.5, false, current + entry + QStringLiteral("    ")) > kVoucherTrailWidth) {
            lines << current;
            current = entry + QStringLiteral(" |  ");
        } else {
            current += entry + QStringLiteral(" |  ");
        }
    }
    lines << current;
    return lines;
}

std::vector<VoucherStep> layoutVoucher(const VoucherData& d, const VoucherMeasure& m, double pageHeight)
{
    Builder b{m, {}};
    const int lineCount = int(d.lines.size());
    const int rows = qMax(7, lineCount);
    // Only Y1, Y2 and T are used; the table bottom and Y3 are recomputed after paging.
    const VoucherPositions pos =
        voucherPositions(m.height(16, true, QStringLiteral("中")), m.height(14, true, QStringLiteral("中")),
                         m.height(14, false, QStringLiteral("中")), m.height(10.5, false, QStringLiteral("中")),
                         m.height(10.5, false, QStringLiteral("合计")), rows);
    b.headerLines(d.公司名称);

    // ---- data lines
    const double Y1 = pos.Y1, Y2 = pos.Y2;
    b.text(0, Y1, QStringLiteral("凭证类型：付款凭证"));
    b.text(53, Y1, QStringLiteral("报销日期："));
    b.text(101, Y1, QStringLiteral("凭证编号："));
    b.text(160, Y1, QStringLiteral("附件张数："));
    b.text(0, Y2, QStringLiteral("核算单位："));
    b.text(78, Y2, QStringLiteral("付款方式："));
    b.text(70, Y1, d.报销日期);
    b.text(118, Y1, d.凭证编号);
    b.text(177, Y1, d.附件数量);
    b.text(17, Y2, d.职能部门名称);
    b.text(95, Y2, d.付款方式.value_or(QString()));
    // A 现金 payment names the payee and card number half a line above and below Y2; any other
    // method, or none, shows the counterparty's name, account and bank on three 9-point lines
    // centred on Y2.
    if (d.付款方式 && *d.付款方式 == QStringLiteral("现金")) {
        const double h = m.height(10.5, false, QStringLiteral("的"));
        b.text(121, Y2, QStringLiteral("受款人："));
        b.text(135, Y2 - h / 2, d.报销人);
        b.text(135, Y2 + h / 2, d.银行卡号);
    } else {
        b.text(121, Y2, QStringLiteral("对方单位："));
        const double h = m.height(9, false, QStringLiteral("的"));
        b.text(138, Y2 - h, d.对方单位名称, 9);
        b.text(138, Y2, d.对方帐号, 9);
        b.text(138, Y2 + h, d.对方银行, 9);
    }

    // ---- the table, page by page
    auto headRow = [&](double top) {
        // Left edges and widths cover the 190 mm page: 68.2 + 26.3 + 57 + 20 + 18.5 = 190.
        const struct {
            const char16_t* text;
            double left, width;
        } heads[] = {{u"摘   要", 0, 68.2},
                     {u"科目代码", 68.2, 26.3},
                     {u"科目名称", 94.5, 57},
                     {u"借方金额", 151.5, 20},
                     {u"贷方金额", 171.5, 18.5}};
        for (const auto& h : heads) {
            const QString s = QString::fromUtf16(h.text);
            b.text(h.left + (h.width - m.width(10.5, false, s)) / 2, rowTextTop(top, m.height(10.5, false, s)), s);
        }
    };
    auto rules = [&](double top, double bottom, bool withTotal) {
        // A rule at every row boundary; the 1e-6 margin keeps the last rule when repeated adding
        // of 6.2 lands just past bottom.
        for (double y = top; y <= bottom + 1e-6; y += kVoucherRow) b.line(0, y, kPageWidth, y);
        // With the total, the summary, code and name columns stop above the last row, which gets a
        // divider at 10 mm for 合计 and the spelled-out total.
        const double inner = withTotal ? bottom - kVoucherRow : bottom;
        b.line(0, top, 0, bottom);
        b.line(68.2, top, 68.2, inner);
        b.line(94.5, top, 94.5, inner);
        b.line(151.5, top, 151.5, bottom);
        b.line(171.5, top, 171.5, bottom);
        b.line(kPageWidth, top, kPageWidth, bottom);
        if (withTotal) b.line(10, bottom - kVoucherRow, 10, bottom);
    };
    double segTop = pos.T;
    double continuationTop = pos.Y1;
    headRow(segTop);
    double y = segTop + kVoucherRow;
    Decimal total;
    for (int r = 0; r < rows; ++r) {
        // The last row also needs room for the total row, so the total is never left alone on a
        // new page.
        const double need = kVoucherRow + (r == rows - 1 ? kVoucherRow : 0);
        // A break needs at least one row already on the segment, so a page too short for one row
        // still takes one instead of yielding endless empty pages.
        if (y + need > pageHeight && y > segTop + kVoucherRow) {
            // The next segment starts under the header lines with a repeated heading row; the data
            // lines appear only on the first page.
            rules(segTop, y, false);
            b.newPage();
            continuationTop = b.headerLines(d.公司名称);
            segTop = continuationTop;
            headRow(segTop);
            y = segTop + kVoucherRow;
        }
        if (r < lineCount) {
            const VoucherLine& l = d.lines[size_t(r)];
            b.append(voucherCell(l.摘要, y, 1, 66, false, m));
            b.append(voucherCell(l.科目代号, y, 69, 24, false, m));
            b.append(voucherCell(l.科目名称, y, 95.5, 56, false, m));
            b.append(voucherCell(money(l.金额.value_or(Decimal())), y, 153, 19, true, m));
            // A NULL amount prints 0.00 and adds nothing.
            total += l.金额.value_or(Decimal());
        }
        y += kVoucherRow;
    }
    const double B = y + kVoucherRow;
    rules(segTop, B, true);
    const double TH合计 = m.height(10.5, false, QStringLiteral("合计"));
    b.text((10 - m.width(10.5, false, QStringLiteral("合计"))) / 2, rowTextTop(B - kVoucherRow, TH合计),
           QStringLiteral("合计"));
    const double Y3 = B + TH合计 / 3;

    // ---- signatures and total
    b.text(160, Y3, QStringLiteral("制单人：") + d.制单人);
    b.text(160, Y3 + TH合计 + 1, QStringLiteral("报销人：") + d.报销人);
    const QString totalText = money(total);
    b.text(11, (B - kVoucherRow) + (kVoucherRow - m.height(10.5, false, QStringLiteral("金"))) / 2,
           QStringLiteral("大写：") + 金额大写(totalText));
    b.append(voucherCell(totalText, B - kVoucherRow, 153, 19, true, m));

    // ---- approval trail
    b.text(0, Y3, QStringLiteral("审批："));
    // Trail lines advance by the next line's height plus 2.5 mm; a break needs ty below the page's
    // content top, so each page takes at least one line.
    double ty = Y3;
    const QStringList lines = voucherTrailLines(d.trail, m);
    for (int i = 0; i < lines.size(); ++i) {
        // An empty line is measured with 中 so it still has a height.
        const double lineHeight = m.height(10.5, false, lines[i].isEmpty() ? QStringLiteral("中") : lines[i]);
        if (ty + lineHeight > pageHeight && ty > continuationTop) {
            b.newPage();
            ty = b.headerLines(d.公司名称);
            continuationTop = ty;
        }
        b.text(11, ty, lines[i]);
        if (i + 1 < lines.size()) ty += m.height(10.5, false, lines[i + 1]) + 2.5;
    }
    return b.steps;
}

void drawVoucher(PrintSurface& surface, const std::vector<VoucherStep>& steps)
{
    surface.setScaleMode(PrintSurface::vbMillimeters);
    surface.FontName = QStringLiteral("宋体");
    for (const VoucherStep& s : steps) {
        switch (s.kind) {
        case VoucherStep::Text:
            surface.FontSize = s.size;
            surface.FontBold = s.bold;
            surface.CurrentX = s.x;
            surface.CurrentY = s.y;
            surface.Print(s.text);
            break;
        case VoucherStep::Line: surface.Line(s.x, s.y, s.x2, s.y2); break;
        case VoucherStep::NewPage: surface.NewPage(); break;
        }
        // The first surface error ends the replay with the font as that step set it; only a full
        // replay resets it to 10.5 points regular.
        if (!surface.lastError().isEmpty()) return;
    }
    surface.FontSize = 10.5;
    surface.FontBold = false;
}

}  // namespace corvane::payments
