/*
 * Turns fetched statistics values into the grid's cell texts. These are numbered summary lines
 * with a per-category total, amounts from cents with trailing zeros dropped, and stored dates
 * without a midnight time. It also builds the eleven cells of an instalment row; the last three
 * are read through views into buffers the caller owns.
 */
#include "statistics/StatisticsRules.h"

#include <algorithm>

#include "platform/Amounts.h"
#include "platform/CellText.h"
#include "platform/Dates.h"

namespace corvane::statistics {

std::vector<SummaryLine> summaryBlock(const QString& category, bool receipt, const std::vector<SummaryGroup>& groups)
{
    std::vector<SummaryLine> out;
    out.reserve(groups.size() + 1);
    // Running totals over the shown groups; a group without an amount counts as zero.
    qint64 count = 0, amount = 0;
    int number = 0;
    for (const SummaryGroup& g : groups) {
        SummaryLine line;
        line.cells[0] = QString::number(++number);
        line.cells[1] = category;
        line.category = category;
        line.cells[2] = g.name;
        line.cells[3] = QString::number(g.count);
        line.cells[4] = amountText(g.amountCents);
        line.value = g.value;
        line.valueNull = g.valueNull;
        count += g.count;
        amount += g.amountCents.value_or(0);
        out.push_back(std::move(line));
    }
    // A receipt block gets a total line only when its amounts sum to something other than zero. So
    // groups whose amounts cancel, or are all missing, show no total. A payment block gets a total
    // whenever it has a group.
    if (receipt ? amount != 0 : !groups.empty()) {
        SummaryLine total;
        total.total = true;
        total.cells[1] = category;
        total.category = category;
        total.cells[2] = kTotalText;
        total.cells[3] = QString::number(count);
        total.cells[4] = amountText(amount);
        out.push_back(std::move(total));
    }
    return out;
}

QString amountText(std::optional<qint64> cents) { return cents ? centsText(*cents) : QString(); }

QString plainAmountText(std::optional<qint64> cents)
{
    CellTextBuffer buffer;
    return plainAmountView(cents, buffer).toString();
}

QStringView plainAmountView(std::optional<qint64> cents, CellTextBuffer& buffer)
{
    if (!cents) return {};
    // Decimal::plain()'s text without its arithmetic (a list shows two
    // amounts a row): "0.00" less the zeros that end it, then a lone point.
    QStringView t = writeCents(*cents, buffer);
    while (t.endsWith(u'0')) t.chop(1);
    // The view points into `buffer` and lives only as long as the buffer does. A text such as
    // "12.50" ends as "12.5", and "3.00" as "3".
    if (t.endsWith(u'.')) t.chop(1);
    return t;
}

QString dateDefaultText(const QString& stored)
{
    const QString t = stored.trimmed();
    // Texts of ten characters or fewer pass through unchanged. Longer ones hold a time after the
    // character at index 10, so a time of 08:30:15.123 shows as the date plus 08:30:15.
    if (t.size() <= 10) return t;
    const QString time = t.mid(11);
    if (time == QStringLiteral("00:00:00") || time == QStringLiteral("00:00:00.000")) return t.left(10);
    return t.left(10) + QLatin1Char(' ') + time.left(8);
}

ChosenList chosenList(const QStringList& selected)
{
    ChosenList out;
    out.values = selected;
    out.boxText = selected.join(QLatin1Char(',')).trimmed() + QStringLiteral("   ");
    return out;
}

std::array<QString, 11> instalmentTexts(bool receipt, const InstalmentValues& v)
{
    const auto contract = instalmentContractTexts(v);
    std::array<CellTextBuffer, 2> buffers;
    const auto own = instalmentOwnViews(receipt, v, buffers);
    std::array<QString, 11> out;
    std::copy(contract.begin(), contract.end(), out.begin());
    // The views are turned into QStrings here, while `buffers` still holds their text.
    for (size_t i = 0; i < own.size(); ++i) out[contract.size() + i] = own[i].toString();
    return out;
}

std::array<QString, 8> instalmentContractTexts(const InstalmentValues& v)
{
    return {v.number,
            v.name,
            v.typeName,
            v.state,
            storedDayText(v.effective),
            storedDayText(v.ending),
            plainAmountText(v.contractAmount),
            plainAmountText(v.contractSettled)};
}

std::array<QStringView, 3> instalmentOwnViews(bool receipt, const InstalmentValues& v,
                                              std::array<CellTextBuffer, 2>& buffers)
{
    std::optional<qint64> balance = v.storedBalance;
    if (receipt)
        balance =
            v.plannedAmount ? std::optional<qint64>(*v.plannedAmount - v.instalmentSettled.value_or(0)) : std::nullopt;
    return {storedDayView(v.planned), plainAmountView(v.plannedAmount, buffers[0]),
            plainAmountView(balance, buffers[1])};
}

}  // namespace corvane::statistics
