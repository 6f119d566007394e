#pragma once
// How the grid is drawn: its delegate and the views of its fixed cells,
// shared by the grid's own sources; not for windows.

#include <QPointF>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cmath>

#include "platform/FlexGrid.h"
#include "platform/Forms.h"

namespace corvane {

namespace flexgrid {

inline int twipsToPixelsRounded(int twips) { return int(std::lround(twips / double(TwipsPerPixel))); }

}  // namespace flexgrid

// Paints fixed cells like headings, the selection, and the focus frame of the
// current cell; the view's own selection is not used.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A cut text's whole text is its cell's tooltip: cut as this delegate
    // draws it, in its cell's font and width.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    FlexGrid* m_grid = nullptr;
};

// One of the views that keep the fixed cells in place. It shows the grid's
// model through the grid's delegate, takes no focus and no scrolling of its
// own, and hands its mouse to the grid, which reads every press in the
// coordinates of the whole cell area.
class FlexGridPane : public QTableView {
public:
    FlexGridPane(FlexGrid* grid, const char* name);

    // The grid moves the pane; scrolling to a cell is the grid's business.
    void scrollTo(const QModelIndex&, ScrollHint = EnsureVisible) override {}

protected:
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    QPointF area(const QMouseEvent* e) const;

    FlexGrid* m_grid = nullptr;
};

}  // namespace corvane
