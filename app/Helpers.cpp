#include "app/Helpers.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <cmath>

#include "platform/Amounts.h"
#include "platform/ColumnFit.h"
#include "platform/InputRules.h"
#include "platform/Services.h"
#include "platform/TextMeasure.h"

namespace corvane {

namespace {

// The area in which the main window lays out its children. Before the main
// window exists a dialog is centred on the screen instead of failing.
QSizeF clientAreaTwips()
{
    if (QMdiArea* area = FormRegistry::instance().mdiArea()) {
        const QSize px = area->isVisible() ? area->viewport()->size() : area->contentsRect().size();
        return QSizeF(pixelsToTwips(px.width()), pixelsToTwips(px.height()));
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize px = screen ? screen->availableGeometry().size() : QSize();
    return QSizeF(pixelsToTwips(px.width()), pixelsToTwips(px.height()));
}

// Where that area starts on the screen.
QPoint clientAreaOnScreen()
{
    if (QMdiArea* area = FormRegistry::instance().mdiArea())
        return area->isVisible() ? area->viewport()->mapToGlobal(QPoint(0, 0)) : QPoint();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().topLeft() : QPoint();
}

}  // namespace

QPointF centredPosition(const QSizeF& clientTwips, const QSizeF& formTwips)
{
    const float left = (float(clientTwips.width()) - float(formTwips.width())) / 2.0f;
    const float top = (float(clientTwips.height()) - float(formTwips.height())) / 2.0f;
    return QPointF(left, top);
}

void CenterForm(Form& form)
{
    const QPointF p = centredPosition(clientAreaTwips(), QSizeF(form.Width(), form.Height()));
    // A window of its own is placed on the screen: over the client area where
    // it lies, so every window opened there shares one centre and a smaller
    // one opened over a larger one sits in its middle.
    const QPoint origin = form.frame()->isWindow() ? clientAreaOnScreen() : QPoint();
    form.Move(int(std::floor(p.x())) + pixelsToTwips(origin.x()), int(std::floor(p.y())) + pixelsToTwips(origin.y()));
}

void FitGridColWidth(FlexGrid& grid, const QWidget& window)
{
    const int cols = grid.Cols();
    const int rows = grid.Rows();
    if (cols <= 0 || rows <= 0) return;
    // A long grid repeats a few shapes of text (numbers of one pattern,
    // amounts of one length): each shape is measured once, not each cell.
    WidestText widest(window.font(), cols);
    for (int c = 0; c < cols; ++c) {
        if (grid.FixedAlignment(c) == flexAlignGeneral) continue;
        grid.forEachText(c, 0, rows - 1, [&](QStringView t) { widest.add(c, t); });
        grid.setColWidth(c, int(std::nearbyint(widest.widest(c) + 120)));
    }
}

namespace {

// Why a number box refuses the key typed into its text; none when it takes it.
std::optional<QString> numberKeyRefusal(int KeyAscii, const QString& currentText)
{
    // A digit or point typed full-width by an input method is the digit or
    // point it stands for.
    const int key = KeyAscii > 0 && KeyAscii <= 0xFFFF ? asciiForm(QChar(char16_t(KeyAscii))).unicode() : KeyAscii;
    const bool accepted = (key >= '0' && key <= '9') || key == 8 || key == '.' || key == 13 || key == '-';
    if (!accepted) return QStringLiteral("只能输入数字和小数点");
    if (key == '.' && (currentText.contains(QLatin1Char('.')) || currentText.contains(QChar(u'\xFF0E'))))
        return QStringLiteral("小数点已经存在");
    return std::nullopt;
}

}  // namespace

int CheckNumberKey(const int& KeyAscii, const QString& currentText)
{
    if (const auto refusal = numberKeyRefusal(KeyAscii, currentText)) {
        MsgBox(*refusal, vbOKOnly);
        return 0;
    }
    return KeyAscii;
}

int CheckNumberKey(const int& KeyAscii, const QLineEdit& textBox) { return CheckNumberKey(KeyAscii, textBox.text()); }

void takesPastedNumbers(QLineEdit& box, std::function<std::optional<QString>(QStringView)> read, const QString& refusal)
{
    applyPasteRule(
        box, {.keyTakes = [](QChar typed, const QString& text) { return !numberKeyRefusal(typed.unicode(), text); },
              .read = std::move(read),
              .refusal = refusal});
}

}  // namespace corvane
