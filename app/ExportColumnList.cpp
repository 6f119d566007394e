/*
 * Keeps the marks in an export window's column list: row 1 of a column holds "√" when that column
 * is to be written. Clicks and keys set or clear the marks, and markedColumns reads them back.
 * workbookNameFrom refuses an empty file name and completes any other.
 */
#include "app/ExportColumnList.h"

#include <QLineEdit>

#include "platform/KeyboardChoice.h"
#include "platform/Services.h"

namespace corvane {

namespace {

const QString kMark = QStringLiteral("√");

void mark(FlexGrid& list)
{
    // Both helpers act on the current column and do nothing on a list with no columns.
    if (list.Cols() == 0) return;
    const int c = list.Col();
    list.setTextMatrix(1, c, kMark);
    list.setColAlignment(c, flexAlignCenterCenter);
}

void unmark(FlexGrid& list)
{
    if (list.Cols() == 0) return;
    list.setTextMatrix(1, list.Col(), QString());
}

}  // namespace

void markColumnsByClick(FlexGrid& list)
{
    QObject::connect(&list, &FlexGrid::Click, &list, [&list] { mark(list); });
    chooseFromKeyboard(list, KeyChoice::TakeOnly, [&list] { mark(list); });
    toggleFromKeyboard(list, [&list] {
        // Space reads row 1 of the current column: an empty cell is marked, and any text there is
        // cleared.
        if (list.TextMatrix(1, list.Col()).isEmpty()) mark(list);
        else unmark(list);
    });
    QObject::connect(&list, &FlexGrid::DblClick, &list, [&list] { unmark(list); });
}

void listTableColumns(FlexGrid& list, const ExportTable& table)
{
    const int cols = table.columnCount();
    list.setCols(2);
    list.setCols(cols);
    for (int c = 0; c < cols; ++c) {
        const ExportColumn& column = table.columns[size_t(c)];
        list.setTextMatrix(0, c, column.heading);
        list.setFixedAlignment(c, column.fixedAlignment);
        list.setTextMatrix(1, c, kMark);
        list.setColWidth(c, column.width);
    }
}

std::vector<int> markedColumns(const FlexGrid& list, int columns)
{
    std::vector<int> marked;
    // Bounded by the list as well, so a list with fewer columns than `columns` is never read past
    // its last column.
    for (int j = 0; j < columns && j < list.Cols(); ++j)
        if (!list.TextMatrix(1, j).isEmpty()) marked.push_back(j);
    return marked;
}

QString workbookNameFrom(QLineEdit& box)
{
    if (box.text().isEmpty()) {
        MsgBox(QStringLiteral("请确定输出的文件名"), vbOKOnly, ExeName());
        return QString();
    }
    const QString path = workbookFileName(box.text());
    box.setText(path);
    return path;
}

}  // namespace corvane
