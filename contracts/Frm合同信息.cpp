// The contract record window: its events, its opening and sizing, the
// hand-over that starts every open, leaving, and the plan windows it opens.
// The rest of its behaviour lives in rooms of one job each, beside it:
// Load (a contract into the boxes and the buttons its state offers), Save,
// States, Pickers, Dates, Approval and Renewal.

#include "contracts/Frm合同信息.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/Changes.h"
#include "app/LoginContext.h"
#include "contracts/ContractRecordRules.h"
#include "contracts/ContractRecordWindow.h"
#include "contracts/Frm合同信息Texts.h"
#include "db/TextLength.h"
#include "platform/DateBox.h"
#include "platform/InputRules.h"
#include "platform/KeyboardChoice.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace corvane {

using namespace contract;
using namespace contract::record;

namespace {

const QString kDiscard = QStringLiteral("合同信息已修改，是否放弃修改？");

}  // namespace

void Frm合同信息::connectEvents()
{
    // A contract that moved on elsewhere (submitted for countersign) is
    // shown as stored, with the buttons its new state offers.
    connect(&changes(), &Changes::contractProgressed, this, [this](qint64 id) {
        if (contractId() == id) 显示合同信息();
    });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
    connect(Command14, &QPushButton::clicked, this, [this] { Command14_Click(); });
    connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
    connect(Command16, &QPushButton::clicked, this, [this] { Command16_Click(); });
    connect(Command17, &QPushButton::clicked, this, [this] { Command17_Click(); });
    connect(Command18, &QPushButton::clicked, this, [this] { Command18_Click(); });
    connect(Command19, &QPushButton::clicked, this, [this] { Command19_Click(); });
    connect(Command20, &QPushButton::clicked, this, [this] { Command20_Click(); });
    connect(Command21, &QPushButton::clicked, this, [this] { Command21_Click(); });
    connect(Command22, &QPushButton::clicked, this, [this] { Command22_Click(); });
    connect(Command24, &QPushButton::clicked, this, [this] { Command24_Click(); });
    connect(Command25, &QPushButton::clicked, this, [this] { Command25_Click(); });
    connect(Command26, &QPushButton::clicked, this, [this] { Command26_Click(); });
    connect(Command27, &QPushButton::clicked, this, [this] { Command27_Click(); });
    connect(Command28, &QPushButton::clicked, this, [this] { Command28_Click(); });
    connect(Command29, &QPushButton::clicked, this, [this] { Command29_Click(); });
    connect(Command30, &QPushButton::clicked, this, [this] { Command30_Click(); });
    connect(Command31, &QPushButton::clicked, this, [this] { Command31_Click(); });
    for (int i = 0; i < 3; ++i)
        connect(Command23[size_t(i)], &QPushButton::clicked, this, [this, i] { Command23_Click(i); });
    connect(Image1, &QToolButton::clicked, this, [this] { Image1_Click(); });
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    for (int i = 0; i < 2; ++i) {
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        connect(Option2[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Option2_Click(i);
        });
    }
    const auto takeType = [this] {
        m_edited = true;
        List1_Click();
    };
    connect(List1, &QListWidget::itemClicked, this, takeType);
    chooseFromKeyboard(*List1, KeyChoice::DropDown, takeType);
    connect(List2, &QListWidget::itemClicked, this, [this] { List2_Click(); });
    // Esc in a calendar or a list over the sheet or the renewal panel closes
    // that only; the panel and what was typed in it stay.
    for (QWidget* floating : {static_cast<QWidget*>(MonthView1), static_cast<QWidget*>(MonthView2),
                              static_cast<QWidget*>(List1), static_cast<QWidget*>(List2)})
        addFloatingControl(floating);
    chooseFromKeyboard(*List2, KeyChoice::DropDown, [this] { List2_Click(); });
    connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });
    connect(MSFlexGrid3, &FlexGrid::Click, this, [this] { MSFlexGrid3_Click(); });
    chooseFromKeyboard(*MSFlexGrid3, KeyChoice::TakeOnly, [this] { MSFlexGrid3_Click(); });
    connect(MSFlexGrid2, &FlexGrid::Click, this, [this] { MSFlexGrid2_Click(); });
    chooseFromKeyboard(*MSFlexGrid2, KeyChoice::TakeOnly, [this] { MSFlexGrid2_Click(); });
    const auto takeDate = [this](const QDate& d) {
        m_edited = true;
        MonthView1_DateClick(d);
    };
    connect(MonthView1, &QCalendarWidget::clicked, this, takeDate);
    chooseFromKeyboard(*MonthView1, takeDate);
    connect(MonthView2, &QCalendarWidget::clicked, this, [this](const QDate& d) { MonthView2_DateClick(d); });
    chooseFromKeyboard(*MonthView2, [this](const QDate& d) { MonthView2_DateClick(d); });
    // A date typed whole is taken as the calendar's is; the state dates
    // take typing while their calendar button is offered.
    holdsDateText(*Text1[5]);
    holdsDateText(*Text1[6]);
    holdsDateText(*Text1[10], Command15);
    holdsDateText(*Text1[11], Command26);
    holdsDateText(*Text1[12], Command12);
    holdsDateText(*Text5[2]);
    holdsDateText(*Text5[3]);
    // A date's "…" is no Tab stop: Tab goes on to the next box, and F4 in
    // the box drops the calendar.
    const std::pair<QWidget*, QPushButton*> calendars[] = {
        {Text1[5], Command13},  {Text1[6], Command14},    {Text1[10], Command15},  {Text1[11], Command26},
        {Text1[12], Command12}, {Text5[2], Command23[1]}, {Text5[3], Command23[2]}};
    for (const auto& [box, button] : calendars) calendarOfBox(*box, *button);
    // So is the "…" of 补合同类型, inside the box's end: F4 drops the types.
    buttonOfBox(*Text5[5], *Command23[0], QStringLiteral("选择合同类型"));
    for (int i = 0; i < int(Text1.size()); ++i) {
        connect(Text1[size_t(i)], &TextBox::Change, this, [this, i] { Text1_Change(i); });
        connect(Text1[size_t(i)], &TextBox::GotFocus, this, [this, i] { Text1_GotFocus(i); });
        connect(Text1[size_t(i)], &TextBox::Edited, this, [this] { m_edited = true; });
    }
    for (QWidget* w : {Picture1, Picture2, Picture3}) w->installEventFilter(this);
}

void Frm合同信息::applyInputRules()
{
    // Each box takes no more than its column holds.
    auto lengthOf = [](const char* column) {
        return schema::textLength(QStringLiteral("合同信息"), QString::fromUtf8(column));
    };
    const std::pair<int, const char*> sheet[] = {{0, "合同名称"},   {1, "合同编号"}, {2, "对方单位"},
                                                 {8, "对方签约人"}, {9, "签约人"},   {13, "中止原因"}};
    for (const auto& [box, column] : sheet) Text1[size_t(box)]->setMaxLength(lengthOf(column));
    const char* counterparty[] = {"对方单位", "对方开户行", "对方帐号", "对方税号"};
    for (int i = 0; i < 4; ++i) applyLineRules(Text4[size_t(i)], lengthOf(counterparty[i]));
    applyLineRules(Text5[0], lengthOf("合同名称"));
    applyLineRules(Text5[1], lengthOf("合同编号"));
    for (int i : {2, 3, 4, 5}) applyLineRules(Text5[size_t(i)], 0);
}

bool Frm合同信息::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == Picture1) Picture1_Resize();
        else if (watched == Picture2) Picture2_Resize();
        else if (watched == Picture3) Picture3_Resize();
    } else if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < int(Text5.size()); ++i)
            if (watched == Text5[size_t(i)]) Text5_GotFocus(i);
    }
    return Form::eventFilter(watched, event);
}

void Frm合同信息::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    Form_Resize();
}

// ---------------------------------------------------------------- load, activate, layout

void Frm合同信息::Form_Load()
{
    StatusBar1->showLogin();
    // Without the types or the suppliers the window cannot work: one error
    // box, and the opener closes it again.
    m_loadFailed = !合同类型列表();
    // Attachments are copied here before they are opened.
    TempFolder();

    for (int c = 0; c < MSFlexGrid3->Cols(); ++c) MSFlexGrid3->setColAlignment(c, flexAlignCenterCenter);
    MSFlexGrid3->setColWidth(MSFlexGrid3->Cols() - 1, 0);
    MSFlexGrid3->setRows(1);
    MSFlexGrid2->setRows(1);
    for (int c = 0; c < MSFlexGrid2->Cols(); ++c) MSFlexGrid2->setColAlignment(c, flexAlignCenterCenter);

    if (!m_loadFailed) m_loadFailed = !供方列表(false);
    MonthView1->setSelectedDate(Today());
}

void Frm合同信息::Form_Activate()
{
    if (m_mode != RecordMode::新增) {
        // Another workstation's changes show on every activation, but never
        // at the price of the clerk's own unsaved typing.
        if (!m_edited) 显示合同信息();
        return;
    }
    Check1->setChecked(false);
    Text1[1]->setLocked(false);
    Frame1->setEnabled(false);
    Frame3->setEnabled(false);
    Command2->setEnabled(true);
    Command5->setEnabled(true);
}

void Frm合同信息::Form_Resize()
{
    const int status = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - status, width(), status);
    Picture1->setGeometry(0, height() - status - Picture1->height(), width(), Picture1->height());
    const int w = width() - Picture2->x() - px(30);
    const int h = height() - Picture1->height() - status - Picture2->y();
    if (w > 0 && h > 0) Picture2->resize(w, h);
}

void Frm合同信息::Picture1_Resize() { Picture5->move((Picture1->width() - Picture5->width()) / 2, Picture5->y()); }

void Frm合同信息::Picture2_Resize()
{
    const int h = Picture2->height() - px(60);
    Picture3->move((Picture2->width() - Picture3->width()) / 2, px(30));
    if (h > 0) Picture3->resize(Picture3->width(), h);
    Picture6->move(Picture3->x(), Picture2->height() - Picture6->height());
}

void Frm合同信息::Picture3_Resize()
{
    const int gap = px(45);
    Frame1->move(Frame1->x(), Picture3->height() - Frame1->height() - gap);
    Frame3->move(Frame3->x(), Frame1->y() - Frame3->height() - gap);
    Picture4->move(Picture4->x(), Frame3->y() - Picture4->height());
    const int termsHeight = Picture4->y() - Text1[7]->y();
    if (termsHeight > 0) Text1[7]->resize(Text1[7]->width(), termsHeight);
}

// ---------------------------------------------------------------- the hand-over every open starts from

void Frm合同信息::清空界面()
{
    for (TextBox* t : Text1) t->setText(QString());
    for (QLineEdit* t : Text4) t->clear();
    for (QLineEdit* t : Text5) t->clear();
    Text2->clear();
    Text3->clear();
    Label1[18]->clear();
    Picture8->hide();
    Picture9->hide();
    MonthView1->hide();
    for (QPushButton* b :
         {Command3, Command5, Command8, Command9, Command10, Command11, Command16, Command18, Command19, Command20})
        b->setEnabled(false);
    for (QPushButton* b : {Command12, Command15, Command26}) b->hide();
    Command21->show();
    Command9->setText(QStringLiteral("提交"));
}

void Frm合同信息::startAsCreated()
{
    清空界面();
    m_contractId.reset();
    m_supplierCode.clear();
    m_qualified = false;
    m_administrativeNumber.clear();
    Label1[17]->clear();
    for (QWidget* w : {static_cast<QWidget*>(Picture6), static_cast<QWidget*>(Picture10),
                       static_cast<QWidget*>(MonthView2), static_cast<QWidget*>(List1), static_cast<QWidget*>(List2)})
        w->hide();
    List1->setCurrentRow(-1);
    MSFlexGrid1->setRows(1);
    MSFlexGrid2->setRows(1);
    m_attachments->clear();

    for (QPushButton* b : {Command2, Command31}) b->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command4),
                       static_cast<QWidget*>(Command7), static_cast<QWidget*>(Command17),
                       static_cast<QWidget*>(Command29), static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame3)})
        w->setEnabled(true);
    Command10->hide();
    for (QPushButton* b : {Command13, Command14}) b->hide();
    Label1[16]->hide();
    Command7->setText(QStringLiteral("收付款计划"));
    Command18->setText(QStringLiteral("合同生效"));
    Check1->setChecked(false);
    Check2->setChecked(true);
    Text1[1]->setText(kAskNumber);
    Text1[1]->setLocked(false);

    供方开户行.clear();
    供方帐号.clear();
    供方税号.clear();
    m_supplierPicked = false;
    m_edited = false;
    m_version = {};
}

void Frm合同信息::beginNewContract()
{
    // A new contract starts from an empty sheet, as in a fresh window: none
    // of the previous contract's texts, state or attachments stay.
    startAsCreated();
}

void Frm合同信息::takeHandover(const contract::RecordWindowHandover& h)
{
    const bool adding = h.mode == RecordMode::新增;
    // A contract deleted since its row was listed opens nothing; a window
    // not shown before goes again.
    if (!adding && h.id && saidGone(*h.id, kDeletedNotOpened)) {
        if (!frame()->isVisible()) Unload();
        return;
    }
    const bool sameContract = !adding && m_mode != RecordMode::新增 && m_contractId == h.id;
    if (hasUnsavedEdits()) {
        // The typing in question is in front of the clerk when asked about,
        // not behind the list.
        Show();
        if (sameContract || !discardEditsAllowed()) return;
    }
    // Whatever the window showed before, this contract starts from the
    // state a fresh window has; its own row decides the rest.
    if (adding) beginNewContract();
    else startAsCreated();
    m_mode = h.mode;
    m_departmentCode = h.departmentCode;
    Text3->setText(h.departmentText);
    if (!adding && h.id) showContract(h.number, *h.id);

    // Showing a window that is already the active one activates nothing, yet
    // the hand-over must reach Form_Activate.
    QMdiArea* area = FormRegistry::instance().mdiArea();
    const bool shown = frame()->isVisible();
    const bool active = area && subWindow() && area->activeSubWindow() == subWindow();
    Show();
    if (shown && (!area || active)) activate();
    // A new contract is typed from its name on; the window's chain would
    // start the keyboard on the read-only department at the bottom.
    if (adding) Text1[0]->setFocus(Qt::OtherFocusReason);
}

void Frm合同信息::showContract(const QString& number, qint64 id)
{
    Text1[1]->setText(number);
    m_contractId = id;
    Text1[1]->setLocked(true);
}


// ---------------------------------------------------------------- exit and plan windows

bool Frm合同信息::discardEditsAllowed()
{
    if (!m_edited) return true;
    // 否 is the default: Enter keeps the typing.
    if (MsgBox(kDiscard, vbYesNo + vbQuestion + vbDefaultButton2) != vbYes) return false;
    m_edited = false;
    return true;
}

void Frm合同信息::Form_Unload(int& Cancel)
{
    if (!discardEditsAllowed()) Cancel = 1;
}

void Frm合同信息::Command6_Click()
{
    if (!discardEditsAllowed()) return;
    Unload();
}

void Frm合同信息::announceWritten(const std::vector<qint64>& ids) { emit changes().contractsEdited(ids); }

void Frm合同信息::Command16_Click()
{
    const auto& open = recordWindowSeams().frm合同履行计划;
    if (!open) return showMissing(QStringLiteral("设置履行计划"));
    open({contractId().value_or(0), Text1[1]->text(), Text1[0]->text()});
}

void Frm合同信息::Command7_Click()
{
    const int index = List1->currentRow();
    if (index < 0 || index >= 类型类别.size()) {
        MsgBox(kChooseType, vbOKOnly);
        return;
    }
    const auto& open = recordWindowSeams().frm合同收付款计划设置;
    if (!open) return showMissing(QStringLiteral("收付款计划"));
    InstalmentPlanHandover h;
    h.id = contractId().value_or(0);
    h.number = Text1[1]->text().trimmed();
    h.name = Text1[0]->text().trimmed();
    h.amount = typedAmount();
    h.start = typedDate(5);
    h.end = typedDate(6);
    h.side = 类型类别[index] == 收款合同 ? InstalmentSide::收款 : InstalmentSide::付款;
    open(h);
}

}  // namespace corvane
