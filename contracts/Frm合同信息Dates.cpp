// The record window's dates: the calendar behind each date box, the term
// label, and the main-terms templates.

#include "contracts/Frm合同信息.h"

#include <QFileInfo>

#include "contracts/ContractFormats.h"
#include "contracts/ContractRecordRules.h"
#include "contracts/Frm合同信息Texts.h"
#include "platform/Dates.h"
#include "platform/Services.h"
#include "platform/TextFile.h"
#include "platform/Widgets.h"

namespace corvane {

using namespace contract;
using namespace contract::record;

// ---------------------------------------------------------------- dates and term

void Frm合同信息::openCalendar(int index)
{
    if (index == 5 || index == 6) {
        const QFrame* frame = Shape1[size_t(index)];
        MonthView1->move(frame->x(), frame->y() + frame->height());
    } else {
        const TextBox* box = Text1[size_t(index)];
        MonthView1->move(Frame1->x() + box->x(), Frame1->y() + box->y() - MonthView1->height());
    }
    MonthView1->setVisible(MonthView1->isHidden());
    m_calendarBox = index;
    // Every calendar opens whole and in front, the 生效日期 one too, whose
    // place would leave it behind the frame and cut off at the sheet's edge.
    bringInside(MonthView1);
}

void Frm合同信息::Command13_Click() { openCalendar(5); }
void Frm合同信息::Command14_Click() { openCalendar(6); }
void Frm合同信息::Command15_Click() { openCalendar(10); }
void Frm合同信息::Command26_Click() { openCalendar(11); }
void Frm合同信息::Command12_Click() { openCalendar(12); }

void Frm合同信息::MonthView1_DateClick(const QDate& date)
{
    if (m_calendarBox >= 0 && m_calendarBox < int(Text1.size())) Text1[size_t(m_calendarBox)]->setText(dateText(date));
    MonthView1->hide();
}

void Frm合同信息::Text1_Change(int index)
{
    if (index != 5 && index != 6) return;
    if (const auto label = termLabelText(Text1[5]->text(), Text1[6]->text())) Label1[17]->setText(*label);
}

void Frm合同信息::Text1_GotFocus(int index)
{
    if (Command9->text() != QStringLiteral("提交")) {
        Command13->hide();
        Command14->hide();
        return;
    }
    Command13->setVisible(index == 5);
    Command14->setVisible(index == 6);
    // The placeholder of automatic numbering stays: the save needs it.
    if (m_mode == RecordMode::新增 && index == 1 && !Check1->isChecked()) Text1[1]->setText(QString());
}

// ---------------------------------------------------------------- main-terms templates

std::optional<QString> Frm合同信息::templatePath() const
{
    // Department and type texts come from the database: a text that makes no
    // plain file name in the program folder writes and reads nothing.
    const QString name = Text3->text() + Text1[3]->text() + QStringLiteral("主要条款.TXT");
    const auto path = ProgramFilePath(name);
    if (!path) ShowStandardError(0, QStringLiteral("无法用“") + name + QStringLiteral("”作为模板文件名"));
    return path;
}

void Frm合同信息::Command17_Click()
{
    if (MsgBox(QStringLiteral("确认要把当前的主要条款内容保存为模块？"), vbYesNo + vbQuestion) != vbYes) return;
    if (Text1[3]->text().isEmpty()) {
        MsgBox(kChooseType);
        return;
    }
    const auto path = templatePath();
    if (!path) return;
    QString text = Text1[7]->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString error;
    if (!writeGbkLines(*path, text.split(QLatin1Char('\n')), &error)) ShowStandardError(0, error);
}

void Frm合同信息::Command29_Click()
{
    if (Text1[3]->text().isEmpty()) {
        MsgBox(kChooseType);
        return;
    }
    const auto path = templatePath();
    if (!path || !QFileInfo::exists(*path)) return;
    QString error;
    const auto content = readGbkFile(*path, &error);
    if (!content) return ShowStandardError(0, error);
    QStringList lines = content->split(QLatin1Char('\n'));
    // A file ends with a line break; it opens no further line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QString box = Text1[7]->text();
    for (const QString& line : lines) box = box.isEmpty() ? line : box + QLatin1Char('\n') + line;
    Text1[7]->setText(box);
}

}  // namespace corvane
