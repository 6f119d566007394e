// Adding or rewriting one sheet of an existing workbook. Only the sheet part,
// workbook.xml, its relationships, [Content_Types].xml and styles.xml change;
// every other part is copied as its original compressed bytes.

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <charconv>

#include "platform/XlsxInternal.h"
#include "platform/Zip.h"

namespace corvane::xlsx {
namespace {

const QString kMainNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
// Each relationship type is the relationships namespace plus a suffix. It is compared as an exact
// string against the Type values that parseRelationships reads.
const QString kWorksheetType = kRelNs + QStringLiteral("/worksheet");
const QString kCalcChainType = kRelNs + QStringLiteral("/calcChain");
const QString kOfficeDocumentType = kRelNs + QStringLiteral("/officeDocument");
// The content type given in the Override that addSheet writes for a newly added sheet part.
const QString kWorksheetContentType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");

// Escapes text for a double-quoted XML attribute value. The ampersand is replaced first so that
// the entities added by the later replacements are not escaped again. For example, a&"b becomes
// a&amp;&quot;b.
QString attrEscape(QString s)
{
    s.replace(u'&', QStringLiteral("&amp;"));
    s.replace(u'<', QStringLiteral("&lt;"));
    s.replace(u'>', QStringLiteral("&gt;"));
    s.replace(u'"', QStringLiteral("&quot;"));
    return s;
}

// Gives the element's own namespace prefix with its colon, such as "x:" for <x:sheets>, or an
// empty string when the element has no prefix. New elements are then spelled as "<%1name" with
// this value, so they match the document's own spelling.
QString prefixOf(const QXmlStreamReader& r)
{
    const QString p = r.prefix().toString();
    return p.isEmpty() ? QString() : p + u':';
}

// Part names inside the zip have no leading slash.
QString resolvePart(const QString& fromPart, const QString& target)
{
    // A target that starts with '/' is relative to the package root. Any other target is relative
    // to the directory of fromPart, and cleanPath folds away "..". For example, from
    // xl/workbook.xml, worksheets/sheet1.xml resolves to xl/worksheets/sheet1.xml.
    if (target.startsWith(u'/')) return QDir::cleanPath(target.mid(1));
    const int slash = int(fromPart.lastIndexOf(u'/'));
    const QString dir = slash < 0 ? QString() : fromPart.left(slash + 1);
    return QDir::cleanPath(dir + target);
}

QString relsPartOf(const QString& part)
{
    // The relationships part sits in a _rels folder beside the part. xl/workbook.xml gives
    // xl/_rels/workbook.xml.rels. A part with no slash (slash is -1) gives _rels/name.rels.
    const int slash = int(part.lastIndexOf(u'/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

QString relativeTarget(const QString& fromPart, const QString& part)
{
    // Works as the inverse of resolvePart for the simple case. A part under fromPart's directory
    // is returned relative to it: xl/worksheets/sheet3.xml from xl/workbook.xml gives
    // worksheets/sheet3.xml. Any other part is returned absolute, with a leading slash.
    const int slash = int(fromPart.lastIndexOf(u'/'));
    const QString dir = fromPart.left(slash + 1);
    return part.startsWith(dir) ? part.mid(dir.size()) : u'/' + part;
}

// One Relationship element of a .rels part. Every field is the raw attribute value, or empty when
// the attribute is absent.
struct Relationship {
    QString id, type, target;
    QString targetMode;
};

std::vector<Relationship> parseRelationships(const QString& xml)
{
    // Collects every element whose local name is Relationship, whatever its prefix. A parse error
    // makes atEnd true, so malformed XML yields only the relationships read before the error.
    std::vector<Relationship> out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Relationship") {
            const auto a = r.attributes();
            out.push_back({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                           a.value(QLatin1String("Target")).toString(),
                           a.value(QLatin1String("TargetMode")).toString()});
        }
    }
    return out;
}

// Offset just before the closing tag of the document element.
qsizetype rootCloseOffset(const QString& xml)
{
    QXmlStreamReader r(xml);
    // The result is the offset at which a new last child of the root can be inserted. It is -1 on
    // a parse error, when there is no root, or when the root is self-closing, because then there
    // is no "</" to insert before.
    qsizetype before = 0;
    int depth = 0;
    while (!r.atEnd()) {
        // The offset is taken before reading, so it points at the start of the token about to be
        // read, which for the root's end element is its "</".
        before = r.characterOffset();
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) ++depth;
        else if (t == QXmlStreamReader::EndElement && --depth == 0)
            return xml.mid(before).startsWith(QStringLiteral("</")) ? before : -1;
    }
    return -1;
}

// ------------------------------------------------------------------ styles.xml

class StylesPatch {
public:
    // In one pass this records, for each of the five tracked sections (children of the root), the
    // character offsets of its start and end tags and the raw text of each of its children. It
    // also records the custom number format codes and, from the first font only, its size and its
    // other child elements. result() later splices new children into xml_ at these offsets.
    bool parse(const QString& xml, QString* error)
    {
        // xml_ is kept because every recorded offset and child text refers to this exact string.
        xml_ = xml;
        QXmlStreamReader r(xml_);
        int depth = 0;
        Section* current = nullptr;
        qsizetype childBegin = 0;
        bool inFirstFont = false;
        qsizetype fontChildBegin = 0;
        while (!r.atEnd()) {
            const qsizetype before = r.characterOffset();
            const auto t = r.readNext();
            if (t == QXmlStreamReader::StartElement) {
                ++depth;
                if (depth == 1) {
                    // Marks the end of the root's start tag. A missing numFmts section is inserted
                    // here, so it becomes the root's first child.
                    rootStartEnd_ = r.characterOffset();
                    rootPrefix_ = prefixOf(r);
                } else if (depth == 2) {
                    // Only the sections known to sectionNamed are tracked. Any other element at
                    // depth 2 sets current to null, so its descendants are ignored.
                    current = sectionNamed(r.name());
                    if (current) {
                        current->present = true;
                        current->begin = before;
                        current->startEnd = r.characterOffset();
                        current->prefix = prefixOf(r);
                    }
                } else if (depth == 3 && current) {
                    // childBegin is the '<' of this child. The child's text runs from here to just
                    // after its end element, even when the child is self-closing.
                    childBegin = before;
                    if (current == &numFmts_) {
                        const auto a = r.attributes();
                        // Existing custom number formats. toInt gives 0 for a missing or
                        // non-numeric id.
                        customCodes_.push_back({a.value(QLatin1String("numFmtId")).toInt(),
                                                a.value(QLatin1String("formatCode")).toString()});
                    }
                    // This is true only while the first font is being read: fonts_.children is
                    // still empty because a child is pushed only at its end element.
                    inFirstFont = current == &fonts_ && current->children.empty();
                } else if (depth == 4 && inFirstFont) {
                    fontChildBegin = before;
                    // The base size comes from the first font's sz. It stays 11 when the first
                    // font has no sz.
                    if (r.name() == u"sz") baseFontSize_ = r.attributes().value(QLatin1String("val")).toDouble();
                }
            } else if (t == QXmlStreamReader::EndElement) {
                // Every child of the first font except sz, b and i is copied as raw text. New
                // fonts built by fontXml then carry whatever else the base font declares.
                if (depth == 4 && inFirstFont && r.name() != u"sz" && r.name() != u"b" && r.name() != u"i")
                    baseFontRest_ += xml_.mid(fontChildBegin, r.characterOffset() - fontChildBegin);
                // The child's exact text is stored. indexOf compares by this text, so an identical
                // entry is reused.
                if (depth == 3 && current)
                    current->children.push_back(xml_.mid(childBegin, r.characterOffset() - childBegin));
                if (depth == 2 && current) {
                    // endBegin is the offset of the section's "</" end tag. It is -1 when the
                    // section was self-closing, and result() then rewrites the whole element
                    // instead of inserting before its end tag.
                    current->endBegin = xml_.mid(before, 2) == QStringLiteral("</") ? before : -1;
                    current->end = r.characterOffset();
                    current = nullptr;
                }
                // Depth is decremented only after the checks above, so they see the depth of the
                // element that is closing.
                --depth;
            }
        }
        if (r.hasError()) return fail(error, QStringLiteral("styles.xml 无法解析：%1").arg(r.errorString()));
        // numFmts may be absent, but the other four sections are required. xfFor always references
        // them, and fontXml needs a first font as the default.
        if (!fonts_.present || fonts_.children.empty() || !fills_.present || !borders_.present || !cellXfs_.present)
            return fail(error, QStringLiteral("styles.xml 缺少字体、填充、边框或单元格格式表"));
        return true;
    }

    // Counts cellXfs entries, including any that xfFor has appended.
    int baseXfCount() const { return int(cellXfs_.children.size()); }

    // The xf index for the format, reusing an identical entry when there is one.
    int xfFor(const CellFormat& f)
    {
        const int numFmt = numFmtId(f.numberFormat);
        const int font = indexOf(fonts_, fontXml(f));
        const int fill = f.fill ? indexOf(fills_, fillXml(*f.fill)) : 0;
        const int border = f.thinBorders ? indexOf(borders_, borderXml()) : 0;
        const QString p = cellXfs_.prefix;
        QString xf = QStringLiteral("<%1xf numFmtId=\"%2\" fontId=\"%3\" fillId=\"%4\" borderId=\"%5\" xfId=\"0\"")
                         .arg(p)
                         .arg(numFmt)
                         .arg(font)
                         .arg(fill)
                         .arg(border);
        // An apply flag is written only for a component whose index is not 0.
        if (numFmt != 0) xf += QStringLiteral(" applyNumberFormat=\"1\"");
        if (font != 0) xf += QStringLiteral(" applyFont=\"1\"");
        if (fill != 0) xf += QStringLiteral(" applyFill=\"1\"");
        if (border != 0) xf += QStringLiteral(" applyBorder=\"1\"");
        const char* h = horizontalName(f.horizontal);
        const char* v = verticalName(f.vertical);
        // With an alignment, the xf gets an alignment child and an explicit end tag. Without one,
        // it is self-closing.
        if (h || v) {
            xf += QStringLiteral(" applyAlignment=\"1\"><%1alignment").arg(p);
            if (h) xf += QStringLiteral(" horizontal=\"%1\"").arg(QLatin1String(h));
            if (v) xf += QStringLiteral(" vertical=\"%1\"").arg(QLatin1String(v));
            xf += QStringLiteral("/></%1xf>").arg(p);
        } else {
            xf += QStringLiteral("/>");
        }
        return indexOf(cellXfs_, xf);
    }

    // True once any section received a new child. Only then does styles.xml differ from what was
    // read.
    bool changed() const { return !added_.empty(); }

    QString result() const
    {
        // Sections are patched from the end of the text backwards so earlier offsets stay valid.
        QString out = xml_;
        // The backward patching depends on the sections appearing in the document as numFmts,
        // fonts, fills, borders, cellXfs. This list is that order reversed.
        const Section* order[] = {&cellXfs_, &borders_, &fills_, &fonts_, &numFmts_};
        for (const Section* s : order) {
            const auto it = added_.find(s);
            if (it == added_.end()) continue;
            // The new children are joined in the order they were appended. count becomes the total
            // of old and new children.
            const QString extra = it->second.join(QString());
            // For numFmts, children also holds the empty placeholders pushed by numFmtId, so the
            // size is the real number of numFmt entries.
            const int count = int(s->children.size());
            if (!s->present) {
                // Only numFmts may be missing; it comes first in the style sheet.
                out.insert(
                    rootStartEnd_,
                    QStringLiteral("<%1numFmts count=\"%2\">%3</%1numFmts>").arg(rootPrefix_).arg(count).arg(extra));
                continue;
            }
            // The section's original start tag. A self-closing one such as <numFmts/> is turned
            // into an open tag so that children can follow.
            QString startTag = xml_.mid(s->begin, s->startEnd - s->begin);
            const bool selfClosing = startTag.endsWith(QStringLiteral("/>"));
            if (selfClosing) startTag.chop(2), startTag += u'>';
            // An existing count attribute is replaced; otherwise one is inserted before the
            // closing '>'. For example, <x:fills count="2"> with one added fill becomes <x:fills
            // count="3">.
            static const QRegularExpression countAttr(QStringLiteral("\\scount=\"\\d*\""));
            const QString countText = QStringLiteral(" count=\"%1\"").arg(count);
            if (startTag.contains(countAttr)) startTag.replace(countAttr, countText);
            else startTag.insert(startTag.size() - 1, countText);
            if (selfClosing) {
                // The element name, with its prefix, is read from the start tag up to the first
                // whitespace or '>'. It is used to write a matching end tag, and the whole
                // self-closing element is replaced.
                const QString name =
                    startTag.mid(1, startTag.indexOf(QRegularExpression(QStringLiteral("[\\s>]"))) - 1);
                out.replace(s->begin, s->end - s->begin, startTag + extra + QStringLiteral("</%1>").arg(name));
            } else {
                // The insertion before the end tag happens first. The start tag lies earlier, so
                // changing its length afterwards does not move endBegin.
                out.insert(s->endBegin, extra);
                out.replace(s->begin, s->startEnd - s->begin, startTag);
            }
        }
        return out;
    }

private:
    // Offsets into xml_: begin is the '<' of the start tag, startEnd is just after it, endBegin is
    // the "</" of the end tag (-1 if self-closing), and end is just after the element. The size of
    // children is the index the next appended child gets.
    struct Section {
        bool present = false;
        qsizetype begin = 0, startEnd = 0, endBegin = -1, end = 0;
        QString prefix;
        std::vector<QString> children;
    };

    Section* sectionNamed(QStringView name)
    {
        if (name == u"numFmts") return &numFmts_;
        if (name == u"fonts") return &fonts_;
        if (name == u"fills") return &fills_;
        if (name == u"borders") return &borders_;
        if (name == u"cellXfs") return &cellXfs_;
        return nullptr;
    }

    // A linear search by exact text. A new child is appended to children, so later calls find it
    // and its index is the previous count, and also to added_, for result(). For example, a
    // section with two fills returns 2 for a new fill.
    int indexOf(Section& s, const QString& child)
    {
        for (size_t i = 0; i < s.children.size(); ++i)
            if (s.children[i] == child) return int(i);
        s.children.push_back(child);
        added_[&s].append(child);
        return int(s.children.size() - 1);
    }

    // A built-in code maps to its fixed id. Otherwise an existing custom entry with the same code
    // is reused. A new code gets one more than the highest custom id, and at least 164: customs
    // 164 and 170 give 171, and no customs gives 164.
    int numFmtId(const QString& code)
    {
        const int builtIn = builtInNumberFormatId(code);
        if (builtIn >= 0) return builtIn;
        int highest = 163;
        for (const auto& [id, c] : customCodes_) {
            if (c == code) return id;
            highest = std::max(highest, id);
        }
        const int id = highest + 1;
        customCodes_.push_back({id, code});
        // The empty placeholder keeps children.size() equal to the number of numFmt entries, which
        // result() writes as count. Reuse of formats is found through customCodes_, not children.
        numFmts_.children.push_back(QString());
        // Uses rootPrefix_ when numFmts is missing, because result() then creates the section with
        // the root's prefix.
        added_[&numFmts_].append(QStringLiteral("<%1numFmt numFmtId=\"%2\" formatCode=\"%3\"/>")
                                     .arg(numFmts_.present ? numFmts_.prefix : rootPrefix_)
                                     .arg(id)
                                     .arg(attrEscape(code)));
        return id;
    }

    QString fontXml(const CellFormat& f)
    {
        // The default font (not bold, not italic, base size) is the first font's exact text.
        // indexOf then maps it to index 0 without adding anything.
        if (!f.bold && !f.italic && f.fontSize == baseFontSize_) return fonts_.children.front();
        const QString p = fonts_.prefix;
        QString x = QStringLiteral("<%1font>").arg(p);
        if (f.bold) x += QStringLiteral("<%1b/>").arg(p);
        if (f.italic) x += QStringLiteral("<%1i/>").arg(p);
        // sz follows b and i, and then come the first font's remaining children. QString::number
        // writes a size such as 11 or 10.5.
        x += QStringLiteral("<%1sz val=\"%2\"/>").arg(p, QString::number(f.fontSize));
        return x + baseFontRest_ + QStringLiteral("</%1font>").arg(p);
    }

    QString fillXml(QRgb rgb) const
    {
        // A solid fill from the low 24 bits of rgb, as six zero-padded upper-case hex digits after
        // FF. For example, 0xff3366cc gives rgb="FF3366CC" and 0x0000ff gives "FF0000FF".
        const QString p = fills_.prefix;
        return QStringLiteral(
                   "<%1fill><%1patternFill patternType=\"solid\"><%1fgColor rgb=\"FF%2\"/><%1bgColor indexed=\"64\"/>"
                   "</%1patternFill></%1fill>")
            .arg(p, QStringLiteral("%1").arg(rgb & 0xffffff, 6, 16, QChar(u'0')).toUpper());
    }

    QString borderXml() const
    {
        // A thin border on all four sides with an automatic colour, followed by an empty diagonal.
        const QString p = borders_.prefix;
        QString x = QStringLiteral("<%1border>").arg(p);
        for (const char* side : {"left", "right", "top", "bottom"})
            x += QStringLiteral("<%1%2 style=\"thin\"><%1color auto=\"1\"/></%1%2>").arg(p, QLatin1String(side));
        return x + QStringLiteral("<%1diagonal/></%1border>").arg(p);
    }

    QString xml_;
    qsizetype rootStartEnd_ = 0;
    QString rootPrefix_;
    // Each Section is a member at a fixed address, so pointers to it can key added_ and be held in
    // current during parse.
    Section numFmts_, fonts_, fills_, borders_, cellXfs_;
    // The (id, code) pair of every custom number format: those read from numFmts and those added
    // since.
    std::vector<std::pair<int, QString>> customCodes_;
    double baseFontSize_ = 11;
    // The raw text of the first font's children other than sz, b and i, appended to every new
    // font.
    QString baseFontRest_;
    // The new child texts of each section, in order of appending. result() inserts them into the
    // matching section.
    std::map<const Section*, QStringList> added_;
};

// ------------------------------------------------------------------ sheet XML

class XmlBackend final : public SheetWriter::Backend {
public:
    // Rows stream into data_ as they arrive, because dimension and cols come before sheetData yet
    // are known only at the end. finish then writes the head into sheet_, copies data_ after it
    // and adds the tail. selected marks the sheet view as the selected tab.
    XmlBackend(StylesPatch& styles, bool selected) : styles_(styles), selected_(selected) {}

    bool open(QString* error)
    {
        // Must succeed before any writeRow, which writes to data_ through flush.
        if (!data_.open()) return fail(error, QStringLiteral("无法创建临时文件：%1").arg(data_.errorString()));
        return true;
    }

    bool addFormat(const CellFormat& format, QString*) override
    {
        // FormatId n is index n of xf_, because formats are registered in id order. Each entry is
        // the styles.xml xf index for that format.
        xf_.push_back(styles_.xfFor(format));
        return true;
    }

    bool writeRow(int row, std::span<const Cell> cells, int firstCol, FormatId rowFormat, QString* error) override
    {
        const qsizetype rowStart = buf_.size();
        buf_.append("<row r=\"");
        // Rows and columns are 0-based here and 1-based in the file, so row 0 is written as r="1".
        appendInt(row + 1);
        buf_.append('"');
        if (rowFormat >= 0) {
            buf_.append(" s=\"");
            // rowFormat is a FormatId, so it must already be registered through addFormat to index
            // xf_.
            appendInt(xf_[size_t(rowFormat)]);
            buf_.append("\" customFormat=\"1\"");
        }
        buf_.append('>');
        bool any = false;
        for (size_t i = 0; i < cells.size(); ++i) {
            const Cell& c = cells[i];
            const bool emptyText = c.kind == Cell::Kind::Text && c.text.isEmpty();
            // A blank or empty-text cell without a format is skipped. With a format, it is written
            // as an empty styled <c/> so the style still shows.
            if ((c.kind == Cell::Kind::Blank || emptyText) && c.format < 0) continue;
            const int col = firstCol + int(i);
            any = true;
            // The extents of the written cells feed the dimension element in finish.
            minCol_ = std::min(minCol_, col);
            maxCol_ = std::max(maxCol_, col);
            buf_.append("<c r=\"");
            // Column letters come from a per-column cache, followed by the 1-based row.
            buf_.append(columnLetters(col));
            appendInt(row + 1);
            buf_.append('"');
            if (c.format >= 0) {
                buf_.append(" s=\"");
                appendInt(xf_[size_t(c.format)]);
                buf_.append('"');
            }
            if (c.kind == Cell::Kind::Number) {
                buf_.append("><v>");
                char num[32];
                // to_chars writes the shortest text that reads back as the same double, such as
                // 0.1 or 1e+21. That fits in 32 characters.
                const auto res = std::to_chars(num, num + sizeof num, c.number);
                buf_.append(num, res.ptr - num);
                buf_.append("</v></c>");
            } else if (c.kind == Cell::Kind::Text && !emptyText) {
                // Leading or trailing whitespace needs xml:space="preserve" or it may be dropped
                // on reading. Text is stored inline, so no shared-string part is needed.
                const bool keepSpaces = c.text.front().isSpace() || c.text.back().isSpace();
                buf_.append(keepSpaces ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                       : " t=\"inlineStr\"><is><t>");
                appendEscaped(buf_, c.text);
                buf_.append("</t></is></c>");
            } else {
                buf_.append("/>");
            }
        }
        // A row with no written cell and no row style is removed by truncating buf_ back to
        // rowStart. The row extents are left unchanged.
        if (!any && rowFormat < 0) {
            buf_.truncate(rowStart);
            return true;
        }
        buf_.append("</row>");
        minRow_ = std::min(minRow_, row);
        // maxRow_ takes the latest row rather than the maximum, so rows are expected in ascending
        // order.
        maxRow_ = row;
        // Rows accumulate in buf_ and go to data_ once it holds 1 MiB, which bounds memory for
        // large sheets.
        return flush(false, error);
    }

    bool finish(const std::map<int, std::pair<double, bool>>& columns, const std::vector<Range>& merges,
                QString* error) override
    {
        // Forces out whatever is left in buf_, so data_ holds every row before it is copied.
        if (!flush(true, error)) return false;
        if (!sheet_.open()) return fail(error, QStringLiteral("无法创建临时文件：%1").arg(sheet_.errorString()));
        QByteArray head =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
        head += "<dimension ref=\"";
        // With no written cell the dimension is A1. A single cell gives one reference; otherwise
        // the first and last corners are joined by ':'.
        if (maxRow_ < 0 || maxCol_ < 0) {
            head += "A1";
        } else {
            head += cellName(minRow_, minCol_).toLatin1();
            if (minRow_ != maxRow_ || minCol_ != maxCol_) head += ':' + cellName(maxRow_, maxCol_).toLatin1();
        }
        head += "\"/><sheetViews><sheetView ";
        if (selected_) head += "tabSelected=\"1\" ";
        head += "workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
        if (!columns.empty()) {
            head += "<cols>";
            for (auto it = columns.begin(); it != columns.end();) {
                // Neighbouring columns with the same settings share one entry.
                auto last = it;
                // A run grows while the next key is the next column and its (width, hidden) pair
                // equals the run's first. For example, 0-based columns 2, 3 and 4 with width 12,
                // plus column 6 with width 12, give min 3 max 5 and min 7 max 7.
                for (auto next = std::next(it);
                     next != columns.end() && next->first == last->first + 1 && next->second == it->second; ++next)
                    last = next;
                // The width is given in characters and converted to the stored value. The pair's
                // second member is the hidden flag.
                const double width = storedColumnWidth(it->second.first);
                char w[32];
                const auto res = std::to_chars(w, w + sizeof w, width);
                head += "<col min=\"" + QByteArray::number(it->first + 1) + "\" max=\"" +
                        QByteArray::number(last->first + 1) + "\" width=\"" + QByteArray(w, res.ptr - w) + "\"";
                if (it->second.second) head += " hidden=\"1\"";
                head += " customWidth=\"1\"/>";
                it = std::next(last);
            }
            head += "</cols>";
        }
        head += "<sheetData>";
        // Once the head is written, data_ is rewound and copied in 256 KiB chunks, so the rows are
        // never held in memory whole.
        if (sheet_.write(head) != head.size() || !data_.seek(0)) return fail(error, sheet_.errorString());
        while (!data_.atEnd()) {
            const QByteArray chunk = data_.read(256 * 1024);
            if (sheet_.write(chunk) != chunk.size()) return fail(error, sheet_.errorString());
        }
        QByteArray tail = "</sheetData>";
        if (!merges.empty()) {
            tail += "<mergeCells count=\"" + QByteArray::number(qulonglong(merges.size())) + "\">";
            for (const Range& m : merges)
                tail += "<mergeCell ref=\"" + cellName(m.firstRow, m.firstCol).toLatin1() + ':' +
                        cellName(m.lastRow, m.lastCol).toLatin1() + "\"/>";
            tail += "</mergeCells>";
        }
        tail +=
            "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
            "footer=\"0.3\"/></worksheet>";
        // sheet_ is rewound and left open, because savePackage reads it from the start through
        // sheet(). data_ is no longer needed.
        if (sheet_.write(tail) != tail.size() || !sheet_.seek(0)) return fail(error, sheet_.errorString());
        data_.close();
        return true;
    }

    // Holds the complete worksheet only after finish has succeeded.
    QIODevice& sheet() { return sheet_; }

private:
    void appendInt(int v)
    {
        char tmp[16];
        const auto res = std::to_chars(tmp, tmp + sizeof tmp, v);
        buf_.append(tmp, res.ptr - tmp);
    }

    const QByteArray& columnLetters(int col)
    {
        // Each column's letters are computed once and reused for every row. The cache grows to fit
        // the highest column seen.
        if (size_t(col) >= letters_.size()) letters_.resize(size_t(col) + 1);
        QByteArray& l = letters_[size_t(col)];
        if (l.isEmpty()) l = columnName(col).toLatin1();
        return l;
    }

    bool flush(bool force, QString* error)
    {
        // Without force, nothing is written until buf_ reaches 1 MiB.
        if (!force && buf_.size() < 1024 * 1024) return true;
        if (data_.write(buf_) != buf_.size())
            return fail(error, QStringLiteral("无法写入临时文件：%1").arg(data_.errorString()));
        buf_.clear();
        return true;
    }

    StylesPatch& styles_;
    bool selected_;
    std::vector<int> xf_;
    std::vector<QByteArray> letters_;
    QByteArray buf_;
    QTemporaryFile data_;
    QTemporaryFile sheet_;
    // The extents start inverted, so the first written cell sets both minimum and maximum. maxRow_
    // < 0 means nothing was written.
    int minRow_ = kMaxRows, maxRow_ = -1, minCol_ = kMaxCols, maxCol_ = -1;
};

// ------------------------------------------------------------------ workbook.xml

struct SheetEntry {
    QString name;
    int sheetId = 0;
    // relId is the id attribute in the relationships namespace, looked up by namespace URI
    // whatever the prefix.
    QString relId;
    qsizetype begin = 0, end = 0;  // the element's text
};

struct WorkbookXml {
    // The text of workbook.xml exactly as read. Every offset below refers to it.
    QString xml;
    std::vector<SheetEntry> sheets;
    // The offset of "</" in the sheets end tag, where addSheet inserts a new sheet element.
    qsizetype sheetsCloseBegin = -1;
    QString sheetsPrefix;
    QString relPrefix;  // prefix bound to the relationships namespace, with ':'
    // Stays 0 when there is no workbookView or no activeTab attribute.
    int activeTab = 0;

    bool parse(QString* error)
    {
        QXmlStreamReader r(xml);
        bool inSheets = false;
        while (!r.atEnd()) {
            const qsizetype before = r.characterOffset();
            const auto t = r.readNext();
            if (t == QXmlStreamReader::StartElement) {
                // Remembers the first non-empty prefix declared anywhere for the relationships
                // namespace. A default-namespace declaration is skipped, because an attribute
                // needs a prefix to be in a namespace.
                for (const auto& ns : r.namespaceDeclarations())
                    if (ns.namespaceUri() == kRelNs && relPrefix.isEmpty() && !ns.prefix().isEmpty())
                        relPrefix = ns.prefix().toString() + u':';
                if (r.name() == u"sheets") {
                    inSheets = true;
                    sheetsPrefix = prefixOf(r);
                } else if (inSheets && r.name() == u"sheet") {
                    const auto a = r.attributes();
                    // end is filled in at the end element. A self-closing <sheet/> reports its end
                    // right after, so [begin, end) covers the whole element either way.
                    sheets.push_back({a.value(QLatin1String("name")).toString(),
                                      a.value(QLatin1String("sheetId")).toInt(),
                                      a.value(kRelNs, QLatin1String("id")).toString(), before, 0});
                } else if (r.name() == u"workbookView") {
                    activeTab = r.attributes().value(QLatin1String("activeTab")).toInt();
                }
            } else if (t == QXmlStreamReader::EndElement) {
                if (inSheets && r.name() == u"sheet") sheets.back().end = r.characterOffset();
                if (r.name() == u"sheets") {
                    inSheets = false;
                    // This is -1 when sheets was self-closing. With no end tag to insert before,
                    // parse fails.
                    sheetsCloseBegin = xml.mid(before, 2) == QStringLiteral("</") ? before : -1;
                }
            }
        }
        // A workbook needs at least one sheet and an explicit sheets end tag.
        if (r.hasError() || sheets.empty() || sheetsCloseBegin < 0)
            return fail(
                error,
                QStringLiteral("workbook.xml 无法解析%1").arg(r.hasError() ? u'：' + r.errorString() : QString()));
        return true;
    }
};

// ------------------------------------------------------------------ the package

// A workbook package opened for one sheet to be written: the parts every
// writing reads, as they were.
struct OpenWorkbook {
    QString path;
    // The reader stays open in this object, so savePackage can copy untouched entries from it as
    // raw bytes.
    zip::Reader package;
    QString contentTypes;
    QString workbookPart, workbookRelsPart;
    WorkbookXml workbook;
    QString workbookRels;
    std::vector<Relationship> rels;

    bool readPart(const QString& name, QString* text, QString* error)
    {
        // Entries are found by their exact UTF-8 name. A missing part is reported as the file not
        // being a workbook. The text is decoded as UTF-8.
        const int i = package.indexOf(name.toUtf8());
        if (i < 0) return fail(error, QStringLiteral("%1 不是 xlsx 工作簿（缺少 %2）").arg(path, name));
        QByteArray bytes;
        if (!package.read(i, &bytes, error)) return false;
        *text = QString::fromUtf8(bytes);
        return true;
    }

    bool open(const QString& file, QString* error)
    {
        path = file;
        // Order matters: the root relationships name the workbook part, the workbook part's name
        // gives its rels part, and only then can both be read and workbook.xml parsed.
        if (!package.open(path, error)) return false;
        QString rootRels;
        if (!readPart(QStringLiteral("[Content_Types].xml"), &contentTypes, error) ||
            !readPart(QStringLiteral("_rels/.rels"), &rootRels, error))
            return false;
        for (const Relationship& rel : parseRelationships(rootRels))
            if (rel.type == kOfficeDocumentType) workbookPart = resolvePart(QString(), rel.target);
        if (workbookPart.isEmpty())
            return fail(error, QStringLiteral("%1 不是 xlsx 工作簿（没有工作簿部件）").arg(path));
        workbookRelsPart = relsPartOf(workbookPart);
        if (!readPart(workbookPart, &workbook.xml, error) || !readPart(workbookRelsPart, &workbookRels, error) ||
            !workbook.parse(error))
            return false;
        rels = parseRelationships(workbookRels);
        return true;
    }

    bool readStyles(QString* stylesPart, StylesPatch* styles, QString* error)
    {
        // The last styles relationship wins. stylesPart must be empty on entry, because emptiness
        // after the loop is what signals that none was found.
        for (const Relationship& rel : rels)
            if (rel.type == kRelNs + QStringLiteral("/styles")) *stylesPart = resolvePart(workbookPart, rel.target);
        if (stylesPart->isEmpty()) return fail(error, QStringLiteral("%1 缺少样式表").arg(path));
        QString stylesXml;
        return readPart(*stylesPart, &stylesXml, error) && styles->parse(stylesXml, error);
    }
};

// The workbook's own parts as a writing changes them; they begin as read.
struct WorkbookEdit {
    // Copies of the parts, edited in place. changedParts compares them with the originals, so only
    // parts that really changed are rewritten.
    QString workbookXml, workbookRels, contentTypes;
    // Empty when no part is to be left out.
    QString droppedPart;  // left out of the saved package

    explicit WorkbookEdit(const OpenWorkbook& w)
        : workbookXml(w.workbook.xml), workbookRels(w.workbookRels), contentTypes(w.contentTypes)
    {
    }
};

// A rewritten sheet is shown even when it was hidden.
void showSheet(const OpenWorkbook& w, const SheetEntry& s, WorkbookEdit* edit)
{
    // The offsets come from the original workbook.xml but are applied to edit->workbookXml. This
    // must therefore be the first edit of workbookXml, before any change shifts the text in front
    // of s.begin.
    QString element = w.workbook.xml.mid(s.begin, s.end - s.begin);
    // Removing the state attribute leaves the default, a visible sheet.
    static const QRegularExpression state(QStringLiteral("\\sstate=\"[^\"]*\""));
    if (element.contains(state)) {
        element.remove(state);
        edit->workbookXml.replace(s.begin, s.end - s.begin, element);
    }
}

// The calculation chain may name formula cells that no longer exist;
// Excel rebuilds it when it is missing, but calls the file damaged when it is wrong.
void dropCalcChain(const OpenWorkbook& w, WorkbookEdit* edit)
{
    // For each calcChain relationship, the part is dropped, its Relationship element is removed by
    // Id, and its Override is removed by PartName. The patterns match self-closing elements with
    // any prefix.
    for (const Relationship& rel : w.rels)
        if (rel.type == kCalcChainType) {
            edit->droppedPart = resolvePart(w.workbookPart, rel.target);
            const QRegularExpression relElement(
                QStringLiteral("<([A-Za-z_][\\w.-]*:)?Relationship\\s[^>]*Id=\"%1\"[^>]*/>")
                    .arg(QRegularExpression::escape(rel.id)));
            edit->workbookRels.remove(relElement);
            const QRegularExpression override(
                QStringLiteral("<([A-Za-z_][\\w.-]*:)?Override\\s[^>]*PartName=\"/%1\"[^>]*/>")
                    .arg(QRegularExpression::escape(edit->droppedPart)));
            edit->contentTypes.remove(override);
        }
}

// The workbook's own parts and the styles that differ from what was read, by part name.
std::map<QString, QByteArray> changedParts(const OpenWorkbook& w, const WorkbookEdit& edit, const QString& stylesPart,
                                           const StylesPatch& styles)
{
    // A workbook part goes into the result only when its text differs from what was read, so an
    // untouched workbook.xml or relationships part is copied raw.
    std::map<QString, QByteArray> replaced;
    if (edit.workbookXml != w.workbook.xml) replaced[w.workbookPart] = edit.workbookXml.toUtf8();
    if (edit.workbookRels != w.workbookRels) replaced[w.workbookRelsPart] = edit.workbookRels.toUtf8();
    if (edit.contentTypes != w.contentTypes)
        replaced[QStringLiteral("[Content_Types].xml")] = edit.contentTypes.toUtf8();
    // The styles part is replaced only when xfFor added something.
    if (styles.changed()) replaced[stylesPart] = styles.result().toUtf8();
    return replaced;
}

// A sheet written to a device: it takes its part's place in the package, or
// comes last when the part is new.
struct StreamedSheet {
    // The package entry name of the sheet. data must be positioned at its start, and isNew puts it
    // after every existing entry.
    QString part;
    QIODevice* data = nullptr;
    bool isNew = false;
};

// Saves the package over its file in one step: the replaced parts and the
// streamed sheet written anew, the dropped part left out, every other part
// copied as its original compressed bytes. On failure the file is as it was.
bool savePackage(OpenWorkbook& w, const std::map<QString, QByteArray>& replaced, const QString& droppedPart,
                 const StreamedSheet& sheet, QString* error)
{
    zip::Reader& package = w.package;
    // QSaveFile writes to a temporary file and replaces the target only on commit. Every failure
    // calls cancelWriting, which discards that file.
    QSaveFile out(w.path);
    if (!out.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("无法写入文件 %1：%2").arg(w.path, out.errorString()));
    zip::Writer zipOut(out);
    // Entries are visited in their original order. Each one is left out, streamed, replaced or
    // copied raw, checked in that order.
    for (int i = 0; i < package.entries().size(); ++i) {
        const QString name = QString::fromUtf8(package.entries()[i].name);
        bool ok = true;
        if (name == droppedPart) continue;
        // The streamed sheet takes precedence over replaced for the same name.
        if (sheet.data && name == sheet.part) ok = zipOut.add(package.entries()[i].name, *sheet.data, error);
        else if (const auto it = replaced.find(name); it != replaced.end())
            ok = zipOut.add(package.entries()[i].name, it->second, error);
        else ok = zipOut.addRaw(package, i, error);
        if (!ok) {
            out.cancelWriting();
            return false;
        }
    }
    // A new sheet is written after every existing entry.
    if (sheet.data && sheet.isNew && !zipOut.add(sheet.part.toUtf8(), *sheet.data, error)) {
        out.cancelWriting();
        return false;
    }
    if (!zipOut.finish(error)) {
        out.cancelWriting();
        return false;
    }
    // Failing to write the central directory or to commit leaves the original file in place.
    if (!out.commit()) return fail(error, QStringLiteral("无法保存文件 %1：%2").arg(w.path, out.errorString()));
    return true;
}

// ------------------------------------------------------------------ one sheet written whole

// The part of the existing sheet at index target, shown and with the
// calculation chain dropped.
bool reuseSheet(const OpenWorkbook& w, int target, const QString& sheetName, QString* sheetPart, WorkbookEdit* edit,
                QString* error)
{
    // The sheet's relationship is looked up by its r:id. A relationship of any other type is
    // refused, because the sheet is not a worksheet.
    const SheetEntry& s = w.workbook.sheets[size_t(target)];
    for (const Relationship& rel : w.rels)
        if (rel.id == s.relId) {
            if (rel.type != kWorksheetType)
                return fail(error, QStringLiteral("“%1”不是工作表，无法写入").arg(sheetName));
            *sheetPart = resolvePart(w.workbookPart, rel.target);
        }
    // Fails if no relationship matched or if the resolved part is not in the package.
    if (sheetPart->isEmpty() || w.package.indexOf(sheetPart->toUtf8()) < 0)
        return fail(error, QStringLiteral("工作表“%1”的部件缺失").arg(sheetName));
    // Both edits start from the unchanged copies in edit. dropCalcChain touches only the
    // relationships and content types, so the offsets used by showSheet remain valid.
    showSheet(w, s, edit);
    dropCalcChain(w, edit);
    return true;
}

// The first worksheets/sheetN.xml beside the workbook that the package does not hold.
QString freeSheetPart(const OpenWorkbook& w)
{
    // Tries sheet1.xml, sheet2.xml and so on in worksheets beside the workbook part. For example,
    // xl/worksheets/sheet4.xml is chosen when sheets 1 to 3 exist.
    const int slash = int(w.workbookPart.lastIndexOf(u'/'));
    const QString dir = w.workbookPart.left(slash + 1);
    QString sheetPart;
    for (int n = 1;; ++n) {
        sheetPart = dir + QStringLiteral("worksheets/sheet%1.xml").arg(n);
        if (w.package.indexOf(sheetPart.toUtf8()) < 0) break;
    }
    return sheetPart;
}

// The first rIdN no workbook relationship has.
QString freeRelId(const std::vector<Relationship>& rels)
{
    // Tests rId1, rId2 and so on against every id. The loop breaks before the increment at the
    // first free number, so ids rId1, rId2 and rId5 give rId3.
    int relNumber = 1;
    for (bool taken = true; taken; ++relNumber) {
        taken = false;
        for (const Relationship& rel : rels) taken = taken || rel.id == QStringLiteral("rId%1").arg(relNumber);
        if (!taken) break;
    }
    return QStringLiteral("rId%1").arg(relNumber);
}

// A new sheet after the last: its entry in workbook.xml, its relationship and
// its content type.
bool addSheet(const OpenWorkbook& w, const QString& sheetName, QString* sheetPart, WorkbookEdit* edit, QString* error)
{
    const WorkbookXml& workbook = w.workbook;
    // Names are compared without case. writeSheetIntoPackage rewrites only an exact match, so a
    // name differing only in case fails here as a duplicate.
    for (const SheetEntry& s : workbook.sheets)
        if (s.name.compare(sheetName, Qt::CaseInsensitive) == 0)
            return fail(error, QStringLiteral("工作表名称“%1”与已有的工作表“%2”重复").arg(sheetName, s.name));
    *sheetPart = freeSheetPart(w);
    const QString relId = freeRelId(w.rels);
    int sheetId = 0;
    // sheetId is one more than the highest existing id, even when lower ids are free: ids 1, 2 and
    // 5 give 6.
    for (const SheetEntry& s : workbook.sheets) sheetId = std::max(sheetId, s.sheetId);
    // Uses the workbook's own prefix for the relationships namespace. If none is declared, xmlns:r
    // is declared on the new element itself and r:id is used.
    const QString relAttr = workbook.relPrefix.isEmpty() ? QStringLiteral("xmlns:r=\"%1\" r:id").arg(kRelNs)
                                                         : workbook.relPrefix + QStringLiteral("id");
    // Inserted before the sheets end tag, so the new sheet is last in tab order. The original
    // offset still fits the copy, because nothing earlier in workbookXml has been edited.
    edit->workbookXml.insert(workbook.sheetsCloseBegin,
                             QStringLiteral("<%1sheet name=\"%2\" sheetId=\"%3\" %4=\"%5\"/>")
                                 .arg(workbook.sheetsPrefix, attrEscape(sheetName))
                                 .arg(sheetId + 1)
                                 .arg(relAttr, relId));
    const qsizetype relsClose = rootCloseOffset(w.workbookRels);
    const qsizetype typesClose = rootCloseOffset(w.contentTypes);
    // Both parts need an explicit root end tag to insert the new child before.
    if (relsClose < 0 || typesClose < 0) return fail(error, QStringLiteral("%1 的关系或内容类型无法解析").arg(w.path));
    static const QRegularExpression relsPrefix(QStringLiteral("<([A-Za-z_][\\w.-]*:)?Relationships[\\s>]"));
    static const QRegularExpression typesPrefix(QStringLiteral("<([A-Za-z_][\\w.-]*:)?Types[\\s>]"));
    // The root element's prefix, reused for the new child. It is empty when the root has no
    // prefix.
    const QString rp = relsPrefix.match(w.workbookRels).captured(1);
    const QString tp = typesPrefix.match(w.contentTypes).captured(1);
    edit->workbookRels.insert(
        relsClose, QStringLiteral("<%1Relationship Id=\"%2\" Type=\"%3\" Target=\"%4\"/>")
                       .arg(rp, relId, kWorksheetType, attrEscape(relativeTarget(w.workbookPart, *sheetPart))));
    edit->contentTypes.insert(typesClose, QStringLiteral("<%1Override PartName=\"/%2\" ContentType=\"%3\"/>")
                                              .arg(tp, attrEscape(*sheetPart), kWorksheetContentType));
    return true;
}

}  // namespace

// Steps: open the package and read styles, reuse the exact-named sheet or add one, stream the fill
// through an XmlBackend into temporary files, then save. Nothing is written to path before
// savePackage, so an earlier failure leaves the file as it was.
bool writeSheetIntoPackage(const QString& path, const QString& sheetName, const SheetFill& fill, QString* error)
{
    OpenWorkbook w;
    QString stylesPart;
    StylesPatch styles;
    if (!w.open(path, error) || !w.readStyles(&stylesPart, &styles, error)) return false;

    // The sheet with exactly this name is rewritten; otherwise one is added.
    int target = -1;
    for (size_t i = 0; i < w.workbook.sheets.size(); ++i)
        if (w.workbook.sheets[i].name == sheetName) target = int(i);
    QString sheetPart;
    WorkbookEdit edit(w);
    if (target >= 0 ? !reuseSheet(w, target, sheetName, &sheetPart, &edit, error)
                    : !addSheet(w, sheetName, &sheetPart, &edit, error))
        return false;

    // A new sheet's position is the current count, because addSheet appends it last. The sheet is
    // selected when its position equals activeTab.
    const int position = target >= 0 ? target : int(w.workbook.sheets.size());
    auto backend = std::make_unique<XmlBackend>(styles, position == w.workbook.activeTab);
    if (!backend->open(error)) return false;
    // A reference is kept before ownership moves into the writer, to reach the finished sheet
    // device afterwards. The backend lives as long as writer, which stays in scope through
    // savePackage.
    XmlBackend& xml = *backend;
    SheetWriter writer(std::move(backend));
    // An empty fill writes no rows.
    if (fill) fill(writer);
    if (!writer.finish()) return fail(error, writer.error());

    // isNew is true exactly when addSheet ran, so the sheet goes at the end of the package.
    return savePackage(w, changedParts(w, edit, stylesPart, styles), edit.droppedPart,
                       {sheetPart, &xml.sheet(), target < 0}, error);
}

}  // namespace corvane::xlsx

// ------------------------------------------------------------------ template fill

namespace corvane::xlsx {

namespace {

struct SheetCellXml {
    // A 0-based column.
    int col = 0;
    QString xml;    // the whole element
    QString style;  // its s attribute, "" when none
};

struct SheetRowXml {
    int row = 0;       // 0-based
    QString startTag;  // "<row ...>" (rewritten as an open tag)
    std::vector<SheetCellXml> cells;
    // True when the row element had no end tag, meaning it came from <row .../>.
    bool selfClosed = false;
};

// Splits "AB12" into column and row, 0-based; false for anything else.
bool splitCellName(QStringView ref, int* col, int* row)
{
    // Letters accumulate in base 26 with A as 1, so AB gives 1*26+2 = 28, then column 27 once made
    // 0-based. Lower case is upper-cased first. Letters alone, digits alone, or a row below 1
    // return false.
    int c = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        c = c * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        ++i;
    }
    if (i == 0 || i == ref.size()) return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1) return false;
    *col = c - 1;
    *row = r - 1;
    return true;
}

QString cellXml(const QString& p, int row, int col, const Cell& c, int style)
{
    // Encodes values the same way as XmlBackend::writeRow, but as a QString with the sheet's
    // prefix. A blank cell or empty text yields an empty <c/> that carries only r and any style.
    QString x = QStringLiteral("<%1c r=\"%2\"").arg(p, cellName(row, col));
    if (style >= 0) x += QStringLiteral(" s=\"%1\"").arg(style);
    if (c.kind == Cell::Kind::Number) {
        char num[32];
        const auto res = std::to_chars(num, num + sizeof num, c.number);
        return x + QStringLiteral("><%1v>%2</%1v></%1c>").arg(p, QString::fromLatin1(num, res.ptr - num));
    }
    if (c.kind == Cell::Kind::Text && !c.text.isEmpty()) {
        QByteArray escaped;
        appendEscaped(escaped, c.text);
        const bool keepSpaces = c.text.front().isSpace() || c.text.back().isSpace();
        return x + QStringLiteral(" t=\"inlineStr\"><%1is><%1t%2>%3</%1t></%1is></%1c>")
                       .arg(p, keepSpaces ? QStringLiteral(" xml:space=\"preserve\"") : QString(),
                            QString::fromUtf8(escaped));
    }
    return x + QStringLiteral("/>");
}

// The columns a fill writes as text, and the style that makes them so (-1 when none).
struct TextColumns {
    // Refers to the fill's vector, so this must not outlive the fill.
    const std::vector<int>& columns;
    // The xf index of the "@" number format, or -1 when there are no text columns.
    int xf = -1;

    // A linear search.
    bool has(int col) const { return std::find(columns.begin(), columns.end(), col) != columns.end(); }
};

// The sheet of exactly the fill's name: its entry, part and text. NoSheet when
// no sheet has that name.
TemplateFillOutcome readTemplateSheet(OpenWorkbook& w, const QString& sheetName, int* target, QString* sheetPart,
                                      QString* sheetXml, QString* error)
{
    *target = -1;
    // Stops at the first sheet with the exact name.
    for (size_t i = 0; i < w.workbook.sheets.size() && *target < 0; ++i)
        if (w.workbook.sheets[i].name == sheetName) *target = int(i);
    if (*target < 0) return TemplateFillOutcome::NoSheet;
    const SheetEntry& entry = w.workbook.sheets[size_t(*target)];
    // A relationship of another type leaves sheetPart empty, which is reported as the sheet not
    // being a worksheet.
    for (const Relationship& rel : w.rels)
        if (rel.id == entry.relId && rel.type == kWorksheetType) *sheetPart = resolvePart(w.workbookPart, rel.target);
    if (sheetPart->isEmpty()) {
        fail(error, QStringLiteral("“%1”不是工作表，无法写入").arg(sheetName));
        return TemplateFillOutcome::Failed;
    }
    if (!w.readPart(*sheetPart, sheetXml, error)) return TemplateFillOutcome::Failed;
    return TemplateFillOutcome::Done;
}

// The sheet: where sheetData, cols and dimension lie (whole elements, -1 when
// absent), and its rows.
struct SheetLayout {
    // The worksheet root's prefix with its colon, used for every element written into this sheet.
    QString prefix;
    qsizetype dataBegin = -1, dataEnd = -1;  // the whole sheetData element
    qsizetype colsBegin = -1, colsEnd = -1;  // the whole cols element
    qsizetype dimBegin = -1, dimEnd = -1;
    std::vector<SheetRowXml> rows;
};

// Makes a single pass over the sheet. It records the offsets of the depth-2 elements, and inside
// sheetData each row's start tag and each cell's raw text, column and style.
bool readSheetLayout(const QString& sheetXml, const QString& sheetName, SheetLayout* sheet, QString* error)
{
    QXmlStreamReader r(sheetXml);
    std::vector<SheetRowXml>& rows = sheet->rows;
    int depth = 0;
    qsizetype rowBegin = 0, cellBegin = 0;
    while (!r.atEnd()) {
        const qsizetype before = r.characterOffset();
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            const auto name = r.name();
            if (depth == 1) {
                sheet->prefix = prefixOf(r);
            } else if (depth == 2 && name == u"sheetData") {
                sheet->dataBegin = before;
            } else if (depth == 2 && name == u"cols") {
                sheet->colsBegin = before;
            } else if (depth == 2 && name == u"dimension") {
                sheet->dimBegin = before;
            } else if (depth == 3 && name == u"row" && sheet->dataBegin >= 0) {
                rowBegin = before;
                SheetRowXml row;
                row.row = r.attributes().value(QLatin1String("r")).toInt() - 1;
                // A row without a usable r follows the previous row, or is row 0 when it comes
                // first. For example, after r="3" (index 2) an unnumbered row gets index 3.
                if (row.row < 0) row.row = rows.empty() ? 0 : rows.back().row + 1;
                // The raw start tag with all its attributes. It may still end in "/>".
                row.startTag = sheetXml.mid(before, r.characterOffset() - before);
                rows.push_back(std::move(row));
            } else if (depth == 4 && name == u"c" && !rows.empty()) {
                cellBegin = before;
                SheetCellXml cell;
                int c = 0, rr = 0;
                const QString ref = r.attributes().value(QLatin1String("r")).toString();
                // A cell without a parsable r follows the previous cell of its row, or is column 0
                // when it comes first.
                cell.col = splitCellName(ref, &c, &rr)
                               ? c
                               : (rows.back().cells.empty() ? 0 : rows.back().cells.back().col + 1);
                // The s attribute is kept as text: empty when absent, and copied into emptied or
                // replaced cells.
                cell.style = r.attributes().value(QLatin1String("s")).toString();
                rows.back().cells.push_back(std::move(cell));
            }
        } else if (t == QXmlStreamReader::EndElement) {
            const auto name = r.name();
            const qsizetype after = r.characterOffset();
            if (depth == 2 && name == u"sheetData") sheet->dataEnd = after;
            else if (depth == 2 && name == u"cols") sheet->colsEnd = after;
            else if (depth == 2 && name == u"dimension") sheet->dimEnd = after;
            else if (depth == 3 && name == u"row" && !rows.empty()) {
                const QString whole = sheetXml.mid(rowBegin, after - rowBegin);
                // A row with any child always contains an end tag, so no "</" in its text means it
                // was self-closing.
                rows.back().selfClosed = !whole.contains(QStringLiteral("</"));
            } else if (depth == 4 && name == u"c" && !rows.empty() && !rows.back().cells.empty())
                rows.back().cells.back().xml = sheetXml.mid(cellBegin, after - cellBegin);
            --depth;
        }
    }
    if (r.hasError()) return fail(error, QStringLiteral("工作表“%1”无法解析：%2").arg(sheetName, r.errorString()));
    // A sheet must have a sheetData element. A self-closing one still sets both offsets.
    if (sheet->dataBegin < 0 || sheet->dataEnd < 0)
        return fail(error, QStringLiteral("工作表“%1”没有数据区").arg(sheetName));
    return true;
}

// The sheet's rows by index, each with an open start tag, and the filled
// columns emptied from keepRows down.
std::map<int, SheetRowXml> rowsEmptied(std::vector<SheetRowXml>& rows, const TemplateFill& fill,
                                       const TextColumns& text, const QString& p)
{
    // Rows are keyed by their 0-based index and come out in ascending order. For a repeated index,
    // the later row wins.
    std::map<int, SheetRowXml> byRow;
    for (SheetRowXml& row : rows) {
        // A self-closing start tag is opened so cells can follow and sheetDataXml can close it:
        // <row r="5"/> becomes <row r="5">.
        if (row.selfClosed && row.startTag.endsWith(QStringLiteral("/>")))
            row.startTag = row.startTag.left(row.startTag.size() - 2).trimmed() + u'>';
        // A spans hint may no longer hold once cells change; Excel recomputes it.
        static const QRegularExpression spans(QStringLiteral("\\sspans=\"[^\"]*\""));
        // Rows above keepRows keep their start tag unchanged.
        if (row.row >= fill.keepRows) row.startTag.remove(spans);
        byRow[row.row] = std::move(row);
    }
    for (auto& [index, row] : byRow) {
        // Rows above keepRows are kept whole. From keepRows on, the cells in firstCol..lastCol are
        // emptied.
        if (index < fill.keepRows) continue;
        std::vector<SheetCellXml> kept;
        for (SheetCellXml& cell : row.cells) {
            if (cell.col < fill.firstCol || cell.col > fill.lastCol) {
                kept.push_back(std::move(cell));
                continue;
            }
            // Emptied: the cell keeps its place and style, not its value.
            int style = cell.style.isEmpty() ? -1 : cell.style.toInt();
            // A text column's cell takes the text style in place of its own.
            if (text.has(cell.col)) style = text.xf;
            // A cell in range with no style is dropped rather than emptied, because an empty cell
            // would carry nothing.
            if (style < 0) continue;
            // The rebuilt element keeps only r and s; its value, formula and type are gone. The
            // style is stored as text so placeFilledRows can reuse it.
            kept.push_back({cell.col, cellXml(p, index, cell.col, Cell::blank(), style), QString::number(style)});
        }
        row.cells = std::move(kept);
    }
    return byRow;
}

// The fill's rows written from keepRows on; a written cell keeps the style of
// the cell it replaces unless its column is a text column.
void placeFilledRows(std::map<int, SheetRowXml>& byRow, const TemplateFill& fill, const TextColumns& text,
                     const QString& p)
{
    for (size_t i = 0; i < fill.rows.size(); ++i) {
        // fill.rows[i] goes to row keepRows + i. With keepRows 2, the first filled row is index 2,
        // written as r="3".
        const int index = fill.keepRows + int(i);
        // operator[] creates an empty row when the sheet had none at that index. An empty startTag
        // marks such a new row.
        SheetRowXml& row = byRow[index];
        if (row.startTag.isEmpty()) {
            row.row = index;
            row.startTag = QStringLiteral("<%1row r=\"%2\">").arg(p).arg(index + 1);
        }
        const std::vector<Cell>& cells = fill.rows[i];
        for (size_t k = 0; k < cells.size(); ++k) {
            const int col = fill.firstCol + int(k);
            // Cells beyond lastCol are ignored.
            if (col > fill.lastCol) break;
            const Cell& c = cells[k];
            const bool empty = c.kind == Cell::Kind::Blank || (c.kind == Cell::Kind::Text && c.text.isEmpty());
            // An empty fill cell leaves whatever rowsEmptied left there: an emptied styled cell,
            // or nothing.
            if (empty) continue;
            // Finds the first cell at or after col, replacing it when the columns are equal and
            // inserting before it otherwise. This keeps row.cells in column order, provided they
            // already were.
            auto at =
                std::find_if(row.cells.begin(), row.cells.end(), [&](const SheetCellXml& x) { return x.col >= col; });
            // A text column always uses the text xf. Any other column reuses the replaced cell's
            // style, or gets no style.
            int style = text.has(col) ? text.xf : -1;
            if (at != row.cells.end() && at->col == col) {
                if (style < 0 && !at->style.isEmpty()) style = at->style.toInt();
                *at = {col, cellXml(p, index, col, c, style), style < 0 ? QString() : QString::number(style)};
            } else {
                row.cells.insert(
                    at, {col, cellXml(p, index, col, c, style), style < 0 ? QString() : QString::number(style)});
            }
        }
    }
}

// The new sheetData element; maxRow and maxCol are the last row and column it
// holds (-1 when none). Rows the fill would only leave empty are left out.
QString sheetDataXml(const std::map<int, SheetRowXml>& byRow, int keepRows, const QString& p, int* maxRow, int* maxCol)
{
    QString data = QStringLiteral("<%1sheetData>").arg(p);
    for (auto& [index, row] : byRow) {
        // Skips a row at or after keepRows that has no cells and exactly the default start tag. A
        // row with any other start tag is still written, even when empty.
        if (row.cells.empty() && index >= keepRows &&
            row.startTag == QStringLiteral("<%1row r=\"%2\">").arg(p).arg(index + 1))
            continue;
        data += row.startTag;
        for (const SheetCellXml& cell : row.cells) {
            data += cell.xml;
            *maxCol = std::max(*maxCol, cell.col);
        }
        // Every row gets an explicit end tag, which is why rowsEmptied opened self-closing start
        // tags.
        data += QStringLiteral("</%1row>").arg(p);
        *maxRow = std::max(*maxRow, index);
    }
    data += QStringLiteral("</%1sheetData>").arg(p);
    return data;
}

// Column settings: the text columns carry the "@" style for cells yet to be
// typed. "" when the fill has no text columns.
QString columnsXml(const QString& sheetXml, const SheetLayout& sheet, const TextColumns& text)
{
    // Empty when there are no text columns, so patchedSheet leaves cols as it was.
    if (text.columns.empty()) return QString();
    const QString& p = sheet.prefix;
    // Existing col ranges are expanded to one entry per column so text columns can be changed one
    // by one. Neighbouring columns are merged back below.
    std::map<int, QString> perColumn;  // 1-based column -> attributes after min/max
    if (sheet.colsBegin >= 0 && sheet.colsEnd > sheet.colsBegin) {
        QXmlStreamReader c(sheetXml.mid(sheet.colsBegin, sheet.colsEnd - sheet.colsBegin));
        while (!c.atEnd()) {
            if (c.readNext() != QXmlStreamReader::StartElement || c.name() != u"col") continue;
            const auto a = c.attributes();
            // A missing min or max reads as 0.
            const int lo = a.value(QLatin1String("min")).toInt(), hi = a.value(QLatin1String("max")).toInt();
            QString rest;
            for (const auto& attr : a) {
                if (attr.name() == u"min" || attr.name() == u"max") continue;
                // The other attributes keep their qualified names and are re-escaped, because
                // attr.value() returns them unescaped.
                rest += QStringLiteral(" %1=\"%2\"")
                            .arg(attr.qualifiedName().toString(), attrEscape(attr.value().toString()));
            }
            // The k - lo < kMaxCols bound caps the number of entries one col element can expand
            // to.
            for (int k = lo; k <= hi && k - lo < kMaxCols; ++k) perColumn[k] = rest;
        }
    }
    static const QRegularExpression styleAttr(QStringLiteral("\\sstyle=\"[^\"]*\""));
    for (int col : text.columns) {
        // The key is the 1-based column. A text column that is not in cols gets a new entry here.
        QString& rest = perColumn[col + 1];
        rest.remove(styleAttr);
        // A column without a width gets width 9. Any earlier style is removed and replaced by the
        // text xf.
        if (!rest.contains(QStringLiteral("width="))) rest += QStringLiteral(" width=\"9\"");
        rest += QStringLiteral(" style=\"%1\"").arg(text.xf);
    }
    QString cols = QStringLiteral("<%1cols>").arg(p);
    for (auto it = perColumn.begin(); it != perColumn.end();) {
        auto last = it;
        // Merges neighbours whose attribute text is identical. For example, columns 1 to 3, each
        // with ' width="9" style="7"', become one <col min="1" max="3" .../>.
        for (auto next = std::next(it);
             next != perColumn.end() && next->first == last->first + 1 && next->second == it->second; ++next)
            last = next;
        cols +=
            QStringLiteral("<%1col min=\"%2\" max=\"%3\"%4/>").arg(p).arg(it->first).arg(last->first).arg(it->second);
        it = std::next(last);
    }
    cols += QStringLiteral("</%1cols>").arg(p);
    return cols;
}

// Patched from the end of the text backwards so earlier offsets stay valid.
QString patchedSheet(const QString& sheetXml, const SheetLayout& sheet, const QString& data, const QString& cols,
                     int maxRow, int maxCol)
{
    const QString& p = sheet.prefix;
    QString newSheet = sheetXml;
    // sheetData comes after cols and dimension in the sheet, so it is replaced first. Their
    // offsets then stay valid, and cols is handled before dimension for the same reason.
    newSheet.replace(sheet.dataBegin, sheet.dataEnd - sheet.dataBegin, data);
    if (!cols.isEmpty()) {
        if (sheet.colsBegin >= 0 && sheet.colsEnd > sheet.colsBegin)
            newSheet.replace(sheet.colsBegin, sheet.colsEnd - sheet.colsBegin, cols);
        else {
            // cols comes after sheetFormatPr/sheetViews and before sheetData.
            newSheet.insert(sheet.dataBegin, cols);
        }
    }
    if (sheet.dimBegin >= 0 && sheet.dimEnd > sheet.dimBegin) {
        // The range always starts at A1, even when the first used cell lies further in. It ends at
        // the last row and column written into sheetData.
        const QString ref =
            maxRow < 0 || maxCol < 0 ? QStringLiteral("A1") : QStringLiteral("A1:%1").arg(cellName(maxRow, maxCol));
        newSheet.replace(sheet.dimBegin, sheet.dimEnd - sheet.dimBegin,
                         QStringLiteral("<%1dimension ref=\"%2\"/>").arg(p, ref));
    }
    return newSheet;
}

// The sheet and the workbook's first window are shown.
void showSheetAndFirstWindow(const OpenWorkbook& w, const SheetEntry& entry, WorkbookEdit* edit)
{
    // showSheet must run first, because its offsets refer to the original workbook.xml text.
    showSheet(w, entry, edit);
    static const QRegularExpression visibility(QStringLiteral("\\svisibility=\"[^\"]*\""));
    // Matches only the first workbookView start tag, with any prefix. Removing visibility leaves
    // that window visible.
    static const QRegularExpression firstView(QStringLiteral("<([A-Za-z_][\\w.-]*:)?workbookView[\\s/>][^>]*>"));
    const auto view = firstView.match(edit->workbookXml);
    if (view.hasMatch() && view.captured(0).contains(visibility)) {
        QString v = view.captured(0);
        v.remove(visibility);
        edit->workbookXml.replace(view.capturedStart(0), view.capturedLength(0), v);
    }
}

}  // namespace

bool isOpenXmlPackage(const QString& path)
{
    // Checks only the zip local-header signature in the first four bytes, so any zip passes. An
    // unreadable file, or one shorter than four bytes, fails.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(4) == QByteArray("PK\x03\x04", 4);
}

// Finds the sheet before reading styles, so NoSheet is returned with nothing else done. It then
// rebuilds sheetData, and cols when there are text columns, patches the dimension, shows the sheet
// and its first window, drops the calculation chain and saves. Every failure before savePackage
// leaves the file untouched.
TemplateFillOutcome fillTemplateSheet(const QString& path, const TemplateFill& fill, QString* error)
{
    OpenWorkbook w;
    if (!w.open(path, error)) return TemplateFillOutcome::Failed;
    int target = -1;
    QString sheetPart, sheetXml;
    if (const auto found = readTemplateSheet(w, fill.sheetName, &target, &sheetPart, &sheetXml, error);
        found != TemplateFillOutcome::Done)
        return found;

    QString stylesPart;
    StylesPatch styles;
    if (!w.readStyles(&stylesPart, &styles, error)) return TemplateFillOutcome::Failed;
    CellFormat textFormat;
    textFormat.numberFormat = QStringLiteral("@");
    // The text xf is needed only when there are text columns. Registering it can add a number
    // format and an xf, making styles.xml count as changed.
    const TextColumns text{fill.textColumns, fill.textColumns.empty() ? -1 : styles.xfFor(textFormat)};

    SheetLayout sheet;
    if (!readSheetLayout(sheetXml, fill.sheetName, &sheet, error)) return TemplateFillOutcome::Failed;

    // The new rows, merged with what the sheet keeps.
    std::map<int, SheetRowXml> byRow = rowsEmptied(sheet.rows, fill, text, sheet.prefix);
    placeFilledRows(byRow, fill, text, sheet.prefix);
    int maxRow = -1, maxCol = -1;
    const QString data = sheetDataXml(byRow, fill.keepRows, sheet.prefix, &maxRow, &maxCol);
    const QString newSheet = patchedSheet(sheetXml, sheet, data, columnsXml(sheetXml, sheet, text), maxRow, maxCol);

    WorkbookEdit edit(w);
    showSheetAndFirstWindow(w, w.workbook.sheets[size_t(target)], &edit);
    // Cleared formulas may be named by the calculation chain.
    dropCalcChain(w, &edit);

    std::map<QString, QByteArray> replaced = changedParts(w, edit, stylesPart, styles);
    // The sheet part is always replaced, even when the new text equals the old.
    replaced[sheetPart] = newSheet.toUtf8();
    // A default StreamedSheet has no data, so no part is streamed and only replaced parts are
    // written anew.
    if (!savePackage(w, replaced, edit.droppedPart, StreamedSheet(), error)) return TemplateFillOutcome::Failed;
    return TemplateFillOutcome::Done;
}

}  // namespace corvane::xlsx
