/*
 * Sends made-up key and mouse events straight to a window's widgets, the way a test drives it from
 * the keyboard and mouse. pressKeys splits each combined value into a key and its modifiers and
 * adds the text the key types. The AtFocus functions look up keyboardAt before every key, so a key
 * that moves the focus sends the next one to the new control. clickAt moves the focus itself
 * before sending the press, and keyboardChoiceProblems checks lists that have click handlers
 * against choosesFromKeyboard.
 */
#include "testsupport/KeyboardDrive.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "platform/FlexGrid.h"
#include "platform/KeyboardChoice.h"

namespace corvane::test {

namespace {

// receivers() is protected; this reads it for any object without subclassing the list.
struct Receivers : QObject {
    static bool connected(const QObject& o, const char* signal)
    {
        // The cast only reaches the protected receivers(), which counts connections to the
        // SIGNAL()-encoded name; zero means nothing listens.
        return static_cast<const Receivers&>(o).receivers(signal) > 0;
    }
};

// Only a FlexGrid, tree or list with a click or double-click handler counts; every other widget
// returns false.
bool clickChooses(const QObject& o)
{
    if (qobject_cast<const FlexGrid*>(&o)) return Receivers::connected(o, SIGNAL(Click()));
    if (qobject_cast<const QTreeWidget*>(&o))
        return Receivers::connected(o, SIGNAL(itemClicked(QTreeWidgetItem*, int))) ||
               Receivers::connected(o, SIGNAL(itemDoubleClicked(QTreeWidgetItem*, int)));
    if (qobject_cast<const QListWidget*>(&o))
        return Receivers::connected(o, SIGNAL(itemClicked(QListWidgetItem*))) ||
               Receivers::connected(o, SIGNAL(itemDoubleClicked(QListWidgetItem*)));
    return false;
}

// The text a keyboard gives with the key: the character it types, a control
// character for Tab, Enter, Backspace and Esc, none for the keys that move.
QString keyText(int key)
{
    switch (key) {
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QString(QChar(0x1b));
    default: break;
    }
    // Codes from Space to tilde are their ASCII codes, letters upper-case, so lowering gives the
    // unshifted text: Key_A (65) types "a".
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) return QString(QChar(key)).toLower();
    return QString();
}

}  // namespace

void pressKeys(QWidget& widget, std::initializer_list<int> keys)
{
    for (const int combined : keys) {
        // Splits the combined value, e.g. Qt::CTRL | Qt::Key_C gives the modifier Ctrl and the key
        // Key_C.
        const auto modifiers = Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask);
        const int key = combined & ~int(Qt::KeyboardModifierMask);
        // With Ctrl or Alt held the press carries no text, so a text box takes it as a shortcut,
        // not typing; Shift alone still types.
        const bool types = !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
        QKeyEvent press(QEvent::KeyPress, key, modifiers, types ? keyText(key) : QString());
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(&widget, &release);
    }
}

QWidget* keyboardAt(QWidget& window)
{
    QWidget* top = window.window();
    QWidget* focused = top->focusWidget();
    return focused ? focused : top;
}

bool keyboardOnReadOnlyBox(QWidget& window)
{
    const QWidget* at = keyboardAt(window);
    if (const auto* line = qobject_cast<const QLineEdit*>(at)) return line->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(at)) return text->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(at)) return spin->isReadOnly();
    return false;
}

void pressKeysAtFocus(QWidget& window, std::initializer_list<int> keys)
{
    // Each key goes in its own call with the focus looked up again, so Tab followed by a letter
    // types into the control Tab moved to.
    for (const int key : keys) pressKeys(*keyboardAt(window), {key});
}

void pasteInto(QWidget& box, const QString& text)
{
    // Replaces whatever the clipboard held; a widget that is neither kind only gets the clipboard
    // set.
    QApplication::clipboard()->setText(text);
    if (auto* line = qobject_cast<QLineEdit*>(&box)) line->paste();
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(&box)) edit->paste();
}

void typeAtFocus(QWidget& window, const QString& text)
{
    for (const QChar c : text) {
        QWidget* at = keyboardAt(window);
        // Qt's key codes of the printable ASCII characters are their upper-case codes.
        const int key = c.unicode() < 128 ? c.toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(at, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(at, &release);
    }
}

namespace {

void pressAndRelease(QWidget& target, const QPointF& local)
{
    // The press lists the left button as held, the release lists none, as after a real release.
    QMouseEvent press(QEvent::MouseButtonPress, local, target.mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, target.mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
    QApplication::sendEvent(&target, &release);
}

}  // namespace

bool clickAt(QWidget& widget, const QPoint& point)
{
    // childAt gives the deepest child at the point, never the widget itself, so a bare spot
    // returns false.
    QWidget* target = widget.childAt(point);
    if (!target) return false;
    const QPoint local = target->mapFrom(&widget, point);
    // The press gives the keyboard to the control clicked, or to the nearest
    // one holding it that a click gives the keyboard to, unless the keyboard
    // is in it already; Qt does so only for the window system's own events.
    for (QWidget* w = target; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            w->setFocus(Qt::MouseFocusReason);
            break;
        }
        const QWidget* holder = w->focusProxy() ? w->focusProxy() : w;
        // Climbing stops at the window, or where the focus already sits, so a click on a plain
        // label inside a focused box leaves the focus there.
        if (w->isWindow() || holder->hasFocus()) break;
    }
    pressAndRelease(*target, local);
    return true;
}

// No focus moves here; a 100x30 widget is pressed at (50, 15).
void clickOn(QWidget& widget) { pressAndRelease(widget, QRectF(widget.rect()).center()); }

QStringList keyboardChoiceProblems(const QWidget& window, const QSet<QString>& skip)
{
    QStringList problems;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        // An unnamed list still gets reported, with an empty name before the colon.
        if (skip.contains(w->objectName()) || !clickChooses(*w) || choosesFromKeyboard(*w)) continue;
        problems << w->objectName() + QStringLiteral(": a click chooses, the keyboard does not");
    }
    return problems;
}

}  // namespace corvane::test
