#pragma once
// The export window: the marked columns of a table taken from a grid, every
// row, into a named sheet of a workbook, under a title, a subtitle (the
// window's tag) and the print date.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include "app/GridToSheet.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"

namespace corvane {

// Sheet columns A to EZ: the most columns one export can hold.
inline constexpr int kMaxExportColumns = 156;

// A fixed dialog frame without minimise and maximise buttons, for the window
// on its own and for the frame the main window gives it as its child.
void keepFixedDialogFrame(Form& form);

class frmToExcel : public Form {
    Q_OBJECT
public:
    frmToExcel();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text1[3]{};            // (0) Excel文件路径和名称, (1) 文档标题, (2) 工作表名称
    QPushButton* Command1 = nullptr;  // the folder button beside Text1(0)
    QCheckBox* Check1 = nullptr;      // 输出时启动Microsoft Excel程序
    FlexGrid* Grid1 = nullptr;
    QPushButton* Command2 = nullptr;  // 确定
    QPushButton* Command3 = nullptr;  // 退出
    QStatusBar* StatusBar1 = nullptr;

    // What the export writes, as the opener took it from its grid.
    const ExportTable& table() const { return m_table; }

    // Takes the table to export and offers its every column, each ticked,
    // under its own heading and width.
    void takeColumns(ExportTable table);
    // The document title (Text1(1)) and the sheet name (Text1(2)).
    void setTitles(const QString& Title, const QString& TableName);
    // The subtitle written under the title (the window's tag).
    void setSubtitle(const QString& subtitle) { Tag = subtitle; }
    // takeColumns, with two heading rows joined, widths fitted to the
    // headings and headless columns left out, then setTitles.
    void Config(ExportTable table, const QString& TableName, const QString& Title);
    // Writes the table's marked columns to the file of Text1(0) under the
    // title of Text1(1), on the sheet Text1(2). The reason of a failure goes
    // to *error ("" when a message box already told it).
    bool To_Execl(QString* error = nullptr);
    static QString RangeNom(int C, int J);

    void Form_Load() override;
    void Form_Activate() override;

private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    ExportTable m_table;
    bool m_placed = false;
};

}  // namespace corvane
