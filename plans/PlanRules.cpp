/*
 * Reads plan rows into the values the store saves. generatedRow parses a generator's text row
 * once, and unreadableTypedAmount tests typed amounts with the same reader. checkPlan turns the
 * grid's rows into the save list, or into a refusal naming the first value that did not read.
 */
#include "plans/PlanRules.h"

#include "platform/Amounts.h"
#include "platform/TypedDate.h"

namespace corvane::plans {

QString storedAmountText(const std::optional<qint64>& cents)
{
    return cents ? Decimal::fromCents(*cents).plain() : QString();
}

std::optional<QString> unreadableTypedAmount(const QString& amount, const QString& balance,
                                             const PlanCaptions& captions)
{
    // An empty or blank box passes. The amount is tested before the balance, so only the caption
    // of the first failure comes back.
    const auto reads = [](const QString& text) { return text.trimmed().isEmpty() || parseTypedCents(text); };
    if (!reads(amount)) return captions.amount;
    if (!reads(balance)) return captions.balance;
    return std::nullopt;
}

PlanRow generatedRow(const GeneratedRow& made)
{
    PlanRow row;
    if (!made.date.trimmed().isEmpty()) {
        row.value.date = yearFirstDate(made.date);
        if (!row.value.date) row.unread = PlanRow::Unread::Date;
    }
    if (!made.amount.trimmed().isEmpty()) {
        row.value.amount = parseTypedCents(made.amount);
        // When both values fail, the date is the one reported.
        if (!row.value.amount && row.unread == PlanRow::Unread::None) row.unread = PlanRow::Unread::Amount;
        row.value.balance = row.value.amount;
    }
    return row;
}

CheckedPlan checkPlan(const std::vector<const PlanRow*>& rows, const PlanCaptions& captions)
{
    CheckedPlan out;
    out.rows.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const PlanRow& r = *rows[i];
        if (r.unread != PlanRow::Unread::None) {
            // Rows are numbered from 1, and nothing gathered so far is returned: a bad third row
            // gives a "第3行" refusal and no rows.
            out.rows.clear();
            out.refusal = QStringLiteral("第%1行的%2不正确！")
                              .arg(i + 1)
                              .arg(r.unread == PlanRow::Unread::Date ? captions.date : captions.amount);
            return out;
        }
        out.rows.push_back(r.value);
    }
    return out;
}

}  // namespace corvane::plans
