/*
 * Turns a date typed or pasted into a date box into a QDate. The year-first forms are tried before
 * any locale's own form.
 */
#include "platform/TypedDate.h"

#include <QLocale>
#include <QRegularExpression>

namespace corvane {

std::optional<QDate> yearFirstDate(const QString& text)
{
    // The backreference \2 requires both separators to be the same character.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})$"));
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    // QDate rejects impossible values, so "2026-2-30" gives no date.
    const QDate d(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

std::optional<QDate> typedDate(const QString& text)
{
    if (const auto d = yearFirstDate(text)) return d;
    const QString t = text.trimmed();
    // The system locale comes before the program's, and its short form before its long. The first
    // valid reading wins.
    for (const QLocale& locale : {QLocale::system(), QLocale()}) {
        for (const auto format : {QLocale::ShortFormat, QLocale::LongFormat}) {
            QDate d = locale.toDate(t, format);
            if (!d.isValid()) continue;
            // Qt reads a two-digit year as one of the 1900s; a clerk means this century.
            if (!locale.dateFormat(format).contains(QStringLiteral("yyyy"))) d = d.addYears(100);
            if (d.isValid()) return d;
        }
    }
    return std::nullopt;
}

}  // namespace corvane
