#pragma once
// The column list both export windows show (their Grid1): one column per
// column of the table to export, its heading in row 0 and "√" in row 1 when
// the column is to be written. A click marks a column, a double click
// clears its mark, Space toggles it and Enter marks it.

#include <QString>
#include <vector>

#include "app/GridToSheet.h"
#include "platform/FlexGrid.h"

class QLineEdit;

namespace corvane {

// Connects the list's clicks and keys to its marks.
void markColumnsByClick(FlexGrid& list);

// One column per column of the table, each marked, under its own heading,
// heading alignment and width; columns an earlier export left beyond the
// table's go.
void listTableColumns(FlexGrid& list, const ExportTable& table);

// The marked columns among the table's first `columns`, in order.
std::vector<int> markedColumns(const FlexGrid& list, int columns);

// The file name box of an export: an empty one is refused with a message; a
// name is completed to the workbook's name (see workbookFileName), shown in
// the box and returned. Empty when refused.
QString workbookNameFrom(QLineEdit& box);

}  // namespace corvane
