#pragma once
// What a text box lets in. A one-line box takes one line: a pasted line
// break becomes a blank. A multi-line box keeps its line breaks. Neither keeps
// other control characters (a NUL or an escape pasted from another program
// would reach the database and the other programs' files). A box never holds
// more than its column does: a longer paste is refused with a message, never
// cut short without a word.

#include <QKeyEvent>
#include <QLineEdit>
#include <QString>

namespace corvane {

// The most a box for a number (an amount, a quantity, a rate) takes.
inline constexpr int kNumberBoxLength = 20;

// The text as a one-line box keeps it.
QString singleLineText(const QString& text);
// The text as a multi-line box keeps it, line breaks as "\n".
QString multiLineText(const QString& text);
// The message for a paste longer than the box takes.
QString tooLongMessage(int maxLength);

// The one-line rules on a QLineEdit; `maxLength` 0 means no limit of ours.
// Applied again, only the limit changes (an editor laid over a grid takes
// the limit of the column of the cell it edits).
void applyLineRules(QLineEdit* box, int maxLength);

// The character a key press types, as a box's KeyPress handler reads it: 13
// for Enter, 8 for Backspace, else the first character of its text; 0 for a
// key that types nothing. Tab, Shift+Tab and Esc type nothing: they move the
// focus on or close a level, and a number box that refused them as letters
// kept the clerk in it behind a message.
int typedKey(const QKeyEvent& key);

}  // namespace corvane
