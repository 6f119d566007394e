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
#include <QStringView>
#include <functional>
#include <optional>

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
// kept the clerk in it behind a message. Nor do the editing keys (select all,
// copy, cut, paste, undo, redo, Delete, in whatever keys the platform gives
// them): they edit the box, and a paste is judged by the box's paste rule.
int typedKey(const QKeyEvent& key);

// A box whose keys go through a filter of its window (a number box) takes
// what its keys let in one at a time as it is. Any other change of the
// clerk's (a paste by the keys, the menu or the mouse, a drop, a word from an
// input method) is taken only when the box's whole text then reads by
// `read`, and the box shows it as read ("1,000.00" as "1000.00"); otherwise
// the box keeps its text and the window's `refusal` is shown.
struct PasteRule {
    // Whether the box's keys let the character in, typed into `text`.
    std::function<bool(QChar typed, const QString& text)> keyTakes;
    // The text of what a whole text reads as; none when it does not read.
    std::function<std::optional<QString>(QStringView text)> read;
    QString refusal;
};
void applyPasteRule(QLineEdit& box, PasteRule rule);

}  // namespace corvane
