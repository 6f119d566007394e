#pragma once
// A grid written into one sheet of a workbook: title rows, each merged
// across the sheet, then the grid's rows as they stood, heading rows too.
// Both export windows write through it; what differs between them (which
// columns, which titles, how cells are formatted, how wide the columns are)
// is said by the layout each one passes.

#include <QColor>
#include <QString>
#include <vector>

#include "platform/FlexGrid.h"
#include "platform/Xlsx.h"

namespace corvane {

// A grid's column as an export takes it.
struct ExportColumn {
    QString heading{};                      // the first heading row's text
    int width = 0;                          // twips; 0: hidden
    int alignment = flexAlignGeneral;       // of the body cells: right-aligned and general columns hold amounts
    int fixedAlignment = flexAlignGeneral;  // of the heading cells
    bool operator==(const ExportColumn&) const = default;
};

// A cell's italic state and back colour (invalid: none of its own).
struct ExportCellLook {
    bool italic = false;
    QColor back{};
    bool operator==(const ExportCellLook&) const = default;
};

// What an export writes, taken from a grid when the export is opened: the
// export never goes back to the grid, which its window may refill, sort or
// close meanwhile.
struct ExportTable {
    std::vector<ExportColumn> columns{};
    int fixedRows = 0;
    std::vector<std::vector<QString>> rows{};          // every row, heading rows first, one text per column
    std::vector<std::vector<ExportCellLook>> looks{};  // per row and column; empty when not taken
    int columnCount() const { return int(columns.size()); }
    int rowCount() const { return int(rows.size()); }
    bool operator==(const ExportTable&) const = default;
};

enum class CellLooks { Dropped, Kept };
// The grid's columns and rows as they stand now, with each cell's look when Kept.
ExportTable exportTableOf(const FlexGrid& grid, CellLooks looks = CellLooks::Dropped);

// The workbook name actually written: no extension or ".xls" becomes ".xlsx".
QString workbookFileName(const QString& chosen);

// Whether a cell text is a plain decimal number (optional sign, digits, at
// most one point); its value in *value, read exactly.
bool parsePlainNumber(const QString& text, double* value);

// A row above the grid: its text in the first cell, and the row's format on
// the whole row.
struct SheetTitle {
    QString text{};
    xlsx::CellFormat format{};
};

struct GridSheetLayout {
    // Table columns in sheet order; empty: every column of the table.
    std::vector<int> columns{};
    std::vector<SheetTitle> titles{};

    // Right-aligned and general columns hold amounts: plain numbers there are
    // numbers shown "0.00_ ", and every other cell stays text ("@").
    // Otherwise a plain number is a number wherever it stands, and no number
    // format is set.
    bool amountColumns = false;
    // Each sheet column as wide as its table column (a hidden one hidden);
    // otherwise fitted to the cells written below the titles.
    bool widthsFromGrid = false;
    // The table's first row is the sheet's heading row, centred; a table
    // with two fixed rows has two heading rows, with equal neighbouring headings
    // joined into one cell.
    bool headingRows = false;
    // Each cell keeps its italic state and back colour (a table taken with
    // its looks).
    bool cellAttributes = false;
    // Per sheet column, a text added to the end of every one of its cells.
    std::vector<QString> appended{};
};

// Writes the sheet sheetName of the workbook at path (see xlsx::writeSheet:
// an existing workbook keeps its other sheets). False, with the reason in
// *error, when the sheet could not be written.
bool writeTableToSheet(const ExportTable& table, const QString& path, const QString& sheetName,
                       const GridSheetLayout& layout, QString* error = nullptr);

// After a workbook was written: with `open`, hands it to the spreadsheet
// program, and says so plainly when none could open it (the file is written
// all the same); without, says where it was written.
void announceWrittenWorkbook(const QString& path, bool open);

}  // namespace corvane
