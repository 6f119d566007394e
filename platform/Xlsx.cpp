/*
 * Writes .xlsx workbooks through SheetWriter, which checks every call, keeps the first error and
 * passes accepted formats, rows, column settings and merges to a Backend; LxwBackend is the
 * backend that drives libxlsxwriter. A sheet is built with formats, column settings, merges and
 * auto-fit ranges registered first, then writeRow for rows in strictly ascending order, then
 * finish, which folds measured auto-fit widths into the column map and hands columns and merges to
 * the backend. NewWorkbook owns one constant-memory libxlsxwriter workbook on a hidden temporary
 * file beside the target, adds sheets one at a time, and on commit closes it and moves it over the
 * target; if it is destroyed before commit, it deletes the temporary file. SheetContent buffers a
 * small sheet cell by cell and replays it into a writer. The free helpers cover cell and column
 * names, sheet-name rules, column-width conversion, the "_xHHHH_" text escaping and built-in
 * number format ids.
 */
#include "platform/Xlsx.h"

#include <xlsxwriter.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <charconv>
#include <cmath>

#include "platform/Files.h"
#include "platform/XlsxInternal.h"

namespace corvane::xlsx {

// ------------------------------------------------------------------ helpers

bool fail(QString* error, const QString& text)
{
    // Returns false so that callers can write "return fail(error, ...)"; a null error pointer just
    // drops the message.
    if (error) *error = text;
    return false;
}

QString columnName(int col)
{
    if (col < 0 || col >= kMaxCols) return QString();
    QString name;
    // Bijective base 26 with no zero digit, built from the right. Example: col 27 gives c = 28, so
    // (28-1)%26 = 1 prepends 'B', then c = 27/26 = 1 prepends 'A', giving "AB".
    for (int c = col + 1; c > 0; c = (c - 1) / 26) name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

QString cellName(int row, int col)
{
    if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxCols) return QString();
    return columnName(col) + QString::number(row + 1);
}

bool isValidSheetName(const QString& name, QString* error)
{
    if (name.isEmpty()) return fail(error, QStringLiteral("工作表名称不能为空"));
    if (name.size() > 31) return fail(error, QStringLiteral("工作表名称“%1”超过 31 个字符").arg(name));
    for (QChar c : name)
        if (QStringLiteral(":\\/?*[]").contains(c))
            return fail(error, QStringLiteral("工作表名称“%1”含有不允许的字符 : \\ / ? * [ ]").arg(name));
    if (name.startsWith(u'\'') || name.endsWith(u'\''))
        return fail(error, QStringLiteral("工作表名称“%1”不能以单引号开头或结尾").arg(name));
    // The comparison ignores letter case, so "history" and "HISTORY" are refused as well.
    if (name.compare(QStringLiteral("History"), Qt::CaseInsensitive) == 0)
        return fail(error, QStringLiteral("工作表名称“History”为 Excel 保留"));
    return true;
}

// Converts a width in characters to the value stored for a column, which is snapped to whole
// pixels and then to 1/256 steps. Example: 10 characters gives int(70 + 0.5) + 5 = 75 pixels, and
// int(75 / 7 * 256) = 2742, so the result is 2742 / 256 = 10.7109375. Widths below 1 use 12 pixels
// per character and no padding, so 0.5 gives 6 pixels, which stores as 219 / 256.
double storedColumnWidth(double characters)
{
    if (characters <= 0) return 0;
    const int pixels = characters < 1 ? int(characters * 12 + 0.5) : int(characters * 7 + 0.5) + 5;
    return double(int(pixels / 7.0 * 256.0)) / 256.0;
}

// The inverse of storedColumnWidth, with whole pixels as the result's grain. Example: 10.7109375 *
// 7 + 0.5 truncates to 75 pixels, and (75 - 5) / 7 = 10 characters. Up to 12 pixels the
// 12-per-character scale is used instead.
double characterWidth(double stored)
{
    const int pixels = int(stored * 7 + 0.5);
    return pixels <= 12 ? pixels / 12.0 : (pixels - 5) / 7.0;
}

namespace {

// True when t holds exactly "_x", four hex digits and "_" starting at i. It needs seven
// characters, so an index within six of the end is refused before anything is read.
bool isExcelEscapeAt(const QString& t, qsizetype i)
{
    if (i + 6 >= t.size() || t[i] != u'_' || t[i + 1] != u'x' || t[i + 6] != u'_') return false;
    for (int k = 2; k < 6; ++k)
        if (!isxdigit(t[i + k].unicode() < 128 ? int(t[i + k].unicode()) : 0)) return false;
    return true;
}

}  // namespace

void appendEscaped(QByteArray& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The first pass looks for any byte that needs escaping; most text has none and is appended in
    // one call. Bytes of 0x80 and above (multi-byte UTF-8) are never special and pass through
    // unchanged.
    bool plain = true;
    for (char c : utf8) {
        const auto u = uint8_t(c);
        if (u == '&' || u == '<' || u == '>' || u == '_' || (u < 0x20 && u != '\t' && u != '\n') || u == '\r') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out.append(utf8);
        return;
    }
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto u = uint8_t(utf8[i]);
        switch (u) {
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        // A carriage return is written as a character reference; XML parsers normalise a raw one
        // to a line feed on reading.
        case '\r': out.append("&#13;"); break;
        case '_':
            // A literal "_xHHHH_" would otherwise read back as an escape.
            if (isExcelEscapeAt(QString::fromLatin1(utf8.mid(i, 7)), 0)) out.append("_x005F_");
            else out.append('_');
            break;
        default:
            // The remaining control bytes cannot appear in XML text, so each becomes Excel's own
            // escape. For example, byte 0x01 gives "_x0001_". Tab and newline stay literal.
            if (u < 0x20 && u != '\t' && u != '\n') {
                char buf[8];
                snprintf(buf, sizeof buf, "_x%04X_", u);
                out.append(buf);
            } else {
                out.append(char(u));
            }
        }
    }
}

QString unescapeExcel(const QString& text)
{
    // Fast path: text without "_x" cannot contain an escape and is returned as it is.
    if (!text.contains(QStringLiteral("_x"))) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isExcelEscapeAt(text, i)) {
            // Each escape decodes to a single UTF-16 unit. The jump of 6 plus the loop's ++i moves
            // past all seven characters. Example: "_x005F_x0041_" decodes its first seven
            // characters to "_", and the rest "x0041_" no longer starts with "_", so the result is
            // "_x0041_".
            out.append(QChar(char16_t(text.mid(i + 2, 4).toUShort(nullptr, 16))));
            i += 6;
        } else {
            out.append(text[i]);
        }
    }
    return out;
}

namespace {
// Pairs a built-in number format id with its format code; kBuiltIns is searched linearly in both
// directions.
struct BuiltIn {
    int id;
    const char* code;
};
// ECMA-376 built-in formats whose meaning does not depend on the locale.
constexpr BuiltIn kBuiltIns[] = {
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13, "# ?\?/?\?"},
    {14, "mm-dd-yy"},
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "m/d/yy h:mm"},
    {37, "#,##0 ;(#,##0)"},
    {38, "#,##0 ;[Red](#,##0)"},
    {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mmss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
};
}  // namespace

int builtInNumberFormatId(const QString& code)
{
    // An empty code means General, id 0. The result is -1 when the code has to be stored as a
    // custom format.
    if (code.isEmpty()) return 0;
    // Only the codes with no locale variants are matched, so "0.00_ " stays custom.
    for (const BuiltIn& b : kBuiltIns)
        if (b.id <= 4 || b.id == 9 || b.id == 10 || b.id == 49)
            if (code == QLatin1String(b.code)) return b.id;
    return -1;
}

QString builtInNumberFormatCode(int id)
{
    // Id 0 gives "", the same empty form CellFormat uses for General. Unlike the id lookup, this
    // one searches the whole table, so ids 14 to 48 also resolve. An unknown id also gives "".
    if (id == 0) return QString();
    for (const BuiltIn& b : kBuiltIns)
        if (b.id == id) return QString::fromLatin1(b.code);
    return QString();
}

// Maps an alignment to its spreadsheet XML attribute value, or null for General, the default, so
// that no attribute is needed.
const char* horizontalName(HAlign a)
{
    switch (a) {
    case HAlign::General: return nullptr;
    case HAlign::Left: return "left";
    case HAlign::Center: return "center";
    case HAlign::Right: return "right";
    case HAlign::Fill: return "fill";
    case HAlign::Justify: return "justify";
    case HAlign::CenterAcross: return "centerContinuous";
    case HAlign::Distributed: return "distributed";
    }
    return nullptr;
}

const char* verticalName(VAlign a)
{
    switch (a) {
    // Bottom is the default vertical alignment and, like General above, has no name.
    case VAlign::Bottom: return nullptr;
    case VAlign::Top: return "top";
    case VAlign::Center: return "center";
    case VAlign::Justify: return "justify";
    case VAlign::Distributed: return "distributed";
    }
    return nullptr;
}

QString temporaryPathBeside(const QString& target)
{
    // Not created here: the writer creates it, so it gets the usual permissions
    // rather than a temporary file's owner-only ones.
    const QFileInfo info(target);
    const QString name =
        QStringLiteral(".%1.%2.tmp").arg(info.fileName(), QUuid::createUuid().toString(QUuid::WithoutBraces));
    // The name is the target's file name with a leading dot, a random UUID and ".tmp", so two
    // concurrent writes to one target get different files. The result is "" when the target's
    // folder does not exist; callers treat that as a failure.
    return info.absoluteDir().exists() ? info.absoluteDir().filePath(name) : QString();
}

// ------------------------------------------------------------------ SheetWriter

SheetWriter::SheetWriter(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {}
SheetWriter::~SheetWriter() = default;

void SheetWriter::fail(const QString& error)
{
    // Only the first error is kept, so the reported reason is the one that started the failure; an
    // empty reason is replaced by a generic cancellation message.
    if (error_.isEmpty()) error_ = error.isEmpty() ? QStringLiteral("写入已取消") : error;
}

FormatId SheetWriter::addFormat(const CellFormat& format)
{
    // The duplicate search runs before the ok() check, so a format added earlier still returns its
    // id after a failure. The id is the format's index in formats_.
    for (size_t i = 0; i < formats_.size(); ++i)
        if (formats_[i] == format) return FormatId(i);
    if (!ok()) return kDefaultFormat;
    // Written as a negated range test so that NaN also fails.
    if (!(format.fontSize > 0 && format.fontSize <= 409)) {
        fail(QStringLiteral("字号 %1 无效").arg(format.fontSize));
        return kDefaultFormat;
    }
    QString e;
    // The backend must accept the format before it is stored, because the backend keeps its own
    // list in the same order and a FormatId indexes both.
    if (!backend_->addFormat(format, &e)) {
        fail(e);
        return kDefaultFormat;
    }
    formats_.push_back(format);
    return FormatId(formats_.size() - 1);
}

void SheetWriter::setColumn(int col, double width, bool hidden)
{
    if (col < 0 || col >= kMaxCols) return fail(QStringLiteral("列号 %1 超出工作表范围").arg(col + 1));
    // Same negated form as in addFormat: NaN and values outside 0 to 255 fail. A later call for
    // the same column replaces the earlier one.
    if (!(width >= 0 && width <= 255)) return fail(QStringLiteral("列宽 %1 无效（0 到 255）").arg(width));
    columns_[col] = {width, hidden || width == 0};
}

void SheetWriter::autoFitColumns(int firstCol, int lastCol, int fromRow)
{
    // Only the column range is checked; the range is only recorded here and is used by measure
    // while rows are written.
    if (firstCol < 0 || lastCol >= kMaxCols || firstCol > lastCol) return fail(QStringLiteral("自动列宽的列范围无效"));
    autoFits_.push_back({firstCol, lastCol, fromRow});
}

void SheetWriter::merge(const Range& r)
{
    if (r.firstRow < 0 || r.firstCol < 0 || r.lastRow >= kMaxRows || r.lastCol >= kMaxCols || r.firstRow > r.lastRow ||
        r.firstCol > r.lastCol)
        return fail(QStringLiteral("合并区域 %1:%2 无效")
                        .arg(cellName(r.firstRow, r.firstCol), cellName(r.lastRow, r.lastCol)));
    // A one-cell range is accepted without being stored, so it never counts toward overlaps or the
    // limit of 65535 merges.
    if (r.firstRow == r.lastRow && r.firstCol == r.lastCol) return;
    for (const Range& m : merges_)
        if (m.intersects(r))
            return fail(QStringLiteral("合并区域 %1:%2 与已合并的 %3:%4 重叠")
                            .arg(cellName(r.firstRow, r.firstCol), cellName(r.lastRow, r.lastCol),
                                 cellName(m.firstRow, m.firstCol), cellName(m.lastRow, m.lastCol)));
    if (merges_.size() >= 65535) return fail(QStringLiteral("合并区域过多"));
    merges_.push_back(r);
}

// A linear scan over every merge; measure calls it for each measured cell.
bool SheetWriter::merged(int row, int col) const
{
    for (const Range& m : merges_)
        if (row >= m.firstRow && row <= m.lastRow && col >= m.firstCol && col <= m.lastCol) return true;
    return false;
}

namespace {
// Excel's AutoFit measures glyphs; East Asian wide characters are about two
// digits wide and everything else about one, at the default 11-point font.
double textUnits(const QString& text)
{
    double units = 0;
    double widest = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\n') {
            widest = std::max(widest, units);
            units = 0;
            continue;
        }
        // A surrogate pair is one character outside the Basic Multilingual Plane; it counts as
        // wide, and ++i skips its low half.
        if (QChar::isHighSurrogate(c)) {
            units += 2;
            ++i;
            continue;
        }
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
        units += wide ? 2 : 1;
    }
    // Counting restarts after each newline and the widest line wins. Example: "ab中" counts 1 + 1 +
    // 2 = 4 units.
    return std::max(widest, units);
}
}  // namespace

void SheetWriter::measure(int row, int col, const Cell& cell)
{
    for (const AutoFit& a : autoFits_) {
        // Only the first auto-fit range covering the cell is used. A cell in a merged range is
        // skipped entirely, which is why merges must be registered before the rows are written.
        if (col < a.firstCol || col > a.lastCol || row < a.fromRow) continue;
        if (merged(row, col)) return;
        QString shown = cell.text;
        if (cell.kind == Cell::Kind::Number) {
            char buf[32];
            // A number is measured by its shortest round-trip form, for example 12.5 as "12.5",
            // not as its number format would show it.
            const auto res = std::to_chars(buf, buf + sizeof buf, cell.number);
            shown = QString::fromLatin1(buf, int(res.ptr - buf));
        }
        const double size = cell.format >= 0 ? formats_[size_t(cell.format)].fontSize : 11.0;
        // Width scales with the font size against 11 points, plus one character of padding, capped
        // at 255. Example: "中文" at 22 points gives 4 * 22 / 11 + 1 = 9.
        const double width = std::min(255.0, textUnits(shown) * size / 11.0 + 1.0);
        // fitted_ keeps each column's widest cell seen so far; operator[] starts a new column at
        // 0.
        double& widest = fitted_[col];
        widest = std::max(widest, width);
        return;
    }
}

void SheetWriter::writeRow(int row, std::span<const Cell> cells, int firstCol, FormatId rowFormat)
{
    if (!ok()) return;
    // Rows must rise strictly: a repeated or earlier row fails, as does one past the sheet.
    // lastRow_ starts at -1, so row 0 is accepted first.
    if (row <= lastRow_ || row >= kMaxRows)
        return fail(row >= kMaxRows ? QStringLiteral("行号 %1 超出工作表范围").arg(row + 1)
                                    : QStringLiteral("第 %1 行未按顺序写入").arg(row + 1));
    if (firstCol < 0 || firstCol + qsizetype(cells.size()) > kMaxCols)
        return fail(QStringLiteral("第 %1 行的列超出工作表范围").arg(row + 1));
    const FormatId formatCount = FormatId(formats_.size());
    if (rowFormat < kDefaultFormat || rowFormat >= formatCount)
        return fail(QStringLiteral("第 %1 行的格式无效").arg(row + 1));
    // All cells are checked before the backend sees the row, so a bad cell stops the row without
    // any part of it being written.
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        if (c.format < kDefaultFormat || c.format >= formatCount)
            return fail(QStringLiteral("单元格 %1 的格式无效").arg(cellName(row, firstCol + int(i))));
        if (c.kind == Cell::Kind::Text && c.text.size() > 32767)
            return fail(QStringLiteral("单元格 %1 的文字超过 32767 个字符").arg(cellName(row, firstCol + int(i))));
        if (c.kind == Cell::Kind::Number && !std::isfinite(c.number))
            return fail(QStringLiteral("单元格 %1 的数值无效").arg(cellName(row, firstCol + int(i))));
        // Blank cells are never measured, so a column with only blanks is given no fitted width.
        if (!autoFits_.empty() && c.kind != Cell::Kind::Blank) measure(row, firstCol + int(i), c);
    }
    // lastRow_ advances before the backend write, so a row is never sent twice even when that
    // write fails.
    lastRow_ = row;
    QString e;
    if (!backend_->writeRow(row, cells, firstCol, rowFormat, &e)) fail(e);
}

bool SheetWriter::finish()
{
    if (!ok()) return false;
    for (const auto& [col, width] : fitted_) {
        auto it = columns_.find(col);
        // A fitted width replaces any explicit width for a visible column; a column the caller hid
        // keeps its width and stays hidden.
        if (it == columns_.end() || !it->second.second) columns_[col] = {width, false};
    }
    QString e;
    if (!backend_->finish(columns_, merges_, &e)) {
        fail(e);
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ SheetContent

void SheetContent::setText(int row, int col, const QString& text, const CellFormat& format)
{
    // A second call for the same cell replaces the first.
    rows_[row][col] = {Cell::fromText(text), format};
}

void SheetContent::writeTo(SheetWriter& w) const
{
    // A default-constructed format; entries equal to it need no style of their own.
    const CellFormat plain;
    for (const auto& [col, spec] : columns_) w.setColumn(col, spec.first, spec.second);
    // Columns and merges are replayed before any row, because measure looks up merges while rows
    // are written.
    for (const Range& r : merges_) w.merge(r);
    std::vector<Cell> cells;
    for (const auto& [row, entries] : rows_) {
        cells.clear();
        // A row starts at its lowest used column; the empty case cannot arise through setText.
        const int first = entries.empty() ? 0 : entries.begin()->first;
        for (const auto& [col, entry] : entries) {
            // Gaps are padded with default-format blanks, which the writer skips. Example: entries
            // at columns 2 and 5 give first = 2; column 5 pads to size 3 with blanks for columns 3
            // and 4, then is pushed at index 3.
            cells.resize(size_t(col - first), Cell::blank());
            Cell c = entry.cell;
            // addFormat reuses the id of an equal format, so repeated formats create one style.
            c.format = entry.format == plain ? kDefaultFormat : w.addFormat(entry.format);
            cells.push_back(std::move(c));
        }
        w.writeRow(row, cells, first, kDefaultFormat);
    }
}

// ------------------------------------------------------------------ new workbooks

namespace {

// libxlsxwriter writes a literal "_xHHHH_" as it stands, which Excel would
// read back as an escaped character; escaping its underscore keeps the text.
QByteArray guardEscapes(const QString& text)
{
    // Inserts "_x005F" before the underscore of each escape-shaped sequence, so "_x0041_" becomes
    // "_x005F_x0041_". That encodes the underscore itself and reads back as the original text.
    if (!text.contains(QLatin1String("_x"))) return text.toUtf8();
    QString guarded;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isExcelEscapeAt(text, i)) guarded += QLatin1String("_x005F");
        guarded += text[i];
    }
    return guarded.toUtf8();
}

// Turns a libxlsxwriter error code into that library's message text.
QString lxwError(lxw_error e) { return QString::fromUtf8(lxw_strerror(e)); }

// Backend that writes a new sheet through libxlsxwriter. Its formats_ vector is indexed by the
// FormatId values that SheetWriter hands out.
class LxwBackend final : public SheetWriter::Backend {
public:
    LxwBackend(lxw_workbook* book, lxw_worksheet* sheet) : book_(book), sheet_(sheet) {}

    bool addFormat(const CellFormat& f, QString*) override
    {
        lxw_format* x = workbook_add_format(book_);
        if (!f.numberFormat.isEmpty()) format_set_num_format(x, f.numberFormat.toUtf8().constData());
        // 11 points is the workbook's default font, so only other sizes are set on the format.
        if (f.fontSize != 11) format_set_font_size(x, f.fontSize);
        if (f.bold) format_set_bold(x);
        if (f.italic) format_set_italic(x);
        // These tables are indexed by the enum's underlying value, so their order must follow the
        // enumerators of HAlign and VAlign.
        static constexpr uint8_t horizontal[] = {LXW_ALIGN_NONE,          LXW_ALIGN_LEFT,       LXW_ALIGN_CENTER,
                                                 LXW_ALIGN_RIGHT,         LXW_ALIGN_FILL,       LXW_ALIGN_JUSTIFY,
                                                 LXW_ALIGN_CENTER_ACROSS, LXW_ALIGN_DISTRIBUTED};
        static constexpr uint8_t vertical[] = {LXW_ALIGN_NONE, LXW_ALIGN_VERTICAL_TOP, LXW_ALIGN_VERTICAL_CENTER,
                                               LXW_ALIGN_VERTICAL_JUSTIFY, LXW_ALIGN_VERTICAL_DISTRIBUTED};
        if (f.horizontal != HAlign::General) format_set_align(x, horizontal[size_t(f.horizontal)]);
        if (f.vertical != VAlign::Bottom) format_set_align(x, vertical[size_t(f.vertical)]);
        if (f.thinBorders) format_set_border(x, LXW_BORDER_THIN);
        if (f.fill) {
            format_set_pattern(x, LXW_PATTERN_SOLID);
            // The mask drops the alpha byte of the QRgb, keeping 0xRRGGBB.
            format_set_bg_color(x, lxw_color_t(*f.fill & 0xffffff));
        }
        // Pushed on every call, keeping this vector in step with SheetWriter's formats_, which
        // grows only when this returns true.
        formats_.push_back(x);
        return true;
    }

    bool writeRow(int row, std::span<const Cell> cells, int firstCol, FormatId rowFormat, QString* error) override
    {
        // A row format is set on the row with the default height.
        if (rowFormat >= 0) {
            const lxw_error e =
                worksheet_set_row(sheet_, lxw_row_t(row), LXW_DEF_ROW_HEIGHT, formats_[size_t(rowFormat)]);
            if (e != LXW_NO_ERROR) return fail(error, lxwError(e));
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            const Cell& c = cells[i];
            lxw_format* f = c.format >= 0 ? formats_[size_t(c.format)] : nullptr;
            const auto col = lxw_col_t(firstCol + int(i));
            lxw_error e = LXW_NO_ERROR;
            switch (c.kind) {
            case Cell::Kind::Blank:
                // A blank with the default format writes nothing; a formatted blank is written so
                // that its style shows.
                if (f) e = worksheet_write_blank(sheet_, lxw_row_t(row), col, f);
                break;
            case Cell::Kind::Text:
                // The member holds the converted UTF-8 bytes while the write call reads them.
                utf8_ = guardEscapes(c.text);
                e = worksheet_write_string(sheet_, lxw_row_t(row), col, utf8_.constData(), f);
                break;
            case Cell::Kind::Number: e = worksheet_write_number(sheet_, lxw_row_t(row), col, c.number, f); break;
            }
            if (e != LXW_NO_ERROR)
                return fail(error, QStringLiteral("%1：%2").arg(cellName(row, int(col)), lxwError(e)));
        }
        return true;
    }

    bool finish(const std::map<int, std::pair<double, bool>>& columns, const std::vector<Range>& merges,
                QString* error) override
    {
        // Each column is set on its own, with its width and hidden flag.
        for (const auto& [col, spec] : columns) {
            lxw_row_col_options options{};
            options.hidden = spec.second ? 1 : 0;
            const lxw_error e =
                worksheet_set_column_opt(sheet_, lxw_col_t(col), lxw_col_t(col), spec.first, nullptr, &options);
            if (e != LXW_NO_ERROR) return fail(error, lxwError(e));
        }
        // worksheet_merge_range() would write the range's cells again, which
        // constant-memory mode cannot do for rows already flushed; the cells
        // are written by the caller, so only the range itself is recorded.
        for (const Range& r : merges) {
            // Each range is added to the worksheet's list of merged ranges and counted, without
            // the cell writes that worksheet_merge_range() would make.
            auto* m = static_cast<lxw_merged_range*>(calloc(1, sizeof(lxw_merged_range)));
            if (!m) return fail(error, QStringLiteral("内存不足"));
            m->first_row = lxw_row_t(r.firstRow);
            m->last_row = lxw_row_t(r.lastRow);
            m->first_col = lxw_col_t(r.firstCol);
            m->last_col = lxw_col_t(r.lastCol);
            STAILQ_INSERT_TAIL(sheet_->merged_ranges, m, list_pointers);
            ++sheet_->merged_range_count;
        }
        return true;
    }

private:
    lxw_workbook* book_;
    lxw_worksheet* sheet_;
    std::vector<lxw_format*> formats_;
    QByteArray utf8_;
};

// A new workbook written to a temporary file beside the target.
class NewWorkbook {
public:
    explicit NewWorkbook(const QString& target) : target_(target) {}
    // A non-null book_ means the workbook was opened but not committed, so the destructor closes
    // it and deletes the partial temporary file; the target is left as it was.
    ~NewWorkbook()
    {
        if (book_) {
            workbook_close(book_);
            QFile::remove(temporary_);
        }
    }

    bool open(QString* error)
    {
        // The workbook is written beside the target so that the finished file only has to replace
        // the target in its own folder.
        temporary_ = temporaryPathBeside(target_);
        if (temporary_.isEmpty()) return fail(error, QStringLiteral("无法在 %1 所在的文件夹中写入文件").arg(target_));
        lxw_workbook_options options{};
        // In constant-memory mode each row is flushed as the next one starts, which is why
        // SheetWriter insists on ascending rows.
        options.constant_memory = 1;
        book_ = workbook_new_opt(QFile::encodeName(temporary_).constData(), &options);
        if (!book_) {
            QFile::remove(temporary_);
            return fail(error, QStringLiteral("无法创建工作簿 %1").arg(target_));
        }
        return true;
    }

    bool addSheet(const QString& name, const SheetFill& fill, bool activate, QString* error)
    {
        if (!isValidSheetName(name, error)) return false;
        // Duplicates are checked ignoring letter case, and only against sheets added to this
        // workbook.
        for (const QString& n : std::as_const(names_))
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return fail(error, QStringLiteral("工作表名称“%1”与已有的工作表“%2”重复").arg(name, n));
        lxw_worksheet* sheet = workbook_add_worksheet(book_, name.toUtf8().constData());
        if (!sheet) return fail(error, QStringLiteral("无法添加工作表“%1”").arg(name));
        names_.append(name);
        if (activate) worksheet_activate(sheet);
        // Each sheet gets its own writer and backend, so formats and rows never cross sheets;
        // whatever fill reported through fail() comes back via writer.error().
        SheetWriter writer(std::make_unique<LxwBackend>(book_, sheet));
        if (fill) fill(writer);
        if (!writer.finish()) return fail(error, writer.error());
        return true;
    }

    bool commit(QString* error)
    {
        const lxw_error e = workbook_close(book_);
        // Cleared before checking the result, so the destructor does not close the workbook a
        // second time.
        book_ = nullptr;
        if (e != LXW_NO_ERROR) {
            QFile::remove(temporary_);
            return fail(error, QStringLiteral("无法保存工作簿 %1：%2").arg(target_, lxwError(e)));
        }
        // Only a fully closed workbook is moved over the target.
        return replaceFile(temporary_, target_, error);
    }

private:
    QString target_;
    QString temporary_;
    lxw_workbook* book_ = nullptr;
    QStringList names_;
};

}  // namespace

bool writeWorkbook(const QString& path, const std::vector<SheetContent>& sheets, QString* error)
{
    // A workbook needs at least one sheet, so an empty list fails before any file is created.
    if (sheets.empty()) return fail(error, QStringLiteral("工作簿至少要有一个工作表"));
    NewWorkbook book(path);
    if (!book.open(error)) return false;
    // Sheets keep their order; the first failure returns before commit, and the destructor then
    // removes the temporary file.
    for (const SheetContent& s : sheets)
        if (!book.addSheet(
                s.name, [&s](SheetWriter& w) { s.writeTo(w); }, false, error))
            return false;
    return book.commit(error);
}

bool writeSheet(const QString& path, const QString& sheetName, const SheetFill& fill, QString* error)
{
    if (!isValidSheetName(sheetName, error)) return false;
    // A file that already exists is handed to writeSheetIntoPackage, and no new workbook is built.
    if (QFileInfo::exists(path)) return writeSheetIntoPackage(path, sheetName, fill, error);

    // What Excel gives a new workbook in its default settings: one empty
    // "Sheet1"; the export's sheet is added after it and becomes the active one.
    const QString defaultSheet = QStringLiteral("Sheet1");
    NewWorkbook book(path);
    if (!book.open(error)) return false;
    // The comparison is exact, so only the name "Sheet1" itself skips the extra empty sheet.
    if (sheetName != defaultSheet && !book.addSheet(defaultSheet, {}, false, error)) return false;
    if (!book.addSheet(sheetName, fill, true, error)) return false;
    return book.commit(error);
}

bool writeSheet(const QString& path, const SheetContent& sheet, QString* error)
{
    // The lambda refers to sheet, so it is only valid during this call, which is all writeSheet
    // needs.
    return writeSheet(
        path, sheet.name, [&sheet](SheetWriter& w) { sheet.writeTo(w); }, error);
}

}  // namespace corvane::xlsx
