/*
 * Computes an invoice line's VAT columns and the bill's totals, along with other receipt rules
 * that need no window. pickItem and both computations first call 查找当前税率, which writes the rate and
 * the tax codes into the caller's CurrentItem. writeNet then derives the net unit price, net
 * amount and tax from a tax-included unit price. 增值税计算 reuses the rate CurrentItem already holds.
 * The remaining functions stand alone.
 */
#include "receipts/ReceiptRules.h"
#include "platform/TextFile.h"

namespace corvane::receipts {

namespace {

QVariant textOrNull(const QString& text)
{
    // A null QVariant of string type, so an empty text is stored as NULL rather than as an empty
    // string.
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

}  // namespace

// ---- Rates and lines

Decimal 查找当前税率(const std::vector<RateEntry>& table, const QString& code, CurrentItem& current)
{
    for (const RateEntry& e : table) {
        if (e.DH != code) continue;
        current.当前应税科目 = e.应税科目;
        current.当前税控项目编号 = e.SKDH;
        current.当前税控项目名称 = e.SKXM;
        current.当前对应科目 = e.对应科目;
        // A percentage of 13 gives 0.1300; a quotient without a value gives 0.
        return Decimal::quotient(e.税率, 100, 4, Rounding::HalfAwayFromZero).value_or(Decimal());
    }
    return Decimal();
}

namespace {

LineNumber v(const QString& text) { return LineNumber::of(text); }
LineNumber quotientOr0(LineNumber a, LineNumber b) { return (a / b).value_or(LineNumber()); }
LineNumber onePlus(Decimal rate) { return LineNumber::of(Decimal::whole(1) + rate); }
// A rate as its cell shows it, to the hundredth: 1.5 % shows 0.02.
LineValue rateShown(Decimal rate) { return LineValue::at(LineNumber::of(rate), 2); }

void writeCodes(InvoiceLine& line, const CurrentItem& current)
{
    line.应税科目 = current.当前应税科目;
    line.税控编号 = current.当前税控项目编号;
    line.税控名称 = current.当前税控项目名称;
}

// Net unit price, net amount and tax of `quantity` units from the tax-included price.
void writeNet(InvoiceLine& line, LineNumber price, LineNumber quantity, Decimal rate)
{
    // Worked: price 113, rate 0.13 and quantity 2 give net price 100.000000, net amount 200.00 and
    // tax 26.00. The tax is figured on quantity times the six-decimal net price, before that
    // product is rounded to the cent.
    line.不含税单价 = LineValue::at(quotientOr0(price, onePlus(rate)), 6);
    const LineNumber net = quantity * line.不含税单价.value();
    line.不含税金额 = LineValue::at(net, 2);
    line.税额 = LineValue::at(LineNumber::of(rate) * net, 2);
}

}  // namespace

Totals totalsOf(const std::vector<InvoiceLine>& lines)
{
    LineNumber amount, tax;
    for (const InvoiceLine& l : lines) {
        amount = (amount + l.金额.value()).rounded(2);
        tax = (tax + l.税额.value()).rounded(2);
    }
    return {amount, amount - tax, tax};
}

LineNumber taxTotalOf(const std::vector<InvoiceLine>& lines) { return totalsOf(lines).合计税额; }

void pickItem(InvoiceLine& line, const QString& name, const QString& code, const std::vector<RateEntry>& table,
              CurrentItem& current)
{
    line.项目 = name;
    line.收费项目 = code;
    current.当前税率 = 查找当前税率(table, code, current);
    line.税率 = rateShown(current.当前税率);
    line.对应科目 = current.当前对应科目;
    writeCodes(line, current);
    LineNumber quantity = line.数量.value();
    // Only the computation uses one unit; the 数量 cell itself is left as it is.
    if (quantity.isZero()) quantity = LineNumber::of(Decimal::whole(1));
    writeNet(line, line.单价.value(), quantity, current.当前税率);
    line.mark = 1;
}

void computeFromQuantityAndPrice(InvoiceLine& line, const std::vector<RateEntry>& table, CurrentItem& current)
{
    const LineNumber q = line.数量.value(), p = line.单价.value();
    // Worked: 3 × 33.333333 = 99.999999, which is held and shown as 100.00.
    line.金额 = LineValue::at(q * p, 2);
    current.当前税率 = 查找当前税率(table, line.收费项目, current);
    line.税率 = rateShown(current.当前税率);
    writeNet(line, p, q, current.当前税率);
    writeCodes(line, current);
}

void computeFromAmount(InvoiceLine& line, const std::vector<RateEntry>& table, CurrentItem& current)
{
    current.当前税率 = 查找当前税率(table, line.收费项目, current);
    writeCodes(line, current);
    line.税率 = rateShown(current.当前税率);
    // A zero or blank quantity becomes a typed "1", so the cell shows 1 and the unit price below
    // is the whole amount.
    if (line.数量.value().isZero()) line.数量 = LineValue::typed(QStringLiteral("1"), col::数量);
    line.单价 = LineValue::at(quotientOr0(line.金额.value(), line.数量.value()), 6);
    writeNet(line, line.单价.value(), line.数量.value(), current.当前税率);
}

void 增值税计算(InvoiceLine& line, const CurrentItem& current)
{
    const Decimal rate = current.当前税率;
    line.税率 = rateShown(rate);
    // The tax is taken out of a tax-included amount: 金额 113 at 0.13 gives 14.6900, and over 1.13 a
    // tax of 13.00. Unlike the lookups, this writes neither 应税科目 nor 对应科目.
    const LineNumber taxIncluded = (line.金额.value() * LineNumber::of(rate)).rounded(4);
    line.税额 = LineValue::at(quotientOr0(taxIncluded, onePlus(rate)), 2);
    line.税控编号 = current.当前税控项目编号;
    line.税控名称 = current.当前税控项目名称;
    line.不含税单价 = LineValue::at(quotientOr0(line.单价.value(), onePlus(rate)), 6);
    line.不含税金额 = LineValue::at(line.数量.value() * line.不含税单价.value(), 2);
}

std::optional<LineCell> firstCellNotANumber(const std::vector<InvoiceLine>& lines)
{
    for (int r = 1; r <= int(lines.size()); ++r) {
        const InvoiceLine& l = lines[size_t(r - 1)];
        for (const auto& [cell, column] : {std::pair{&l.数量, int(col::数量)}, std::pair{&l.单价, int(col::单价)},
                                           std::pair{&l.金额, int(col::金额)}})
            if (!cell->isNumber()) return LineCell{r, column};
    }
    return std::nullopt;
}

// ---- Model text (规格型号) of a VAT line

int displayWidth(const QString& text)
{
    int w = 0;
    for (QChar ch : text) w += ch.unicode() > 126 ? 2 : 1;
    return w;
}

QString 规格型号处理(const QString& text)
{
    constexpr int kWidth = 40;
    if (displayWidth(text) <= kWidth) return text;
    const QStringList e = text.split(QLatin1Char(','));
    const int U = int(e.size()) - 1;
    // Without a comma the text is cut character by character; a wide character that would pass 40
    // is dropped with everything after it.
    if (U == 0) {
        QString out;
        int w = 0;
        for (QChar ch : text) {
            const int cw = ch.unicode() > 126 ? 2 : 1;
            if (w + cw > kWidth) break;
            w += cw;
            out += ch;
        }
        return out;
    }
    const auto value = [](const QString& s) { return v(s).decimal(); };
    QString r = e[0];
    int start = 0;
    for (int j = 1; j <= U; ++j) {
        const Decimal d = value(e[j]) - value(e[j - 1]);
        // A gap of more than 1 ends a run, except a gap of exactly 13. In a long list, 101,102
        // followed by 105 becomes 101-02,105, and 101 followed by 105 stays 101,105.
        const bool brk = d > Decimal::whole(1) && d != Decimal::whole(13);
        if (brk) {
            if (j - 1 == start) r += QLatin1Char(',') + e[j];
            else r += QLatin1Char('-') + e[j - 1].right(2) + QLatin1Char(',') + e[j];
            start = j;
        } else if (j == U) {
            r += QLatin1Char('-') + e[U].right(2);
        }
    }
    // left counts characters, not width units.
    return r.left(kWidth);
}

// ---- Spreading a total

std::vector<Spread> spreadTotal(Decimal total, const std::vector<Decimal>& balances)
{
    // Zero balances stay unmarked. Each other balance is marked and filled while the rest exceeds
    // it; the first one the rest does not exceed takes the rest and ends the spread. Worked: 250
    // over 100, 0, 200, 50 gives 100, 0, 150, 0.
    std::vector<Spread> out(balances.size());
    Decimal rest = total;
    for (size_t i = 0; i < balances.size(); ++i) {
        const Decimal b = balances[i];
        if (b.isZero()) continue;
        out[i].marked = true;
        if (rest > b) {
            out[i].amount = b;
            rest -= b;
        } else {
            out[i].amount = rest;
            break;
        }
    }
    return out;
}

// ---- Hand-back and settings file

bool isPrinted(const std::optional<BillHandBack>& back, PrintRoad road)
{
    if (!back || back->book.isEmpty() || back->number.isEmpty()) return false;
    return road == PrintRoad::Custom || back->billId.has_value();
}

// A text without a blank is all code and has an empty name.
QString firstWord(const QString& text) { return text.section(QLatin1Char(' '), 0, 0); }
QString secondWord(const QString& text) { return text.section(QLatin1Char(' '), 1, 1); }

QString firstField(const QString& fileText) { return firstFieldOfEachLine(fileText).value(0); }

StoredLine storedLine(const InvoiceLine& line)
{
    StoredLine s;
    // The 空 flags and 非日常 keep their defaults; nothing here asks for NULL numbers.
    s.项目 = textOrNull(line.项目);
    s.摘要 = textOrNull(line.摘要);
    s.单位 = textOrNull(line.单位);
    s.数量 = line.数量.value();
    s.单价 = line.单价.value();
    s.金额 = line.金额.value();
    s.税率 = line.税率.value();
    s.税额 = line.税额.value();
    s.科目代号 = textOrNull(line.对应科目);
    s.收费项目代号 = textOrNull(line.收费项目);
    s.应税科目 = textOrNull(line.应税科目);
    s.不含税单价 = line.不含税单价.value();
    s.不含税金额 = line.不含税金额.value();
    return s;
}

}  // namespace corvane::receipts
