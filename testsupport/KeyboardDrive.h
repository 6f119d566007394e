#pragma once
// Drives a window's lists as a clerk at the keyboard does.

#include <QSet>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QPoint;
class QWidget;

namespace corvane::test {

// The keys pressed one after another on the widget (through its event filters,
// as the keyboard delivers them, with the text each types: "\t" for Tab). A
// key held with Ctrl, Alt or Shift is given with them added:
// (Qt::ALT | Qt::Key_Down).toCombined().
void pressKeys(QWidget& widget, std::initializer_list<int> keys);

// The keys pressed one after another where the window's keyboard is at each
// moment (its focus widget), as a clerk who sees no more than the window
// presses them; text typed so is typed into the focused control.
void pressKeysAtFocus(QWidget& window, std::initializer_list<int> keys);
void typeAtFocus(QWidget& window, const QString& text);

// The text put on the clipboard and pasted into the box as its context
// menu's paste does (a QLineEdit or a text box), past any key filter.
void pasteInto(QWidget& box, const QString& text);

// The widget that has the window's keyboard (the window itself when none has).
QWidget* keyboardAt(QWidget& window);

// Whether the window's keyboard is on a box that takes no typing (read only),
// where what the clerk types goes nowhere.
bool keyboardOnReadOnlyBox(QWidget& window);

// A left press and release at `point` of `widget`, sent to the child that lies
// there, as the window system would, the press giving the keyboard as its
// press does; false when no child lies there.
bool clickAt(QWidget& widget, const QPoint& point);

// A left press and release in the middle of the widget itself, as on a
// control that answers the mouse on its own (a label or picture taken for a
// button) or on a bare spot of a window.
void clickOn(QWidget& widget);

// Every list, tree and grid in the window (shown or not) that a click chooses
// from but the keyboard does not: one line per list. Lists whose objectName
// is in `skip` are passed over.
QStringList keyboardChoiceProblems(const QWidget& window, const QSet<QString>& skip = {});

}  // namespace corvane::test
