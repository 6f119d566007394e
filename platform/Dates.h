#pragma once
// Dates as the windows show them and as the database layer keeps them as
// text, in one place: the short date yyyy-MM-dd (where the workstation's
// short date was shown), a moment with " HH:mm:ss" after it only when the
// time is not midnight, and the stored form "yyyy-MM-dd HH:mm:ss" that text
// comparison orders.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

namespace corvane {

// The dates every engine keeps: SQL Server's DATETIME begins in 1753, and
// none keeps a year of five digits (SQLite's text would no longer order).
// A date a clerk types, or one reached by adding days, months or a term,
// stays within them or is refused.
inline const QDate kEarliestKeptDate(1753, 1, 1);
inline const QDate kLatestKeptDate(9999, 12, 31);
bool isKeptDate(const QDate& date);
// `date` moved on (or back) by days, months or years; a day its month lacks
// becomes the month's last day. None when the date reached is not kept.
std::optional<QDate> addDaysKept(const QDate& date, qint64 days);
std::optional<QDate> addMonthsKept(const QDate& date, qint64 months);
std::optional<QDate> addYearsKept(const QDate& date, qint64 years);
// `date` moved by the whole days of `days` (a part day counts as the day it
// falls in), held to the kept dates: past the last it is the last, before
// the first the first.
QDate addDaysWithinKept(const QDate& date, double days);

// The short date's form, for a date box's display.
QString shortDateForm();

// The short date: "yyyy-MM-dd"; "" for no date or one that does not exist.
QString dateText(const QDate& date);
QString dateText(const std::optional<QDate>& date);
// The short date, then " HH:mm:ss" only when the time is not midnight; "" for
// no moment.
QString dateTimeText(const QDateTime& moment);
// A stored date or date-time, whatever the driver returned (text, date or
// date-time), shown as dateTimeText shows it; the stored text forms are shown
// as they stand, without a round trip through the time-zone rules. "" for
// NULL; a text that is no date as it stands.
QString dateText(const QVariant& value);

// The day of a stored date or date-time, its time dropped: "yyyy-MM-dd"; ""
// for NULL; a text that is no date as it stands.
QString dayText(const QVariant& value);
// The day of a date or date-time stored as text ("yyyy-MM-dd" and what may
// follow): its first ten characters, the blanks around it dropped. A day
// stored as it is shares the stored text.
QStringView storedDayView(QStringView stored);
QString storedDayText(const QString& stored);

// The stored form, always with the time: "yyyy-MM-dd HH:mm:ss"; "" for none.
QString storedDateTimeText(const QDateTime& moment);

// The short date read back: exactly "yyyy-MM-dd"; no value for anything else.
std::optional<QDate> shortDate(QStringView text);
// A stored moment read back: exactly "yyyy-MM-dd HH:mm:ss"; no value for
// anything else.
std::optional<QDateTime> storedDateTime(QStringView text);

// A date or date-time column whatever the driver returned (text with "-" or
// "/", a "T" or a blank before the time, or a date value); invalid for NULL
// or anything else.
QDateTime toDateTime(const QVariant& value);
QDate toDate(const QVariant& value);

}  // namespace corvane
