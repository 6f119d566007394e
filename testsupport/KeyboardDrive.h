#pragma once
// Drives a window's lists as a clerk at the keyboard does.

#include <QSet>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QWidget;

namespace corvane::test {

// The keys pressed one after another on the widget (through its event filters,
// as the keyboard delivers them, with the text each types: "\t" for Tab).
void pressKeys(QWidget& widget, std::initializer_list<int> keys);

// Every list, tree and grid in the window (shown or not) that a click chooses
// from but the keyboard does not: one line per list. Lists whose objectName
// is in `skip` are passed over.
QStringList keyboardChoiceProblems(const QWidget& window, const QSet<QString>& skip = {});

}  // namespace corvane::test
