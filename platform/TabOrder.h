#pragma once
// The order Tab walks a window in: as a clerk reads the screen. The controls
// stand in rows, read top to bottom and each row left to right; where a tall
// control or frame stands beside several rows, the rows beside it are read
// as a column of their own, after it when it stands on the left. A frame's or
// a panel's controls are read together, in the same way, where the frame
// stands. The window's closing button comes last, and so does a panel's
// close control among the panel's.
//
// The layouts give their controls in twips, made in whatever order the
// window's code made them: the order is worked out from where they stand at
// the moment Tab is pressed, so a panel shown, a bar laid out anew for the
// window's size or a control moved by the window's code is read where it is.

#include <QList>
#include <QWidget>

class QAbstractButton;

namespace corvane {

// A control that goes last among the controls Tab stops on inside `scope`
// (the window itself for its closing button).
struct ClosingControl {
    const QWidget* scope = nullptr;
    QWidget* control = nullptr;
};

// The controls Tab stops on in `window`, in order: each shown (as far as the
// window shows it), enabled, taking Tab and not lying whole under another
// control (a panel shown over it); of an option group only one, its checked
// option or, with none checked, its first. Windows of their own and windows
// inside `window` (another Form) are passed over. `also` (the control that
// has the keyboard now) takes its place among them even when it would not
// be one, so a step from it can be found.
QList<QWidget*> tabStops(QWidget& window, const QList<ClosingControl>& closing, const QWidget* also = nullptr);

// Other controls lie over it whole, middle and corners: it is under a panel
// shown over it. A caption or an editor over a part of it leaves it in reach.
bool liesUnderAnother(const QWidget& window, const QWidget& control);

// An option button of a group only one of which can be checked (a
// QButtonGroup, or radio buttons of one parent): the options of its group
// that are shown and enabled, in the order they stand on the screen.
QList<QAbstractButton*> optionGroupOf(QAbstractButton& option);

}  // namespace corvane
