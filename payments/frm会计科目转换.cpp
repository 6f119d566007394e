/*
 * Edits the mappings from bill subjects to accounting subjects: a list of all mappings, boxes for
 * the selected one, and buttons to add, save, delete and leave. Command1's caption is the mode: 新增
 * means the boxes edit the selected mapping, 取消 means they hold a new one. Selecting a row loads
 * its mapping and keeps it in m_shown, which Command2 passes to updateMapping so only the user's
 * changes are written. The accounting subject box is read-only and filled through the browser
 * Command5 opens.
 */
#include "payments/frm会计科目转换.h"

#include <QLabel>
#include <QPointer>

#include "app/Helpers.h"
#include "app/LoginContext.h"
#include "app/LoginStatusBar.h"
#include "db/TextLength.h"
#include "payments/SubjectConversion.h"
#include "payments/frm会计科目浏览.h"
#include "platform/InputRules.h"
#include "platform/KeyboardEntry.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace corvane {

using namespace payments;

namespace {
// These captions are compared as the mode flag as well as shown.
const QString kNew = QStringLiteral("新增");
const QString kCancel = QStringLiteral("取消");
const QString kNothingToChange = QStringLiteral("没有可以修改的科目!");
const QString kNothingToDelete = QStringLiteral("没有可以删除的信息!");
// A mapping's boxes take what its row of 票据科目转换 holds.
int mappingColumn(const char* column)
{
    // Box length limits follow the column widths of 票据科目转换.
    return schema::textLength(QStringLiteral("票据科目转换"), QString::fromUtf8(column));
}
}  // namespace

frm会计科目转换::frm会计科目转换()
{
    buildLayout();
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    // clearBoxes clears the selection, which emits this signal too; the empty check keeps that
    // from loading a mapping.
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!List1->selectedItems().isEmpty()) List1_Click();
    });
}

void frm会计科目转换::buildLayout()
{
    setObjectName(QStringLiteral("frm会计科目转换"));
    setCaption(QStringLiteral("会计科目转换"));
    setFixedSize(px(8400), px(5400));
    useLayoutFace(this);
    auto label = [this](const QString& name, const QString& caption, int left, int top) {
        auto* l = named(new QLabel(caption, this), name);
        place(l, left, top + 30, 1200, 255);
    };
    label(QStringLiteral("Label1"), QStringLiteral("发票科目代号"), 240, 240);
    Text1 = named(new QLineEdit(this), QStringLiteral("Text1"));
    applyLineRules(Text1, mappingColumn("发票科目代号"));
    place(Text1, 1500, 240, 3000, 300);
    label(QStringLiteral("Label2"), QStringLiteral("发票科目名称"), 240, 720);
    Text2 = named(new QLineEdit(this), QStringLiteral("Text2"));
    applyLineRules(Text2, mappingColumn("发票科目名称"));
    place(Text2, 1500, 720, 3000, 300);
    label(QStringLiteral("Label3"), QStringLiteral("会计科目"), 240, 1200);
    Text3 = named(new QLineEdit(this), QStringLiteral("Text3"));
    Text3->setReadOnly(true);
    place(Text3, 1500, 1200, 2610, 300);
    Command5 = button(this, QStringLiteral("Command5"), QStringLiteral("…"));
    place(Command5, 4140, 1200, 360, 300);
    label(QStringLiteral("Label4"), QStringLiteral("备    注"), 240, 1680);
    Text4 = named(new TextBox(this, true), QStringLiteral("Text4"));
    Text4->setMaxLength(mappingColumn("备注"));
    place(Text4, 1500, 1680, 3000, 1800);
    label(QStringLiteral("Label5"), QStringLiteral("发票科目明细"), 4800, 60);
    List1 = named(new QListWidget(this), QStringLiteral("List1"));
    place(List1, 4800, 420, 3360, 3780);
    Command1 = button(this, QStringLiteral("Command1"), kNew);
    place(Command1, 240, 4380, 1200, 420);
    Command2 = button(this, QStringLiteral("Command2"), QStringLiteral("确定"));
    place(Command2, 1560, 4380, 1200, 420);
    Command3 = button(this, QStringLiteral("Command3"), QStringLiteral("删除"));
    place(Command3, 2880, 4380, 1200, 420);
    Command4 = button(this, QStringLiteral("Command4"), QStringLiteral("退出"));
    place(Command4, 6960, 4380, 1200, 420);
    StatusBar1 = new LoginStatusBar(this);
    place(StatusBar1, 0, 5040, 8400, 360);
}

void frm会计科目转换::Form_Load()
{
    CenterForm(*this);
    StatusBar1->showClock();
    StatusBar1->panels[1]->setText(QLatin1Char(' ') + Login().当前部门名称);
    StatusBar1->panels[3]->setText(QLatin1Char(' ') + Login().当前岗位名称);
    转换列表();
}

QString frm会计科目转换::selectedCode() const
{
    const QList<QListWidgetItem*> chosen = List1->selectedItems();
    if (chosen.isEmpty()) return QString();
    // The code is the row text up to its first blank, as 转换列表 writes it; empty when nothing is
    // selected.
    return chosen.front()->text().section(QLatin1Char(' '), 0, 0);
}

void frm会计科目转换::clearBoxes()
{
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Text4->clear();
    List1->clearSelection();
}

void frm会计科目转换::转换列表()
{
    const auto list = conversionList();
    // Emptied before the read is checked, so a failed read leaves the list empty.
    List1->clear();
    if (!list) {
        reportDbError(list.error());
        return;
    }
    for (const Mapping& m : *list) List1->addItem(m.发票科目代号 + QLatin1Char(' ') + m.发票科目名称);
    if (List1->count() > 0) {
        // Selecting the first row runs List1_Click through the selection signal and fills the
        // boxes.
        List1->setCurrentRow(0);
        List1->item(0)->setSelected(true);
    }
}

void frm会计科目转换::List1_Click()
{
    const auto found = mappingOf(selectedCode());
    if (!found) {
        reportDbError(found.error());
        return;
    }
    // m_shown is the base updateMapping compares against; a row gone since the list was read
    // leaves it empty and the boxes as they were.
    m_shown = found->value_or(Mapping());
    if (*found) {
        const Mapping& m = **found;
        Text1->setText(m.发票科目代号);
        Text2->setText(m.发票科目名称);
        Text3->setText(m.会计科目代号 + QLatin1Char(' ') + m.会计科目名称);
        Text4->setPlainText(m.备注);
    }
    // Showing a mapping leaves add mode and locks the code box.
    Text1->setReadOnly(true);
    Command1->setText(kNew);
}

void frm会计科目转换::Command1_Click()
{
    // 新增 enters add mode with empty, editable boxes; pressing 取消 only restores the caption and
    // leaves the boxes as they are.
    if (Command1->text() == kNew) {
        Command1->setText(kCancel);
        clearBoxes();
        Text1->setReadOnly(false);
        Text1->setFocus();
        return;
    }
    Command1->setText(kNew);
}

void frm会计科目转换::Command2_Click()
{
    // A box of blanks only is as empty as an empty one.
    if (Text1->text().trimmed().isEmpty()) {
        refuseAt(*Text1, QStringLiteral("发票科目代号不能为空!"), vbInformation);
        return;
    }
    if (Text2->text().trimmed().isEmpty()) {
        refuseAt(*Text2, QStringLiteral("发票科目名称不能为空!"), vbInformation);
        return;
    }
    if (Text3->text().trimmed().isEmpty()) {
        refuseAt(*Command5, QStringLiteral("会计科目不能为空!"), vbInformation);
        return;
    }
    const QString subject = Text3->text();
    const int blank = subject.indexOf(QLatin1Char(' '));
    // The subject box splits at its first blank: "5501 管理费用" gives code 5501 and name 管理费用; text
    // without a blank becomes the code with an empty name.
    Mapping m{Text1->text().trimmed(), Text2->text().trimmed(), blank < 0 ? subject : subject.left(blank),
              blank < 0 ? QString() : subject.mid(blank + 1), Text4->toPlainText().trimmed()};
    DbError error;
    if (Command1->text() == kCancel) {
        switch (insertMapping(m, Login().当前工号, Now(), &error)) {
        case MappingOutcome::Done: break;
        case MappingOutcome::Duplicate: MsgBox(QStringLiteral("发票科目代号已存在!"), vbInformation); return;
        default: ShowStandardError(error.number, error.description); return;
        }
        // The reload selects the first row, whose List1_Click sets the caption to 新增; setting 取消
        // again and clearing the boxes keeps the window ready for the next new mapping.
        转换列表();
        Command1->setText(kCancel);
        clearBoxes();
        return;
    }
    const QString code = selectedCode();
    // Saving an edit needs a selected row, whose code locates the mapping.
    if (List1->selectedItems().isEmpty()) {
        MsgBox(kNothingToChange, vbInformation);
        return;
    }
    // Failed, Changed and Duplicate leave the list and boxes untouched; Done and NoRow reload the
    // list.
    const MappingOutcome outcome = updateMapping(code, m_shown, m, Login().当前工号, Now(), &error);
    if (outcome == MappingOutcome::Failed) {
        ShowStandardError(error.number, error.description);
        return;
    }
    if (outcome == MappingOutcome::Changed) {
        // The boxes keep what the user typed.
        MsgBox(QStringLiteral("该科目已被他人修改，本次修改没有保存，请重新选择该科目后再修改!"), vbExclamation);
        return;
    }
    if (outcome == MappingOutcome::Duplicate) {
        MsgBox(QStringLiteral("发票科目代号已存在!"), vbInformation);
        return;
    }
    转换列表();
    Command1->setText(kNew);
    // NoRow: the mapping was deleted meanwhile, and the reload has already dropped it.
    if (outcome == MappingOutcome::NoRow) MsgBox(kNothingToChange, vbInformation);
}

void frm会计科目转换::Command3_Click()
{
    if (List1->count() == 0 || List1->selectedItems().isEmpty()) {
        MsgBox(kNothingToDelete, vbInformation);
        return;
    }
    const QString entry = List1->selectedItems().front()->text();
    if (MsgBox(QStringLiteral("是否要删除  发票科目为= ") + entry + QStringLiteral("的信息？"),
               vbYesNo + vbInformation) != vbYes)
        return;
    DbError error;
    // The delete uses the row's first blank-separated word, its code.
    const MappingOutcome outcome = deleteMapping(entry.section(QLatin1Char(' '), 0, 0), &error);
    if (outcome == MappingOutcome::Failed) {
        ShowStandardError(error.number, error.description);
        return;
    }
    转换列表();
    Command1->setText(kNew);
    clearBoxes();
    // Any outcome other than Done reaching here means the row was already gone.
    MsgBox(outcome == MappingOutcome::Done ? QStringLiteral("删除成功!") : kNothingToDelete, vbInformation);
}

void frm会计科目转换::Command4_Click() { Unload(); }

void frm会计科目转换::Command5_Click()
{
    // One shared browser; each opening replaces its hand-back with this window's.
    auto* browser = Forms::get<frm会计科目浏览>();
    // The browser may outlive this window; its choice is the accounting
    // subject, as code, blank, name.
    browser->handBackTo([self = QPointer<frm会计科目转换>(this)](const payments::ChosenSubject& s) {
        // Once this window is destroyed the QPointer is null and the choice is dropped.
        if (self) self->Text3->setText(s.code + QLatin1Char(' ') + s.name);
    });
    browser->Show();
    browser->ZOrder();
}

}  // namespace corvane
