/*
 * Lists the contracts due by a cut-off date, receipt contracts on tab 0 and payment contracts on
 * tab 1, each tab with a per-type count grid beside its list. Form_Load prepares the receipt
 * list's merging and sorting, then 加载到期合同 reads the user's scope and stored reminder setting,
 * derives the cut-off from the days box and fills only the visible tab. The other tab is filled on
 * its first showing, through m_unfilledTab. 填写页 reads the counts before the list, and fillList
 * ties each list row to a DueRow that 打开合同 hands to the contract record window. 设置 saves the days
 * against the setting as last loaded and reloads.
 */
#include "plans/Frm合同到期提醒.h"

#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QSet>
#include <QTimer>
#include <cmath>

#include "app/LoginContext.h"
#include "app/frmToExcel.h"
#include "contracts/ContractHandovers.h"
#include "plans/ExpiryRules.h"
#include "plans/ReminderStore.h"
#include "platform/ColumnFit.h"
#include "platform/Dates.h"
#include "platform/InputRules.h"
#include "platform/KeyboardChoice.h"
#include "platform/KeyboardEntry.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace corvane {

using namespace plans;

namespace {

using ListCol = Frm合同到期提醒::ListCol;
using CountCol = Frm合同到期提醒::CountCol;
// Colours 标示类型 gives to list rows whose type matches the chosen count row.
const QColor kMarkedText(0, 0, 255);
const QColor kMarkedBack(100, 255, 255);
// Shared by the paste rule and 设置, so both refuse a bad number the same way.
const QString kNotDays = QStringLiteral("请输入正确的提前天数！");

// Only digits; Text1_KeyPress lets backspace (8) through separately.
bool isDayDigit(int key) { return key >= '0' && key <= '9'; }

// The reminder's own error box: number and description on one line.
void showReminderError(const DbError& e)
{
    QString description = e.description;
    // CRLF is replaced before the lone newlines so it becomes one space, not two.
    description.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
    MsgBox(QStringLiteral("错误号：") + QString::number(e.number) + QStringLiteral("错误描述：") + description,
           vbInformation, QStringLiteral("系统提示"));
}

// A grid filled row by row widens a column to its widest text plus 90
// twips; it never narrows.
void widenToTexts(FlexGrid& g, WidestText& widest)
{
    for (int c = 0; c < g.Cols(); ++c) {
        // Example: a widest text of 1200.3 gives 1201 + 90 = 1291, set only if the column is
        // currently narrower; unmeasured columns (widest 0) are left alone.
        const int wide = int(std::ceil(widest.widest(c))) + 90;
        if (widest.widest(c) > 0 && g.ColWidth(c) < wide) g.setColWidth(c, wide);
    }
}

void fillCounts(FlexGrid& g, const std::vector<DueCount>& due, const QFont& font)
{
    // Keeps only the header row, so the previous counts are dropped before refilling.
    g.setRows(1);
    WidestText widest(font, CountCol::count);
    {
        // The fill's scope closes before widenToTexts runs, so widths are set only after every row
        // is written.
        FlexGridFill fill(g);
        for (const DueCount& c : due) {
            fill.row();
            // The first cell is the running row number, 1 for the first type.
            const QString cells[] = {QString::number(fill.rows()), c.type, QString::number(c.count)};
            for (int col = 0; col < CountCol::count; ++col) {
                fill.text(col, cells[col]);
                widest.add(col, cells[col]);
            }
        }
    }
    widenToTexts(g, widest);
}

}  // namespace

Frm合同到期提醒::Frm合同到期提醒()
{
    // The DueList objects bind to MSFlexGrid2 and MSFlexGrid3, so they are made only after
    // buildLayout creates the grids.
    buildLayout();
    m_due[0].emplace(*MSFlexGrid2);
    m_due[1].emplace(*MSFlexGrid3);
    keepMaximised();
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(MSFlexGrid2, &FlexGrid::MouseDown, this,
            [this](int b, int s, float x, float y) { MSFlexGrid2_MouseDown(b, s, x, y); });
    connect(MSFlexGrid2, &FlexGrid::DblClick, this, [this] { MSFlexGrid2_DblClick(); });
    // Choosing by keyboard goes through the double-click handler, so it also sorts and honours the
    // last press's header flag.
    chooseFromKeyboard(*MSFlexGrid2, KeyChoice::TakeOnly, [this] { MSFlexGrid2_DblClick(); });
    sortFromKeyboard(*MSFlexGrid2, [this](int) { 收款列表排序.SortCurrentColumn(); });
    connect(MSFlexGrid3, &FlexGrid::Click, this, [this] { MSFlexGrid3_Click(); });
    // The payment list opens directly here, without MSFlexGrid3_Click's fixed-row check.
    chooseFromKeyboard(*MSFlexGrid3, KeyChoice::TakeOnly, [this] { 打开合同(*m_due[1]); });
    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    chooseFromKeyboard(*MSFlexGrid1, KeyChoice::MoveAndTake, [this] { MSFlexGrid1_Click(); });
    connect(MSFlexGrid4, &FlexGrid::Click, this, [this] { MSFlexGrid4_Click(); });
    chooseFromKeyboard(*MSFlexGrid4, KeyChoice::MoveAndTake, [this] { MSFlexGrid4_Click(); });
    Picture1->installEventFilter(this);
    // The tab control sizes its pages only once it is shown: the grids follow.
    Shape2->parentWidget()->installEventFilter(this);
    Text1->installEventFilter(this);
    // Typed keys must be digits; pasted text is replaced by the number savedReminderDays reads
    // from it, or refused with kNotDays.
    applyPasteRule(*Text1, {.keyTakes = [](QChar typed, const QString&) { return isDayDigit(typed.unicode()); },
                            .read = [](QStringView text) -> std::optional<QString> {
                                const auto days = savedReminderDays(text.toString());
                                return days ? std::optional(QString::number(*days)) : std::nullopt;
                            },
                            .refusal = kNotDays});
    // Only the tab left unfilled by the last load is filled, once: the marker is reset first, so
    // later switches do not read again.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab != m_unfilledTab) return;
        m_unfilledTab = -1;
        填写页(tab);
    });
}

void Frm合同到期提醒::Form_Load()
{
    MSFlexGrid2->setMergeCells(flexMergeFree);
    // Column 1, the department, merges repeated texts so one department shows as one block.
    MSFlexGrid2->setMergeCol(1, true);

    收款列表排序.Clear();
    收款列表排序.setGrid(MSFlexGrid2);
    // Sortable columns run from 职能部门名称 through 起始日期; 序 and 终止日期 are not added.
    for (int c = ListCol::职能部门名称; c < ListCol::终止日期; ++c)
        收款列表排序.Add(c, true, flexSortStringAscending, flexSortStringDescending);

    加载到期合同();
}

void Frm合同到期提醒::加载到期合同()
{
    WaitCursor wait;
    const LoginContext& me = Login();
    const auto scope = reminderScope(me.当前部门编号, me.当前岗位代号);
    // On a read error the previous lists, scope and cut-off stay as they were.
    if (!scope) return showReminderError(scope.error());

    const auto setting = reminderSetting(me.当前部门编号, me.当前岗位代号);
    if (!setting) return showReminderError(setting.error());
    // Kept so that 设置 can detect a setting changed by another workstation since this load.
    m_loadedSetting = *setting;
    // With no stored setting, reminders show as enabled with the default days.
    if (!*setting) {
        Check1->setChecked(true);
        Text1->setText(QString::number(kDefaultReminderDays));
    } else {
        // A stored setting without days shows 0.
        Text1->setText(QString::number((*setting)->days.value_or(0)));
        Check1->setChecked((*setting)->enabled);
    }
    // The cut-off is derived from the box text just set, so it follows the stored or default days.
    到期截止日期 = reminderCutOff(Today(), Text1->text());
    m_scope = *scope;

    const int shown = SSTab1->currentIndex() == 1 ? 1 : 0;
    // Example: tab 0 shown gives m_unfilledTab 1, filled when the payment tab is first selected.
    m_unfilledTab = 1 - shown;
    填写页(shown);
}

// The rows come in the order the engine reads them and are put in the
// list's order once filled; their numbers are written last, in that order.
DbError Frm合同到期提醒::fillList(DueList& list, ContractCategory category, qint64 due)
{
    FlexGrid& g = list.grid;
    g.setRows(1);
    list.rows.clear();
    list.departments.clear();
    // The reservation is capped at 2^24 rows so a huge count cannot force a huge allocation; one
    // more row is kept for the header.
    g.reserveRows(int(std::min<qint64>(due, 1 << 24)) + 1);
    WidestText widest(font(), ListCol::count);
    // places, departmentOf and numbers are parallel, indexed by the order rows are read.
    std::vector<DuePlace> places;
    places.reserve(size_t(std::min<qint64>(due, 1 << 24)));
    std::vector<int> departmentOf;  // by row as read, with places
    departmentOf.reserve(places.capacity());
    std::vector<QString> numbers;  // the same
    numbers.reserve(places.capacity());
    DbError failed;
    {
        FlexGridFill fill(g);
        const auto put = [&](int col, const QString& text) {
            fill.text(col, text);
            widest.add(col, text);
        };
        // A department's and a type's text is made and measured once.
        QHash<QString, int> departments;
        QSet<QString> types;
        failed = readDueContracts(category, m_scope, 到期截止日期, [&](const DueContract& c) {
            fill.row();
            places.push_back(c.place);
            auto department = departments.constFind(c.departmentCode);
            if (department == departments.constEnd()) {
                // The new index is the vector's size before the push, so it points at the entry
                // pushed next.
                department = departments.insert(c.departmentCode, int(list.departments.size()));
                list.departments.push_back({c.departmentCode, c.departmentCode + u' ' + c.departmentName});
                widest.add(ListCol::职能部门名称, list.departments.back().text);
            }
            departmentOf.push_back(*department);
            numbers.push_back(c.number);
            // Written without put because the department's text was measured when it was first
            // seen.
            fill.text(ListCol::职能部门名称, list.departments[size_t(*department)].text);
            put(ListCol::合同编号, c.number);
            put(ListCol::合同名称, c.name);
            put(ListCol::对方单位, c.counterparty);
            if (!types.contains(c.type)) {
                types.insert(c.type);
                widest.add(ListCol::合同类型, c.type);
            }
            fill.text(ListCol::合同类型, c.type);
            put(ListCol::起始日期, c.start);
            put(ListCol::终止日期, c.end);
        });
    }
    // Data rows only, excluding the header.
    const int listed = g.Rows() - 1;
    for (int i = 0; i < listed && size_t(i) < places.size(); ++i)
        list.rows.tie(i + 1, {places[size_t(i)].id, departmentOf[size_t(i)], numbers[size_t(i)]});
    // Rows are put in list order only when every grid row has a read place, so a partial read
    // stays in read order.
    if (size_t(listed) == places.size()) g.arrangeRows(1, inListOrder(places));
    // Numbering after arranging makes 序 run 1, 2, 3 down the shown order.
    g.numberRows(ListCol::序);
    for (int r = 1; r <= listed; ++r) widest.add(ListCol::序, QString::number(r));
    // The current row is left on the last row.
    if (g.Rows() > 1) g.setRow(g.Rows() - 1);
    widenToTexts(g, widest);
    return failed;
}

void Frm合同到期提醒::填写页(int tab)
{
    WaitCursor wait;
    // Tab 0 is receipts, tab 1 payments.
    const ContractCategory category = tab == 0 ? ContractCategory::Receipt : ContractCategory::Payment;
    FlexGrid& counts = tab == 0 ? *MSFlexGrid1 : *MSFlexGrid4;
    // The counts are read first: their sum is the list's length, which its
    // grid is made ready for.
    std::vector<DueCount> due;
    qint64 total = 0;
    // Example: counts of 3 and 5 give total 8, so the list grid is readied for 9 rows with its
    // header.
    DbError failed = readDueCounts(category, m_scope, 到期截止日期, [&](const DueCount& c) {
        due.push_back(c);
        total += c.count;
    });
    if (!failed.isValid()) failed = fillList(*m_due[size_t(tab)], category, total);
    // The counts are shown only after the list fills without error, so a failed read leaves the
    // previous counts in place.
    if (!failed.isValid()) fillCounts(counts, due, font());
    if (failed.isValid()) showReminderError(failed);
}

// ---------------------------------------------------------------- setting

void Frm合同到期提醒::Command3_Click()
{
    // The column takes whole days only; an emptied box is no number of them.
    const auto days = savedReminderDays(Text1->text());
    if (!days) {
        // The box is refused with the shared message and nothing is saved.
        refuseAt(*Text1, kNotDays);
        return;
    }
    const LoginContext& me = Login();
    const auto saved =
        saveReminderSetting(me.当前部门编号, me.当前岗位代号, m_loadedSetting, *days, Check1->isChecked());
    if (!saved) return showReminderError(saved.error());
    if (*saved == ReminderSave::Changed) {
        // The typed days stay in the box; a second 设置 is the clerk's choice
        // over the other workstation's.
        const auto now = reminderSetting(me.当前部门编号, me.当前岗位代号);
        if (!now) return showReminderError(now.error());
        // Replacing the loaded setting makes the next 设置 compare against the other workstation's
        // values.
        m_loadedSetting = *now;
        MsgBox(QStringLiteral("提醒设置已被他人修改，本次设置没有保存，请核对后重新设置！"));
        return;
    }
    // A saved setting gives a new cut-off, so scope, setting and lists are all read again.
    加载到期合同();
}

// ---------------------------------------------------------------- lists

void Frm合同到期提醒::MSFlexGrid2_MouseDown(int Button, int Shift, float x, float y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    收款列表排序.MouseDown(x, y);
    // The press counts as in the header when it falls within the first row's height.
    m_pressInHeader = y <= MSFlexGrid2->RowHeight(0);
}

void Frm合同到期提醒::MSFlexGrid2_DblClick()
{
    // Sorting runs on every double click, using the press position recorded by MouseDown.
    收款列表排序.Sort();
    // A double click on a heading sorts; it opens nothing.
    if (m_pressInHeader) return;
    打开合同(*m_due[0]);
}

void Frm合同到期提醒::MSFlexGrid3_Click()
{
    const int pressed = MSFlexGrid3->MouseRow();
    // Clicks on the fixed header rows open nothing.
    if (pressed >= 0 && pressed < MSFlexGrid3->FixedRows()) return;
    打开合同(*m_due[1]);
}

void Frm合同到期提醒::打开合同(const DueList& list)
{
    const int r = list.grid.Row();
    const DueRow* due = list.rows.find(r);
    // Rows without a tied contract, such as the header, open nothing.
    if (!due) return;
    const ShownDepartment& department = list.departments[size_t(due->department)];
    // A row whose department text is blank opens nothing.
    if (department.text.trimmed().isEmpty()) return;
    const auto& open = contract::contractHandovers().Frm合同信息;
    // The record window may not be registered; the user is told instead.
    if (!open) {
        MsgBox(contract::windowNotAvailableText(QStringLiteral("合同信息")));
        return;
    }
    contract::RecordWindowHandover h;
    // The contract opens read-only, identified by its id and trimmed number and department.
    h.mode = contract::RecordMode::查看;
    h.departmentCode = department.code.trimmed();
    h.departmentText = department.text.trimmed();
    h.number = due->number.trimmed();
    h.id = due->id;
    open(h);
}

void Frm合同到期提醒::MSFlexGrid1_Click() { 标示类型(*MSFlexGrid2, *MSFlexGrid1); }
void Frm合同到期提醒::MSFlexGrid4_Click() { 标示类型(*MSFlexGrid3, *MSFlexGrid4); }

void Frm合同到期提醒::标示类型(FlexGrid& list, FlexGrid& counts)
{
    // Marking needs at least one data row in both grids.
    if (list.Rows() <= 1 || counts.Rows() <= 1) return;
    const int countRow = counts.Row();
    if (countRow < counts.FixedRows()) return;
    const QString type = counts.TextMatrix(countRow, CountCol::合同类型名称);
    const bool redraw = list.Redraw();
    // Redraw is suspended while every cell is recoloured and restored to its earlier state
    // afterwards.
    list.setRedraw(false);
    for (int r = 1; r < list.Rows(); ++r) {
        const bool marked = list.TextMatrix(r, ListCol::合同类型) == type;
        list.setRow(r);
        // Colouring starts at 合同编号, leaving 序 and the merged department column unmarked.
        for (int c = ListCol::合同编号; c < list.Cols(); ++c) {
            list.setCol(c);
            // Unmatched rows are reset to black on white, so only one type stays marked at a time.
            list.setCellForeColor(marked ? kMarkedText : QColor(Qt::black));
            list.setCellBackColor(marked ? kMarkedBack : QColor(Qt::white));
        }
    }
    list.setRedraw(redraw);
    list.setRow(1);
    list.setCol(1);
    counts.setCol(0);
    // The chosen count row is selected across all its columns.
    counts.setColSel(counts.Cols() - 1);
}

// ---------------------------------------------------------------- output

void Frm合同到期提醒::Command1_Click()
{
    // The visible tab decides which list and sheet name are exported.
    const bool receipts = SSTab1->currentIndex() == 0;
    FlexGrid* list = receipts ? MSFlexGrid2 : MSFlexGrid3;
    const QString sheet = receipts ? QStringLiteral("收款到期合同") : QStringLiteral("付款到期合同");
    auto* excel = Forms::get<frmToExcel>();
    excel->takeColumns(exportTableOf(*list));
    // The title carries the cut-off of the last load, not the box's current text.
    excel->setTitles(dateText(到期截止日期) + QStringLiteral("到期合同"), sheet);
    excel->ShowModal();
}

void Frm合同到期提醒::Command2_Click() { Unload(); }

// ---------------------------------------------------------------- layout

void Frm合同到期提醒::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    Form_Resize();
}

void Frm合同到期提醒::Form_Resize()
{
    // Layout is worked in twips and converted back to pixels when applied.
    const auto tw = [](int pixels) { return pixelsToTwips(pixels); };
    const int innerWidth = tw(width()), innerHeight = tw(height());
    const int outerHeight = tw(frame()->height());
    const auto setWidth = [](QWidget* w, int twips) {
        // Negative sizes, from a window too small, are ignored and the widget keeps its size.
        if (twips >= 0) w->resize(px(twips), w->height());
    };
    const auto setHeight = [](QWidget* w, int twips) {
        if (twips >= 0) w->resize(w->width(), px(twips));
    };

    // The days panel stays 100 twips from the right edge and never moves left of 0.
    Picture2->move(std::max(0, px(innerWidth - tw(Picture2->width()) - 100)), Picture2->y());
    setWidth(SSTab1, innerWidth + 10);
    setHeight(SSTab1, outerHeight - tw(Picture1->height()) - 580);

    // The shapes keep inside their tab page, which is a little narrower
    // than the tab control.
    const QWidget* page = Shape2->parentWidget();
    int shapeWidth = tw(SSTab1->width()) - 100;
    // Once its page is laid out, the shape is kept 30 twips inside the page's right edge.
    if (page->width() > 0) shapeWidth = std::min(shapeWidth, tw(page->width()) - tw(Shape1->x()) - 30);
    setWidth(Shape1, shapeWidth);
    setWidth(MSFlexGrid1, tw(Shape1->width()) - 110);
    setWidth(Shape2, tw(Shape1->width()));
    // The shape ends 700 twips above the window's bottom, and never below
    // its tab page.
    const int pageTop = tw(page->mapTo(this, QPoint(0, 0)).y());
    // Example: an inner height of 9000 twips with the shape at 1200 from the top gives 9000 − 1200
    // − 700 = 7100.
    int shapeHeight = innerHeight - (pageTop + tw(Shape2->y())) - 700;
    if (page->height() > 0) shapeHeight = std::min(shapeHeight, tw(page->height()) - tw(Shape2->y()) - 60);
    setHeight(Shape2, shapeHeight);
    setWidth(MSFlexGrid2, tw(MSFlexGrid1->width()));
    setHeight(MSFlexGrid2, tw(Shape2->height()) - 100);

    // The payment tab's shapes and grids copy the receipt tab's sizes.
    Shape5->resize(Shape1->size());
    Shape4->resize(Shape2->size());
    MSFlexGrid3->resize(MSFlexGrid2->size());
    MSFlexGrid4->resize(MSFlexGrid1->size());

    setWidth(Picture1, tw(SSTab1->width()) - 200);
    // The button bar sits 100 twips below the tab control.
    Picture1->move(Picture1->x(), px(tw(SSTab1->y()) + tw(SSTab1->height()) + 100));
}

void Frm合同到期提醒::Picture1_Resize()
{
    const auto tw = [](int pixels) { return pixelsToTwips(pixels); };
    const int bar = tw(Picture1->width());
    // Buttons are laid right to left: 关闭 200 twips from the bar's edge, then 输出 and 设置, each 100
    // twips apart.
    Command2->move(px(bar - tw(Command2->width()) - 200), Command2->y());
    Command1->move(px(tw(Command2->x()) - 100 - tw(Command1->width())), Command1->y());
    Command3->move(px(tw(Command1->x()) - 100 - tw(Command3->width())), Command3->y());
}

void Frm合同到期提醒::Text1_KeyPress(int& KeyAscii)
{
    // Backspace (8) is let through; any other non-digit is cancelled.
    if (!isDayDigit(KeyAscii) && KeyAscii != 8) KeyAscii = 0;
}

bool Frm合同到期提醒::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture1 && event->type() == QEvent::Resize) Picture1_Resize();
    if (watched == Shape2->parentWidget() && event->type() == QEvent::Resize) Form_Resize();
    if (watched == Text1 && event->type() == QEvent::FocusIn) {
        // A new number replaces the old one, as in the other number boxes; again
        // once a click has placed the cursor.
        Text1->selectAll();
        // The second selection runs after the event loop turns, because a click places the cursor
        // after focus arrives.
        QTimer::singleShot(0, Text1, [this] { Text1->selectAll(); });
    }
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        int ascii = typedKey(*static_cast<QKeyEvent*>(event));
        // Keys without a character (arrows, Delete, Tab) move and edit as usual.
        if (!ascii) return Form::eventFilter(watched, event);
        Text1_KeyPress(ascii);
        // A cancelled key is swallowed so the box never sees it.
        if (ascii == 0) return true;
    }
    return Form::eventFilter(watched, event);
}

void Frm合同到期提醒::AdjustColWidth(const QWidget& frm, FlexGrid& grid, const QVariant& unused, double extra)
{
    Q_UNUSED(unused);
    WidestText widest(frm.font(), std::max(grid.Cols(), 0));
    for (int c = 0; c < grid.Cols(); ++c) {
        // Hidden columns, of width 0, stay hidden.
        if (grid.ColWidth(c) == 0) continue;
        if (grid.Rows() > 0) grid.forEachText(c, 0, grid.Rows() - 1, [&](QStringView t) { widest.add(c, t); });
        // Example: a widest text of 800 with extra 100 gives 800 + 100 + 250 = 1150 twips; the
        // header row is measured too.
        grid.setColWidth(c, int(std::ceil(widest.widest(c) + extra + 250)));
    }
}

}  // namespace corvane
