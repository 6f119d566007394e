/*
 * Reads and writes dates in the short form yyyy-MM-dd and the stored form yyyy-MM-dd HH:mm:ss, and
 * moves dates by days, months or years while keeping them between kEarliestKeptDate and
 * kLatestKeptDate. Each add function first refuses a step beyond kKeptDaysSpan (taken as days, as
 * months of 28 days or as years of 365), so Qt's arithmetic stays far from its limits, then lets
 * kept() turn a date outside the range into no value. The text functions try the stored text forms
 * through packStoredDate and writeDateTime before falling back to toDateTime.
 */
#include "platform/Dates.h"

#include <algorithm>
#include <cmath>

#include "platform/CellText.h"

namespace corvane {

namespace {

const QString kShortDate = QStringLiteral("yyyy-MM-dd");
const QString kStoredDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

}  // namespace

bool isKeptDate(const QDate& date) { return date.isValid() && date >= kEarliestKeptDate && date <= kLatestKeptDate; }

namespace {

// Further than this no kept date reaches another, and Qt's own arithmetic
// stays far from its limits.
constexpr qint64 kKeptDaysSpan = 3'000'000;

// No value both for an invalid date and for one outside the kept range; a valid kept date passes
// unchanged.
std::optional<QDate> kept(const QDate& date)
{
    if (!isKeptDate(date)) return std::nullopt;
    return date;
}

}  // namespace

std::optional<QDate> addDaysKept(const QDate& date, qint64 days)
{
    // A step beyond ±kKeptDaysSpan gives no value before Qt adds it.
    if (!date.isValid() || days > kKeptDaysSpan || days < -kKeptDaysSpan) return std::nullopt;
    return kept(date.addDays(days));
}

std::optional<QDate> addMonthsKept(const QDate& date, qint64 months)
{
    // Months are bounded by the day span over 28, the fewest days a month has: 3,000,000 / 28
    // gives 107,142 months, which fits the int that addMonths takes.
    if (!date.isValid() || months > kKeptDaysSpan / 28 || months < -kKeptDaysSpan / 28) return std::nullopt;
    return kept(date.addMonths(int(months)));
}

std::optional<QDate> addYearsKept(const QDate& date, qint64 years)
{
    // Years are bounded by the span over 365, which is 8,219 years, before the cast to int.
    if (!date.isValid() || years > kKeptDaysSpan / 365 || years < -kKeptDaysSpan / 365) return std::nullopt;
    return kept(date.addYears(int(years)));
}

QDate addDaysWithinKept(const QDate& date, double days)
{
    // floor counts a part day as the day it falls in: -0.5 becomes -1 and 2.9 becomes 2. NaN
    // leaves the date as it is; an infinity is clamped on the next line.
    const double whole = std::floor(days);
    if (std::isnan(whole)) return date;
    const qint64 span = qint64(std::clamp(whole, -double(kKeptDaysSpan), double(kKeptDaysSpan)));
    if (const auto d = addDaysKept(date, span)) return *d;
    // A step that leaves the range lands on the end it was heading for, and the sign of span picks
    // that end.
    return span > 0 ? kLatestKeptDate : kEarliestKeptDate;
}

QString shortDateForm() { return kShortDate; }

QString dateText(const QDate& date) { return date.isValid() ? date.toString(kShortDate) : QString(); }

QString dateText(const std::optional<QDate>& date) { return date ? dateText(*date) : QString(); }

QString dateTimeText(const QDateTime& moment)
{
    if (!moment.isValid()) return QString();
    // Midnight drops the time, so 2026-03-01 00:00:00 shows as 2026-03-01.
    if (moment.time() == QTime(0, 0)) return dateText(moment.date());
    return moment.toString(kStoredDateTime);
}

QString dateText(const QVariant& value)
{
    if (value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::QDate: return dateText(value.toDate());
    case QMetaType::QDateTime: return dateTimeText(value.toDateTime());
    default: break;
    }
    const QString text = value.toString();
    // Text already in a stored form is packed and written back by writeDateTime. Its digits are
    // shown as stored, without going through QDateTime.
    if (const auto packed = packStoredDate(text)) {
        CellTextBuffer buf;
        return writeDateTime(*packed, buf).toString();
    }
    const QDateTime moment = toDateTime(value);
    // Other texts, such as '/' or 'T' forms, go through toDateTime; a text that no form reads is
    // returned as it stands.
    return moment.isValid() ? dateTimeText(moment) : text;
}

QString dayText(const QVariant& value)
{
    if (value.isNull()) return QString();
    // The two forms the engines give most, without a round trip through
    // QDate's own formatting: a date value, and the stored text.
    if (value.typeId() == QMetaType::QDate) {
        const QDate day = value.toDate();
        if (!day.isValid()) return QString();
        CellTextBuffer buf;
        // packDateTime with its default time of midnight makes writeDateTime write the day alone.
        return writeDateTime(packDateTime(day), buf).toString();
    }
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        // A stored text is cut to its first ten characters rather than parsed again, so
        // '2026-03-01 12:00:00' gives '2026-03-01'.
        if (packStoredDate(QStringView(text).trimmed())) return storedDayText(text);
    }
    const QDate day = toDate(value);
    return day.isValid() ? dateText(day) : value.toString();
}

QStringView storedDayView(QStringView stored) { return stored.trimmed().left(10); }

QString storedDayText(const QString& stored)
{
    const QStringView day = storedDayView(stored);
    // When the trimmed first ten characters are the whole text, the original QString is returned.
    return day.size() == stored.size() ? stored : day.toString();
}

QString storedDateTimeText(const QDateTime& moment)
{
    return moment.isValid() ? moment.toString(kStoredDateTime) : QString();
}

std::optional<QDate> shortDate(QStringView text)
{
    // Only exactly ten characters are read; a longer or shorter text is no short date, even before
    // Qt parses it.
    if (text.size() != 10) return std::nullopt;
    const QDate date = QDate::fromString(text.toString(), kShortDate);
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<QDateTime> storedDateTime(QStringView text)
{
    if (text.size() != 19) return std::nullopt;
    const QDateTime moment = QDateTime::fromString(text.toString(), kStoredDateTime);
    if (!moment.isValid()) return std::nullopt;
    return moment;
}

QDateTime toDateTime(const QVariant& value)
{
    if (value.isNull()) return QDateTime();
    switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime();
    case QMetaType::QDate: return value.toDate().startOfDay();
    default: break;
    }
    QString text = value.toString().trimmed();
    // '/' and 'T' are folded into the short form's '-' and a blank, so 2026/03/01T08:30 reads as
    // 2026-03-01 08:30.
    text.replace(QLatin1Char('/'), QLatin1Char('-'));
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    const QDate date = QDate::fromString(text.left(10), kShortDate);
    if (!date.isValid()) return QDateTime();
    QTime time(0, 0);
    if (text.size() > 10) {
        // mid(11) skips the character at index 10 without checking it. The time is tried first
        // with seconds, then with minutes only.
        const QString rest = text.mid(11);
        time = QTime::fromString(rest.left(8), QStringLiteral("HH:mm:ss"));
        if (!time.isValid()) time = QTime::fromString(rest.left(5), QStringLiteral("HH:mm"));
        // A time part that is present but unreadable makes the whole value invalid instead of
        // falling back to midnight.
        if (!time.isValid()) return QDateTime();
    }
    return QDateTime(date, time);
}

// The time of day is dropped; an invalid QDateTime gives an invalid QDate.
QDate toDate(const QVariant& value) { return toDateTime(value).date(); }

}  // namespace corvane
