// The grid's facade: the vocabulary window code is written in (shape, texts,
// current cell, scrolling, cell attributes, merging, sorting, mouse and keys)
// over the model that keeps the cells and the views that draw them.

#include "platform/FlexGrid.h"

#include <QFocusEvent>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "platform/Amounts.h"
#include "platform/CellText.h"
#include "platform/FlexGridModel.h"
#include "platform/FlexGridPainter.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"
#include "platform/TextMeasure.h"

namespace corvane {

using namespace flexgrid;

namespace {

// Each of these throws and never returns. Row and column errors serve the current-cell setters,
// and badValue serves any other property out of range.
void badRow() { throw RuntimeError(30009, QStringLiteral("Invalid Row value")); }
void badCol() { throw RuntimeError(30010, QStringLiteral("Invalid Col value")); }
void badValue() { throw RuntimeError(380, QStringLiteral("Invalid property value")); }

}  // namespace

// ---------------------------------------------------------------------------

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), m_model(new FlexGridModel(this))
{
    // A new grid starts with two columns and two rows. order maps each row's position to a model
    // slot, so sorting and inserting move slots rather than cells.
    m_model->cols.resize(2);
    m_model->order.push_back(m_model->newSlot());
    m_model->order.push_back(m_model->newSlot());
    setModel(m_model);
    setItemDelegate(new FlexGridDelegate(this));
    // The headers are never seen: they only keep the view's margins as wide
    // and as high as the fixed cells, and the panes cover them.
    horizontalHeader()->setFixedHeight(0);
    verticalHeader()->setFixedWidth(0);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(64);
    // A row defaults to the font's height plus four pixels and a column to 64 pixels; ColWidth
    // reports that default in twips while no width is set.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setCornerButtonEnabled(false);
    // The grid keeps its own current cell and selection in m_row, m_col, m_rowSel and m_colSel, so
    // Qt's selection and editing are off. Tab leaves the grid instead of walking its cells.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    // Tracking lets moveAt update MouseRow and MouseCol and raise MouseMove with no button held.
    viewport()->setMouseTracking(true);

    // A scroll by the user moves TopRow and LeftCol; a requested position
    // that the view cannot show yet (not laid out) is kept until it can.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // A vertical scroll value counts scrollable rows, so TopRow is the value plus the fixed
        // rows: value 3 with one fixed row gives 4. Changes made by applyScroll itself, or while a
        // requested position waits, are not taken back into m_topRow.
        if (!m_applyingScroll && !m_scrollPending) m_topRow = value + FixedRows();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Columns have their own widths, so colAtScrollValue turns the scroll value into a column.
        if (!m_applyingScroll && !m_scrollPending) m_leftCol = colAtScrollValue(value);
    });

    // Three panes draw the fixed rows, the fixed columns and their corner. Every column goes
    // through applyColumn before applyFixed runs.
    m_fixedRows = new FlexGridPane(this, "FixedRows");
    m_fixedCols = new FlexGridPane(this, "FixedCols");
    m_corner = new FlexGridPane(this, "FixedCorner");
    for (int c = 0; c < Cols(); ++c) applyColumn(c);
    applyFixed();
}

FlexGrid::~FlexGrid() = default;

// --- shape ------------------------------------------------------------------

int FlexGrid::Rows() const { return int(m_model->order.size()); }
int FlexGrid::Cols() const { return int(m_model->cols.size()); }
int FlexGrid::FixedRows() const { return m_model->fixedRows; }
int FlexGrid::FixedCols() const { return m_model->fixedCols; }

void FlexGrid::setRows(int rows)
{
    if (rows < 0) badValue();
    m_model->setRowCount(rows);
    // FixedRows cannot exceed the rows that are left, and per-row merge flags past the new end are
    // dropped.
    m_model->fixedRows = std::min(m_model->fixedRows, rows);
    if (m_mergeRow.size() > size_t(rows)) m_mergeRow.resize(size_t(rows));
    if (m_hiddenRows != FixedRows()) applyFixed();
    // The current cell and selection are pulled back inside the new shape; with zero rows
    // clampCurrent sets them to 0.
    clampCurrent();
    markMergeDirty();
}

void FlexGrid::setCols(int cols)
{
    if (cols < 0) badValue();
    const int old = Cols();
    m_model->setColCount(cols);
    m_model->fixedCols = std::min(m_model->fixedCols, cols);
    // Only the columns added go through applyColumn; the existing ones keep what was applied to
    // them.
    for (int c = old; c < cols; ++c) applyColumn(c);
    applyFixed();
    clampCurrent();
    markMergeDirty();
}

void FlexGrid::setFixedRows(int rows)
{
    if (rows < 0 || rows > Rows()) badValue();
    m_model->fixedRows = rows;
    applyFixed();
    // A current row inside the new fixed rows moves to the first scrollable row, and the
    // selection's rows collapse onto it. When every row is fixed, the current cell stays where it
    // was.
    if (m_row < rows && rows < Rows()) setCurrent(rows, m_col, rows, m_colSel);
    // The whole grid is refreshed, since which cells count as fixed has changed.
    cellsChanged(0, 0, Rows() - 1, Cols() - 1);
    markMergeDirty();
}

void FlexGrid::setFixedCols(int cols)
{
    if (cols < 0 || cols > Cols()) badValue();
    m_model->fixedCols = cols;
    applyFixed();
    if (m_col < cols && cols < Cols()) setCurrent(m_row, cols, m_rowSel, cols);
    cellsChanged(0, 0, Rows() - 1, Cols() - 1);
    markMergeDirty();
}

// --- texts ------------------------------------------------------------------

void FlexGrid::checkRow(int row) const
{
    // Texts and cell attributes use error 381 for an index outside the grid; setRow, setCol and
    // their kind use 30009 and 30010.
    if (row < 0 || row >= Rows()) throw RuntimeError(381, QStringLiteral("Subscript out of range"));
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= Cols()) throw RuntimeError(381, QStringLiteral("Subscript out of range"));
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    return m_model->text(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkRow(row);
    checkCol(col);
    m_model->put(m_model->order[size_t(row)], col, text, row);
    cellsChanged(row, col, row, col);
    // A changed text can change which neighbouring cells merge, so merging is marked for
    // recalculation.
    markMergeDirty();
}

QString FlexGrid::Text() const { return TextMatrix(m_row, m_col); }
void FlexGrid::setText(const QString& text) { setTextMatrix(m_row, m_col, text); }

QString FlexGrid::FormatString() const { return m_formatString; }

void FlexGrid::setFormatString(const QString& format)
{
    m_formatString = format;
    // An empty format is stored but changes nothing else.
    if (format.isEmpty()) return;
    // Column headings come before ';' and row headings after it, each split on '|'. For example,
    // '<Name|>Amount;a|b' makes two columns headed 'Name' (left) and 'Amount' (right), and puts
    // 'a' and 'b' in column 0 of rows 1 and 2.
    const int semicolon = format.indexOf(QLatin1Char(';'));
    const QString colPart = semicolon < 0 ? format : format.left(semicolon);
    const QStringList entries = colPart.split(QLatin1Char('|'));
    // The number of columns becomes the number of headings, and a grid with no rows gets one to
    // hold them.
    setCols(int(entries.size()));
    if (Rows() == 0) setRows(1);
    // Widths fit the heading as written, trailing blanks included: a format
    // string widens a column by padding its heading with blanks.
    constexpr int padding = 120;
    for (int c = 0; c < int(entries.size()); ++c) {
        QString text = entries[c];
        if (!text.isEmpty()) {
            const QChar p = text.at(0);
            // '<', '^' or '>' at the start of a heading sets the column's alignment and is removed
            // from the text; any other first character is kept.
            const int align = p == QLatin1Char('<')   ? flexAlignLeftCenter
                              : p == QLatin1Char('^') ? flexAlignCenterCenter
                              : p == QLatin1Char('>') ? flexAlignRightCenter
                                                      : -1;
            if (align >= 0) {
                setColAlignment(c, align);
                text.remove(0, 1);
            }
        }
        setTextMatrix(0, c, text);
        // The width in twips is the heading's measured width plus 120.
        setColWidth(c, int(std::lround(TextWidthTwips(font(), text))) + padding);
    }
    if (semicolon >= 0 && Cols() > 0) {
        const QStringList rowEntries = format.mid(semicolon + 1).split(QLatin1Char('|'));
        // Rows are added so that each row heading has a row below the heading row. An alignment
        // mark on a row heading is dropped without setting anything.
        if (Rows() < int(rowEntries.size()) + 1) setRows(int(rowEntries.size()) + 1);
        // Column 0 widens to the widest row heading but never narrows below the width its column
        // heading gave it.
        int widest = ColWidth(0);
        for (int i = 0; i < int(rowEntries.size()); ++i) {
            QString text = rowEntries[i];
            if (!text.isEmpty() && QStringLiteral("<^>").contains(text.at(0))) text.remove(0, 1);
            setTextMatrix(i + 1, 0, text);
            widest = std::max(widest, int(std::lround(TextWidthTwips(font(), text))) + padding);
        }
        setColWidth(0, widest);
    }
}

void FlexGrid::AddItem(const QString& item) { AddItem(item, Rows()); }

void FlexGrid::AddItem(const QString& item, int index)
{
    // index may equal Rows(), which appends.
    if (index < 0 || index > Rows()) badRow();
    const quint32 slot = m_model->newSlot();
    // Tab-separated parts fill the columns from the left into a new slot before the row is
    // inserted. Parts beyond the last column are dropped, and columns without a part stay empty.
    const QStringList parts = item.split(QLatin1Char('\t'));
    for (int c = 0; c < int(parts.size()) && c < Cols(); ++c) m_model->put(slot, c, parts[c], index);
    m_model->insertRow(index, slot);
    // The merge flags shift only when the vector reaches this row; a row past its end has no flag,
    // and MergeRow reads that as false.
    if (index < int(m_mergeRow.size())) m_mergeRow.insert(m_mergeRow.begin() + index, false);
    // FixedRows stays the same, so a row inserted among the fixed rows pushes the last fixed row
    // into the scrollable part.
    if (index < FixedRows()) applyFixed();
    markMergeDirty();
}

void FlexGrid::RemoveItem(int index)
{
    checkRow(index);
    m_model->removeRow(index);
    // Removing a fixed row lowers FixedRows by one, so no scrollable row becomes fixed.
    if (index < m_model->fixedRows) {
        --m_model->fixedRows;
        applyFixed();
    }
    if (index < int(m_mergeRow.size())) m_mergeRow.erase(m_mergeRow.begin() + index);
    clampCurrent();
    markMergeDirty();
}

void FlexGrid::Clear()
{
    // Every text is emptied, but rows, columns and RowData stay. The colours, italics and pictures
    // read through attr go with attrs.
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Cols(); ++c) m_model->put(m_model->order[size_t(r)], c, {}, r);
    m_model->attrs.clear();
    if (Rows() > 0 && Cols() > 0) cellsChanged(0, 0, Rows() - 1, Cols() - 1);
    markMergeDirty();
}

void FlexGrid::setRowsData(std::vector<std::vector<QString>> rows)
{
    // The fill drops the scrollable rows on its first row() and shows the new ones when it ends,
    // which happens here when fill leaves scope.
    FlexGridFill fill(*this);
    for (std::vector<QString>& cells : rows) {
        fill.row();
        for (int c = 0; c < int(cells.size()) && c < Cols(); ++c) fill.text(c, cells[size_t(c)]);
        // Each row's strings are released once they are handed to the fill, so they are not held
        // alongside the grid's copies.
        cells = {};
    }
    // With no rows given no fill starts, so the scrollable rows are removed here instead.
    if (rows.empty()) setRows(FixedRows());
}

void FlexGrid::appendRow(std::vector<QString> cells)
{
    const quint32 slot = m_model->newSlot();
    // The cells go into a new slot before insertRow puts that slot at the end.
    for (int c = 0; c < int(cells.size()) && c < Cols(); ++c) m_model->put(slot, c, cells[size_t(c)], Rows());
    m_model->insertRow(Rows(), slot);
    markMergeDirty();
}

// A negative count reserves nothing.
void FlexGrid::reserveRows(int rows) { m_model->reserveRows(size_t(std::max(rows, 0))); }

int FlexGrid::ColKind(int col) const
{
    checkCol(col);
    return m_model->cols[size_t(col)].kind;
}

void FlexGrid::setColKind(int col, int kind)
{
    checkCol(col);
    // The kind must lie from flexKindText to flexKindRowNumber.
    if (kind < flexKindText || kind > flexKindRowNumber) badValue();
    m_model->setKind(col, kind);
    if (Rows() > 0) cellsChanged(0, col, Rows() - 1, col);
    markMergeDirty();
}

void FlexGrid::forEachText(int col, int firstRow, int lastRow, const std::function<void(QStringView)>& each) const
{
    checkCol(col);
    const GridCol& c = m_model->cols[size_t(col)];
    CellTextBuffer buf;
    // last holds the span of the previous visited row, so only runs of adjacent rows are skipped;
    // the same text further down is visited again.
    Span last{quint32(-1), 0};
    for (int r = std::max(firstRow, 0); r <= lastRow && r < Rows(); ++r) {
        if (c.kind == flexKindText && c.texts.empty()) {
            // Texts a fill stored once for a run of rows are visited once.
            const Span s = c.spans[m_model->order[size_t(r)]];
            if (s.at == last.at && s.size == last.size) continue;
            last = s;
        }
        // The view may point into buf, which the next row overwrites, so `each` must not keep it
        // past the call.
        each(m_model->view(r, col, buf));
    }
}

void FlexGrid::numberRows(int col)
{
    checkCol(col);
    GridCol& c = m_model->cols[size_t(col)];
    for (int r = FixedRows(); r < Rows(); ++r) {
        // A row-number column drops any text stored for the row. Any other column gets the row's
        // position written in, counting fixed rows, so row 3 reads '3'.
        if (c.kind == flexKindRowNumber) c.texts.erase(m_model->order[size_t(r)]);
        else m_model->put(m_model->order[size_t(r)], col, QString::number(r), r);
    }
    if (Rows() > FixedRows()) cellsChanged(FixedRows(), col, Rows() - 1, col);
    markMergeDirty();
}

int FlexGrid::FindRow(int col, const QString& text, int fromRow) const
{
    checkCol(col);
    CellTextBuffer buf;
    // The whole text is compared exactly and with case, from fromRow down (a negative fromRow
    // counts as 0), fixed rows included; -1 when no row matches.
    for (int r = std::max(fromRow, 0); r < Rows(); ++r)
        if (m_model->view(r, col, buf) == text) return r;
    return -1;
}

// --- filling many rows ---------------------------------------------------------

FlexGridFill::FlexGridFill(FlexGrid& grid) : m_grid(grid) {}

// A fill not ended explicitly ends when it goes out of scope.
FlexGridFill::~FlexGridFill() { end(); }

void FlexGridFill::row()
{
    FlexGridModel& m = *m_grid.m_model;
    if (!m_started) {
        m_started = true;
        // The rows shown so far go now, so the old and the new list are never held together.
        m_grid.setRows(m_grid.FixedRows());
        // Slots made from here on belong to the fill; m_first is the first of them, and end()
        // shows the slots from it on.
        m_first = quint32(m.slotCount());
    }
    // Each row is a new slot at the end. row() must come before text, amount and the rest, which
    // all write to m_slot.
    m_slot = m.newSlot();
    ++m_rows;
}

// put gets no row position (-1) and a flag that is true for every row after the fill's first.
void FlexGridFill::text(int col, QStringView text) { m_grid.m_model->put(m_slot, col, text, -1, m_slot > m_first); }

void FlexGridFill::textAsAbove(int col, QStringView text)
{
    // The fill's first row has no row above it, so it stores its own text.
    if (m_slot > m_first) m_grid.m_model->putAsPrevious(m_slot, col, text);
    else this->text(col, text);
}

void FlexGridFill::amount(int col, std::optional<qint64> cents)
{
    // A missing amount is stored as kNoValue, as are a missing date and a missing flag below.
    m_grid.m_model->putValue(m_slot, col, flexKindAmount, cents.value_or(kNoValue));
}

bool FlexGridFill::date(int col, QStringView text)
{
    // A text that packStoredDate cannot read stores nothing and returns false, leaving the cell
    // for the caller to fill some other way.
    const auto v = packStoredDate(text);
    if (v) m_grid.m_model->putValue(m_slot, col, flexKindDate, *v);
    return v.has_value();
}

void FlexGridFill::date(int col, const QDate& date, const QTime& time)
{
    m_grid.m_model->putValue(m_slot, col, flexKindDate, date.isValid() ? packDateTime(date, time) : kNoValue);
}

void FlexGridFill::flag(int col, std::optional<bool> flag)
{
    // true and false are stored as 1 and 0.
    m_grid.m_model->putValue(m_slot, col, flexKindFlag, flag ? qint64(*flag) : kNoValue);
}

void FlexGridFill::rowData(int value) { m_grid.m_model->rowData[m_slot] = value; }

void FlexGridFill::end()
{
    // end() runs once, and not at all for a fill that never got a row.
    if (!m_started || m_ended) return;
    m_ended = true;
    m_grid.m_model->showSlotsFrom(m_first);
    m_grid.clampCurrent();
    m_grid.markMergeDirty();
}

// --- columns and rows ---------------------------------------------------------

int FlexGrid::ColWidth(int col) const
{
    checkCol(col);
    const int w = m_model->cols[size_t(col)].width;
    // A width of -1 means none was set; the header's default section size is reported instead, in
    // twips.
    return w >= 0 ? w : pixelsToTwips(horizontalHeader()->defaultSectionSize());
}

void FlexGrid::setColWidth(int col, int twips)
{
    checkCol(col);
    // -1 returns the column to the default width; anything lower is refused.
    if (twips < -1) badValue();
    m_model->cols[size_t(col)].width = twips;
    applyColumn(col);
}

int FlexGrid::RowHeight(int row) const
{
    checkRow(row);
    return pixelsToTwips(rowPixels(row));
}

void FlexGrid::setRowHeight(int row, int twips)
{
    checkRow(row);
    if (twips < -1) badValue();
    // -1 takes the default row height; twips are otherwise rounded to whole pixels.
    const int px = twips < 0 ? verticalHeader()->defaultSectionSize() : twipsToPixelsRounded(twips);
    // The height is set in the view and in all three panes so the fixed parts line up with the
    // rows they cover.
    for (QTableView* view : {static_cast<QTableView*>(this), static_cast<QTableView*>(m_fixedRows),
                             static_cast<QTableView*>(m_fixedCols), static_cast<QTableView*>(m_corner)}) {
        // A hidden row takes its height when it shows again.
        if (!view->isRowHidden(row)) view->setRowHeight(row, px);
    }
    // A fixed row's height changes the margin the panes cover, so the geometry is recomputed.
    if (row < FixedRows()) updateGeometries();
}

int FlexGrid::ColAlignment(int col) const
{
    checkCol(col);
    return m_model->cols[size_t(col)].alignment;
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    checkCol(col);
    // Alignments run from 0 to 9, as in setFixedAlignment, and the whole column is redrawn, fixed
    // rows included.
    if (alignment < 0 || alignment > 9) badValue();
    m_model->cols[size_t(col)].alignment = alignment;
    if (Rows() > 0) cellsChanged(0, col, Rows() - 1, col);
}

int FlexGrid::FixedAlignment(int col) const
{
    checkCol(col);
    return m_model->cols[size_t(col)].fixedAlignment;
}

void FlexGrid::setFixedAlignment(int col, int alignment)
{
    checkCol(col);
    if (alignment < 0 || alignment > 9) badValue();
    m_model->cols[size_t(col)].fixedAlignment = alignment;
    if (Rows() > 0) cellsChanged(0, col, Rows() - 1, col);
}

int FlexGrid::RowData(int row) const
{
    checkRow(row);
    // RowData belongs to the slot, so it follows its row through sorting and inserting.
    return m_model->rowData[m_model->order[size_t(row)]];
}

void FlexGrid::setRowData(int row, int value)
{
    checkRow(row);
    m_model->rowData[m_model->order[size_t(row)]] = value;
}

// --- current cell and selection -------------------------------------------------

int FlexGrid::Row() const { return m_row; }
int FlexGrid::Col() const { return m_col; }
int FlexGrid::RowSel() const { return m_rowSel; }
int FlexGrid::ColSel() const { return m_colSel; }

void FlexGrid::setRow(int row)
{
    if (row < 0 || row >= Rows()) badRow();
    // Moving the current row collapses the selection onto the new cell.
    setCurrent(row, m_col, row, m_col);
}

void FlexGrid::setCol(int col)
{
    if (col < 0 || col >= Cols()) badCol();
    setCurrent(m_row, col, m_row, col);
}

void FlexGrid::setRowSel(int row)
{
    if (row < 0 || row >= Rows()) badRow();
    // RowSel moves only the selection's far corner; the current cell stays.
    setCurrent(m_row, m_col, row, m_colSel);
}

void FlexGrid::setColSel(int col)
{
    if (col < 0 || col >= Cols()) badCol();
    setCurrent(m_row, m_col, m_rowSel, col);
}

void FlexGrid::setCurrent(int row, int col, int rowSel, int colSel)
{
    // LeaveCell comes before the move, and EnterCell and RowColChange come after it. SelChange
    // follows any change, a move included, and setting the same cell again emits nothing.
    const bool moved = row != m_row || col != m_col;
    const bool selChanged = moved || rowSel != m_rowSel || colSel != m_colSel;
    if (moved) emit LeaveCell();
    m_row = row;
    m_col = col;
    m_rowSel = rowSel;
    m_colSel = colSel;
    // Fixed cells show neither the selection nor the current cell.
    if (selChanged) viewport()->update();
    if (moved) {
        emit EnterCell();
        emit RowColChange();
    }
    if (selChanged) emit SelChange();
}

void FlexGrid::clampCurrent()
{
    // Each index is held to [0, n-1]; with n zero it becomes 0, not -1. No events are raised,
    // unlike setCurrent.
    auto clamp = [](int v, int n) { return std::max(0, std::min(v, n - 1)); };
    m_row = clamp(m_row, Rows());
    m_rowSel = clamp(m_rowSel, Rows());
    m_col = clamp(m_col, Cols());
    m_colSel = clamp(m_colSel, Cols());
    viewport()->update();
}

bool FlexGrid::isFixed(int row, int col) const { return row < FixedRows() || col < FixedCols(); }

bool FlexGrid::inSelection(int row, int col) const
{
    // The selection is the rectangle between the current cell and (RowSel, ColSel) in either
    // direction: current row 5 with RowSel 3 covers rows 3 to 5.
    return row >= std::min(m_row, m_rowSel) && row <= std::max(m_row, m_rowSel) && col >= std::min(m_col, m_colSel) &&
           col <= std::max(m_col, m_colSel);
}

int FlexGrid::TopRow() const { return m_topRow; }
int FlexGrid::LeftCol() const { return m_leftCol; }

void FlexGrid::setTopRow(int row)
{
    if (row < 0 || row >= Rows()) badRow();
    // A row inside the fixed rows scrolls to the first scrollable row. m_scrollPending keeps the
    // request until applyScroll can show it, and meanwhile the scroll bars' own changes do not
    // overwrite it.
    m_topRow = std::max(row, FixedRows());
    m_scrollPending = true;
    applyScroll();
}

void FlexGrid::setLeftCol(int col)
{
    if (col < 0 || col >= Cols()) badCol();
    // The same as setTopRow: a fixed column scrolls to the first scrollable one.
    m_leftCol = std::max(col, FixedCols());
    m_scrollPending = true;
    applyScroll();
}

int FlexGrid::MouseRow() const { return m_mouseRow; }
int FlexGrid::MouseCol() const { return m_mouseCol; }

// --- cell attributes --------------------------------------------------------------

QColor FlexGrid::CellBackColor() const { return CellBackColor(m_row, m_col); }

QColor FlexGrid::CellBackColor(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    // A cell with no attribute entry reports an invalid QColor.
    const CellAttr* a = m_model->attr(row, col);
    return a ? a->back : QColor();
}

void FlexGrid::setCellBackColor(const QColor& color)
{
    checkRow(m_row);
    checkCol(m_col);
    // attr may give null; attrForWrite gives an entry to write into. These setters act on the
    // current cell only.
    m_model->attrForWrite(m_row, m_col).back = color;
    cellsChanged(m_row, m_col, m_row, m_col);
}

QColor FlexGrid::CellForeColor() const { return CellForeColor(m_row, m_col); }

QColor FlexGrid::CellForeColor(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    const CellAttr* a = m_model->attr(row, col);
    return a ? a->fore : QColor();
}

void FlexGrid::setCellForeColor(const QColor& color)
{
    checkRow(m_row);
    checkCol(m_col);
    m_model->attrForWrite(m_row, m_col).fore = color;
    cellsChanged(m_row, m_col, m_row, m_col);
}

bool FlexGrid::CellFontItalic() const { return CellFontItalic(m_row, m_col); }

bool FlexGrid::CellFontItalic(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    const CellAttr* a = m_model->attr(row, col);
    return a && a->italic;
}

void FlexGrid::setCellFontItalic(bool italic)
{
    checkRow(m_row);
    checkCol(m_col);
    m_model->attrForWrite(m_row, m_col).italic = italic;
    cellsChanged(m_row, m_col, m_row, m_col);
}

QPixmap FlexGrid::CellPicture() const
{
    checkRow(m_row);
    checkCol(m_col);
    const CellAttr* a = m_model->attr(m_row, m_col);
    return a ? a->picture : QPixmap();
}

void FlexGrid::setCellPicture(const QPixmap& picture)
{
    checkRow(m_row);
    checkCol(m_col);
    m_model->attrForWrite(m_row, m_col).picture = picture;
    cellsChanged(m_row, m_col, m_row, m_col);
}

// The current cell's position relative to the grid's outer edge, in twips: the frame plus the
// cell's pixel offset.
int FlexGrid::CellLeft() const { return pixelsToTwips(frameWidth() + cellX(m_col)); }
int FlexGrid::CellTop() const { return pixelsToTwips(frameWidth() + cellY(m_row)); }
int FlexGrid::CellWidth() const { return pixelsToTwips(colPixels(m_col)); }
int FlexGrid::CellHeight() const { return pixelsToTwips(rowPixels(m_row)); }

// --- merging ----------------------------------------------------------------------

int FlexGrid::MergeCells() const { return m_mergeCells; }

void FlexGrid::setMergeCells(int setting)
{
    if (setting < flexMergeNever || setting > flexMergeRestrictAll) badValue();
    m_mergeCells = setting;
    markMergeDirty();
}

bool FlexGrid::MergeRow(int row) const
{
    checkRow(row);
    // A row past the flags vector has no flag set.
    return size_t(row) < m_mergeRow.size() && m_mergeRow[size_t(row)];
}

void FlexGrid::setMergeRow(int row, bool merge)
{
    checkRow(row);
    // The vector grows with false entries only as far as the highest row set.
    if (m_mergeRow.size() <= size_t(row)) m_mergeRow.resize(size_t(row) + 1, false);
    m_mergeRow[size_t(row)] = merge;
    markMergeDirty();
}

bool FlexGrid::MergeCol(int col) const
{
    checkCol(col);
    return m_model->cols[size_t(col)].merge;
}

void FlexGrid::setMergeCol(int col, bool merge)
{
    checkCol(col);
    m_model->cols[size_t(col)].merge = merge;
    markMergeDirty();
}

void FlexGrid::markMergeDirty()
{
    // While merging is off, only a mark left from before requests one more redraw.
    if (m_mergeCells == flexMergeNever && !m_mergeDirty) return;
    m_mergeDirty = true;
    updateViews();
}

// --- sorting ----------------------------------------------------------------------

void FlexGrid::setSort(int order)
{
    if (order < flexSortNone || order > flexSortCustom) badValue();
    // flexSortNone and flexSortCustom are accepted but sort nothing.
    if (order == flexSortNone || order == flexSortCustom) return;
    // Without a row selection all scrollable rows sort; with one, only the selected rows do, and
    // never the fixed ones. The key columns are the selected columns from left to right.
    int first = FixedRows(), last = Rows() - 1;
    if (m_row != m_rowSel) {
        first = std::max(first, std::min(m_row, m_rowSel));
        last = std::max(m_row, m_rowSel);
    }
    // Fewer than two rows to sort does nothing.
    if (last - first < 1) return;
    m_model->sortRows(first, last, std::min(m_col, m_colSel), std::max(m_col, m_colSel), order);
    cellsChanged(first, 0, last, Cols() - 1);
    markMergeDirty();
}

void FlexGrid::arrangeRows(int firstRow, const std::vector<int>& from)
{
    if (firstRow != Rows()) checkRow(firstRow);  // no rows from the last on: nothing to arrange
    const int n = Rows() - firstRow;
    // Every entry must lie in 0..n-1 and none may repeat; this is checked before any row moves, so
    // a bad list leaves the grid untouched.
    if (int(from.size()) != n) badValue();
    std::vector<bool> seen(from.size());
    for (const int i : from) {
        if (i < 0 || i >= n || seen[size_t(i)]) badValue();
        seen[size_t(i)] = true;
    }
    if (n < 2) return;
    m_model->arrangeRows(firstRow, from);
    cellsChanged(firstRow, 0, Rows() - 1, Cols() - 1);
    markMergeDirty();
}

// --- mouse and keys -----------------------------------------------------------------

namespace {

int vbButton(Qt::MouseButtons buttons)
{
    // The masks are built bit by bit, so two buttons held report both.
    int b = 0;
    if (buttons & Qt::LeftButton) b |= vbLeftButton;
    if (buttons & Qt::RightButton) b |= vbRightButton;
    if (buttons & Qt::MiddleButton) b |= vbMiddleButton;
    return b;
}

int vbShift(Qt::KeyboardModifiers mods)
{
    int s = 0;
    if (mods & Qt::ShiftModifier) s |= vbShiftMask;
    if (mods & Qt::ControlModifier) s |= vbCtrlMask;
    if (mods & Qt::AltModifier) s |= vbAltMask;
    return s;
}

int vbKeyCode(int key)
{
    // Letters and digits keep Qt's own key values, F1 to F12 map to 112 to 123, and keys not
    // listed give 0, which raises no KeyDown.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

}  // namespace

// Mouse events report positions in twips.
float FlexGrid::toTwips(qreal pixels) const { return float(pixels * TwipsPerPixel); }

QPointF FlexGrid::areaPosition(const QWidget* from, const QPointF& pos) const
{
    // Positions from the viewport or a pane are moved into the grid's content area, whose origin
    // is the top left of the fixed corner.
    return pos + QPointF(from->mapTo(this, QPoint(0, 0)) - contentsRect().topLeft());
}

void FlexGrid::mouseEventCell(const QPointF& area, int& row, int& col)
{
    const int x = int(std::floor(area.x())), y = int(std::floor(area.y()));
    const int w = fixedWidthPixels(), h = fixedHeightPixels();
    // Above the fixed height the corner pane finds the fixed row; below it, the view's rowAt finds
    // the row with the fixed height taken off. A point past the last row or column gives -1.
    row = y < h ? m_corner->rowAt(y) : rowAt(y - h);
    col = x < w ? m_corner->columnAt(x) : columnAt(x - w);
    m_mouseRow = row;
    m_mouseCol = col;
}

void FlexGrid::pressAt(QMouseEvent* event, const QPointF& area)
{
    setFocus(Qt::MouseFocusReason);
    int r, c;
    mouseEventCell(area, r, c);
    m_pressed = false;
    // Only a left press on a cell changes the current cell and arms Click; any press still raises
    // MouseDown.
    if (event->button() == Qt::LeftButton && r >= 0 && c >= 0) {
        m_pressed = true;
        const int fr = FixedRows(), fc = FixedCols();
        if (r < fr && c >= fc) {
            // A heading selects its whole column.
            if (Rows() > fr) setCurrent(fr, c, Rows() - 1, c);
            else setCurrent(m_row, c, m_rowSel, c);
        } else if (c < fc && r >= fr) {
            // A fixed cell on the left selects its whole row.
            if (Cols() > fc) setCurrent(r, fc, r, Cols() - 1);
        } else if (r >= fr && c >= fc) {
            // Shift extends the selection from the current cell. A press on the corner cells
            // changes nothing.
            if (event->modifiers() & Qt::ShiftModifier) setCurrent(m_row, m_col, r, c);
            else setCurrent(r, c, r, c);
        }
    }
    emit MouseDown(vbButton(event->button()), vbShift(event->modifiers()), toTwips(area.x()), toTwips(area.y()));
}

void FlexGrid::moveAt(QMouseEvent* event, const QPointF& area)
{
    int r, c;
    mouseEventCell(area, r, c);
    // Dragging with the left button after an armed press extends the selection, but only over
    // scrollable cells.
    if (m_pressed && (event->buttons() & Qt::LeftButton) && r >= FixedRows() && c >= FixedCols())
        setCurrent(m_row, m_col, r, c);
    emit MouseMove(vbButton(event->buttons()), vbShift(event->modifiers()), toTwips(area.x()), toTwips(area.y()));
}

void FlexGrid::releaseAt(QMouseEvent* event, const QPointF& area)
{
    int r, c;
    mouseEventCell(area, r, c);
    emit MouseUp(vbButton(event->button()), vbShift(event->modifiers()), toTwips(area.x()), toTwips(area.y()));
    // Click follows MouseUp, and only after a press the grid armed.
    if (m_pressed) {
        m_pressed = false;
        emit Click();
    }
}

void FlexGrid::doubleClickAt(QMouseEvent* event, const QPointF& area)
{
    int r, c;
    mouseEventCell(area, r, c);
    m_pressed = false;  // the release after a double click is no click
    if (event->button() == Qt::LeftButton) emit DblClick();
}

// The viewport's events are mapped into the content area the same way the panes' events are.
void FlexGrid::mousePressEvent(QMouseEvent* event) { pressAt(event, areaPosition(viewport(), event->position())); }
void FlexGrid::mouseMoveEvent(QMouseEvent* event) { moveAt(event, areaPosition(viewport(), event->position())); }
void FlexGrid::mouseReleaseEvent(QMouseEvent* event) { releaseAt(event, areaPosition(viewport(), event->position())); }

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    doubleClickAt(event, areaPosition(viewport(), event->position()));
}

// Tabbed into while no cell of its rows is current (only the headings, as a
// fill leaves it), the grid makes its first cell current, as every list does:
// otherwise the first key the clerk presses acts on the heading row, which
// shows nothing and takes nothing.
void FlexGrid::focusInEvent(QFocusEvent* event)
{
    const int fr = FixedRows(), fc = FixedCols();
    // Only Tab and Shift+Tab move the current cell here; a click sets its own cell in pressAt.
    const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (byKeyboard && Rows() > fr && Cols() > fc && (m_row < fr || m_col < fc)) {
        const int r = std::max(m_row, fr);
        int c = std::max(m_col, fc);
        while (c < Cols() - 1 && isColumnHidden(c)) ++c;
        if (!isColumnHidden(c)) setCurrent(r, c, r, c);
    }
    QTableView::focusInEvent(event);
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    // A key with a code raises KeyDown before any navigation.
    int code = vbKeyCode(event->key());
    if (code != 0) {
        emit KeyDown(code, vbShift(event->modifiers()));
        if (code == 0) {
            event->accept();
            return;
        }
    }

    const int fr = FixedRows(), fc = FixedCols();
    if (Rows() > fr && Cols() > fc) {
        // A page is the number of default-height rows that fit the viewport, at least 1: 400
        // pixels over 20-pixel rows pages by 20.
        const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
        const bool extend = event->modifiers() & Qt::ShiftModifier;
        // With Shift the keys move the selection's far corner; without it they move the current
        // cell.
        int r = extend ? m_rowSel : m_row, c = extend ? m_colSel : m_col;
        int step = 0;  // direction across hidden columns
        bool navigate = true;
        switch (event->key()) {
        case Qt::Key_Up: --r; break;
        case Qt::Key_Down: ++r; break;
        case Qt::Key_Left:
            --c;
            step = -1;
            break;
        case Qt::Key_Right:
            ++c;
            step = 1;
            break;
        case Qt::Key_PageUp: r -= page; break;
        case Qt::Key_PageDown: r += page; break;
        case Qt::Key_Home:
            c = fc;
            step = 1;
            // Ctrl+Home also goes to the first scrollable row, and Ctrl+End to the last row.
            if (event->modifiers() & Qt::ControlModifier) r = fr;
            break;
        case Qt::Key_End:
            c = Cols() - 1;
            step = -1;
            if (event->modifiers() & Qt::ControlModifier) r = Rows() - 1;
            break;
        default: navigate = false;
        }
        if (navigate) {
            // Moves stop at the fixed cells and at the grid's ends, so Up on the first scrollable
            // row stays there.
            r = std::clamp(r, fr, Rows() - 1);
            c = std::clamp(c, fc, Cols() - 1);
            while (step != 0 && isColumnHidden(c) && c + step >= fc && c + step < Cols()) c += step;
            if (!isColumnHidden(c)) {
                if (extend) setCurrent(m_row, m_col, r, c);
                else setCurrent(r, c, r, c);
                scrollTo(m_model->index(r, c));
            }
            // Navigation keys are consumed even when nothing moved, and they raise no KeyPress.
            event->accept();
            return;
        }
    }

    // Other keys, and arrows in a grid with no scrollable cell, raise KeyPress with the
    // character's code: Enter 13, Backspace 8, Esc 27, otherwise the first character typed. A key
    // with no text raises none.
    int ascii = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: ascii = 13; break;
    case Qt::Key_Backspace: ascii = 8; break;
    case Qt::Key_Escape: ascii = 27; break;
    default:
        if (!event->text().isEmpty()) ascii = event->text().at(0).unicode();
    }
    if (ascii != 0) emit KeyPress(ascii);
    // Esc is also the window's: pressed in a grid, it closes the panel or
    // the window the grid lies in, as from any other control.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace corvane
