// How the grid is drawn: the delegate that paints a cell, the views that
// keep the fixed cells in place laid over the grid's margins and following
// its scrolling, redrawing, and merged cells as spans.

#include "platform/FlexGridPainter.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include "platform/CellText.h"
#include "platform/FlexGridModel.h"
#include "platform/FocusStyle.h"

namespace corvane {

using namespace flexgrid;


void FlexGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const int r = index.row(), c = index.column();
    if (r != m_grid->m_row || c != m_grid->m_col || m_grid->isFixed(r, c)) return;
    // The cell the keyboard is on: framed solid while the grid has the
    // keyboard, so it stands out in a row of highlighted cells; dotted when
    // the keyboard is elsewhere, as a mark of where it comes back to.
    if (m_grid->hasFocus()) {
        FocusStyle::drawFocusFrame(painter, option.rect, option.palette.color(QPalette::Text), 2);
    } else {
        painter->save();
        QPen pen(option.palette.color(QPalette::Text));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

bool FlexGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    if (!event || !view || event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const bool cut =
        !cell.text.isEmpty() && FlexGrid::textCut(cell.fontMetrics.horizontalAdvance(cell.text), cell.rect.width());
    const QString tip = cut ? cell.text : QString();
    QToolTip::showText(event->globalPos(), tip, view);
    event->setAccepted(cut);
    return cut;
}

void FlexGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    const int r = index.row(), c = index.column();
    const bool ownBack = index.data(Qt::BackgroundRole).isValid();
    if (m_grid->isFixed(r, c)) {
        if (!ownBack) option->backgroundBrush = option->palette.button();
        option->palette.setColor(QPalette::Text, option->palette.color(QPalette::ButtonText));
    } else if (m_grid->inSelection(r, c) && !(r == m_grid->m_row && c == m_grid->m_col)) {
        option->backgroundBrush = option->palette.highlight();
        option->palette.setColor(QPalette::Text, option->palette.color(QPalette::HighlightedText));
    }
    // A text that fits its cell but for a pixel or two of the margins
    // shows whole: only a text cut for want of width ends in "…".
    if (option->textElideMode != Qt::ElideNone && !option->text.isEmpty() &&
        !FlexGrid::textCut(option->fontMetrics.horizontalAdvance(option->text), option->rect.width()))
        option->textElideMode = Qt::ElideNone;
    if (option->features & QStyleOptionViewItem::HasDecoration) {
        const QPixmap pix = qvariant_cast<QPixmap>(index.data(Qt::DecorationRole));
        if (!pix.isNull()) option->decorationSize = pix.deviceIndependentSize().toSize();
    }
}

FlexGridPane::FlexGridPane(FlexGrid* grid, const char* name) : QTableView(grid), m_grid(grid)
{
    setObjectName(QLatin1String(name));
    setModel(grid->m_model);
    setItemDelegate(grid->itemDelegate());
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setAutoScroll(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(grid->horizontalHeader()->defaultSectionSize());
    verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    viewport()->setMouseTracking(true);
}

void FlexGridPane::updateGeometries()
{
    QTableView::updateGeometries();
    m_grid->followScroll(this);
}

void FlexGridPane::paintEvent(QPaintEvent* event)
{
    m_grid->beforePaint();
    QTableView::paintEvent(event);
}

void FlexGridPane::mousePressEvent(QMouseEvent* e) { m_grid->pressAt(e, area(e)); }
void FlexGridPane::mouseMoveEvent(QMouseEvent* e) { m_grid->moveAt(e, area(e)); }
void FlexGridPane::mouseReleaseEvent(QMouseEvent* e) { m_grid->releaseAt(e, area(e)); }
void FlexGridPane::mouseDoubleClickEvent(QMouseEvent* e) { m_grid->doubleClickAt(e, area(e)); }
void FlexGridPane::wheelEvent(QWheelEvent* e) { QCoreApplication::sendEvent(m_grid->viewport(), e); }

QPointF FlexGridPane::area(const QMouseEvent* e) const { return m_grid->areaPosition(viewport(), e->position()); }

// --- drawing ----------------------------------------------------------------------

void FlexGrid::clipLongTexts()
{
    setTextElideMode(Qt::ElideNone);
    for (FlexGridPane* pane : {m_fixedRows, m_fixedCols, m_corner}) pane->setTextElideMode(Qt::ElideNone);
}

bool FlexGrid::Redraw() const { return m_redraw; }

void FlexGrid::setRedraw(bool redraw)
{
    if (redraw == m_redraw) return;
    m_redraw = redraw;
    viewport()->setUpdatesEnabled(redraw);
    for (FlexGridPane* pane : {m_fixedRows, m_fixedCols, m_corner}) pane->viewport()->setUpdatesEnabled(redraw);
    if (redraw) {
        if (m_dirty && Rows() > 0 && Cols() > 0) m_model->changed(0, 0, Rows() - 1, Cols() - 1);
        m_dirty = false;
        updateViews();
    }
}

// While the grid is hidden or not redrawing, changes are told to the view
// once when it shows again instead of once per cell.
void FlexGrid::cellsChanged(int row0, int col0, int row1, int col1)
{
    if (!m_redraw || !isVisible()) {
        m_dirty = true;
        return;
    }
    m_model->changed(row0, col0, row1, col1);
}

// Whichever view paints first brings the others up to date.
void FlexGrid::beforePaint()
{
    if (m_dirty && m_redraw) {
        m_dirty = false;
        if (Rows() > 0 && Cols() > 0) m_model->changed(0, 0, Rows() - 1, Cols() - 1);
    }
    if (m_mergeDirty) {
        rebuildSpans();
    } else if (m_mergeCells != flexMergeNever) {
        int first, last;
        shownRows(first, last);
        if (!spansCover(first, last)) rebuildSpans();
    }
}

void FlexGrid::paintEvent(QPaintEvent* event)
{
    beforePaint();
    QTableView::paintEvent(event);
}

void FlexGrid::updateViews()
{
    viewport()->update();
    if (!m_corner) return;
    for (FlexGridPane* pane : {m_fixedRows, m_fixedCols, m_corner}) pane->viewport()->update();
}

// --- laying the views out -------------------------------------------------------

// The scrolling views leave out the fixed columns (the fixed-rows view and
// the grid itself); the views of the fixed columns show every column from
// the left and are simply too narrow for the others.
void FlexGrid::applyColumn(int col)
{
    const int w = m_model->cols[size_t(col)].width;
    const int px = w < 0 ? horizontalHeader()->defaultSectionSize() : twipsToPixelsRounded(w);
    const bool fixed = col < FixedCols();
    auto apply = [&](QTableView* view, bool leaveOut) {
        if (!view) return;
        const bool hide = w == 0 || leaveOut;
        view->setColumnHidden(col, hide);
        if (!hide) view->setColumnWidth(col, px);
    };
    apply(this, fixed);
    apply(m_fixedRows, fixed);
    apply(m_fixedCols, false);
    apply(m_corner, false);
    if (fixed) updateGeometries();
}

// The scrolling views hide the fixed rows and columns, so their first row
// and column are the first non-fixed ones; rows that stop being fixed come
// back at the height the fixed-rows view kept for them.
void FlexGrid::applyFixed()
{
    if (!m_corner) return;
    const int fr = FixedRows(), fc = FixedCols();
    const int rows = std::min(Rows(), std::max(fr, m_hiddenRows) + 1);
    for (int r = 0; r < rows; ++r) {
        const bool hide = r < fr;
        for (QTableView* view : {static_cast<QTableView*>(this), static_cast<QTableView*>(m_fixedCols)}) {
            if (view->isRowHidden(r) == hide) continue;
            view->setRowHidden(r, hide);
            if (!hide) view->setRowHeight(r, rowPixels(r));
        }
    }
    m_hiddenRows = fr;
    const int cols = std::min(Cols(), std::max(fc, m_hiddenCols) + 1);
    m_hiddenCols = fc;
    for (int c = 0; c < cols; ++c) applyColumn(c);
    updateGeometries();
}

// The fixed-rows view hides no row, so it knows every row's height.
int FlexGrid::rowPixels(int row) const { return m_fixedRows->verticalHeader()->sectionSize(row); }

int FlexGrid::colPixels(int col) const
{
    if (col < 0 || col >= Cols()) return 0;
    const int w = m_model->cols[size_t(col)].width;
    return w == 0 ? 0 : w < 0 ? horizontalHeader()->defaultSectionSize() : twipsToPixelsRounded(w);
}

int FlexGrid::fixedWidthPixels() const
{
    int w = 0;
    for (int c = 0; c < FixedCols(); ++c) w += colPixels(c);
    return w;
}

int FlexGrid::fixedHeightPixels() const
{
    int h = 0;
    for (int r = 0; r < FixedRows(); ++r) h += rowPixels(r);
    return h;
}

// Cell positions in the cell area: fixed cells where the corner shows them,
// the others after the fixed ones at the grid's scroll position.
int FlexGrid::cellX(int col) const
{
    return col < FixedCols() ? m_corner->columnViewportPosition(col) : fixedWidthPixels() + columnViewportPosition(col);
}

int FlexGrid::cellY(int row) const
{
    return row < FixedRows() ? m_corner->rowViewportPosition(row) : fixedHeightPixels() + rowViewportPosition(row);
}

// --- scrolling ----------------------------------------------------------------------

// The scroll bars count the rows and columns the scrolling view shows: the
// fixed ones are not among them, nor are hidden columns.
int FlexGrid::scrollValueOfCol(int col) const
{
    int value = 0;
    for (int c = FixedCols(); c < col && c < Cols(); ++c)
        if (!isColumnHidden(c)) ++value;
    return value;
}

int FlexGrid::colAtScrollValue(int value) const
{
    int last = FixedCols();
    for (int c = FixedCols(); c < Cols(); ++c) {
        if (isColumnHidden(c)) continue;
        last = c;
        if (value-- == 0) break;
    }
    return last;
}

// A position asked for before the grid has laid out its rows waits for the
// layout. On screen, once laid out, a position beyond the last page shows the
// last page and TopRow and LeftCol tell what is shown: a request kept waiting
// there would stop them following the user's scrolling.
void FlexGrid::applyScroll()
{
    const bool onScreen = isVisible();
    if (onScreen) executeDelayedItemsLayout();
    m_applyingScroll = true;
    const int v = m_topRow - FixedRows(), h = scrollValueOfCol(m_leftCol);
    verticalScrollBar()->setValue(v);
    horizontalScrollBar()->setValue(h);
    const bool reached = verticalScrollBar()->value() == v && horizontalScrollBar()->value() == h;
    m_scrollPending = !reached && !onScreen;
    if (!reached && onScreen) {
        m_topRow = verticalScrollBar()->value() + FixedRows();
        if (horizontalScrollBar()->value() != h) m_leftCol = colAtScrollValue(horizontalScrollBar()->value());
    }
    m_applyingScroll = false;
}

void FlexGrid::updateGeometries()
{
    if (!m_corner) {
        QTableView::updateGeometries();
        return;
    }
    const int w = fixedWidthPixels(), h = fixedHeightPixels();
    if (verticalHeader()->width() != w || verticalHeader()->minimumWidth() != w) verticalHeader()->setFixedWidth(w);
    if (horizontalHeader()->height() != h || horizontalHeader()->minimumHeight() != h)
        horizontalHeader()->setFixedHeight(h);
    QTableView::updateGeometries();
    // The panes lie where the headers are, over them.
    const QRect top = horizontalHeader()->geometry(), left = verticalHeader()->geometry();
    m_fixedRows->setGeometry(top);
    m_fixedCols->setGeometry(left);
    m_corner->setGeometry(left.x(), top.y(), left.width(), top.height());
    for (FlexGridPane* pane : {m_fixedRows, m_fixedCols, m_corner}) {
        pane->raise();
        followScroll(pane);
    }
    if (m_scrollPending) applyScroll();
}

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx) followScroll(m_fixedRows);
    if (dy) followScroll(m_fixedCols);
}

// The fixed rows go sideways with the grid and the fixed columns up and
// down; both hide what the grid hides in that direction, so the same scroll
// offset shows the same columns or rows.
void FlexGrid::followScroll(FlexGridPane* pane)
{
    if (!m_corner) return;
    auto follow = [](QScrollBar* own, QHeaderView* ownHeader, const QScrollBar* grid, const QHeaderView* gridHeader,
                     QWidget* viewport) {
        own->setRange(grid->minimum(), grid->maximum());
        own->setValue(grid->value());
        if (ownHeader->offset() != gridHeader->offset()) {
            ownHeader->setOffset(gridHeader->offset());
            viewport->update();
        }
    };
    if (pane == m_fixedRows)
        follow(pane->horizontalScrollBar(), pane->horizontalHeader(), horizontalScrollBar(), horizontalHeader(),
               pane->viewport());
    else if (pane == m_fixedCols)
        follow(pane->verticalScrollBar(), pane->verticalHeader(), verticalScrollBar(), verticalHeader(),
               pane->viewport());
}

QTableView* FlexGrid::fixedRowsView() const { return m_fixedRows; }
QTableView* FlexGrid::fixedColsView() const { return m_fixedCols; }
QTableView* FlexGrid::fixedCornerView() const { return m_corner; }

// --- merging ----------------------------------------------------------------------

// Spans are worked out before painting, not on every cell write, so a fill
// of many rows does not redo them row by row; and only around the rows shown
// (a few pages either side, each run whole), since a view takes every span
// as an object of its own: a long merged list spent more on its spans than on
// its statement. The fixed rows always have theirs.
void FlexGrid::rebuildSpans(int aroundRow)
{
    m_mergeDirty = false;
    clearSpans();
    for (FlexGridPane* pane : {m_fixedRows, m_fixedCols, m_corner}) pane->clearSpans();
    m_spanFirst = 0;
    m_spanLast = -1;
    if (m_mergeCells == flexMergeNever) return;
    const int rows = Rows(), cols = Cols(), fr = FixedRows(), fc = FixedCols();
    const bool restrictCols = m_mergeCells == flexMergeRestrictColumns || m_mergeCells == flexMergeRestrictAll;
    const bool restrictRows = m_mergeCells == flexMergeRestrictRows || m_mergeCells == flexMergeRestrictAll;
    if (fr < rows) {
        int first = aroundRow, last = aroundRow;
        if (aroundRow < 0) shownRows(first, last);
        const int pages =
            kSpanPages * std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
        m_spanFirst = std::max(fr, first - pages);
        m_spanLast = std::min(rows - 1, last + pages);
    }
    const auto spanned = [&](int r) { return r < fr || (r >= m_spanFirst && r <= m_spanLast); };
    CellTextBuffer bufA, bufB;
    auto same = [&](int r0, int c0, int r1, int c1) {
        const QStringView a = m_model->view(r0, c0, bufA);
        return !a.isEmpty() && a == m_model->view(r1, c1, bufB);
    };
    std::vector<int> merged;  // the merged columns, left to right
    std::vector<int> mergedAt(size_t(cols), -1);
    for (int c = 0; c < cols; ++c)
        if (m_model->cols[size_t(c)].merge) {
            mergedAt[size_t(c)] = int(merged.size());
            merged.push_back(c);
        }
    // Whether row r of merged column merged[i] joins the row above: with
    // restriction only where the merged columns to its left join too.
    const auto joinsAbove = [&](int r, size_t i) {
        if (r <= 0 || r == fr || r >= rows) return false;
        for (size_t k = restrictCols ? 0 : i; k <= i; ++k)
            if (!same(r, merged[k], r - 1, merged[k])) return false;
        return true;
    };

    // Down the merged columns: every run that reaches a row of the spanned
    // parts, whole.
    for (const auto& [from, to] : {std::pair(0, fr - 1), std::pair(m_spanFirst, m_spanLast)}) {
        if (from > to) continue;
        for (size_t i = 0; i < merged.size(); ++i) {
            int start = from;
            while (joinsAbove(start, i)) --start;
            while (start <= to) {
                int end = start + 1;
                while (joinsAbove(end, i)) ++end;
                if (end - start > 1) setCellSpan(start, merged[i], end - start, 1);
                start = end;
            }
        }
    }

    // Across the merged rows, around the cells merged downwards; with
    // restriction a cell joins the one on its left only where the merged
    // row above joins too, so every merged row is worked out, and only the
    // spanned ones get their spans.
    const auto inVertical = [&](int r, int c) {
        const int i = mergedAt[size_t(c)];
        return i >= 0 && (joinsAbove(r, size_t(i)) || joinsAbove(r + 1, size_t(i)));
    };
    std::vector<char> aboveJoins(size_t(cols), 1);
    for (int r = 0; r < rows && r < int(m_mergeRow.size()); ++r) {
        if (!m_mergeRow[size_t(r)]) continue;
        std::vector<char> joins(size_t(cols), 0);
        for (int c = 1; c < cols; ++c)
            joins[size_t(c)] = c != fc && same(r, c, r, c - 1) && !inVertical(r, c) && !inVertical(r, c - 1) &&
                               (!restrictRows || aboveJoins[size_t(c)]);
        int start = 0;
        for (int c = 1; c <= cols && spanned(r); ++c) {
            if (c < cols && joins[size_t(c)]) continue;
            if (c - start > 1) setCellSpan(r, start, 1, c - start);
            start = c;
        }
        if (restrictRows) aboveJoins = std::move(joins);
    }
}

// The first and last rows of the scrolling view's area.
void FlexGrid::shownRows(int& first, int& last) const
{
    first = rowAt(0);
    last = rowAt(viewport()->height() - 1);
    if (first < 0) first = FixedRows();
    if (last < 0) last = Rows() - 1;
}

// Scrolled away from the rows with spans, the view needs those of the rows it
// comes to.
bool FlexGrid::spansCover(int first, int last) const
{
    return m_mergeCells == flexMergeNever || FixedRows() >= Rows() || (first >= m_spanFirst && last <= m_spanLast);
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (index.isValid() && !m_mergeDirty && index.row() >= FixedRows() && !spansCover(index.row(), index.row()))
        rebuildSpans(index.row());
    QTableView::scrollTo(index, hint);
}

// Fixed and non-fixed cells never merge, so a span lies in one view.
void FlexGrid::setCellSpan(int row, int col, int rows, int cols)
{
    QTableView* view = row < FixedRows() ? (col < FixedCols() ? static_cast<QTableView*>(m_corner) : m_fixedRows)
                                         : (col < FixedCols() ? static_cast<QTableView*>(m_fixedCols) : this);
    view->setSpan(row, col, rows, cols);
}

}  // namespace corvane
