/*
 * Lists instalments in a two-tab window: tab 0 for receipts, tab 1 for payments, each with its own
 * grid. A floating criteria panel holds the date range and the department tree. The tree is loaded
 * on the first activation, 统计 fills the current tab's grid from readInstalments, and 输出EXCEL hands
 * that grid over. Geometry is worked in twips and converted with px(). Resizes of the button bar
 * and the tab widget come through the event filter, which repositions the buttons and the grids.
 */
#include "statistics/frm合同收付款统计.h"

#include <QEvent>
#include <QResizeEvent>
#include <QTabBar>
#include <QTimer>

#include "app/Helpers.h"
#include "platform/CellText.h"
#include "platform/Dates.h"
#include "platform/KeyboardEntry.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "statistics/DepartmentTreeView.h"
#include "statistics/StatisticsStore.h"

namespace corvane {

using namespace statistics;

frm合同收付款统计::frm合同收付款统计()
{
    buildLayout();
    keepMaximised();
    // Each button runs its handler through a lambda, so the handlers can stay private.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    // Picture3 and SSTab1 report their resizes through eventFilter.
    Picture3->installEventFilter(this);
    SSTab1->installEventFilter(this);
}

void frm合同收付款统计::Form_Load()
{
    DTPicker1->setDate(Today());
    DTPicker2->setDate(Today());
    StatusBar1_Panels[0]->setText(dateText(Today()));
    // The status bar shows the opening date and time once; nothing here updates them later.
    StatusBar1_Panels[1]->setText(Now().time().toString(QStringLiteral("HH:mm")));
}

void frm合同收付款统计::Form_Activate()
{
    // The flag is set before loading, so an activation raised while the tree is loading does not
    // load it a second time.
    if (m_treeLoaded) return;
    m_treeLoaded = true;
    加载部门树();
}

void frm合同收付款统计::加载部门树()
{
    loadDepartmentScope(TreeView1, m_nodes, {SiblingOrder::Code, true, true});
    TreeView1->expandAll();
}

void frm合同收付款统计::Check1_Click()
{
    const Qt::CheckState state = Check1->isChecked() ? Qt::Checked : Qt::Unchecked;
    // 全部 sets every item in the tree, at every depth, to its own state.
    for (QTreeWidgetItem* item : allItems(TreeView1)) item->setCheckState(0, state);
}

void frm合同收付款统计::Command1_Click()
{
    if (SSTab1->currentIndex() == 0) 统计收款计划();
    else 统计付款计划();
}

void frm合同收付款统计::统计收款计划()
{
    // The criteria panel closes only when the receipt run succeeds; the payment run leaves it
    // open.
    if (统计(true)) Picture2->hide();
}

void frm合同收付款统计::统计付款计划() { 统计(false); }

bool frm合同收付款统计::统计(bool receipt)
{
    const QStringList departments = tickedDepartments(TreeView1);
    // With no department ticked, the grid is left as it was and the tree gets the message.
    if (departments.isEmpty()) {
        refuseAt(*TreeView1, QStringLiteral("请选择部门!"));
        return false;
    }
    FlexGrid* grid = receipt ? MSFlexGrid1 : MSFlexGrid2;
    WaitCursor wait;
    // Back to the header row alone, so a failed run leaves an empty grid.
    grid->setRows(1);
    DbError error;
    {
        // The fill is scoped, so it ends before the merge settings and the column fit below are
        // applied.
        FlexGridFill fill(*grid);
        int number = 0;
        // A contract's columns are made once for all its instalments; the
        // row's own texts are written in place, with nothing allocated.
        std::array<QString, 8> contract;
        CellTextBuffer numberText;
        std::array<CellTextBuffer, 2> ownText;
        error =
            readInstalments(receipt, departments, DTPicker1->date(), DTPicker2->date(), [&](const InstalmentValues& v) {
                fill.row();
                // The 序 number counts every row from 1 and is written into a reused buffer.
                fill.text(0, writeWhole(++number, numberText));
                if (v.newContract) {
                    // The contract columns are built only on the first row of each contract. Later
                    // rows write the same texts through textAsAbove, so the merged columns 1 to 8
                    // join them into one cell.
                    contract = instalmentContractTexts(v);
                    for (int c = 0; c < 8; ++c) fill.text(c + 1, contract[size_t(c)]);
                } else {
                    for (int c = 0; c < 8; ++c) fill.textAsAbove(c + 1, contract[size_t(c)]);
                }
                const auto own = instalmentOwnViews(receipt, v, ownText);
                for (int c = 0; c < 3; ++c) fill.text(c + 9, own[size_t(c)]);
            });
    }
    if (error.isValid()) {
        ShowStandardError(error.number, error.description);
        return false;
    }
    // The merge settings are applied again after the fill, matching the ones set at creation.
    grid->setMergeCells(flexMergeRestrictColumns);
    for (int c = 1; c <= 8; ++c) grid->setMergeCol(c, true);
    FitGridColWidth(*grid, *this);
    return true;
}

void frm合同收付款统计::Command2_Click()
{
    // Exports whichever tab is showing.
    FlexGrid* grid = SSTab1->currentIndex() == 0 ? MSFlexGrid1 : MSFlexGrid2;
    handGridToExcel(grid, QStringLiteral("合同收款情况统计"),
                    QStringLiteral("统计日期范围：") + dateText(DTPicker1->date()) + QStringLiteral("至") +
                        dateText(DTPicker2->date()));
}

void frm合同收付款统计::Command3_Click() { Picture2->hide(); }
void frm合同收付款统计::Command4_Click() { Unload(); }

void frm合同收付款统计::Command5_Click()
{
    if (Picture2->isVisible()) {
        Picture2->hide();
        return;
    }
    // Centred over the window and clamped at 0, so the panel's top-left corner stays inside the
    // window when the panel is larger than the window.
    Picture2->move(std::max(0, (width() - Picture2->width()) / 2), std::max(0, (height() - Picture2->height()) / 2));
    Picture2->show();
    Picture2->raise();
}

void frm合同收付款统计::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    Form_Resize();
}

void frm合同收付款统计::Form_Resize()
{
    // Works in twips. With a window 8000 high, a 300 status bar and a 600 button bar, the tab is
    // 8000 − 300 − 600 − 30 = 7070 high.
    const int W = pixelsToTwips(width()), H = pixelsToTwips(height());
    const int bar = pixelsToTwips(StatusBar1->sizeHint().height());
    StatusBar1->setGeometry(0, height() - px(bar), width(), px(bar));
    const int tabHeight = H - bar - pixelsToTwips(Picture3->height()) - 30;
    // Sizes this small are skipped, so nothing is laid out with negative sizes.
    if (tabHeight <= 400 || W <= 70) return;  // minimised
    SSTab1->setGeometry(0, 0, px(W - 20), px(tabHeight));
    Picture3->setGeometry(0, SSTab1->y() + SSTab1->height(), px(W - 20), Picture3->height());
    // The grids fill their pages, below the tab bar; a page not shown yet has
    // no size of its own to go by.
    const int pageWidth = SSTab1->width() - 4,
              pageHeight = SSTab1->height() - SSTab1->tabBar()->sizeHint().height() - 4;
    // Each grid keeps the same margin on its far side as its x and y offsets (20 twips from
    // buildLayout), is at least 50 twips each way, and never exceeds the form less the margins.
    for (FlexGrid* g : {MSFlexGrid1, MSFlexGrid2})
        g->resize(std::max(px(50), std::min(px(W - 20 - 50), pageWidth - 2 * g->x())),
                  std::max(px(50), std::min(px(tabHeight - 400), pageHeight - 2 * g->y())));
}

void frm合同收付款统计::Picture3_Resize()
{
    const int width = pixelsToTwips(Picture3->width());
    // Buttons are right-aligned from the far edge. With a width of 12000 and buttons about 1300
    // wide, 退出 lands near 10580, 输出EXCEL near 9260 and 统计条件 near 7940.
    const int command4 = width - pixelsToTwips(Command4->width()) - 120;
    const int command2 = command4 - pixelsToTwips(Command2->width()) - 20;
    const int command5 = command2 - pixelsToTwips(Command5->width()) - 20;
    Command4->move(px(command4), Command4->y());
    Command2->move(px(command2), Command2->y());
    Command5->move(px(command5), Command5->y());
}

bool frm合同收付款统计::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == Picture3) Picture3_Resize();
        // Deferred to the event loop, so the tab bar's size has settled before the grids are
        // fitted to the pages.
        if (watched == SSTab1) QTimer::singleShot(0, this, [this] { Form_Resize(); });
    }
    return Form::eventFilter(watched, event);
}

}  // namespace corvane
