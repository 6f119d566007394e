/*
 * Builds the simpler export window and runs its export. The constructor lays out the controls in
 * twips, starts a once-a-second clock for the status bar and connects the three buttons. The
 * opener passes in the table with takeTable and the source with setSource before the user presses
 * 输出. To_Execl then reads the path, both titles and the sheet name from Text1 and writes m_table
 * through writeTableToSheet. Command2 closes the window only when the write succeeds and otherwise
 * shows a message box. Command3 just closes it.
 */
#include "app/frm输出到Excel文件.h"

#include <QFileInfo>
#include <QStyle>
#include <QTimer>

#include "app/ExportColumnList.h"
#include "app/GridToSheet.h"
#include "app/frmToExcel.h"
#include "platform/Dates.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "platform/Xlsx.h"

namespace corvane {

frm输出到Excel文件::frm输出到Excel文件()
{
    setObjectName(QStringLiteral("frm输出到Excel文件"));
    setCaption(QStringLiteral("输出到Excel文件"));
    setFont(QFont(QStringLiteral("微软雅黑"), 9));
    keepFixedDialogFrame(*this);
    // The size is given in twips, like every place() call below, and converted to pixels. The
    // frame stays fixed, so nothing needs to reflow.
    setFixedSize(twipsToPixels(3900), twipsToPixels(2970));

    Label1 = new QLabel(QStringLiteral("Excel文件路径/文件名"), this);
    place(named(Label1, QStringLiteral("Label1")), 120, 90, 3000, 270);
    Text1[0] = new QLineEdit(this);
    place(named(Text1[0], QStringLiteral("Text1_0")), 120, 375, 3300, 315);
    Command1 = new QPushButton(this);
    place(named(Command1, QStringLiteral("Command1")), 3450, 375, 330, 315);
    Command1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

    Label2 = new QLabel(QStringLiteral("主标题"), this);
    place(named(Label2, QStringLiteral("Label2")), 120, 825, 900, 270);
    Text1[1] = new QLineEdit(QStringLiteral("Text1"), this);
    place(named(Text1[1], QStringLiteral("Text1_1")), 1050, 795, 2730, 315);
    Label3 = new QLabel(QStringLiteral("标题2"), this);
    place(named(Label3, QStringLiteral("Label3")), 120, 1215, 900, 270);
    // Text1(3) holds the subtitle. On screen it sits between the main title and the sheet name
    // even though its index is the last, so the indexes do not follow the layout order.
    Text1[3] = new QLineEdit(QStringLiteral("Text1"), this);
    place(named(Text1[3], QStringLiteral("Text1_3")), 1050, 1185, 2730, 315);
    Label4 = new QLabel(QStringLiteral("Excel表名"), this);
    place(named(Label4, QStringLiteral("Label4")), 120, 1605, 900, 270);
    Text1[2] = new QLineEdit(QStringLiteral("Text1"), this);
    place(named(Text1[2], QStringLiteral("Text1_2")), 1050, 1575, 2730, 315);

    Check1 = new QCheckBox(QStringLiteral("启动Excel"), this);
    place(named(Check1, QStringLiteral("Check1")), 120, 2085, 1320, 300);
    // Ticked by default. To_Execl passes its state to announceWrittenWorkbook after a successful
    // write.
    Check1->setChecked(true);
    Command2 = new QPushButton(QStringLiteral("输出"), this);
    place(named(Command2, QStringLiteral("Command2")), 1530, 2040, 1080, 375);
    Command3 = new QPushButton(QStringLiteral("取消"), this);
    place(named(Command3, QStringLiteral("Command3")), 2700, 2040, 1080, 375);

    // The column list sits at the right edge, mostly beyond the client area.
    Grid1 = new FlexGrid(this);
    place(named(Grid1, QStringLiteral("Grid1")), 3840, 90, 2400, 840);
    // Two rows with the first fixed: one heading row and one data row to start, and no fixed
    // column.
    Grid1->setRows(2);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(0);

    StatusBar1 = new QStatusBar(this);
    place(named(StatusBar1, QStringLiteral("StatusBar1")), 0, 2595, 3900, 375);
    StatusBar1->setSizeGripEnabled(false);
    Panel1 = new QLabel(StatusBar1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new QLabel(StatusBar1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    StatusBar1->addWidget(Panel1, 1);
    StatusBar1->addWidget(Panel2, 1);
    // Filled once here so the panels are not blank during the first second, before the timer
    // fires.
    showNow();
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, [this] { showNow(); });
    clock->start(1000);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    markColumnsByClick(*Grid1);
}

void frm输出到Excel文件::showNow()
{
    const QDateTime now = Now();
    Panel1->setText(dateText(now.date()));
    Panel2->setText(now.time().toString(QStringLiteral("HH:mm")));
}

bool frm输出到Excel文件::To_Execl()
{
    // When the path comes back empty, or the table has no columns, nothing is written. Command2
    // then reports the failure.
    const QString path = workbookNameFrom(*Text1[0]);
    if (path.isEmpty() || m_table.columnCount() == 0) return false;

    // Each title is centred horizontally and distributed vertically at the size given.
    const auto title = [](const QString& text, double size) {
        return SheetTitle{
            text, {.fontSize = size, .horizontal = xlsx::HAlign::Center, .vertical = xlsx::VAlign::Distributed}};
    };
    // The main title is 18 points and the subtitle 12. cellAttributes carries each cell's italic
    // state and background colour into the sheet.
    GridSheetLayout layout{.titles = {title(Text1[1]->text(), 18), title(Text1[3]->text(), 12)},
                           .cellAttributes = true};
    // Used only for the maintenance-item settings list. The first entry is empty, so the first
    // column is left unchanged, and the second entry adds the character to the second column's
    // texts.
    if (m_source == Source::MaintenanceItemSettings) layout.appended = {QString(), QString(QChar(kAnsiCharacter255))};

    // The wait cursor lasts for the whole write and goes when this scope ends, on success or
    // failure.
    WaitCursor wait;
    // On a failed write, false is returned before any announcement, so Check1 has no effect.
    if (!writeTableToSheet(m_table, path, Text1[2]->text(), layout)) return false;
    announceWrittenWorkbook(path, Check1->isChecked());
    return true;
}

void frm输出到Excel文件::Command1_Click()
{
    // NewNameAllowed lets the user type a workbook name that does not exist yet. The dialog starts
    // in the program's folder.
    const QString chosen = Services::dialogs().openFileName(
        QStringLiteral("打开"), QStringLiteral("Excel Flie *.xls;*.xlsx (*.xls *.xlsx);;All flie *.* (*)"),
        ProgramFolder(), DialogService::NewNameAllowed);
    // If the dialog is cancelled, the path already typed is kept.
    if (!chosen.isEmpty()) Text1[0]->setText(chosen);
}

void frm输出到Excel文件::Command2_Click()
{
    // The window closes only after a successful export. On failure it stays open so the path or
    // names can be corrected.
    if (To_Execl()) Unload();
    else MsgBox(QStringLiteral("输出到Execl失败"), vbOKOnly, ExeName());
}

void frm输出到Excel文件::Command3_Click() { Unload(); }

}  // namespace corvane
