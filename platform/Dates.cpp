#include "platform/Dates.h"

#include "platform/CellText.h"

namespace corvane {

namespace {

const QString kShortDate = QStringLiteral("yyyy-MM-dd");
const QString kStoredDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

}  // namespace

QString shortDateForm() { return kShortDate; }

QString dateText(const QDate& date) { return date.isValid() ? date.toString(kShortDate) : QString(); }

QString dateText(const std::optional<QDate>& date) { return date ? dateText(*date) : QString(); }

QString dateTimeText(const QDateTime& moment)
{
    if (!moment.isValid()) return QString();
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
    if (const auto packed = packStoredDate(text)) {
        CellTextBuffer buf;
        return writeDateTime(*packed, buf).toString();
    }
    const QDateTime moment = toDateTime(value);
    return moment.isValid() ? dateTimeText(moment) : text;
}

QString dayText(const QVariant& value)
{
    if (value.isNull()) return QString();
    const QDate day = toDate(value);
    return day.isValid() ? dateText(day) : value.toString();
}

QString storedDateTimeText(const QDateTime& moment)
{
    return moment.isValid() ? moment.toString(kStoredDateTime) : QString();
}

std::optional<QDate> shortDate(QStringView text)
{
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
    text.replace(QLatin1Char('/'), QLatin1Char('-'));
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    const QDate date = QDate::fromString(text.left(10), kShortDate);
    if (!date.isValid()) return QDateTime();
    QTime time(0, 0);
    if (text.size() > 10) {
        const QString rest = text.mid(11);
        time = QTime::fromString(rest.left(8), QStringLiteral("HH:mm:ss"));
        if (!time.isValid()) time = QTime::fromString(rest.left(5), QStringLiteral("HH:mm"));
        if (!time.isValid()) return QDateTime();
    }
    return QDateTime(date, time);
}

QDate toDate(const QVariant& value) { return toDateTime(value).date(); }

}  // namespace corvane
