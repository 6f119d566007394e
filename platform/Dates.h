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
