/*
 * Converts text between Qt strings and GBK bytes through iconv, and builds the GBK file readers
 * and writers on that conversion. readGbkText does the reading for both readers, and the limit of
 * readSmallGbkFile is enforced there. writeGbkLines checks every line before it opens the file,
 * and writeGbkValues passes through it. The delimited-field readers split text with linesOf and
 * fieldAt. quotedField produces what fieldAt reads back.
 */
#include "platform/TextFile.h"

#include <iconv.h>
#include <QFile>
#include <cerrno>

namespace corvane {

namespace {

// Returns the input converted from one encoding to the other. An encoding iconv cannot open gives
// an empty array.
QByteArray convert(const char* to, const char* from, const QByteArray& in)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return QByteArray();
    // Sized at four output bytes per input byte plus 16, which leaves room for growth such as GBK
    // to UTF-8.
    QByteArray out(in.size() * 4 + 16, Qt::Uninitialized);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    char* dst = out.data();
    size_t dstLeft = static_cast<size_t>(out.size());
    while (srcLeft > 0) {
        // A return other than -1 means all input was converted. Only an error stops partway.
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
        if (errno == EILSEQ || errno == EINVAL) {
            // A character the target cannot hold becomes "?", as the ANSI code page did.
            const bool utf8 = qstrcmp(from, "UTF-8") == 0;
            // Skips the offending byte. From UTF-8 it also skips the character's continuation
            // bytes (10xxxxxx), so a three-byte character gives one "?" rather than three.
            do {
                ++src;
                --srcLeft;
            } while (utf8 && srcLeft > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80);
            if (dstLeft > 0) {
                *dst++ = '?';
                --dstLeft;
            }
            continue;
        }
        // Any other error, such as a full buffer, ends the conversion and keeps what was written
        // so far.
        break;
    }
    iconv_close(cd);
    // Cuts the buffer to the bytes actually written.
    out.truncate(static_cast<int>(dst - out.data()));
    return out;
}

}  // namespace

QByteArray toGbk(const QString& text) { return convert("GBK", "UTF-8", text.toUtf8()); }

// convert yields UTF-8 bytes, which are then decoded into the QString.
QString fromGbk(const QByteArray& bytes) { return QString::fromUtf8(convert("UTF-8", "GBK", bytes)); }

namespace {

// The text of a GBK file, line ends as "\n"; at most `limit` bytes are read
// when `limit` is not negative, and `tooLarge` tells whether there was more.
std::optional<QString> readGbkText(const QString& path, qint64 limit, bool* tooLarge, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return std::nullopt;
    }
    // Read, never sized beforehand: a pipe or a device has no size on disk.
    const QByteArray bytes = limit < 0 ? f.readAll() : f.read(limit + 1);
    if (f.error() != QFileDevice::NoError) {
        if (error) *error = f.errorString();
        return std::nullopt;
    }
    // tooLarge is written only when limit is not negative, so readGbkFile can pass none.
    if (limit >= 0 && bytes.size() > limit) {
        *tooLarge = true;
        return std::nullopt;
    }
    QString text = fromGbk(bytes);
    // Only CR LF pairs are joined. A lone CR stays in the text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace

std::optional<QString> readGbkFile(const QString& path, QString* error)
{
    return readGbkText(path, -1, nullptr, error);
}

// Returns the first character the GBK conversion would replace with "?".
std::optional<QString> firstCharNotInGbk(const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        // ASCII always converts, and this also keeps a real "?" in the text from counting as a
        // failure.
        if (c < 0x80) continue;
        const QString one = QString::fromUcs4(&c, 1);
        if (toGbk(one) == "?") return one;
    }
    return std::nullopt;
}

bool writeGbkLines(const QString& path, const QStringList& lines, QString* error)
{
    // Every line is checked before the file is opened, so a bad character leaves the existing file
    // untouched.
    for (const QString& line : lines) {
        if (const auto bad = firstCharNotInGbk(line)) {
            if (error) *error = QStringLiteral("文本中的字符“%1”无法以GBK编码保存，请删除或替换后再保存").arg(*bad);
            return false;
        }
    }
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toGbk(line);
        // Every line gets a CR LF, the last one included.
        bytes += "\r\n";
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

std::optional<QString> readSmallGbkFile(const QString& path, QString* error)
{
    bool tooLarge = false;
    QString why;
    auto text = readGbkText(path, kSmallFileMaxBytes, &tooLarge, &why);
    if (!text && error)
        *error = tooLarge ? QStringLiteral("文件“%1”超过1 MB，不予读取").arg(path) : path + QLatin1Char(' ') + why;
    return text;
}

namespace {

// The lines of a file's text; the last line end leaves no empty line.
QStringList linesOf(const QString& text)
{
    QStringList lines = text.split(u'\n');
    // The final line end would leave one empty piece, which is dropped. For example, "a\nb\n"
    // gives "a" and "b", and empty text gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    return lines;
}

// The field that starts at `i` (leading blanks included); `i` ends at its
// comma or the line's end.
QString fieldAt(const QString& line, qsizetype& i)
{
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
    QString field;
    if (i < line.size() && line[i] == u'"') {
        // Inside quotes a doubled quote gives one quote. A missing closing quote takes the rest of
        // the line.
        ++i;
        while (i < line.size()) {
            if (line[i] == u'"') {
                if (i + 1 < line.size() && line[i + 1] == u'"') {
                    field += u'"';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            field += line[i++];
        }
        // Anything between the closing quote and the comma is dropped.
        while (i < line.size() && line[i] != u',') ++i;
        return field;
    }
    const qsizetype comma = line.indexOf(u',', i);
    const qsizetype end = comma < 0 ? line.size() : comma;
    // An unquoted field runs to the comma, and i is left on that comma. For example, in "  ab ,c"
    // the field is "ab".
    field = line.mid(i, end - i);
    while (field.endsWith(u' ') || field.endsWith(u'\t')) field.chop(1);
    i = end;
    return field;
}

}  // namespace

QStringList readDelimitedFields(const QString& text)
{
    QStringList fields;
    for (const QString& line : linesOf(text)) {
        qsizetype i = 0;
        for (;;) {
            fields << fieldAt(line, i);
            // A line ending in a comma yields a final empty field: "a," gives "a" and "". An empty
            // line gives one empty field.
            if (i >= line.size()) break;
            ++i;  // the comma
        }
    }
    return fields;
}

QStringList firstFieldOfEachLine(const QString& text)
{
    QStringList fields;
    for (const QString& line : linesOf(text)) {
        qsizetype i = 0;
        // An empty line still yields one empty entry, so entries stay one per line.
        fields << fieldAt(line, i);
    }
    return fields;
}

QString quotedField(const QString& value)
{
    // For example, a,b is written as "a,b", and say "hi" is written as "say ""hi""". An empty
    // value is written as an empty line.
    const bool needs = value.contains(u',') || value.contains(u'"') || value.startsWith(u' ') ||
                       value.startsWith(u'\t') || value.endsWith(u' ') || value.endsWith(u'\t');
    if (!needs) return value;
    QString q = value;
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

bool writeGbkValues(const QString& path, const QStringList& values, QString* error)
{
    QStringList lines;
    lines.reserve(values.size());
    for (const QString& v : values) lines << quotedField(v);
    return writeGbkLines(path, lines, error);
}

}  // namespace corvane
