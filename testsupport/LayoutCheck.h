#pragma once
// What a clerk would see wrong in a window as it is laid out now: a caption
// or a shown value cut off, a control lying outside the control that holds it.

#include <QAbstractButton>
#include <QMdiArea>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/Forms.h"

namespace corvane::test {

// One line per problem ("Label1_3: caption cut (52 > 48 px)"). Hidden
// controls, and controls whose objectName is in `skip` (with everything
// inside them), are passed over. A status line drawn over another control
// beside it is a problem too, and so is a list, tree or grid that a click
// chooses from but the keyboard does not (keyboardChoiceProblems, every list
// shown or not: a drop-down list is hidden until it drops).
QStringList layoutProblems(const QWidget* window, const QSet<QString>& skip = {});

// The smallest screen the clerks work on.
inline const QSize kSmallScreen(1024, 768);

// The work area that screen leaves under the main window's menus: while it
// lives, the windows shown are children of it, as in the program, and a
// window that keeps itself maximised fills it; gone, it unloads them.
class SmallScreenWorkArea {
public:
    SmallScreenWorkArea();
    ~SmallScreenWorkArea();
    SmallScreenWorkArea(const SmallScreenWorkArea&) = delete;
    SmallScreenWorkArea& operator=(const SmallScreenWorkArea&) = delete;

private:
    QMdiArea m_area;
};

// A window of its own (modal, or shown as its own window) opened on a screen
// of that size: it fits whole, and every control shown lies whole inside
// what the screen shows of it (none cut at an edge, none behind the scroll
// bars of a window too large for the screen). Shows the window
// (presentModal) when it is not shown yet. Controls whose objectName is in
// `skip` are passed over (one the window places partly outside itself).
QStringList screenProblems(Form& window, QSize screen = kSmallScreen, const QSet<QString>& skip = {});

// Tab walks the window as the clerk reads it, pressed where its keyboard is:
// round every control it should stop on (shown, enabled, not under a panel;
// one option of each option group) and back, Shift+Tab the same way back;
// no step back to an earlier row of the frame or panel both stand in, left
// within a row or back up a column; a frame's or panel's stops one after
// another; `closing` (when the window has one) the last stop before Tab
// comes round again. One line per problem.
QStringList tabProblems(Form& window, QWidget* closing);

// Every date box the window shows now that the keyboard can be in (its
// DateBoxes, and the text boxes of `boxes` that have a "…" of their own
// beside them, a date's or a folder's): Tab and then Shift+Tab, and
// Shift+Tab and then Tab, pressed where the keyboard is, bring it back to
// the box, and neither stops on a "…", so that what is typed box after box
// lands in the boxes. One line per fault.
QStringList boxTabProblems(Form& window, const QList<QWidget*>& boxes = {});

// Tab walks the window as tabProblems says, the close button last; Esc
// closes the window as its own close button does, and the button is in
// reach: one line per problem. The window is gone afterwards. A window
// without a button of its own to close it (nullptr) has its title bar's
// close box.
QStringList escapeProblems(Form& window, QAbstractButton* closeButton);

// A panel shown over the window's controls: Esc hides it, its own close
// button lies inside the panel and the window, and the panel with all its
// controls inside what the screen shows of the window; Tab walks its
// controls one after another as they stand, its close button last of them.
// Shows the panel first.
QStringList panelProblems(Form& window, QWidget* panel, QWidget* closeButton);

// A window shown over another where the program places it (a modal window
// over the window that opened it): its top and bottom edges, the window
// manager's frame included, run across none of the other's buttons,
// captions, boxes or status line. Each lies wholly above, below or under it.
QStringList coverProblems(const Form& over, const Form& under);

}  // namespace corvane::test
