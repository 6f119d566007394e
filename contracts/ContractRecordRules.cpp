/*
 * Validates and derives the values the record window reads from its boxes. Dates are parsed year
 * first and limited to the kept range. The term label and the renewal end are built on that parse,
 * so a date the window cannot store yields no value.
 */
#include "contracts/ContractRecordRules.h"

#include "platform/Dates.h"
#include "platform/TypedDate.h"

namespace corvane::contract {

std::optional<QDate> parseDateText(const QString& text)
{
    const auto date = yearFirstDate(text);
    // A date that parses but lies outside the kept range is treated like unreadable text.
    if (!date || !isKeptDate(*date)) return std::nullopt;
    return date;
}

std::optional<QString> typedNumberProblem(const QString& number)
{
    // Format characters such as zero-width marks are refused along with blanks and controls.
    for (const QChar c : number)
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QStringLiteral("合同编号中不能含有空格或控制字符");
    return std::nullopt;
}

// For example, 2024-01-01 to 2024-01-31 gives 30 + 1 = 31 days.
qint64 termDays(const QDate& start, const QDate& end) { return start.daysTo(end) + 1; }

std::optional<QString> termLabelText(const QString& startText, const QString& endText)
{
    const auto start = parseDateText(startText);
    const auto end = parseDateText(endText);
    if (!start || !end) return std::nullopt;
    return QStringLiteral("共 ") + QString::number(termDays(*start, *end)) + QStringLiteral(" 天");
}

QString lastDayOfMonthText(int year, int month)
{
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return QStringLiteral("31");
    case 4:
    case 6:
    case 9:
    case 11: return QStringLiteral("30");
    case 2: {
        // 1900 gives 28 because it is divisible by 100 but not by 400; 2000 gives 29.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? QStringLiteral("29") : QStringLiteral("28");
    }
    default: return QString();
    }
}

std::optional<QString> renewalEndText(const QString& oldStart, const QString& oldEnd, const QString& newStart)
{
    const auto s = parseDateText(oldStart);
    const auto e = parseDateText(oldEnd);
    const auto n = parseDateText(newStart);
    if (!s || !e || !n) return std::nullopt;
    // Counts calendar months and ignores the days. For example, 2020-01-01 to 2020-12-31 gives 11
    // months.
    const int months = (e->year() * 12 + e->month()) - (s->year() * 12 + s->month());
    const auto reached = addMonthsKept(*n, months);
    if (!reached) return std::nullopt;
    const QDate end = *reached;
    // The separator is the character just after a four-digit year in the new start, so
    // "2021/01/01" yields "/".
    const QString sep = newStart.trimmed().mid(4, 1);
    const QString yearMonth = QStringLiteral("%1").arg(end.year(), 4, 10, QLatin1Char('0')) + sep +
                              QStringLiteral("%1").arg(end.month(), 2, 10, QLatin1Char('0')) + sep;
    // With that example and a new start of 2021-01-01, the result reaches 2021-12-01. January
    // differs from December, so the end is "2021-12-31". With old 2020-03-15 to 2021-03-14 and new
    // 2021-03-15, the months match and the end is 2022-03-14.
    if (n->month() != e->month()) return yearMonth + lastDayOfMonthText(end.year(), end.month());
    return yearMonth + QStringLiteral("%1").arg(e->day(), 2, 10, QLatin1Char('0'));
}

}  // namespace corvane::contract
