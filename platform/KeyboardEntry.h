#pragma once
// What the keyboard finds when it comes into a control, in every window.
//
// A text box the keyboard comes into by Tab, Shift+Tab, a label's shortcut
// or the window putting it there (after a refusal, on a choice that names
// the box next) has its whole text selected, so what the clerk types
// replaces it: "60" entered and 7 typed is 7, not 607. A click puts the
// cursor where it fell; the keyboard given back by a closing drop-down, box
// or activation finds the box as it was left, except a box the window put
// the keyboard in before it was first shown.
//
// A drop-down list opens with its current entry highlighted, the first when
// none is chosen yet, and an item tree the keyboard comes into highlights its
// current (or first) entry: the first arrow or Enter acts from the row the
// clerk sees.
//
// Qt's own widgets select their text on Tab only, and highlight no entry
// of a list with no current entry.

#include <QString>

#include "platform/Services.h"

class QApplication;
class QWidget;

namespace corvane {

// Set once on the application, before any window is made.
void selectWhatTheKeyboardEnters(QApplication& application);

// The box's whole text selected, its beginning in view, as the keyboard
// coming into it leaves it: for a window that fills the box the keyboard is
// already in. Any other control is left as it is.
void selectForTyping(QWidget& control);

// A refusal of what a control holds or lacks: the message (MsgBox's
// style and title), then the keyboard on the control it names, a box's
// text selected to be typed again. Left where it was, the keyboard is on
// the button that was pressed, and what the clerk types next goes nowhere.
void refuseAt(QWidget& control, const QString& text, int style = vbOKOnly, const QString& title = QString());

}  // namespace corvane
