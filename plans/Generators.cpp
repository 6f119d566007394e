/*
 * Turns the texts of the plan panel's boxes into instalment rows, each a date text and an amount
 * text, or into a Generated that carries one refusal and no rows. Each generator tests its inputs
 * before it builds any row. The ratio, period and node generators round the earlier rows to cents
 * and let lastTakesRest give the last row what remains of the total. The equal-amount generator
 * puts its rounding remainder on the first or last row instead. Dates advance through the
 * kept-date helpers, and a date they cannot reach refuses the whole plan.
 */
#include "plans/Generators.h"
#include "platform/Dates.h"

namespace corvane::plans {

namespace {

const QString kWholeCount = QStringLiteral("请输入整数！");
const QString kBadDates = QStringLiteral("起始日期或终止日期非法，请输入正确的日期值");
const QString kRatioNotNumber = QStringLiteral("比例必须是数字，请核对");
const QString kBadRatioDate = QStringLiteral("比例中的日期必须是8位有效日期，如20090108");
const QString kBadDueDay = QStringLiteral("请输入正确的付款日期！");
// Every generator's total, in the words the plan's own amount is refused in.
const QString kBadTotal = QStringLiteral("总金额不正确！");

// A refusal with no rows; ok() is false because every text passed here is non-empty.
Generated refused(const QString& text, bool information = false, RefusalFocus focus = RefusalFocus::None)
{
    Generated g;
    g.refusal = text;
    g.informationBox = information;
    g.focus = focus;
    return g;
}

// A total or amount box: wholly an amount, an empty box 0; anything else
// (and a number too large to hold) counts as no number.
std::optional<Decimal> amountBox(const QString& text) { return typedAmount(text, EmptyText::ReadsAsZero); }

// The one refusal for an unreadable total in every mode: information icon, and focus back to
// Text8.
Generated totalRefused() { return refused(kBadTotal, true, RefusalFocus::Text8); }

const QString kPastKeptDates = QStringLiteral("计划日期超出系统能保存的日期，请核对起始日期和计划次数");

// The next date of the period; invalid past the dates kept.
QDate addPeriod(const QDate& d, Period p)
{
    // An empty result from a kept-date helper becomes an invalid QDate, which ends 按周期生成计划's date
    // loop.
    std::optional<QDate> next;
    switch (p) {
    case Period::Month: next = addMonthsKept(d, 1); break;
    case Period::Quarter: next = addMonthsKept(d, 3); break;
    case Period::Year: next = addYearsKept(d, 1); break;
    }
    return next.value_or(QDate());
}

// The last row takes what the others leave of the total, so the plan adds
// up to it whatever the shares were.
void lastTakesRest(std::vector<GeneratedRow>& rows, Decimal total, Decimal othersShown)
{
    // Example: a total of 100.00 with two earlier rows of 33.33 leaves 100.00 - 66.66 = 33.34 for
    // the last row.
    if (rows.empty()) return;
    rows.back().amount = (total - othersShown).fixed(2);
}

// A percentage of the ratio texts: a plain number, or no value.
std::optional<Decimal> percentage(QStringView text) { return plainDecimal(text); }

}  // namespace

QString dateRangeRefusal(const QDate& start, const QDate& end)
{
    // An invalid date fails just as a date before this one does; a start equal to the end passes.
    const QDate earliest(1990, 1, 1);
    if (!start.isValid() || !end.isValid() || start < earliest || end < earliest || start > end) return kBadDates;
    return QString();
}

Generated 每次相同金额(const EqualInput& in)
{
    // The count is read by its leading number and must give a whole number of at least 1. An empty
    // or blank box is refused before any date is tested.
    const auto count = leadingDecimal(in.count);
    const auto n = count ? count->wholeNumber() : std::nullopt;
    if (in.count.trimmed().isEmpty() || !n || *n < 1) return refused(kWholeCount, true, RefusalFocus::Text4);
    if (const QString bad = dateRangeRefusal(in.start, in.end); !bad.isEmpty()) return refused(bad);
    // The box is read by its leading number: an empty one is day 0. The
    // month rule writes the text as typed into the date, so any other text
    // than digits ("5abc", " 5", "-3") would make a date text that is no date.
    const QString day = in.dueDay;
    const bool noDay = day.trimmed().isEmpty();
    bool plainDay = true;
    for (const QChar c : day) plainDay = plainDay && c >= u'0' && c <= u'9';
    if (!noDay && !plainDay) return refused(kBadDueDay);
    // Leading zeros are skipped but one digit is always left: "05" and "005" give "5", and "00"
    // gives "0". Only the tests below use dayDigits, so "005" still writes "yyyy-MM-005" into the
    // date.
    qsizetype firstDigit = 0;
    while (firstDigit + 1 < day.size() && day[firstDigit] == u'0') ++firstDigit;
    // Examples: "5" and "28" step by months; "29", "0" and "123" step by days.
    const QStringView dayDigits = QStringView(day).mid(firstDigit);
    // Past the month's common days, or none at all: the dates step by days.
    const bool byDays = noDay || dayDigits.size() > 2 || dayDigits.toInt() == 0 || dayDigits.toInt() > 28;

    const auto total = amountBox(in.total);
    if (!total) return totalRefused();
    // Each share is rounded half-to-even to the chosen unit, and the remainder is kept. Total 100,
    // count 3, decimals 0 gives 33 each and 1 over; with decimals 2 it gives 33.33 and 0.01 over.
    // An empty quotient is refused like a bad total.
    const auto each = Decimal::quotient(*total, *n, in.decimals, Rounding::HalfToEven);
    if (!each) return totalRefused();
    const Decimal remainder = *total - *each * *n;

    qint64 step = 0;
    if (byDays) {
        // Both ends count: 2024-01-01 to 2024-01-30 is 30 days, so 3 rows step 10 days. A span of
        // at most half the count rounds the step to 0, and every row then shares the start date.
        const qint64 span = in.start.daysTo(in.end) + 1;
        step = Decimal::quotient(Decimal::whole(span), *n, 0, Rounding::HalfToEven)->wholeNumber().value_or(0);
    } else {
        // Whole months between the two months, with days ignored. January to December of one year
        // is 11, so 4 rows step 2.75, rounded to 3 months.
        const qint64 span = 12 * (in.end.year() - in.start.year()) + in.end.month() - in.start.month();
        step = Decimal::quotient(Decimal::whole(span), *n, 0, Rounding::HalfToEven)->wholeNumber().value_or(0);
    }

    Generated g;
    g.rows.reserve(size_t(*n));
    // Months are added to the first of the start month, so a short month cannot move the day; the
    // day comes from the box.
    const QDate firstOfMonth(in.start.year(), in.start.month(), 1);
    for (qint64 i = 1; i <= *n; ++i) {
        // 先做后付 moves every row one step later. With a step of 10, the dates become start+10, +20,
        // +30 instead of +0, +10, +20.
        const qint64 k = in.workFirst ? i : i - 1;
        const auto reached = byDays ? addDaysKept(in.start, k * step) : addMonthsKept(firstOfMonth, k * step);
        if (!reached) return refused(kPastKeptDates);
        const QString date = byDays ? dateText(*reached) : reached->toString(QStringLiteral("yyyy-MM-")) + day;
        g.rows.push_back({date, each->fixed(2)});
    }
    // The rows are never empty here, since the count is at least 1. Without remainderLast, the
    // first row takes the remainder: 34.00, 33.00, 33.00.
    GeneratedRow& takesRemainder = in.remainderLast ? g.rows.back() : g.rows.front();
    takesRemainder.amount = (*each + remainder).fixed(2);
    return g;
}

// Parses "share[yyyyMMdd]/share[yyyyMMdd]..." by the positions of its brackets and slashes. The
// k-th share is the text from the start, or from the (k-1)-th '/', up to the k-th '['. Its date
// lies between the k-th '[' and ']'. Text between a ']' and the next '/' is not read.
Generated 按比例生成计划(const QString& totalText, const QString& ratios)
{
    if (ratios.isEmpty()) return refused(QStringLiteral("请输入比例和日期"));
    std::vector<qsizetype> open, close, slash;
    for (qsizetype i = 0; i < ratios.size(); ++i) {
        if (ratios[i] == u'[') open.push_back(i);
        else if (ratios[i] == u']') close.push_back(i);
        else if (ratios[i] == u'/') slash.push_back(i);
    }
    // Only the counts are checked here; a bracket out of place is caught by its position in the
    // loop below.
    if (open.size() != close.size()) return refused(QStringLiteral("“[”和“]”不匹配"));
    if (slash.size() + 1 != open.size()) return refused(QStringLiteral("分割符“/”数量不匹配"));

    // The total is read after the format checks, so a malformed ratio text is reported before a
    // bad total.
    const auto total = amountBox(totalText);
    if (!total) return totalRefused();
    struct Item {
        Decimal share;
        QDate date;
    };
    std::vector<Item> items;
    // Example: in "30[20090108]/70[20090408]", '[' sits at 2 and 15, ']' at 11 and 24, and '/' at
    // 12. Item 1 reads "70" from 13 up to 15, and "20090408" from 16.
    for (size_t k = 0; k < open.size(); ++k) {
        const qsizetype from = k == 0 ? 0 : slash[k - 1] + 1;
        if (open[k] < from) return refused(kRatioNotNumber);
        const auto share = percentage(QStringView(ratios).mid(from, open[k] - from));
        if (!share) return refused(kRatioNotNumber);
        if (close[k] < open[k]) return refused(kBadRatioDate);
        const QString dateText = ratios.mid(open[k] + 1, close[k] - open[k] - 1);
        // Exactly eight ASCII digits, and then a real calendar date: "2009018" and "20090230" are
        // both refused.
        bool eightDigits = dateText.size() == 8;
        for (const QChar c : dateText) eightDigits = eightDigits && c >= u'0' && c <= u'9';
        const QDate date = eightDigits ? QDate::fromString(dateText, QStringLiteral("yyyyMMdd")) : QDate();
        if (!date.isValid()) return refused(kBadRatioDate);
        items.push_back({*share, date});
    }

    Generated g;
    Decimal othersShown;
    for (size_t k = 0; k < items.size(); ++k) {
        // total × share / 100, rounded half away from zero to cents; 1000 at 30 gives 300.00. The
        // shares need not add up to 100, because the last row is replaced below.
        const auto amount = Decimal::scaled(*total, items[k].share, 100, 2, Rounding::HalfAwayFromZero);
        if (!amount) return refused(kRatioNotNumber);
        g.rows.push_back({dateText(items[k].date), amount->fixed(2)});
        // Sums every row but the last, which lastTakesRest overwrites.
        if (k + 1 < items.size()) othersShown += *amount;
    }
    lastTakesRest(g.rows, *total, othersShown);
    return g;
}

Generated 按周期生成计划(const PeriodInput& in)
{
    if (const QString bad = dateRangeRefusal(in.start, in.end); !bad.isEmpty()) return refused(bad);
    std::vector<QDate> dates;
    // Both ends are included: monthly from 2024-01-15 to 2024-04-15 gives four dates. The loop
    // stops at the first date after the end or at an invalid date.
    for (QDate d = in.start; d.isValid() && d <= in.end; d = addPeriod(d, in.period)) dates.push_back(d);
    const auto total = amountBox(in.total);
    if (!total) return totalRefused();
    if (dates.empty()) return refused(kBadDates);
    // Each share is the exact quotient, rounded once where it is shown.
    const Decimal eachShown = *Decimal::quotient(*total, qint64(dates.size()), 2, Rounding::HalfAwayFromZero);
    Generated g;
    g.rows.reserve(dates.size());
    for (const QDate& d : dates) g.rows.push_back({dateText(d), eachShown.fixed(2)});
    // Example: 100 over 3 dates gives 33.33 twice, and 100 - 66.66 = 33.34 for the last.
    lastTakesRest(g.rows, *total, eachShown * qint64(dates.size() - 1));
    return g;
}

Generated 按节点生成计划(const QString& totalText, const std::vector<QDate>& markedNodes, const QString& percentages)
{
    // Refusals come in this order: no node, no percentages, a count mismatch, then the total.
    // Example: "20/70/10" over three nodes with a total of 1000 gives 200.00, 700.00 and 100.00,
    // the last from 1000 - 900.
    if (markedNodes.empty()) return refused(QStringLiteral("请选择控制节点（至少选一个）"));
    if (percentages.isEmpty()) return refused(QStringLiteral("请输入收/付款比例"));
    const QStringList parts = percentages.split(u'/');
    if (qsizetype(markedNodes.size()) != parts.size())
        return refused(QStringLiteral("输入的支付比例与选择的节点数量不匹配，请核对"));
    const auto total = amountBox(totalText);
    if (!total) return totalRefused();

    // The last node takes the rest, so the text after the last "/" is never read.
    std::vector<Decimal> shares;
    for (qsizetype k = 0; k + 1 < parts.size(); ++k) {
        const auto share = percentage(parts[k]);
        if (!share) return refused(kRatioNotNumber);
        shares.push_back(*share);
    }
    Generated g;
    Decimal othersShown;
    for (size_t k = 0; k < markedNodes.size(); ++k) {
        const QString date = dateText(markedNodes[k]);
        // The last node's amount stays unset here; lastTakesRest fills it in.
        Decimal amount;
        if (k < shares.size()) {
            const auto a = Decimal::scaled(*total, shares[k], 100, 2, Rounding::HalfAwayFromZero);
            if (!a) return refused(kRatioNotNumber);
            amount = *a;
            othersShown += amount;
        }
        g.rows.push_back({date, amount.fixed(2)});
    }
    lastTakesRest(g.rows, *total, othersShown);
    return g;
}

Generated 按长期合同(const LongTermInput& in)
{
    const auto amount = amountBox(in.amount);
    // The amount must read as a number above zero.
    if (!amount || amount->isZero() || amount->isNegative())
        return refused(QStringLiteral("请输入计划每次金额"), true, RefusalFocus::Text5);
    const auto count = leadingDecimal(in.count);
    // The count's leading number is rounded half-to-even to a whole: "2.5" gives 2, and "0.4"
    // gives 0, which is refused.
    const auto n = count ? count->rounded(0, Rounding::HalfToEven).wholeNumber() : std::nullopt;
    if (!count || count->isZero() || !n || *n < 1)
        return refused(QStringLiteral("请输入计划次数"), true, RefusalFocus::Text6);
    Generated g;
    // No more rows than months the dates kept hold.
    g.rows.reserve(size_t(std::min<qint64>(*n, 12 * 10000)));
    const QString shown = amount->fixed(2);
    QDate d = in.first;
    // Every row, the first included, must be a kept date before it is written; all rows carry the
    // same amount text.
    for (qint64 i = 0; i < *n; ++i) {
        if (!isKeptDate(d)) return refused(kPastKeptDates);
        g.rows.push_back({dateText(d), shown});
        d = addPeriod(d, in.step);
    }
    return g;
}

PanelOpening openingOnEmptyGrid(const QString& amountLabel)
{
    PanelOpening o;
    // A label that reads as a plain number is copied, trimmed, as the total and leaves modes 0 to
    // 2 open. Any other text, such as "abc", leaves only the long-term mode.
    if (const auto amount = plainDecimal(amountLabel)) {
        o.total = amountLabel.trimmed();
    } else {
        o.modesZeroToTwo = false;
        o.forceLongTerm = true;
    }
    return o;
}

ModeSettings settingsEnabledFor(Mode mode)
{
    // Every setting starts off, and each mode turns on only its own: the equal mode turns on
    // three, the others one each.
    ModeSettings s;
    switch (mode) {
    case Mode::Equal: s.countBox = s.dueDay = s.remainder = true; break;
    case Mode::Ratio: s.ratios = true; break;
    case Mode::Period: s.periods = true; break;
    case Mode::LongTerm: s.longTerm = true; break;
    }
    return s;
}

}  // namespace corvane::plans
