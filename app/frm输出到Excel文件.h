#pragma once
// The simpler export window: every column and row of a table taken from a
// grid into a named sheet, under a main title and a subtitle, with each
// cell's italic state and background colour, the columns fitted to their
// contents.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include "app/GridToSheet.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"

namespace corvane {

// Appended to the second column's texts of the maintenance-item settings
// list: the character whose code is 255 in the Windows Chinese code page
// (936), as it is in Unicode.
inline constexpr char16_t kAnsiCharacter255 = u'\uF8F5';

// moc cannot read a class name outside ASCII, so this window has no
// Q_OBJECT of its own; it needs no signals or slots.
class frm输出到Excel文件 : public Form {
public:
    frm输出到Excel文件();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text1[4]{};            // (0) Excel文件路径/文件名, (1) 主标题, (2) Excel表名, (3) 标题2
    QPushButton* Command1 = nullptr;  // the folder button beside Text1(0)
    QCheckBox* Check1 = nullptr;      // 启动Excel
    FlexGrid* Grid1 = nullptr;
    QPushButton* Command2 = nullptr;  // 输出
    QPushButton* Command3 = nullptr;  // 取消
    QStatusBar* StatusBar1 = nullptr;
    QLabel* Panel1 = nullptr;  // date
    QLabel* Panel2 = nullptr;  // time

    // What is exported: a table taken with its cells' looks
    // (exportTableOf(grid, CellLooks::Kept)).
    void takeTable(ExportTable table) { m_table = std::move(table); }
    const ExportTable& table() const { return m_table; }

    // What the export is of: the maintenance-item settings' list has the
    // character 255 of the Chinese code page added to its second column.
    enum class Source { Other, MaintenanceItemSettings };
    void setSource(Source source) { m_source = source; }

    // Writes the table to the file of Text1(0) under the titles of Text1(1)
    // and Text1(3), on the sheet Text1(2).
    bool To_Execl();

private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    // The status bar's date and time, from the clock service.
    void showNow();

    ExportTable m_table;
    Source m_source = Source::Other;
};

}  // namespace corvane
