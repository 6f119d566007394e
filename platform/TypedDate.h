#pragma once
// A date as a clerk types or pastes it whole into a date box.

#include <QDate>
#include <QString>
#include <optional>

namespace corvane {

// Year first, month and day of one or two digits, one separator throughout:
// "2026-11-27", "2026/11/27", "2026.1.5" (the forms dates are written in
// here). No date for anything else or a day the calendar has not.
std::optional<QDate> yearFirstDate(const QString& text);

// The forms above, and the workstation's own short and long date forms
// (its system locale's and the program's). Blanks around are passed over.
std::optional<QDate> typedDate(const QString& text);

}  // namespace corvane
