/*
 * Prints a grid as a ruled, paged table. PrintGrid sets the unit. measurePage works out the
 * table's left edge, the row height and how many row positions a page holds. GridPrintout then
 * walks the data rows: PrintPageHeader opens each page, box() rules each cell or merged run, and
 * PrintPageFooter closes the page. GridPrintCapacity, GridPrintPageCount and GridPrintRun::step do
 * the arithmetic without a surface, so the page total is known before the first footer. A box
 * draws only its top and left rules, plus the right rule in the last column, so a row's bottom
 * rule is the next row's top rule or the footer's rule.
 */
#include "payments/PrintGrid.h"

#include <cmath>
#include <vector>

#include "app/LoginContext.h"
#include "platform/Dates.h"
#include "platform/FlexGrid.h"
#include "platform/Services.h"

namespace corvane {

namespace {

const QString kSongti = QStringLiteral("宋体");
const QString kSignature = QStringLiteral("审核                制单              ");
constexpr double kGap = 45;  // 1/32 inch between a text and its rule

void setFont(PrintSurface& p, const QString& name, double size, bool bold)
{
    p.FontName = name;
    p.FontSize = size;
    p.FontBold = bold;
}

// The cursor is placed first because Print draws at CurrentX and CurrentY.
void printAt(PrintSurface& p, double x, double y, const QString& text)
{
    p.CurrentX = x;
    p.CurrentY = y;
    p.Print(text);
}

struct Columns {
    int count = 0;                    // printed columns
    std::vector<double> width, left;  // left: X(c)
    double total = 0;                 // Wt
};

// Takes the first Cols() − omitted columns, so omitted columns come off the right. A negative
// omitted counts as 0, the count never drops below 0, and a width under 0 counts as 0. Example:
// widths 1000, 1500, 800, 1200 with omitted 1 give left 0, 1000, 2500 and total 3300.
Columns printedColumns(const FlexGrid& grid, int omitted)
{
    Columns c;
    c.count = qMax(0, grid.Cols() - qMax(0, omitted));
    for (int col = 0; col < c.count; ++col) {
        c.left.push_back(c.total);
        const double w = qMax(0, grid.ColWidth(col));
        c.width.push_back(w);
        c.total += w;
    }
    return c;
}

}  // namespace

// ---------------------------------------------------------------- rules

int GridPrintCapacity(double H, double HH, double FH, double h, double R)
{
    // This is the height left for rows after the header, the footer and four text lines. Example:
    // H 15840, HH 1000, FH 500, h 200 and R 300 give 13540 / 345, which floors to 39 positions.
    const double space = std::nearbyint(H - HH - FH - 4 * h);
    const double row = std::nearbyint(R + kGap);
    // A row height of zero or less would divide by zero or flip the sign, so such a page holds
    // nothing.
    if (row <= 0) return 0;
    return int(std::floor(space / row));
}

int GridPrintPageCount(int N, int C)
{
    // With fewer than 2 positions there is no room for a data row beside the head row, so there is
    // no page count.
    if (C < 2) return 0;
    if (N <= C - 1) return 1;
    // Each page takes C − 1 data rows, so this is the ceiling of N / (C − 1). Example: N 10 and C
    // 4 give (10 + 2) / 3 = 4 pages.
    return (N + (C - 1) - 1) / (C - 1);
}

// Example with C 5: cells at 1, 2 and 3 that continue open a run at 1 and return nothing. A
// non-continuing cell at 4 then returns {1, 4}. A cell outside any run returns {p, p}.
std::optional<GridPrintRun::Box> GridPrintRun::step(int p, int C, bool continues)
{
    // Data rows sit at positions 1 to C − 1, so p = C − 1 is the page's last row. An open run
    // closes there even when its cells go on.
    const bool lastOfPage = p + 1 >= C;
    if (continues) {
        if (!open) {
            start = p;
            open = true;
        }
        if (!lastOfPage) return std::nullopt;
        open = false;
        return Box{start, p};
    }
    // This cell ends a run that began at an earlier position, so its box spans from the run's
    // start to here.
    if (open) {
        open = false;
        return Box{start, p};
    }
    return Box{p, p};
}

// ---------------------------------------------------------------- header and footer

double PrintHeaderHeight(PrintSurface& printer, bool hasSubtitle, const QString& fontName, double fontSize)
{
    // Counts one and a half bold 16-point lines and one plain 16-point line, plus two grid-font
    // lines when there is a subtitle. The surface keeps the last font set here.
    setFont(printer, kSongti, 16, true);
    double height = 1.5 * printer.TextHeight(QStringLiteral("中"));
    printer.FontBold = false;
    height += printer.TextHeight(QStringLiteral("中"));
    if (!hasSubtitle) return height;
    setFont(printer, fontName, fontSize, false);
    return height + 2 * printer.TextHeight(QStringLiteral("中"));
}

double PrintFooterHeight(PrintSurface& printer, bool signatureLine, const QString& fontName, double fontSize)
{
    setFont(printer, fontName, fontSize, false);
    // A signature line adds one grid-font line to the two counted otherwise.
    return (signatureLine ? 3 : 2) * printer.TextHeight(QStringLiteral("中"));
}

double PrintPageHeader(PrintSurface& printer, const QString& title, const QString& subtitle, const QString& fontName,
                       double fontSize, const FlexGrid& grid, int omittedColumns, double L)
{
    const double W = printer.ScaleWidth();
    setFont(printer, kSongti, 16, true);
    // The headings are centred on the surface's width, not on the table.
    printAt(printer, (W - printer.TextWidth(公司名称)) / 2, 0, 公司名称);
    printer.FontBold = false;
    printAt(printer, (W - printer.TextWidth(title)) / 2,
            printer.CurrentY + printer.TextHeight(QStringLiteral("中")) / 2, title);
    printer.Print();
    setFont(printer, fontName, fontSize, false);
    if (!subtitle.isEmpty()) printAt(printer, (W - printer.TextWidth(subtitle)) / 2, printer.CurrentY, subtitle);

    // The head row starts one grid-font line below the cursor. Its cells get top and left rules
    // and text centred both ways; the first data row's top rule closes it below.
    const double y4 = printer.CurrentY + printer.TextHeight(QStringLiteral("中"));
    const double R = grid.RowHeight(0);
    const double h = printer.TextHeight(QStringLiteral("的"));
    const Columns cols = printedColumns(grid, omittedColumns);
    for (int c = 0; c < cols.count; ++c) {
        const double x0 = L + cols.left[size_t(c)], w = cols.width[size_t(c)];
        printer.Line(x0, y4, x0 + w, y4);
        printer.Line(x0, y4, x0, y4 + R);
        if (c == cols.count - 1) printer.Line(x0 + w, y4, x0 + w, y4 + R);
        const QString s = grid.TextMatrix(0, c);
        printAt(printer, x0 + (w - printer.TextWidth(s)) / 2, y4 + (R - h) / 2, s);
    }
    // The caller uses this as the top of the page's first data row.
    return y4 + R;
}

void PrintPageFooter(PrintSurface& printer, double Wt, double L, bool signatureLine, int n, int m, double yb)
{
    const double W = printer.ScaleWidth(), H = printer.ScaleHeight();
    const double h = printer.TextHeight(QStringLiteral("的"));
    // One rule across the table's width Wt closes the last row's bottom.
    printer.Line(L, yb, L + Wt, yb);
    const QString date = QStringLiteral("打印日期 ") + dateText(Today());
    // The date ends at the table's right edge, one text line below the rule.
    printAt(printer, L + Wt - printer.TextWidth(date), yb + h, date);
    // Dividing by 2.5 instead of 2 puts the sign-off line left of centre, on the date's line.
    if (signatureLine) printAt(printer, (W - printer.TextWidth(kSignature)) / 2.5, yb + h, kSignature);
    const QString page = QStringLiteral("第%1页 共%2页").arg(n).arg(m);
    // The page numbers n and m sit one text line above the surface's bottom, centred on its width.
    printAt(printer, (W - printer.TextWidth(page)) / 2, H - h, page);
}

// ---------------------------------------------------------------- the printout

namespace {

// What every page of the listing shares, worked out before the first one.
struct GridPage {
    Columns cols;
    double L = 0;  // the left edge of the table, which stands in the middle
    double R = 0;  // a row's height: the grid's head row's
    double h = 0;  // a line of text in the grid's font
    QString fontName;
    double fontSize = 9;
    int C = 0;  // the row positions a page holds, its head row included
};

// The page's measures, or why nothing is printed: a table wider than the
// paper (when the user would rather change the paper) or a page too short.
std::optional<GridPage> measurePage(PrintSurface& printer, const FlexGrid& grid, const QString& subtitle,
                                    bool signatureLine, int omittedColumns, GridPrintOutcome& refused)
{
    GridPage page;
    page.cols = printedColumns(grid, omittedColumns);
    // L centres the table. It is negative when the printed columns are wider than the surface.
    page.L = (printer.ScaleWidth() - page.cols.total) / 2;
    // Only a Yes answer stops the printout; after a No, printing goes on with L negative.
    if (page.L < 0 && MsgBox(QStringLiteral("纸张宽度不够，请设置更宽的纸张或把纸张改成横向打印\n是否要修改打印设置？"),
                             vbYesNo) == vbYes) {
        refused = GridPrintOutcome::Declined;
        return std::nullopt;
    }
    page.R = grid.RowHeight(0);
    page.fontName = grid.font().family();
    // pointSizeF returns −1 for a font sized in pixels, and the size then falls back to 9.
    page.fontSize = grid.font().pointSizeF() > 0 ? grid.font().pointSizeF() : 9;
    const double HH = PrintHeaderHeight(printer, !subtitle.isEmpty(), page.fontName, page.fontSize);
    const double FH = PrintFooterHeight(printer, signatureLine, page.fontName, page.fontSize);
    // The grid font is set again so that h is measured in it, whatever the two height measures
    // left on the surface.
    setFont(printer, page.fontName, page.fontSize, false);
    page.h = printer.TextHeight(QStringLiteral("的"));
    page.C = GridPrintCapacity(printer.ScaleHeight(), HH, FH, page.h, page.R);
    // C counts the head row, so below 2 no data row fits.
    if (page.C < 2) {
        MsgBox(QStringLiteral("纸张高度不够，无法打印清单"));
        refused = GridPrintOutcome::PageTooShort;
        return std::nullopt;
    }
    return page;
}

// The grid's data rows on pages of the measured size: a page header where a
// page starts, a ruled box per cell (or per run of equal cells in a merge
// column), a footer where a page ends.
class GridPrintout {
public:
    // m_N leaves out row 0, the head row that every page header prints. The printout keeps
    // references to page, title and subtitle, and PrintGrid builds and runs it within one
    // expression.
    GridPrintout(PrintSurface& printer, FlexGrid& grid, const GridPage& page, const QString& title,
                 const QString& subtitle, bool signatureLine, int omittedColumns)
        : m_printer(printer),
          m_grid(grid),
          m_page(page),
          m_title(title),
          m_subtitle(subtitle),
          m_signatureLine(signatureLine),
          m_omittedColumns(omittedColumns),
          m_N(grid.Rows() - 1),
          m_m(GridPrintPageCount(m_N, page.C)),
          m_runs(size_t(page.cols.count)),
          m_merges(size_t(page.cols.count)),
          m_rightAligned(size_t(page.cols.count))
    {
        for (int c = 0; c < page.cols.count; ++c) {
            m_merges[size_t(c)] = grid.MergeCol(c);
            m_rightAligned[size_t(c)] = grid.ColAlignment(c) == flexAlignRightCenter;
        }
    }

    GridPrintOutcome print()
    {
        for (int i = 1; i <= m_N; ++i) {
            // A page starts before the first row and before each row that follows a full page. A
            // fault found after its header stops the printout.
            if ((i == 1 || m_p == m_page.C) && !startPage()) return GridPrintOutcome::Failed;
            printRow(i);
            ++m_p;
            // A full page gets its footer at once. NewPage is called only while rows remain, so a
            // last row that fills its page leaves no blank page after it.
            if (m_p == m_page.C) {
                endPage();
                if (i < m_N) m_printer.NewPage();
            }
        }
        // A partly filled last page still needs its footer; a full page already got one above.
        if (m_p != m_page.C) endPage();
        leaveCursorOnLastCell();
        // A fault from the last rows or footer is caught here, before EndDoc.
        if (failed()) return GridPrintOutcome::Failed;
        if (!m_printer.EndDoc()) {
            Printing::reportFault(m_printer.lastError());
            return GridPrintOutcome::Failed;
        }
        return GridPrintOutcome::Printed;
    }

private:
    bool startPage()
    {
        m_T = PrintPageHeader(m_printer, m_title, m_subtitle, m_page.fontName, m_page.fontSize, m_grid,
                              m_omittedColumns, m_page.L);
        if (failed()) return false;
        setFont(m_printer, m_page.fontName, m_page.fontSize, false);
        // Data rows start at position 1 because position 0 is the head row. The runs are cleared
        // so that no run reaches back onto an earlier page.
        m_p = 1;
        ++m_n;
        for (GridPrintRun& r : m_runs) r.open = false;
        return true;
    }

    void printRow(int i)
    {
        for (int c = 0; c < m_page.cols.count; ++c) {
            const QString s = m_grid.TextMatrix(i, c);
            if (!m_merges[size_t(c)]) {
                box(c, m_p, m_p, s);
                continue;
            }
            // A merge cell continues its run only when the next data row holds the same non-empty
            // text. The last data row never continues, so no run is left open at the end.
            const bool continues = i < m_N && !s.isEmpty() && m_grid.TextMatrix(i + 1, c) == s;
            // While a run is open, nothing is drawn. The closing cell draws the whole box with its
            // own text, which equals the run's text.
            if (const auto b = m_runs[size_t(c)].step(m_p, m_page.C, continues)) box(c, b->a, b->b, s);
        }
    }

    // The box of column c over positions a..b of the page, its text in it.
    void box(int c, int a, int b, const QString& s)
    {
        const double x0 = m_page.L + m_page.cols.left[size_t(c)], w = m_page.cols.width[size_t(c)];
        // Position a's top lies a − 1 rows below m_T, and position b's bottom lies b rows below
        // it. Example: R 300, a 2, b 4 and h 200 give a box 900 high with its text 350 below the
        // top.
        const double R = m_page.R, top = m_T + R * (a - 1), bottom = m_T + R * b;
        m_printer.Line(x0, top, x0 + w, top);
        m_printer.Line(x0, top, x0, bottom);
        // Right-aligned columns end their text kGap inside the right rule; all other columns start
        // kGap inside the left rule.
        const double x = m_rightAligned[size_t(c)] ? x0 + w - m_printer.TextWidth(s) - kGap : x0 + kGap;
        printAt(m_printer, x, top + (R * (b - a + 1) - m_page.h) / 2, s);
        if (c == m_page.cols.count - 1) m_printer.Line(x0 + w, top, x0 + w, bottom);
    }

    void endPage()
    {
        // After the loop's increment, m_p − 1 rows are on the page, so yb is the bottom of the
        // last row.
        PrintPageFooter(m_printer, m_page.cols.total, m_page.L, m_signatureLine, m_n, m_m, m_T + m_page.R * (m_p - 1));
    }

    void leaveCursorOnLastCell()
    {
        // Leaves the grid's current cell on the last data row and the last printed column. With no
        // printed column, the current cell stays as it was.
        if (m_page.cols.count < 1) return;
        m_grid.setRow(m_N);
        m_grid.setCol(m_page.cols.count - 1);
    }

    // A fault of the surface abandons the document, reported once.
    bool failed()
    {
        // An empty lastError means no fault. Otherwise the document is killed before the fault is
        // reported, and each caller returns at once.
        if (m_printer.lastError().isEmpty()) return false;
        const QString error = m_printer.lastError();
        m_printer.KillDoc();
        Printing::reportFault(error);
        return true;
    }

    PrintSurface& m_printer;
    FlexGrid& m_grid;
    const GridPage& m_page;
    const QString &m_title, &m_subtitle;
    const bool m_signatureLine;
    const int m_omittedColumns;
    const int m_N;  // data rows
    const int m_m;  // pages
    std::vector<GridPrintRun> m_runs;
    std::vector<char> m_merges, m_rightAligned;
    double m_T = 0;  // the top of the page's first data row
    int m_n = 0;     // the page being printed
    int m_p = 0;     // the position on it of the row being printed
};

}  // namespace

GridPrintOutcome PrintGrid(PrintSurface& printer, FlexGrid& grid, PrintSurface::ScaleMode unit, const QString& title,
                           const QString& subtitle, bool signatureLine, int omittedColumns)
{
    // The unit is set before anything is measured, and it is set even when nothing is printed.
    printer.setScaleMode(unit);
    // Row 0 is the head row, so a grid with only that row starts no document.
    if (grid.Rows() - 1 < 1) return GridPrintOutcome::NothingToPrint;
    // measurePage overwrites this whenever it returns no page.
    GridPrintOutcome refused = GridPrintOutcome::Failed;
    const std::optional<GridPage> page = measurePage(printer, grid, subtitle, signatureLine, omittedColumns, refused);
    if (!page) return refused;
    return GridPrintout(printer, grid, *page, title, subtitle, signatureLine, omittedColumns).print();
}

GridPrintOutcome PrintGrid(FlexGrid& grid, PrintSurface::ScaleMode unit, const QString& title, const QString& subtitle,
                           bool signatureLine, int omittedColumns)
{
    // The job is started for the title and printed through the surface overload.
    const auto job = Printing::startJob(title);
    return PrintGrid(*job, grid, unit, title, subtitle, signatureLine, omittedColumns);
}

}  // namespace corvane
