#pragma once
// The typed values behind a grid's rows: an id, an amount in cents, a date,
// whatever a window acts on. A grid shows text; a window that read its ids
// or money back from that text would act on what a cell happens to show
// (a cut, an edit, a format). Each non-fixed row that stands for a value
// carries the value's place here in its RowData, and RowData travels with
// its row when the grid sorts or arranges its rows, so a row keeps its
// value whatever order the clerk puts the rows in.

#include "platform/FlexGrid.h"

#include <deque>
#include <utility>

namespace corvane {

template <class Row>
class GridRows {
public:
    explicit GridRows(FlexGrid& grid) : m_grid(grid) {}
    GridRows(const GridRows&) = delete;
    GridRows& operator=(const GridRows&) = delete;

    // Forgets every value; the grid's rows are the caller's to empty.
    void clear() { m_values.clear(); }

    // Grid row `row` stands for value from now on.
    Row& tie(int row, Row value)
    {
        m_grid.setRowData(row, keep(std::move(value)));
        return m_values.back();
    }
    // Keeps value and gives the RowData that stands for it, for a row that
    // is not yet in the grid: a fill stores it with the row's cells
    // (FlexGridFill::rowData), so a long list ties its rows as it reads them.
    int keep(Row value)
    {
        m_values.push_back(std::move(value));
        return int(m_values.size());  // RowData 0 (a row added later) stands for nothing
    }
    // Grid row `row` stands for nothing (a blank line the clerk may fill).
    void untie(int row) { m_grid.setRowData(row, 0); }

    // The value grid row `row` stands for; null for a fixed row, a row past
    // the grid's end, or a row tied to nothing.
    const Row* find(int row) const { return const_cast<GridRows*>(this)->find(row); }
    Row* find(int row)
    {
        if (row < m_grid.FixedRows() || row >= m_grid.Rows()) return nullptr;
        const int place = m_grid.RowData(row);
        if (place < 1 || place > int(m_values.size())) return nullptr;
        return &m_values[size_t(place - 1)];
    }

private:
    FlexGrid& m_grid;
    std::deque<Row> m_values;  // a deque: a value found stays where it is as others are tied
};

}  // namespace corvane
