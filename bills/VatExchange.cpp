/*
 * Prepares and reads the files exchanged with the VAT invoicing program: small GBK settings files,
 * one invoice's XML interface file, and the first line of its result file. buildInterfaceFile
 * writes fixed lines and checked elements in file order and stops at the first value GBK cannot
 * hold. The folder helpers decide whether a folder may be emptied, empty it, and find its first
 * .txt file. ResultFileWatch judges when a result file is complete, timed by a poll clock that
 * setPollClock can replace.
 */
#include "bills/VatExchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include "platform/Services.h"
#include "platform/TextFile.h"

namespace corvane::receipts {

// ---- Small settings files

std::optional<QStringList> readSettingFile(const QString& path, QString* error)
{
    // A missing path or a folder gives no value without reading.
    if (!QFileInfo(path).isFile()) return std::nullopt;
    const auto text = readSmallGbkFile(path, error);
    if (!text) return std::nullopt;
    return firstFieldOfEachLine(*text);
}

bool writeSettingFile(const QString& path, const QStringList& values, QString* error)
{
    return writeGbkValues(path, values, error);
}

// ---- Interface file

QString interfaceFolderFileName(const QString& officeCode, const QString& officeName)
{
    const QString entry = officeCode + QLatin1Char(' ') + officeName;
    // Takes the second blank-separated word of the joined text. "A1" with "North Hall" gives
    // "North.Cfg", an empty code gives "Hall.Cfg", and fewer than two words give ".Cfg".
    return entry.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(1) + QStringLiteral(".Cfg");
}

QString exportBaseName(qint64 prefix, qint64 start)
{
    // Prefix 12 with start 345 gives "1200000345"; a start longer than eight digits is not cut.
    return QString::number(prefix) + QStringLiteral("%1").arg(start, 8, 10, QLatin1Char('0'));
}

QString xmlText(const QString& value)
{
    QString out;
    out.reserve(value.size());
    // Only &, < and > are escaped, which is enough for element text.
    for (const QChar c : value) {
        if (c == QLatin1Char('&')) out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<')) out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>')) out += QStringLiteral("&gt;");
        else out += c;
    }
    return out;
}

namespace {

// A number as the format gives it ("0.000000", "0.00", halves away from
// zero), worked on the digits so no place is lost; text that is no plain
// number is written as it stands.
QString interfaceNumber(const QString& value, int places)
{
    QString t = value.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t[0] == QLatin1Char('-');
        t.remove(0, 1);
    }
    const int point = int(t.indexOf(QLatin1Char('.')));
    QString whole = point < 0 ? t : t.left(point);
    QString fraction = point < 0 ? QString() : t.mid(point + 1);
    // "", "+", "-" and "." come back unchanged.
    if (whole.isEmpty() && fraction.isEmpty()) return value;
    for (const QString& part : {whole, fraction})
        for (QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return value;
    if (whole.isEmpty()) whole = QStringLiteral("0");
    // leftJustified pads but does not cut, so the digit at index `places` is the first dropped
    // one. Only that digit decides rounding: "0.0049" at 2 places gives "0.00".
    fraction = fraction.leftJustified(places + 1, QLatin1Char('0'));
    const bool up = fraction[places] >= QLatin1Char('5');
    QString digits = whole + fraction.left(places);
    if (up) {
        int i = int(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        // A carry out of every digit adds a leading 1: "9.995" at 2 places gives digits "999",
        // then "1000", and finally "10.00".
        if (i < 0) digits.prepend(QLatin1Char('1'));
    }
    QString intPart = digits.left(digits.size() - places);
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0'))) intPart.remove(0, 1);
    QString out = places > 0 ? intPart + QLatin1Char('.') + digits.right(places) : intPart;
    bool zero = true;
    for (QChar c : out)
        if (c != QLatin1Char('0') && c != QLatin1Char('.')) zero = false;
    // A result of all zeros loses its sign: "-0.001" at 2 places gives "0.00".
    return negative && !zero ? QLatin1Char('-') + out : out;
}

class InterfaceLineWriter {
public:
    void fixed(const QString& line) { lines << line; }
    // An element with a value; false when GBK cannot hold the value.
    bool element(const char* name, const QString& value, int lineNo = 0)
    {
        // Fails when firstCharNotInGbk reports a character; lineNo from 1 names the goods line in
        // the message.
        if (firstCharNotInGbk(value)) {
            const QString element = QString::fromLatin1(name);
            error = lineNo > 0 ? QStringLiteral("第%1行%2 含有无法写入接口文件的字符").arg(lineNo).arg(element)
                               : element + QStringLiteral(" 含有无法写入接口文件的字符");
            return false;
        }
        const QString tag = QString::fromLatin1(name);
        lines << QLatin1Char('<') + tag + QLatin1Char('>') + xmlText(value) + QStringLiteral("</") + tag +
                     QLatin1Char('>');
        return true;
    }
    QStringList lines;
    QString error;
};

}  // namespace

InterfaceFile buildInterfaceFile(const VatInvoice& inv)
{
    InterfaceLineWriter w;
    InterfaceFile out;
    // On failure the result carries the error and no lines.
    auto fail = [&] {
        out.error = w.error;
        return out;
    };
    w.fixed(QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\" ?>"));
    w.fixed(QStringLiteral("<Kp>"));
    w.fixed(QStringLiteral("<Version>2.0</Version>"));
    w.fixed(QStringLiteral("<Fpxx>"));
    w.fixed(QStringLiteral("<Zsl>1</Zsl>"));
    w.fixed(QStringLiteral("<Fpsj>"));
    w.fixed(QStringLiteral("<Fp>"));
    // Elements are written in call order, so buyer[3] precedes buyer[2] in the file.
    if (!w.element("Djh", inv.number)) return fail();
    if (!w.element("Gfmc", inv.buyer[0])) return fail();
    if (!w.element("Gfsh", inv.buyer[1])) return fail();
    if (!w.element("Gfyhzh", inv.buyer[3])) return fail();
    if (!w.element("Gfdzdh", inv.buyer[2])) return fail();
    if (!w.element("Bz", inv.buyer[4])) return fail();
    if (!w.element("Fhr", inv.issuer)) return fail();
    // The issuer fills both Fhr and Skr.
    if (!w.element("Skr", inv.issuer)) return fail();
    if (!w.element("Spbmbbh", inv.version)) return fail();
    w.fixed(QStringLiteral("<Hsbz>0</Hsbz>"));
    w.fixed(QStringLiteral("<Sgbz>0</Sgbz>"));
    w.fixed(QStringLiteral("<Spxx>"));
    int i = 0;
    for (const VatLine& l : inv.lines) {
        // Xh counts from 1 and is also the line number used in error messages.
        ++i;
        w.fixed(QStringLiteral("<Sph>"));
        w.fixed(QStringLiteral("<Xh>%1</Xh>").arg(i));
        if (!w.element("Spmc", l.name, i)) return fail();
        if (!w.element("Ggxh", l.spec, i)) return fail();
        if (!w.element("Jldw", l.unit, i)) return fail();
        if (!w.element("Spbm", l.code, i)) return fail();
        w.fixed(QStringLiteral("<Qyspbm>01</Qyspbm>"));
        w.fixed(QStringLiteral("<Syyhzcbz>0</Syyhzcbz>"));
        w.fixed(QStringLiteral("<Lslbz></Lslbz>"));
        w.fixed(QStringLiteral("<Yhzcsm></Yhzcsm>"));
        // Price is written with six places and amount with two; quantity and rate are written as
        // given.
        if (!w.element("Dj", interfaceNumber(l.price, 6), i)) return fail();
        if (!w.element("Sl", l.quantity, i)) return fail();
        if (!w.element("Je", interfaceNumber(l.amount, 2), i)) return fail();
        if (!w.element("Slv", l.rate, i)) return fail();
        w.fixed(QStringLiteral("<Kce></Kce>"));
        w.fixed(QStringLiteral("</Sph>"));
    }
    for (const char* closing : {"</Spxx>", "</Fp>", "</Fpsj>", "</Fpxx>", "</Kp>"})
        w.fixed(QString::fromLatin1(closing));
    // Lines are set only when every element passed.
    out.lines = w.lines;
    return out;
}

// ---- Result file

QString resultFileName(const QString& baseName) { return baseName + QStringLiteral("_开票结果.txt"); }

ExportResult parseResultLine(const QString& firstLine)
{
    QString line = firstLine;
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    // Splits on the fullwidth colon, then the third part on the fullwidth comma. The first item
    // must be a nonzero whole number and the third all digits, kept with any leading zeros:
    // "X：Y：1，A，00123" gives {true, "00123"}.
    const QStringList parts = line.split(QChar(0xFF1A));  // "："
    if (parts.size() < 3) return {};
    const QStringList items = parts[2].split(QChar(0xFF0C));  // "，"
    if (items.size() < 3) return {};
    // Whole numbers only: a floating-point read would take "nan" or "inf" as issued.
    static const QRegularExpression nonZeroWhole(QStringLiteral("^[+-]?0*[1-9][0-9]*$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!nonZeroWhole.match(items[0].trimmed()).hasMatch()) return {};
    const QString number = items[2].trimmed();
    if (!digits.match(number).hasMatch()) return {};
    return {true, number};
}

// ---- Folders

QString folderNotClearable(const QString& folder)
{
    // Refuses a blank path, a non-folder, a path that cannot be resolved, a root, the program
    // folder or the home folder. canonicalPath resolves links, so another path to the same folder
    // is also refused.
    const QString why = QStringLiteral("目录设置不正确，不能清空：") + folder;
    if (folder.trimmed().isEmpty()) return why;
    const QFileInfo info(folder);
    if (!info.isDir()) return why;
    const QString path = QDir(info.absoluteFilePath()).canonicalPath();
    if (path.isEmpty() || QDir(path).isRoot()) return why;
    const auto same = [&](const QString& other) {
        const QString c = QDir(other).canonicalPath();
        return !c.isEmpty() && c == path;
    };
    if (same(ProgramFolder()) || same(QDir::homePath())) return why;
    return QString();
}

bool deleteFilesIn(const QString& folder, QString* error)
{
    const QDir dir(folder);
    // Removes only files directly inside, hidden and system files included, and leaves subfolders.
    // It stops at the first failure, and files already removed stay removed.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(f.absoluteFilePath());
        if (!file.remove()) {
            if (error) *error = f.absoluteFilePath() + QLatin1Char(' ') + file.errorString();
            return false;
        }
    }
    return true;
}

QString firstTxtFile(const QString& folder)
{
    const QDir dir(folder);
    // Sorted by name, so the same folder always yields the same file; the suffix match ignores
    // case.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::Name))
        if (f.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) return f.absoluteFilePath();
    return QString();
}

bool ResultFileWatch::ready(const QString& path, qint64 ms)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(1 << 16);
    // A CRLF in the first 64 KiB counts as a finished first line.
    if (head.contains("\r\n")) return true;
    const qint64 size = f.size();
    // Otherwise the size must stay unchanged for 2000 ms across calls on the same watch. Any
    // change records the new size and restarts the wait.
    if (size != m_size) {
        m_size = size;
        m_since = ms;
        return false;
    }
    return ms - m_since >= 2000;
}

// ---- The poll's clock

namespace {

class RealPollClock : public PollClock {
public:
    RealPollClock() { m_timer.start(); }
    qint64 elapsedMs() override { return m_timer.elapsed(); }
    // Spins in 10 ms sleeps while handling pending non-input events, so the window keeps
    // repainting but user input waits until the pause ends.
    void pause(int ms) override
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
            QThread::msleep(10);
        }
    }

private:
    QElapsedTimer m_timer;
};

std::unique_ptr<PollClock>& clockSlot()
{
    // Created with the real clock on first use and kept for the process.
    static std::unique_ptr<PollClock> clock = std::make_unique<RealPollClock>();
    return clock;
}

}  // namespace

PollClock& pollClock() { return *clockSlot(); }

void setPollClock(std::unique_ptr<PollClock> clock)
{
    // A null clock restores the real one, so pollClock always has a clock to return.
    clockSlot() = clock ? std::move(clock) : std::make_unique<RealPollClock>();
}

}  // namespace corvane::receipts
