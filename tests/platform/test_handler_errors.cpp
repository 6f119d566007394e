// An error a handler raises and does not catch, on its way out through the
// event dispatch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "testsupport/KeyboardDrive.h"
#include "testsupport/TestEnvironment.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// The middle of a cell, in pixels from the grid's top left.
QPoint middleOf(FlexGrid& grid, int row, int col)
{
    grid.setRow(row);
    grid.setCol(col);
    constexpr int kTwipsPerPixel = 15;
    return QPoint(grid.CellLeft() + grid.CellWidth() / 2, grid.CellTop() + grid.CellHeight() / 2) / kTwipsPerPixel;
}

// A left press and release at a point of the grid, as the window system would.
void click(FlexGrid& grid, const QPoint& inGrid) { ASSERT_TRUE(test::clickAt(grid, inGrid)); }

// A window with a grid whose click handler reads the clicked row's text in
// `column`, as the windows connect theirs.
class GridWindow : public Form {
public:
    GridWindow()
    {
        resize(600, 300);
        grid = new FlexGrid(this);
        grid->setGeometry(0, 0, 600, 300);
        grid->setCols(3);
        grid->setRows(3);
        for (int r = 1; r < 3; ++r) grid->setTextMatrix(r, 1, QStringLiteral("第%1行").arg(r));
        connect(grid, &FlexGrid::Click, this, [this] { read << grid->TextMatrix(grid->Row(), column); });
    }
    FlexGrid* grid = nullptr;
    int column = 1;
    QStringList read;
};

}  // namespace

// A grid's click handler asks for a column the grid does not have: the grid
// raises its error, the handler's action is abandoned and the standard error
// box tells it, once. The window stays, and its next click is handled as
// any other.
TEST(HandlerErrors, AGridErrorInAClickHandlerShowsTheStandardBoxOnceAndTheWindowGoesOn)
{
    GridWindow window;
    FlexGrid* grid = window.grid;
    window.column = 5;
    window.show();
    const QPoint first = middleOf(*grid, 1, 1);
    const QPoint second = middleOf(*grid, 2, 1);
    grid->setRow(1);

    click(*grid, first);
    EXPECT_TRUE(window.read.isEmpty());
    ASSERT_EQ(doubles().boxes->shown.size(), 1);
    EXPECT_EQ(doubles().boxes->shown[0].text, QStringLiteral("错误号：381\n错误描述：Subscript out of range"));
    EXPECT_EQ(doubles().boxes->shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(doubles().boxes->shown[0].icon(), vbInformation);

    window.column = 1;
    click(*grid, second);
    EXPECT_EQ(window.read, QStringList{QStringLiteral("第2行")});
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(doubles().boxes->shown.size(), 1);
    EXPECT_TRUE(window.isVisible());
}
