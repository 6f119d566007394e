/*
 * Implements the printers double. startJob hands out either a RecordingSurface, sized and measured
 * by the public fields, or a margin-free A4 PDF printer that writes numbered files into the
 * folder. Each surface's finished callback appends a Job to `jobs`, so a job appears only once it
 * ends or is abandoned. setup counts its calls and answers with setupChoice. The pdf helpers run
 * pdftotext -bbox and turn its HTML into words carrying page numbers and boxes in millimetres.
 */
#include "testsupport/PdfPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPrinter>
#include <QRegularExpression>

#include "testsupport/Waits.h"

namespace corvane::test {

std::vector<RecordingSurface::Step> TestPrinters::Job::texts() const
{
    std::vector<RecordingSurface::Step> out;
    for (const auto& s : steps)
        if (s.kind == RecordingSurface::Step::Text) out.push_back(s);
    return out;
}

std::unique_ptr<PrintSurface> TestPrinters::startJob(const QString& deviceName, const QString& documentName,
                                                     const std::optional<QPageLayout>& layout)
{
    std::unique_ptr<PrintSurface> surface;
    QString file;
    // refuse forces a recording even in Pdf mode, so the failure at the start comes from the
    // recording's failToStart.
    if (m_output == Recording || refuse) {
        auto recording = std::make_unique<RecordingSurface>(width, height);
        if (refuse) recording->failToStart(refusal);
        if (widthMeasure) recording->setWidthMeasure(widthMeasure);
        if (heightMeasure) recording->setHeightMeasure(heightMeasure);
        surface = std::move(recording);
    } else {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setPageSize(QPageSize(QPageSize::A4));
        if (layout) p->setPageOrientation(layout->orientation());
        p->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        QDir().mkpath(m_folder);
        // Numbered from the jobs finished so far, so the first is job1.pdf; any old file of that
        // name is removed first so it cannot pass for this job's output.
        file = QDir(m_folder).filePath(QStringLiteral("job%1.pdf").arg(jobs.size() + 1));
        QFile::remove(file);
        p->setOutputFileName(file);
        p->setPrinterName(deviceName);
        p->setDocName(documentName);
        surface = PainterSurface::onPrinter(std::move(p));
    }
    surface->finished = [this, deviceName, documentName, file](PrintSurface& s, bool ended) {
        // The file is named only when at least one page was started; a job with no pages keeps an
        // empty file name.
        Job job{deviceName, documentName, s.pagesStarted() > 0 ? file : QString(), s.pagesStarted(), ended, {}};
        // Only a recording has steps to copy; a PDF job keeps an empty list.
        if (auto* r = dynamic_cast<RecordingSurface*>(&s)) job.steps = r->steps;
        jobs.push_back(std::move(job));
    };
    return surface;
}

bool TestPrinters::setup(QString& deviceName, std::optional<QPageLayout>& layout)
{
    ++setups;
    // An empty choice returns false and leaves deviceName as it was.
    if (setupChoice.isEmpty()) return false;
    deviceName = setupChoice;
    (void)layout;
    return true;
}

TestPrinters& installTestPrinters(const QString& folder, TestPrinters::Output output)
{
    auto service = std::make_unique<TestPrinters>(folder, output);
    TestPrinters& ref = *service;
    Printing::setDevices(std::move(service));
    return ref;
}

QByteArray pdfBoxes(const QString& pdfFile)
{
    QString error;
    const QByteArray html =
        outputOf(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfFile, QStringLiteral("-")}, &error);
    // The failure is reported, but the output, possibly empty, is still returned so the caller
    // goes on.
    if (!error.isEmpty()) ADD_FAILURE() << error.toStdString();
    return html;
}

std::vector<PdfWord> pdfWords(const QString& pdfFile)
{
    const QString html = QString::fromUtf8(pdfBoxes(pdfFile));
    // The alternation finds page openings and words in document order, so the page counter always
    // belongs to the words that follow it.
    static const QRegularExpression item(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    // The boxes are in points. One point is 25.4/72 ≈ 0.353 mm, so xMin 72 becomes 25.4 mm.
    constexpr double mmPerPoint = 25.4 / 72.0;
    std::vector<PdfWord> out;
    // Starts at 0 and rises at the first "<page ", so the first page's words carry page 1.
    int page = 0;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        out.push_back({m.captured(5), page, m.captured(1).toDouble() * mmPerPoint,
                       m.captured(2).toDouble() * mmPerPoint, m.captured(3).toDouble() * mmPerPoint,
                       m.captured(4).toDouble() * mmPerPoint});
    }
    return out;
}

int pdfPageCount(const QString& pdfFile)
{
    // Each "<page " opening in the -bbox output counts as one page.
    return int(QString::fromUtf8(pdfBoxes(pdfFile)).count(QStringLiteral("<page ")));
}

}  // namespace corvane::test
