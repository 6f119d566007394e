/*
 * Runs print jobs through a surface that keeps a pen position (CurrentX, CurrentY), opens its
 * device only at the first drawing and closes it with EndDoc or KillDoc. PrintSurface holds that
 * job logic and calls the device steps (begin, drawText, drawLine, newPage, end, abort) and the
 * measures, all in twips. PainterSurface does those steps with a QPainter on an image, a PDF file
 * or a printer, and RecordingSurface keeps each step as a Step. Printing shares one device list,
 * chosen printer and page layout across the program, and startJob builds a surface from them.
 */
#include "platform/PrintSurface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include "platform/FocusReturn.h"
#include "platform/Services.h"

namespace corvane {

// ---------------------------------------------------------------- surface

QFont PrintSurface::currentFont() const
{
    // The families are tried in order, FontName first, so widths follow whichever one the system
    // has.
    QFont f(FontName);
    // 宋体 may be missing: the CJK font of the system stands in, and widths follow it.
    f.setFamilies(
        {FontName, QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    // A FontSize of zero or less is taken as 9 points.
    f.setPointSizeF(FontSize > 0 ? FontSize : 9);
    f.setBold(FontBold);
    return f;
}

double PrintSurface::TextWidth(const QString& text) const { return fromTwips(measureWidthTwips(currentFont(), text)); }

double PrintSurface::TextHeight(const QString& text) const
{
    return fromTwips(measureHeightTwips(currentFont(), text));
}

bool PrintSurface::ensureOpen()
{
    // Once begin has failed, m_refused stays set until EndDoc or KillDoc, so later Print, Line and
    // NewPage calls skip the device but still move the pen.
    if (m_open) return true;
    // A device that refused this job is not asked again for every line.
    if (m_refused) return false;
    m_error.clear();
    if (!begin()) {
        // A subclass's begin may set its own m_error; the general message is used only when it set
        // none.
        if (m_error.isEmpty()) m_error = QStringLiteral("打印机无法开始打印");
        m_refused = true;
        return false;
    }
    m_open = true;
    m_pages = 1;
    return true;
}

void PrintSurface::Print(const QString& text)
{
    // Empty text draws nothing but still moves down one line, measured on one CJK character, so a
    // blank Print leaves a blank line; each Print starts the next at the left edge.
    if (!text.isEmpty() && ensureOpen()) drawText(toTwips(CurrentX), toTwips(CurrentY), currentFont(), text);
    CurrentY += TextHeight(text.isEmpty() ? QStringLiteral("中") : text);
    CurrentX = 0;
}

void PrintSurface::Line(double x1, double y1, double x2, double y2)
{
    // The pen ends at the line's far end even when the device refused the job.
    if (ensureOpen()) drawLine(toTwips(x1), toTwips(y1), toTwips(x2), toTwips(y2));
    CurrentX = x2;
    CurrentY = y2;
}

void PrintSurface::NewPage()
{
    // A NewPage that opens the job leaves m_pages at 2, as the first page is counted on opening.
    if (ensureOpen()) {
        newPage();
        ++m_pages;
    }
    CurrentX = 0;
    CurrentY = 0;
}

bool PrintSurface::EndDoc()
{
    CurrentX = CurrentY = 0;
    // A refused job returns false without calling finished, and m_error keeps the refusal for the
    // caller to show.
    if (m_refused) {
        m_refused = false;
        return false;
    }
    if (m_open) {
        m_open = false;
        if (!end() && m_error.isEmpty()) m_error = QStringLiteral("打印作业未能完成");
    }
    // finished is called with true even when end failed, and also for a job that never drew
    // anything; only the return value tells whether the job succeeded.
    if (finished) finished(*this, true);
    m_pages = 0;
    return m_error.isEmpty();
}

void PrintSurface::KillDoc()
{
    m_refused = false;
    // Only an open job is aborted and reported through finished, with false.
    if (!m_open) return;
    m_open = false;
    abort();
    if (finished) finished(*this, false);
    m_pages = 0;
}

// ---------------------------------------------------------------- painter

std::unique_ptr<PainterSurface> PainterSurface::canvas(double widthMm, double heightMm, double dotsPerMm)
{
    std::unique_ptr<PainterSurface> s(new PainterSurface);
    // Sizes are rounded to whole dots, at least 1 by 1: 210 mm at 4 dots/mm is 840 dots wide.
    s->m_image =
        QImage(qMax(1, qRound(widthMm * dotsPerMm)), qMax(1, qRound(heightMm * dotsPerMm)), QImage::Format_RGB32);
    // Stored per meter, so the image's logical DPI follows: 4 dots/mm gives 4000 per meter, about
    // 101.6 dpi.
    const int dotsPerMeter = qRound(dotsPerMm * 1000);
    s->m_image.setDotsPerMeterX(dotsPerMeter);
    s->m_image.setDotsPerMeterY(dotsPerMeter);
    s->m_image.fill(Qt::white);
    return s;
}

std::unique_ptr<PainterSurface> PainterSurface::pdf(const QString& path, QPageLayout::Orientation orientation)
{
    std::unique_ptr<PainterSurface> s(new PainterSurface);
    s->m_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    s->m_ownPrinter->setOutputFormat(QPrinter::PdfFormat);
    s->m_ownPrinter->setOutputFileName(path);
    s->m_ownPrinter->setPageSize(QPageSize(QPageSize::A4));
    s->m_ownPrinter->setPageOrientation(orientation);
    s->m_printer = s->m_ownPrinter.get();
    return s;
}

std::unique_ptr<PainterSurface> PainterSurface::onPrinter(std::unique_ptr<QPrinter> printer)
{
    std::unique_ptr<PainterSurface> s(new PainterSurface);
    s->m_ownPrinter = std::move(printer);
    s->m_printer = s->m_ownPrinter.get();
    return s;
}

PainterSurface::~PainterSurface()
{
    if (m_painter && m_painter->isActive()) m_painter->end();
}

QPaintDevice* PainterSurface::device() const
{
    if (m_printer) return m_printer;
    // QPaintDevice needs a non-const pointer, so the image owned by this const surface is cast.
    return const_cast<QImage*>(&m_image);
}

double PainterSurface::dpiX() const { return device()->logicalDpiX(); }
double PainterSurface::dpiY() const { return device()->logicalDpiY(); }

double PainterSurface::pageWidthTwips() const
{
    // The printer's paintable area in inches times 1440 twips per inch; for an image, dots over
    // DPI: 840 dots at 101.6 dpi is about 8.27 in, 11906 twips.
    if (m_printer) return m_printer->pageLayout().paintRect(QPageLayout::Inch).width() * 1440.0;
    return m_image.width() * 1440.0 / dpiX();
}

double PainterSurface::pageHeightTwips() const
{
    if (m_printer) return m_printer->pageLayout().paintRect(QPageLayout::Inch).height() * 1440.0;
    return m_image.height() * 1440.0 / dpiY();
}

double PainterSurface::measureWidthTwips(const QFont& font, const QString& text) const
{
    const QFontMetricsF m(font, device());
    double widest = 0;
    // Each line split at "\n" is measured and the widest one counts, in device pixels before it is
    // converted to twips.
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = qMax(widest, m.horizontalAdvance(line));
    return widest * 1440.0 / dpiX();
}

double PainterSurface::measureHeightTwips(const QFont& font, const QString& text) const
{
    const QFontMetricsF m(font, device());
    // Lines are the newline count plus one: "a\nb" is two line heights.
    const int lines = qMax(1, int(text.count(QLatin1Char('\n'))) + 1);
    return m.height() * lines * 1440.0 / dpiY();
}

bool PainterSurface::begin()
{
    // A painter already active is reused rather than begun again.
    if (m_painter && m_painter->isActive()) return true;
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(device())) {
        m_error = QStringLiteral("打印机无法开始打印");
        m_painter.reset();
        return false;
    }
    // A pen width of 0 is Qt's cosmetic pen, one device pixel whatever the resolution.
    m_painter->setPen(QPen(Qt::black, 0));
    return true;
}

void PainterSurface::drawText(double x, double y, const QFont& font, const QString& text)
{
    if (!m_painter) return;
    m_painter->setFont(font);
    const QFontMetricsF m(font, device());
    const double px = x * dpiX() / 1440.0, py = y * dpiY() / 1440.0;
    // y is the top of the text, while QPainter draws at the baseline, so the font's ascent is
    // added.
    m_painter->drawText(QPointF(px, py + m.ascent()), text);
}

void PainterSurface::drawLine(double x1, double y1, double x2, double y2)
{
    if (!m_painter) return;
    const double fx = dpiX() / 1440.0, fy = dpiY() / 1440.0;
    // A DrawWidth above 1 is used as a width in device pixels; anything else draws the cosmetic
    // one-pixel line.
    m_painter->setPen(QPen(Qt::black, DrawWidth > 1 ? DrawWidth : 0));
    m_painter->drawLine(QPointF(x1 * fx, y1 * fy), QPointF(x2 * fx, y2 * fy));
}

void PainterSurface::newPage()
{
    // An image has one page, so after a NewPage further drawing lands on the same image.
    if (m_printer) m_printer->newPage();
}

bool PainterSurface::end()
{
    // A job that never began painting ends as a success.
    if (!m_painter) return true;
    const bool ok = m_painter->end();
    m_painter.reset();
    return ok;
}

void PainterSurface::abort()
{
    if (m_printer) m_printer->abort();
    if (m_painter && m_painter->isActive()) m_painter->end();
    m_painter.reset();
}

void PainterSurface::Cls()
{
    // Painting stops and the image is whitened, and the pen goes back to the top left.
    if (m_painter && m_painter->isActive()) m_painter->end();
    m_painter.reset();
    if (!m_image.isNull()) m_image.fill(Qt::white);
    CurrentX = 0;
    CurrentY = 0;
}

// ---------------------------------------------------------------- recording

std::vector<RecordingSurface::Step> RecordingSurface::texts() const
{
    std::vector<Step> out;
    for (const Step& s : steps)
        if (s.kind == Step::Text) out.push_back(s);
    return out;
}

double RecordingSurface::measureWidthTwips(const QFont& font, const QString& text) const
{
    // Without a set measure, each character is as wide as the point size, 20 twips to the point:
    // "ab" at 9 points is 360 twips.
    if (m_widthMeasure) return m_widthMeasure(font, text);
    return text.size() * font.pointSizeF() * 20.0;
}

double RecordingSurface::measureHeightTwips(const QFont& font, const QString& text) const
{
    if (m_heightMeasure) return m_heightMeasure(font, text);
    // Without a set measure, a line is the point size tall: 180 twips at 9 points.
    return font.pointSizeF() * 20.0;
}

bool RecordingSurface::begin()
{
    // A message set by failToStart makes begin fail and become the job's error.
    if (!m_failStart.isEmpty()) {
        m_error = m_failStart;
        return false;
    }
    m_started = true;
    return true;
}

void RecordingSurface::drawText(double x, double y, const QFont& font, const QString& text)
{
    Step s;
    s.kind = Step::Text;
    s.page = m_page;
    s.x1 = fromTwips(x);
    s.y1 = fromTwips(y);
    s.xTwips = x;
    s.yTwips = y;
    s.text = text;
    // The family recorded is the FontName property, not the families on the font.
    s.fontName = FontName;
    s.fontSize = font.pointSizeF();
    s.bold = font.bold();
    steps.push_back(s);
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2)
{
    Step s;
    s.kind = Step::Line;
    s.page = m_page;
    s.x1 = fromTwips(x1);
    s.y1 = fromTwips(y1);
    s.x2 = fromTwips(x2);
    s.y2 = fromTwips(y2);
    s.width = DrawWidth;
    steps.push_back(s);
}

void RecordingSurface::newPage()
{
    Step s;
    s.kind = Step::NewPage;
    // The step carries the page being left; the count moves on only after it.
    s.page = m_page;
    steps.push_back(s);
    ++m_page;
}

bool RecordingSurface::end()
{
    Step s;
    s.kind = Step::EndDoc;
    s.page = m_page;
    steps.push_back(s);
    m_ended = true;
    return true;
}

void RecordingSurface::abort()
{
    Step s;
    s.kind = Step::KillDoc;
    s.page = m_page;
    steps.push_back(s);
    m_killed = true;
}

// ---------------------------------------------------------------- printers

namespace {

class SystemPrinters : public PrinterDevices {
public:
    QStringList printers() override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinter() override { return QPrinterInfo::defaultPrinterName(); }
    std::unique_ptr<PrintSurface> startJob(const QString& deviceName, const QString& documentName,
                                           const std::optional<QPageLayout>& layout) override
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPrinterName(deviceName);
        if (layout) printer->setPageLayout(*layout);
        printer->setDocName(documentName);
        return PainterSurface::onPrinter(std::move(printer));
    }
    bool setup(QString& deviceName, std::optional<QPageLayout>& layout) override
    {
        // The dialog edits a scratch printer that starts from the given device and layout; the
        // caller's name and layout change only when it is accepted.
        QPrinter printer(QPrinter::HighResolution);
        if (!deviceName.isEmpty()) printer.setPrinterName(deviceName);
        if (layout) printer.setPageLayout(*layout);
        const FocusReturn focusReturn;
        QPrintDialog dialog(&printer, focusReturn.window());
        dialog.setWindowTitle(QStringLiteral("打印设置"));
        dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
        Printing::offerPrintersOnly(dialog);
        if (dialog.exec() != QDialog::Accepted) return false;
        deviceName = printer.printerName();
        layout = printer.pageLayout();
        return true;
    }
};

struct CurrentPrinter {
    std::unique_ptr<PrinterDevices> devices;
    QString chosen;
    std::optional<QPageLayout> layout;
};

CurrentPrinter& current()
{
    // One record for the whole program, made on first use.
    static CurrentPrinter c;
    return c;
}

}  // namespace

PrinterDevices& Printing::devices()
{
    auto& c = current();
    // The system's printers unless setDevices has put another list in.
    if (!c.devices) c.devices = std::make_unique<SystemPrinters>();
    return *c.devices;
}

void Printing::setDevices(std::unique_ptr<PrinterDevices> devices)
{
    auto& c = current();
    c.devices = std::move(devices);
    // A new device list forgets the printer and paper chosen from the old one.
    c.chosen.clear();
    c.layout.reset();
}

QString Printing::currentPrinter()
{
    const QString& chosen = current().chosen;
    // With no printer chosen, the device list's default printer is used.
    return chosen.isEmpty() ? devices().defaultPrinter() : chosen;
}

void Printing::setCurrentPrinter(const QString& deviceName)
{
    auto& c = current();
    // The paper chosen for one printer may not exist on another.
    if (deviceName != c.chosen) c.layout.reset();
    c.chosen = deviceName;
}

bool Printing::choosePrinter(const QString& title)
{
    const QString chosen = Services::dialogs().printer(title);
    // An empty answer means the choice was cancelled, and the current printer stays.
    if (chosen.isEmpty()) return false;
    setCurrentPrinter(chosen);
    return true;
}

void Printing::setup()
{
    QString device = currentPrinter();
    std::optional<QPageLayout> layout = current().layout;
    if (!devices().setup(device, layout)) return;
    // The printer is set before the layout is stored, since setCurrentPrinter clears the layout
    // when the name changes and would drop the one just chosen.
    setCurrentPrinter(device);
    current().layout = layout;
}

std::unique_ptr<PrintSurface> Printing::startJob(const QString& documentName)
{
    const QString device = currentPrinter();
    // With no printer, the job is a recording surface that fails at its first drawing, so EndDoc
    // returns false with kNoPrinter as its error.
    if (device.isEmpty() || devices().printers().isEmpty()) {
        // Nothing to print on: the job fails at its first drawing, as a refusing printer's does.
        auto none = std::make_unique<RecordingSurface>(11906, 16838);
        none->failToStart(kNoPrinter);
        return none;
    }
    return devices().startJob(device, documentName, current().layout);
}

void Printing::reportFault(const QString& description) { MsgBox(description); }

void Printing::offerPrintersOnly(QPrintDialog& dialog) { dialog.setOption(QAbstractPrintDialog::PrintToFile, false); }

}  // namespace corvane
