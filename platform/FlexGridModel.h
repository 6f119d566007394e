#pragma once
// The grid's cells behind one table model, shared by the grid's own sources;
// not for windows, which reach the cells through FlexGrid.

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/CellText.h"
#include "platform/FlexGrid.h"
#include "platform/GridBlocks.h"

namespace corvane {

namespace flexgrid {

struct CellAttr {
    QColor back;
    QColor fore;
    bool italic = false;
    QPixmap picture;
};

constexpr qint64 kNoValue = std::numeric_limits<qint64>::min();

// Where a cell's text lies in its column's buffer.
struct Span {
    quint32 at = 0;
    quint32 size = 0;
};

// The characters of a text column, in blocks that never move (GridBlocks.h):
// a long fill writes each character once. A text lies whole in one block;
// positions are numbers, as in one buffer.
class CharBlocks {
public:
    CharBlocks() = default;
    CharBlocks(CharBlocks&& other) noexcept { swap(other); }
    CharBlocks& operator=(CharBlocks&& other) noexcept
    {
        CharBlocks(std::move(other)).swap(*this);
        return *this;
    }
    ~CharBlocks();

    // The position of `n` characters appended (n > 0).
    quint32 append(const char16_t* text, size_t n);
    const char16_t* at(quint32 pos) const { return m_base[pos >> kBits] + (pos & kMask); }
    QStringView view(Span s) const { return s.size ? QStringView(at(s.at), qsizetype(s.size)) : QStringView(); }
    // The positions used so far, with the ends of blocks skipped.
    size_t size() const { return m_end; }
    // The blocks stay for the next fill.
    void clear() { m_end = 0; }
    void swap(CharBlocks& other) noexcept
    {
        m_blocks.swap(other.m_blocks);
        m_base.swap(other.m_base);
        m_blockEnd.swap(other.m_blockEnd);
        std::swap(m_end, other.m_end);
    }

private:
    static constexpr int kBits = 15;  // pages of one grid block
    static constexpr size_t kPage = size_t(1) << kBits;
    static_assert(kPage * sizeof(char16_t) == kBlockBytes);
    static constexpr quint32 kMask = quint32(kPage - 1);
    // A block of one page is a grid block; a text longer than a page has a
    // block of its own of as many pages as it needs.
    struct Block {
        char16_t* chars;
        size_t pages;
        bool first;  // the column's first block, from the ordinary heap
    };
    std::vector<Block> m_blocks;
    std::vector<char16_t*> m_base;   // by page: where the page starts
    std::vector<size_t> m_blockEnd;  // by page: the first page after its block
    size_t m_end = 0;
};

// A column keeps its cells by storage slot, not by row: a text column as its
// characters (CharBlocks) with a span per slot (equal neighbouring texts of a
// fill share their characters), a value column as one number per slot. A
// value column keeps the rare text that is no value of its kind (a heading,
// a text a window wrote) beside the numbers.
struct GridCol {
    int width = -1;  // twips; -1 the default width
    int alignment = flexAlignGeneral;
    int fixedAlignment = flexAlignLeftCenter;
    bool merge = false;
    int kind = flexKindText;
    CharBlocks chars;
    BlockVector<Span> spans;
    BlockVector<qint64> values;
    std::unordered_map<quint32, QString> texts;
    size_t unused = 0;  // characters of the buffer no span refers to any more
};

}  // namespace flexgrid

class FlexGridModel : public QAbstractTableModel {
public:
    using CellAttr = flexgrid::CellAttr;
    using GridCol = flexgrid::GridCol;

    explicit FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

    // Row r is storage slot order[r]; sorting and inserting move slot
    // numbers, never the cells. Slots no row refers to are reclaimed when the
    // rows shrink (a refresh empties the list before it fills it again).
    std::vector<quint32> order;
    std::vector<GridCol> cols;
    flexgrid::BlockVector<int> rowData;  // by slot
    std::unordered_map<quint32, std::vector<CellAttr>>
        attrs;  // by slot: only rows with coloured, italic or pictured cells
    int fixedRows = 1;
    int fixedCols = 1;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(order.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(cols.size()); }
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled; }
    size_t slotCount() const { return rowData.size(); }

    const CellAttr* attr(int r, int c) const
    {
        if (attrs.empty()) return nullptr;
        const auto it = attrs.find(order[size_t(r)]);
        return it == attrs.end() ? nullptr : &it->second[size_t(c)];
    }
    CellAttr& attrForWrite(int r, int c)
    {
        auto& a = attrs[order[size_t(r)]];
        if (a.empty()) a.resize(cols.size());
        return a[size_t(c)];
    }

    // The text of a cell as a view: of the column's buffer, or of buf for a
    // value or a row number. Valid until the cell or buf changes.
    QStringView view(int r, int c, CellTextBuffer& buf) const;
    QString text(int r, int c) const;

    QVariant data(const QModelIndex& index, int role) const override;

    // ---- storage

    quint32 newSlot();
    // Room for `rows` rows, and for as many new slots beside the ones kept.
    void reserveRows(size_t rows);
    // Row is the cell's row when known (-1 during a fill): a row number
    // column keeps only texts that are not their row's own number.
    void put(quint32 slot, int c, QStringView text, int row = -1, bool shareWithPrevious = false);
    // A value of a kind: kept as it is in a column of that kind, as its text in any other.
    void putValue(quint32 slot, int c, int kind, qint64 v);
    // The text of slot - 1 again in `slot`, known to be `text`: a text
    // column shares it without comparing; any other stores it as put does.
    void putAsPrevious(quint32 slot, int c, QStringView text);
    // A column changes kind with the texts it shows.
    void setKind(int c, int kind);
    void setRowCount(int n);
    void setColCount(int n);
    void insertRow(int at, quint32 slot);
    void removeRow(int at);
    // Slots filled since `first` become the rows after the last one.
    void showSlotsFrom(quint32 first);
    // Rows first..last in the order (FlexSort) of columns c0..c1, left to
    // right; equal keys keep their order.
    void sortRows(int first, int last, int c0, int c1, int sortOrder);
    // Row first + i becomes the row first + from[i] was (a permutation).
    void arrangeRows(int first, const std::vector<int>& from);

    void changed(int r0, int c0, int r1, int c1) { emit dataChanged(index(r0, c0), index(r1, c1)); }

private:
    static QFont italicFont();
    void compactText(GridCol& col);
    void reclaim();
};

}  // namespace corvane
