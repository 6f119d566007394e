#pragma once
// A list, tree or grid that a click chooses from chooses the same from the
// keyboard. Qt moves the highlight on the arrow keys but tells only a click
// to the window, so a window that fills its boxes on a click would show one
// row highlighted and another chosen, and hand back the one the boxes hold.
//
// `MoveAndTake`: a key that moves the current row (arrows, Page Up/Down,
// Home, End) chooses the row it lands on, and the list keeps the focus so the
// next arrow moves on from there; Enter and Space choose the current row.
// `TakeOnly`: the arrows only move the highlight (a drop-down list, a row that
// opens a window, a cell that opens an editor or toggles a mark), and Enter or
// Space do what a click on the current row or cell does.
// `DropDown`: a list a button drops down, hidden until then. Shown while the
// button (or the box of a buttonOfBox button) has the keyboard, it takes
// the keyboard with its current row
// highlighted (the first when none is),
// and the keys are those of `TakeOnly`; hidden again (chosen from, or closed
// by Esc), it hands the keyboard back to the control that had it.

#include <functional>

class QAbstractButton;
class QCalendarWidget;
class QDate;
class QKeyEvent;
class QLabel;
class QListWidget;
class QObject;
class QString;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace corvane {

class FlexGrid;

enum class KeyChoice { MoveAndTake, TakeOnly, DropDown };

void chooseFromKeyboard(FlexGrid& grid, KeyChoice how, std::function<void()> choose);
void chooseFromKeyboard(QListWidget& list, KeyChoice how, std::function<void()> choose);
void chooseFromKeyboard(QTreeWidget& tree, KeyChoice how, std::function<void(QTreeWidgetItem*)> choose);

// A calendar a button drops down takes the keyboard as a `DropDown` list
// does: the arrows move the highlighted day, Enter takes it as a click does.
void chooseFromKeyboard(QCalendarWidget& calendar, std::function<void(const QDate&)> choose);

// A button that belongs to a box (a date's "…" that drops its calendar, a
// folder's "…" that opens the folder chooser): it takes no Tab stop, so
// what is typed box after box all lands in the boxes and Shift+Tab comes
// back over the stops Tab went; a click on it puts the keyboard in its box
// first. In the box, F4 or Alt+Down press it, as they open a date box's
// calendar, and the box's tooltip says so, naming `action`, while the
// button is offered. The calendar or list it drops takes the keyboard from
// the box and gives it back there (chooseFromKeyboard).
inline constexpr char kBoxButtonKeyName[] = "F4 或 Alt+↓";
void buttonOfBox(QWidget& box, QAbstractButton& button, const QString& action);
// A date's "…": the button of its box, which drops the calendar.
void calendarOfBox(QWidget& box, QAbstractButton& button);
// Whether the key opens a box's calendar or list: F4, or Alt+Down.
bool opensDropDown(const QKeyEvent& key);

// A caption a click presses (a link drawn as underlined text): Tab reaches it,
// it shows when it has the keyboard, and Enter or Space press it as a click
// does (the window's own mouse handling sees a press and a release).
void pressFromKeyboard(QLabel& link);
// Whether the control is pressed from the keyboard as a button is: a button,
// a link pressFromKeyboard was set on, or a box whose key presses the button
// that belongs to it (buttonOfBox), so a panel it opens takes the keyboard.
bool pressesFromKeyboard(const QObject& control);

// A mark a click on a cell sets and a double click clears (the export
// windows' row of column marks): Space toggles the current cell's mark, as
// it toggles a check box, where Enter still does what a click does.
// `toggle` sets or clears it. Set after chooseFromKeyboard.
void toggleFromKeyboard(FlexGrid& grid, std::function<void()> toggle);

// A grid whose rows a press on a column's heading sorts: F3 sorts them by
// the current column, as the press on its heading does, and the heading's
// tooltip says so. `sort` is handed the column.
inline constexpr char kSortKeyName[] = "F3";
void sortFromKeyboard(FlexGrid& grid, std::function<void(int column)> sort);

// Whether chooseFromKeyboard was set on this list (for the tests' checks).
bool choosesFromKeyboard(const QObject& list);

}  // namespace corvane
