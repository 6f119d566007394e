/*
 * Joins the test printers to the CUPS queue named in CORVANE_TEST_PRINTER. printQueueMissing says
 * why the queue cannot be used. installQueueRecording sizes and measures a recording with the
 * queue's own QPrinter, and printOnQueue switches back to the system's printers on that queue.
 * waitForQueuedJob polls the output folder for the PDF holding given markers, and textsNotInPlace
 * matches recorded texts against pdftotext's words within a tolerance. One cached QPrinter
 * supplies both the recording's measures and the margins used to place recorded texts on the PDF
 * page.
 */
#include "testsupport/PrintQueue.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <map>
#include <memory>

#include "testsupport/Waits.h"

namespace corvane::test {

namespace {

QString queueName() { return qEnvironmentVariable("CORVANE_TEST_PRINTER"); }

// The queue as Qt's native printer sees it (page, margins, resolution).
QPrinter& queuePrinter()
{
    // Kept for the whole process and rebuilt only when the environment names a different queue.
    static std::unique_ptr<QPrinter> printer;
    if (!printer || printer->printerName() != queueName()) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPrinterName(queueName());
    }
    return *printer;
}

// Characters a PDF font may map to a look-alike (a Kangxi or supplementary
// radical for an ordinary ideograph) when its text is extracted.
bool sameText(const QString& printed, const QString& found)
{
    // NFKC folds compatibility characters on both sides before anything is compared.
    const QString a = printed.normalized(QString::NormalizationForm_KC);
    const QString b = found.normalized(QString::NormalizationForm_KC);
    if (a == b) return true;
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t c = b[i].unicode();
        // Position by position, a difference is accepted only when the extracted character lies in
        // U+2E80–U+2FDF (the CJK Radicals Supplement and Kangxi Radicals blocks); any other
        // difference, or a different length, fails.
        if (a[i] != b[i] && !(c >= 0x2E80 && c <= 0x2FDF)) return false;
    }
    return true;
}

QString plainText(const QString& pdf)
{
    // The extracted text is normalised with NFKC like the markers, so the two are compared in the
    // same form.
    return QString::fromUtf8(outputOf(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}))
        .normalized(QString::NormalizationForm_KC);
}

}  // namespace

QString printQueueMissing()
{
    const QString name = queueName();
    // The checks run in order: the queue is named, the print system lists it, and the output
    // folder is named; the first that fails gives the reason.
    if (name.isEmpty())
        return QStringLiteral(
            "no print system here: scripts/test starts CUPS with a queue and names it in CORVANE_TEST_PRINTER");
    if (!QPrinterInfo::availablePrinterNames().contains(name))
        return QStringLiteral("the print system does not list the queue ") + name;
    if (qEnvironmentVariableIsEmpty("CORVANE_TEST_PRINT_OUT"))
        return QStringLiteral("CORVANE_TEST_PRINT_OUT does not name where the queue's device writes");
    return {};
}

TestPrinters& installQueueRecording(const QString& folder)
{
    TestPrinters& printers = installTestPrinters(folder, TestPrinters::Recording);
    QPrinter& q = queuePrinter();
    // The printable area is taken in inches and multiplied by 1440 twips per inch; 7.5 in wide
    // gives 10800 twips.
    const QRectF area = q.pageLayout().paintRect(QPageLayout::Inch);
    printers.width = area.width() * 1440;
    printers.height = area.height() * 1440;
    // Measured with the printer as paint device, so the advances are in the printer's pixels at
    // its resolution, not the screen's.
    printers.widthMeasure = [&q](const QFont& font, const QString& text) {
        const QFontMetricsF m(font, &q);
        double widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) widest = qMax(widest, m.horizontalAdvance(line));
        // The widest line in device pixels becomes twips: 600 px at 1200 dpi gives 600 × 1440 /
        // 1200 = 720.
        return widest * 1440.0 / q.logicalDpiX();
    };
    printers.heightMeasure = [&q](const QFont& font, const QString& text) {
        const QFontMetricsF m(font, &q);
        // Lines are the newlines plus one, at least 1, so "a\nb" counts as two line heights.
        return m.height() * qMax(1, int(text.count(QLatin1Char('\n'))) + 1) * 1440.0 / q.logicalDpiY();
    };
    return printers;
}

void printOnQueue()
{
    Printing::setDevices(nullptr);
    Printing::setCurrentPrinter(queueName());
}

QString waitForQueuedJob(const QStringList& markers)
{
    const QDir out(qEnvironmentVariable("CORVANE_TEST_PRINT_OUT"));
    // A file is read again only when it is new or its size has changed, so a job still being
    // written is checked again as it grows.
    std::map<QString, qint64> looked;  // file → size when read
    QString found;
    waitUntil([&] {
        for (const QFileInfo& f : out.entryInfoList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name)) {
            auto it = looked.find(f.fileName());
            if (it != looked.end() && it->second == f.size()) continue;
            looked[f.fileName()] = f.size();
            const QString text = plainText(f.filePath());
            bool all = true;
            // Every marker must appear; with an empty list, the first file read is taken.
            for (const QString& m : markers) all = all && text.contains(m.normalized(QString::NormalizationForm_KC));
            if (all) {
                found = f.filePath();
                return true;
            }
        }
        return false;
    });
    return found;
}

QStringList textsNotInPlace(const std::vector<RecordingSurface::Step>& recorded, const QString& pdfFile,
                            double toleranceMm)
{
    // Recorded positions count from the printable area, so its margins are added: 1440 twips with
    // a 5 mm left margin gives x = 5 + 25.4 = 30.4 mm.
    const QRectF area = queuePrinter().pageLayout().paintRect(QPageLayout::Millimeter);
    const std::vector<PdfWord> words = pdfWords(pdfFile);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList missing;
    for (const RecordingSurface::Step& s : recorded) {
        if (s.kind != RecordingSurface::Step::Text || s.text.trimmed().isEmpty()) continue;
        // Only the first word is compared, because pdftotext splits text at blanks.
        const QString first = s.text.trimmed().split(blanks).front();
        // A text that starts with blanks starts further right than drawn.
        const bool leftEdgeKnown = !s.text.front().isSpace();
        const double x = area.left() + s.xTwips * 25.4 / 1440, y = area.top() + s.yTwips * 25.4 / 1440;
        bool found = false;
        for (const PdfWord& w : words) {
            // A word must be on the same page with its top within tolerance; x is checked only
            // when the text's left edge is known.
            if (w.page != s.page || std::abs(w.yMin - y) > toleranceMm) continue;
            if (leftEdgeKnown && std::abs(w.xMin - x) > toleranceMm) continue;
            // pdftotext joins texts drawn edge to edge into one word, and
            // splits one at a hyphen.
            if (sameText(first, w.text) || sameText(first, w.text.left(first.size())) ||
                (w.text.size() >= 2 && sameText(first.left(w.text.size()), w.text))) {
                found = true;
                break;
            }
        }
        if (!found)
            missing << QStringLiteral("%1 (%2, %3, %4)").arg(s.text).arg(s.page).arg(x, 0, 'f', 1).arg(y, 0, 'f', 1);
    }
    return missing;
}

}  // namespace corvane::test
