// The grid's storage: cells kept by column and by storage slot, rows as an
// order of slots, and the roles the views read.

#include "platform/FlexGridModel.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>

#include "platform/Amounts.h"

namespace corvane {

using namespace flexgrid;

namespace {

// Parses with the C locale, so the decimal point is '.' whatever the user's locale. Surrounding
// spaces are ignored and a blank text is no number. value may be null when only the test is
// wanted.
bool numberOf(QStringView text, double* value)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (ok && value) *value = v;
    return ok;
}

Qt::Alignment alignmentFlags(int code, const QString& text)
{
    // General alignment follows the cell's text: a number goes right and anything else goes left,
    // both vertically centred. It is handled before the range check.
    if (code == flexAlignGeneral) return Qt::AlignVCenter | (numberOf(text, nullptr) ? Qt::AlignRight : Qt::AlignLeft);
    // Codes outside 0..8 fall back to left-centre rather than reading past the tables.
    if (code < 0 || code > 8) code = flexAlignLeftCenter;
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // horizontal comes from code / 3 and vertical from code % 3: code 5 gives horizontal[1] and
    // vertical[2], centred at the bottom.
    return horizontal[code / 3] | vertical[code % 3];
}

// Bottom-up merge sort on positions: stable, and safe with a comparison that
// is not a strict weak order (the generic order mixes numbers and texts).
template <class Less>
void stableSort(std::vector<int>& v, Less less)
{
    const size_t n = v.size();
    std::vector<int> buf(n);
    // Each pass merges sorted runs of width into runs of 2 * width through buf, then swaps buf in;
    // 5 positions take passes of width 1, 2 and 4. The right element is taken only when strictly
    // less, so equal keys keep their order. Every pass ends whatever less answers.
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            // mid and hi are clamped to n, so a last run without a right half is copied as it is.
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) buf[k++] = less(v[j], v[i]) ? v[j++] : v[i++];
            while (i < mid) buf[k++] = v[i++];
            while (j < hi) buf[k++] = v[j++];
        }
        v.swap(buf);
    }
}

QCollator& collator(bool caseSensitive)
{
    // Each collator is built once, on first use, and shared by every later sort.
    static QCollator sensitive = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    static QCollator insensitive = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return caseSensitive ? sensitive : insensitive;
}

// A value's text as its kind shows it; false for no value (an empty cell).
bool valueText(int kind, qint64 v, CellTextBuffer& buf, QStringView* out)
{
    // kNoValue marks an empty cell in every value kind, so it never reaches writeCents or
    // writeDateTime.
    if (v == kNoValue) return false;
    switch (kind) {
    case flexKindAmount: *out = writeCents(v, buf); return true;
    case flexKindDate: *out = writeDateTime(v, buf); return true;
    case flexKindFlag: *out = v ? QStringView(u"True") : QStringView(u"False"); return true;
    default: return false;
    }
}

// The value a text stands for in a value column, when the text is exactly
// how that value is shown.
std::optional<qint64> valueOf(int kind, QStringView text)
{
    CellTextBuffer buf;
    QStringView shown;
    std::optional<qint64> v;
    switch (kind) {
    case flexKindAmount: v = parseCents(text); break;
    case flexKindDate: v = packStoredDate(text); break;
    case flexKindFlag:
        if (text == u"True") v = 1;
        else if (text == u"False") v = 0;
        break;
    default: break;
    }
    // The round trip keeps a value only when showing it gives back exactly the text put. A text
    // that parses but shows differently stays a text, so the cell keeps showing what was written.
    if (v && valueText(kind, *v, buf, &shown) && shown == text) return v;
    return std::nullopt;
}

bool isValueKind(int kind) { return kind == flexKindAmount || kind == flexKindDate || kind == flexKindFlag; }

}  // namespace

QStringView FlexGridModel::view(int r, int c, CellTextBuffer& buf) const
{
    const GridCol& col = cols[size_t(c)];
    const quint32 slot = order[size_t(r)];
    if (col.kind == flexKindText) {
        return col.chars.view(col.spans[slot]);
    }
    // A kept text overrides the stored value or row number, so a heading hides what lies beneath
    // it.
    if (!col.texts.empty()) {
        const auto it = col.texts.find(slot);
        if (it != col.texts.end()) return it->second;
    }
    QStringView out;
    if (col.kind == flexKindRowNumber) {
        // Numbering starts after the fixed rows; a fixed row shows nothing unless a text was put
        // there.
        if (r < fixedRows) return {};
        // The digits are written backwards from position 32, lowest first: row 105 puts 5, 0 and 1
        // at 31, 30 and 29 and leaves at at 29.
        buf.at = 32;
        qint64 v = r;
        do {
            buf.chars[--buf.at] = char16_t(u'0' + v % 10);
            v /= 10;
        } while (v);
        return buf.view();
    }
    valueText(col.kind, col.values[slot], buf, &out);
    return out;
}

QString FlexGridModel::text(int r, int c) const
{
    CellTextBuffer buf;
    // buf lives only for this call, so the view is copied into the QString before it goes.
    return view(r, c, buf).toString();
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int r = index.row(), c = index.column();
    const CellAttr* a = attr(r, c);
    switch (role) {
    case Qt::DisplayRole: return text(r, c);
    case Qt::TextAlignmentRole: {
        const GridCol& col = cols[size_t(c)];
        // Fixed rows and fixed columns take the column's fixed alignment; general alignment then
        // looks at this cell's text.
        const bool fixed = r < fixedRows || c < fixedCols;
        return QVariant::fromValue(alignmentFlags(fixed ? col.fixedAlignment : col.alignment, text(r, c)));
    }
    case Qt::FontRole:
        if (a && a->italic) return italicFont();
        return {};
    case Qt::BackgroundRole:
        if (a && a->back.isValid()) return a->back;
        return {};
    case Qt::ForegroundRole:
        if (a && a->fore.isValid()) return a->fore;
        return {};
    case Qt::DecorationRole:
        if (a && !a->picture.isNull()) return a->picture;
        return {};
    default: return {};
    }
}

// Italic alone: each view takes the rest of the font from its own.
QFont FlexGridModel::italicFont()
{
    QFont f;
    f.setItalic(true);
    return f;
}

flexgrid::CharBlocks::~CharBlocks()
{
    for (const Block& b : m_blocks) {
        // One-page blocks go back through giveBlock with the flag they were taken with; longer
        // ones came from new[] in append.
        if (b.pages == 1) giveBlock(b.chars, b.first);
        else delete[] b.chars;
    }
}

quint32 flexgrid::CharBlocks::append(const char16_t* text, size_t n)
{
    // After clear() the search starts at page 0, so an earlier fill's blocks are walked and reused
    // before a new one is taken.
    size_t page = m_end >> kBits;
    for (;;) {
        if (page >= m_base.size()) {
            // A block of its own pages: one for short texts, as many as a long one needs.
            m_end = page << kBits;
            // A text of 70000 characters needs (70000 + 32767) / 32768 = 3 pages; up to one page
            // takes a single grid block.
            const size_t pages = std::max<size_t>(1, (n + kPage - 1) / kPage);
            // With room reserved, push_back cannot reallocate after the block has been taken.
            m_blocks.reserve(m_blocks.size() + 1);
            if (pages == 1) {
                const bool first = m_blocks.empty();
                m_blocks.push_back({static_cast<char16_t*>(takeBlock(first)), 1, first});
            } else {
                m_blocks.push_back({new char16_t[pages * kPage], pages, false});
            }
            for (size_t i = 0; i < pages; ++i) {
                // Each page of the block records its start and the block's end page, so any
                // position in it maps to its characters.
                m_base.push_back(m_blocks.back().chars + i * kPage);
                m_blockEnd.push_back(page + pages);
            }
            break;
        }
        // The text fits when the room up to the end of the current block is at least n; otherwise
        // the search jumps to the next block.
        if ((m_blockEnd[page] << kBits) - m_end >= n) break;
        page = m_blockEnd[page];
        m_end = page << kBits;
    }
    const size_t pos = m_end;
    // A text never crosses a block, so one copy from page start plus offset writes it whole.
    std::memcpy(m_base[pos >> kBits] + (pos & kMask), text, n * sizeof(char16_t));
    m_end += n;
    return quint32(pos);
}

quint32 FlexGridModel::newSlot()
{
    // Row number columns store nothing per slot, so they are skipped. rowData's size is
    // slotCount().
    for (GridCol& col : cols) {
        if (col.kind == flexKindText) col.spans.push_back({});
        else if (col.kind != flexKindRowNumber) col.values.push_back(kNoValue);
    }
    rowData.push_back(0);
    return quint32(rowData.size() - 1);
}

void FlexGridModel::reserveRows(size_t rows)
{
    order.reserve(rows);
    // New slots are appended after all existing ones, live or not, so the columns need room for
    // both.
    const size_t room = slotCount() + rows;
    for (GridCol& col : cols) {
        if (col.kind == flexKindText) col.spans.reserve(room);
        else if (col.kind != flexKindRowNumber) col.values.reserve(room);
    }
    rowData.reserve(room);
}

void FlexGridModel::put(quint32 slot, int c, QStringView text, int row, bool shareWithPrevious)
{
    GridCol& col = cols[size_t(c)];
    if (col.kind == flexKindText) {
        Span& s = col.spans[slot];
        // The old characters stay in the buffer and are counted as unused until a compaction.
        col.unused += s.size;
        s = {};
        if (text.isEmpty()) return;
        // A text equal to the previous slot's reuses its span, so repeated texts of a fill are
        // stored once.
        if (shareWithPrevious && slot > 0) {
            const Span prev = col.spans[slot - 1];
            if (col.chars.view(prev) == text) {
                s = prev;
                return;
            }
        }
        s = {col.chars.append(text.utf16(), size_t(text.size())), quint32(text.size())};
        // Compaction needs more than 2^20 unused characters, and more than half the buffer, so
        // small edits never rewrite it.
        if (col.unused > (1u << 20) && col.unused > col.chars.size() / 2) compactText(col);
        return;
    }
    if (col.kind == flexKindRowNumber) {
        // Only a text that differs from the default is kept: with one fixed row, "7" in row 7 or
        // "" in row 0 drops the kept text. Row -1 always keeps it.
        if (row >= fixedRows && text == QString::number(row)) col.texts.erase(slot);
        else if (row >= 0 && row < fixedRows && text.isEmpty()) col.texts.erase(slot);
        else col.texts[slot] = text.toString();
        return;
    }
    // An exact shown form is stored as a value. Any other non-empty text is kept as a text beside
    // kNoValue. An empty text clears both.
    const std::optional<qint64> v = text.isEmpty() ? std::optional<qint64>() : valueOf(col.kind, text);
    col.values[slot] = v.value_or(kNoValue);
    if (text.isEmpty() || v) col.texts.erase(slot);
    else col.texts[slot] = text.toString();
}

void FlexGridModel::putValue(quint32 slot, int c, int kind, qint64 v)
{
    GridCol& col = cols[size_t(c)];
    // In a column of another kind the value goes in as its text. kNoValue gives an empty text and
    // so clears the cell.
    if (col.kind != kind) {
        CellTextBuffer buf;
        QStringView t;
        valueText(kind, v, buf, &t);
        return put(slot, c, t);
    }
    col.values[slot] = v;
    if (!col.texts.empty()) col.texts.erase(slot);
}

void FlexGridModel::putAsPrevious(quint32 slot, int c, QStringView text)
{
    GridCol& col = cols[size_t(c)];
    // Slot 0 has no previous slot and other kinds keep no spans, so both take put's ordinary path.
    if (col.kind != flexKindText || slot == 0) return put(slot, c, text);
    Span& s = col.spans[slot];
    col.unused += s.size;
    // The span is copied without reading either text; text is not used on this path.
    s = col.spans[slot - 1];
}

// A buffer holding mostly replaced texts is rewritten with the live ones.
void FlexGridModel::compactText(GridCol& col)
{
    // The new buffer is filled and swapped in; the old blocks go with chars when it leaves scope.
    CharBlocks chars;
    std::vector<char> live(col.spans.size(), 0);
    // Slots no row refers to are emptied. Live spans are copied one by one, so neighbours that
    // shared characters each get their own copy.
    for (quint32 slot : order) live[slot] = 1;
    for (size_t slot = 0; slot < col.spans.size(); ++slot) {
        Span& s = col.spans[slot];
        if (!live[slot] || s.size == 0) {
            s = {};
            continue;
        }
        s.at = chars.append(col.chars.at(s.at), s.size);
    }
    col.chars.swap(chars);
    col.unused = 0;
}

// Storage of rows that are gone is reused. Emptying the list to a few
// rows keeps the buffers' capacity for the next fill, and nothing is
// freed cell by cell: buffers and spans are plain numbers.
void FlexGridModel::reclaim()
{
    const size_t live = order.size(), total = slotCount();
    // Reclaiming needs at least 4096 dead slots and no fewer dead than live: 1000 rows in 6000
    // slots qualify, but 5000 rows in 9000 slots do not.
    if (total - live < 4096 || total - live < live) return;
    struct Kept {
        std::vector<QString> cells;
        int data;
        std::vector<CellAttr> attrs;
    };
    // With at most 256 rows left, their texts, data and attributes are copied out, the storage is
    // emptied and the rows are put back into new slots.
    if (live <= 256) {
        std::vector<Kept> kept;
        for (int r = 0; r < int(live); ++r) {
            Kept k;
            for (int c = 0; c < int(cols.size()); ++c) k.cells.push_back(text(r, c));
            k.data = rowData[order[size_t(r)]];
            const auto it = attrs.find(order[size_t(r)]);
            // Attributes are moved out before attrs is cleared below.
            if (it != attrs.end()) k.attrs = std::move(it->second);
            kept.push_back(std::move(k));
        }
        for (GridCol& col : cols) {
            col.chars.clear();
            col.spans.clear();
            col.values.clear();
            col.texts.clear();
            col.unused = 0;
        }
        rowData.clear();
        attrs.clear();
        for (size_t r = 0; r < kept.size(); ++r) {
            const quint32 slot = newSlot();
            // order still has its live entries, so each is overwritten. After the clear, newSlot
            // hands out 0, 1, 2 in row order.
            order[r] = slot;
            // Passing the row lets a row number column drop texts equal to that row's number.
            for (int c = 0; c < int(cols.size()); ++c) put(slot, c, kept[r].cells[size_t(c)], int(r));
            rowData[slot] = kept[r].data;
            if (!kept[r].attrs.empty()) attrs[slot] = std::move(kept[r].attrs);
        }
        return;
    }
    // Many rows stay: the live slots move to the front, in row order.
    std::vector<quint32> newOf(total, quint32(-1));
    // newOf maps each live slot to its row, which becomes its slot. Dead slots stay at
    // quint32(-1), and their kept texts and attributes are dropped below.
    for (size_t r = 0; r < live; ++r) newOf[order[r]] = quint32(r);
    for (GridCol& col : cols) {
        if (col.kind == flexKindText) {
            BlockVector<Span> spans(live, Span{});
            for (size_t r = 0; r < live; ++r) spans[r] = col.spans[order[r]];
            col.spans.swap(spans);
            compactText(col);
        } else if (col.kind != flexKindRowNumber) {
            BlockVector<qint64> values(live, kNoValue);
            for (size_t r = 0; r < live; ++r) values[r] = col.values[order[r]];
            col.values.swap(values);
        }
        std::unordered_map<quint32, QString> texts;
        for (auto& [slot, t] : col.texts)
            if (newOf[slot] != quint32(-1)) texts.emplace(newOf[slot], std::move(t));
        col.texts.swap(texts);
    }
    BlockVector<int> data(live, 0);
    for (size_t r = 0; r < live; ++r) data[r] = rowData[order[r]];
    rowData.swap(data);
    std::unordered_map<quint32, std::vector<CellAttr>> a;
    for (auto& [slot, cells] : attrs)
        if (newOf[slot] != quint32(-1)) a.emplace(newOf[slot], std::move(cells));
    attrs.swap(a);
    // Once everything has moved, row r is slot r.
    for (size_t r = 0; r < live; ++r) order[r] = quint32(r);
}

void FlexGridModel::setKind(int c, int kind)
{
    GridCol& col = cols[size_t(c)];
    if (col.kind == kind) return;
    // The shown texts are read by slot before the kind changes, since view depends on the kind.
    std::vector<QString> shown(slotCount());
    for (int r = 0; r < int(order.size()); ++r) shown[order[size_t(r)]] = text(r, c);
    col.kind = kind;
    col.chars.clear();
    // Only the new kind's storage is sized for all slots; a row number kind keeps neither.
    col.spans.assign(kind == flexKindText ? slotCount() : 0, Span{});
    col.values.assign(isValueKind(kind) ? slotCount() : 0, kNoValue);
    col.texts.clear();
    col.unused = 0;
    // Each row goes back through put, which parses texts for a value kind and keeps the rest as
    // texts. Slots no row refers to end up empty.
    for (int r = 0; r < int(order.size()); ++r) put(order[size_t(r)], c, shown[order[size_t(r)]], r);
}

void FlexGridModel::setRowCount(int n)
{
    const int old = int(order.size());
    if (n > old) {
        beginInsertRows({}, old, n - 1);
        order.reserve(size_t(n));
        for (int i = old; i < n; ++i) order.push_back(newSlot());
        endInsertRows();
    } else if (n < old) {
        beginRemoveRows({}, n, old - 1);
        // order is cut first, so reclaim counts only the rows that stay.
        order.resize(size_t(n));
        reclaim();
        endRemoveRows();
    }
}

void FlexGridModel::setColCount(int n)
{
    const int old = int(cols.size());
    if (n == old) return;
    if (n > old) beginInsertColumns({}, old, n - 1);
    else beginRemoveColumns({}, n, old - 1);
    cols.resize(size_t(n));
    // New columns are text columns by default and get an empty span for every existing slot.
    for (int c = old; c < n; ++c) cols[size_t(c)].spans.resize(slotCount());
    // Attribute rows grow with the columns, so attr(r, c) can index any column.
    for (auto& [slot, a] : attrs) a.resize(size_t(n));
    if (n > old) endInsertColumns();
    else endRemoveColumns();
}

void FlexGridModel::insertRow(int at, quint32 slot)
{
    beginInsertRows({}, at, at);
    // The row points at an existing slot; no cell storage is touched.
    order.insert(order.begin() + at, slot);
    endInsertRows();
}

void FlexGridModel::removeRow(int at)
{
    beginRemoveRows({}, at, at);
    order.erase(order.begin() + at);
    reclaim();
    endRemoveRows();
}

void FlexGridModel::showSlotsFrom(quint32 first)
{
    // With signed arithmetic, a first at or past the end gives n <= 0, and nothing is inserted.
    const int n = int(slotCount()) - int(first);
    if (n <= 0) return;
    beginInsertRows({}, int(order.size()), int(order.size()) + n - 1);
    for (quint32 s = first; s < quint32(slotCount()); ++s) order.push_back(s);
    endInsertRows();
}
// --- sorting ----------------------------------------------------------------------

namespace {

// What a sort order (FlexSort) asks of the comparison.
struct SortRule {
    bool generic, numeric, caseSensitive, descending;
    static SortRule of(int sortOrder)
    {
        // Even sort orders are descending. Generic and string orders are found by comparing with
        // FlexSort bounds, so they depend on the constants' order.
        return {sortOrder <= flexSortGenericDescending,
                sortOrder == flexSortNumericAscending || sortOrder == flexSortNumericDescending,
                sortOrder >= flexSortStringAscending, sortOrder % 2 == 0};
    }
};

// Values sort by value where that is the order of their texts: amounts as
// the numbers they show, dates and flags in the order of their texts
// (fixed-width digits), empty cells first. Any other cell (a text, a value
// column holding texts, a case-sensitive or text order) sorts by its text.
struct SortKey {
    bool isNumber = false;
    bool empty = false;
    double number = 0;
    qint64 ordinal = 0;
    std::optional<QCollatorSortKey> text;
};

// The keys of n rows, one per sort column, row by row.
class SortKeys {
public:
    SortKeys(int rows, int columns) : m_columns(columns), m_keys(size_t(rows) * size_t(columns)) {}
    SortKey& at(int i, int j) { return m_keys[size_t(i) * size_t(m_columns) + size_t(j)]; }
    const SortKey& at(int i, int j) const { return m_keys[size_t(i) * size_t(m_columns) + size_t(j)]; }

    // Rows a and b compared column by column: below 0 when a comes first.
    int compare(int a, int b, const SortRule& rule) const
    {
        // Numeric orders compare every key by number, with non-numbers as 0; generic orders do so
        // only when both keys are numbers. Otherwise an empty cell comes first (0 - 1 = -1 when
        // only x is empty), then stored values by ordinal, then collation keys. The first column
        // that differs decides.
        for (int j = 0; j < m_columns; ++j) {
            const SortKey& x = at(a, j);
            const SortKey& y = at(b, j);
            int r = 0;
            if (rule.numeric || (rule.generic && x.isNumber && y.isNumber))
                r = x.number < y.number ? -1 : (y.number < x.number ? 1 : 0);
            else if (x.empty || y.empty) r = int(y.empty) - int(x.empty);
            else if (!x.text || !y.text) r = x.ordinal < y.ordinal ? -1 : (y.ordinal < x.ordinal ? 1 : 0);
            else r = x.text->compare(*y.text);
            if (r != 0) return r;
        }
        return 0;
    }

private:
    int m_columns;
    std::vector<SortKey> m_keys;
};

// Whether the column's rows first..first + n - 1 sort by their stored
// values: a value column none of whose rows holds a text instead.
bool sortsByValue(const FlexGridModel& m, const flexgrid::GridCol& col, int first, int n, const SortRule& rule)
{
    // String orders always collate the shown texts, even in value columns.
    if (!(rule.generic || rule.numeric) || !isValueKind(col.kind)) return false;
    // One kept text in the range sends the whole column to text keys, so all its rows compare
    // alike.
    for (int i = 0; !col.texts.empty() && i < n; ++i)
        if (col.texts.count(m.order[size_t(first + i)])) return false;
    return true;
}

void valueKeys(const FlexGridModel& m, const flexgrid::GridCol& col, int first, int n, int j, SortKeys& keys)
{
    for (int i = 0; i < n; ++i) {
        SortKey& key = keys.at(i, j);
        const qint64 v = col.values[m.order[size_t(first + i)]];
        key.empty = v == kNoValue;
        if (key.empty) continue;
        if (col.kind == flexKindAmount) {
            key.isNumber = true;
            // Amounts compare as the numbers they show: 12345 stored cents becomes 123.45.
            key.number = double(v) / 100.0;
        } else {
            key.ordinal = v;
        }
    }
}

void textKeys(const FlexGridModel& m, int c, int first, int n, int j, const SortRule& rule, SortKeys& keys)
{
    // Equal texts (often one stored copy) share one collation key.
    QHash<QStringView, int> seen;
    CellTextBuffer buf;
    // String orders always need collation keys. Generic orders need them only if the first pass
    // meets a non-empty text that is no number.
    bool textsNeeded = !rule.generic && !rule.numeric;
    for (int i = 0; i < n; ++i) {
        SortKey& key = keys.at(i, j);
        const QStringView s = m.view(first + i, c, buf);
        key.empty = s.isEmpty();
        key.isNumber = numberOf(s, &key.number);
        // Under a numeric order, a text that is no number sorts as 0.
        if (rule.numeric && !key.isNumber) key.number = 0;
        if (rule.generic && !key.isNumber && !key.empty) textsNeeded = true;
    }
    // Numbers meet texts only when the column holds texts that are no numbers.
    QCollator& coll = collator(rule.caseSensitive);
    for (int i = 0; textsNeeded && i < n; ++i) {
        SortKey& key = keys.at(i, j);
        const QStringView s = m.view(first + i, c, buf);
        const auto it = seen.constFind(s);
        if (it != seen.constEnd()) {
            // A repeated text copies the key of the row where it first appeared instead of
            // building another.
            key.text = keys.at(*it, j).text;
            continue;
        }
        key.text = coll.sortKey(s.toString());
        // Only a text column's views point into stored characters that stay put. A value column's
        // view lives in buf, so it is not remembered.
        if (m.cols[size_t(c)].kind == flexKindText) seen.insert(s, i);
    }
}

}  // namespace

void FlexGridModel::sortRows(int first, int last, int c0, int c1, int sortOrder)
{
    // n counts rows first..last inclusive; key column j is column c0 + j.
    const int n = last - first + 1;
    const SortRule rule = SortRule::of(sortOrder);
    SortKeys keys(n, c1 - c0 + 1);
    for (int c = c0; c <= c1; ++c) {
        const GridCol& col = cols[size_t(c)];
        if (sortsByValue(*this, col, first, n, rule)) valueKeys(*this, col, first, n, c - c0, keys);
        else textKeys(*this, c, first, n, c - c0, rule, keys);
    }
    std::vector<int> perm(static_cast<size_t>(n));
    std::iota(perm.begin(), perm.end(), 0);
    stableSort(perm, [&](int a, int b) {
        const int r = keys.compare(a, b, rule);
        // Descending flips the test, not the order of rows, so equal rows still keep their order
        // and empty cells come last.
        return rule.descending ? r > 0 : r < 0;
    });
    // perm holds offsets from first, as arrangeRows expects.
    arrangeRows(first, perm);
}

void FlexGridModel::arrangeRows(int first, const std::vector<int>& from)
{
    // Rows move by their slot numbers; their cells stay where they are stored.
    std::vector<quint32> arranged(from.size());
    // The slots are gathered into a copy first, since order is read at positions that are then
    // overwritten.
    for (size_t i = 0; i < from.size(); ++i) arranged[i] = order[size_t(first + from[i])];
    std::copy(arranged.begin(), arranged.end(), order.begin() + first);
}

}  // namespace corvane
