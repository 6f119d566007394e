/*
 * Window-free rules for ending, renewing and reminding about contracts: the termination and
 * penalty lists, the state a category ends in, which dates count as entered, renewal numbers and
 * end dates, and the reminder's days and cut-off. firstFreeRenewalNumber asks a caller-supplied
 * callback whether each number is taken, so it holds no storage of its own. renewalEndPastKept
 * reuses renewalEndDate to tell an end beyond the kept range apart from a missing period or an
 * unknown unit.
 */
#include "plans/ExpiryRules.h"

#include <cmath>

#include "platform/Amounts.h"
#include "platform/Dates.h"

namespace corvane::plans {

QStringList terminationCategories()
{
    return {QStringLiteral("合同到期"), QStringLiteral("合同无法履行"), QStringLiteral("合同履行基础变化"),
            QStringLiteral("存在争议"), QStringLiteral("对方违约"),     QStringLiteral("本方违约"),
            QStringLiteral("双方违约"), QStringLiteral("其他原因")};
}

QStringList penaltyHandlings()
{
    return {QStringLiteral("无"), QStringLiteral("收取违约金"), QStringLiteral("支付违约金")};
}

QString stateAfterEnding(const QString& category)
{
    // Only the first entry of terminationCategories gives 履行完成, so reordering that list changes
    // the result.
    return category == terminationCategories().first() ? QStringLiteral("履行完成") : QStringLiteral("中止");
}

// The bound is inclusive here, while storedPenaltyDate excludes the same day: a date of exactly
// 1978-01-01 counts as entered but stores no penalty date.
bool isEnteredDate(const QDate& date) { return date.isValid() && date >= QDate(1978, 1, 1); }

std::optional<QDate> storedPenaltyDate(const QDate& date)
{
    if (!date.isValid() || date <= QDate(1978, 1, 1)) return std::nullopt;
    return date;
}

QString renewalNumber(int year, qint64 serial)
{
    // Zero-padded fields: year 7 with serial 15 gives 0007-0000015.
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(serial, 7, 10, QLatin1Char('0'));
}

RenewalNumber firstFreeRenewalNumber(int year, qint64 highestSerial,
                                     const std::function<std::optional<bool>(const QString&)>& taken)
{
    RenewalNumber n;
    // The search starts one above the highest serial, with a negative highest treated as 0.
    for (qint64 serial = std::max<qint64>(highestSerial, 0) + 1;; ++serial) {
        if (serial > kLastRenewalSerial) {
            n.kind = RenewalNumber::Exhausted;
            return n;
        }
        const QString number = renewalNumber(year, serial);
        const auto inUse = taken(number);
        // When the callback cannot tell, the result keeps its default Unknown kind, with an empty
        // number and serial 0.
        if (!inUse) return n;
        if (!*inUse) {
            n.kind = RenewalNumber::Free;
            n.number = number;
            n.serial = serial;
            return n;
        }
    }
}

std::optional<QDate> renewalEndDate(const QDate& start, std::optional<qint64> period, const QString& unit)
{
    if (!period || !start.isValid()) return std::nullopt;
    // Any other unit gives none, as does a helper that cannot produce the date.
    if (unit == QStringLiteral("年")) return addYearsKept(start, *period);  // a missing day is the month's last
    if (unit == QStringLiteral("月")) return addMonthsKept(start, *period);
    if (unit == QStringLiteral("日")) return addDaysKept(start, *period);
    return std::nullopt;
}

bool renewalEndPastKept(const QDate& start, std::optional<qint64> period, const QString& unit)
{
    const bool known = unit == QStringLiteral("年") || unit == QStringLiteral("月") || unit == QStringLiteral("日");
    // True only for a valid start, a given period and a known unit whose end still could not be
    // computed.
    return period && known && start.isValid() && !renewalEndDate(start, period, unit);
}

std::optional<int> savedReminderDays(const QString& text)
{
    const QString t = text.trimmed();
    // At most five characters after trimming, then digits only: " 120 " gives 120, while "1.5",
    // "-3" and "40000" (over 36500) give none.
    if (t.isEmpty() || t.size() > 5) return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    const int days = t.toInt();
    if (days > kMostReminderDays) return std::nullopt;
    return days;
}

// The leading number is truncated toward zero before adding, so a leading 12.9 adds 12 days.
QDate reminderCutOff(const QDate& today, const QString& daysText)
{
    // A cut-off past the dates kept lists everything up to the last of them.
    return addDaysWithinKept(today, std::trunc(leadingNumber(daysText)));
}

}  // namespace corvane::plans
