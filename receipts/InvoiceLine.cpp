/*
 * Turns a clerk's typed cell into a LineValue and lays an invoice line out as the line grid's
 * sixteen cell texts, by column.
 */
#include "receipts/InvoiceLine.h"

namespace corvane::receipts {

LineValue LineValue::typed(const QString& text, int column)
{
    // A blank cell keeps an empty number text, so it still counts as a number, at value 0.
    if (text.trimmed().isEmpty()) return LineValue(LineNumber(), text, QString());
    const int places = column == col::金额 ? 2 : 6;
    const auto plain = wholeNumberText(text, places, kKeptSignificantDigits - places);
    if (!plain) return LineValue(LineNumber(), text, std::nullopt);
    return LineValue(LineNumber::of(*plain), text, *plain);
}

std::array<QString, 16> cellsOf(const InvoiceLine& l)
{
    // The 标记 cell is never set and stays empty.
    std::array<QString, 16> c;
    c[col::项目] = l.项目;
    c[col::摘要] = l.摘要;
    c[col::单位] = l.单位;
    c[col::数量] = l.数量.shown();
    c[col::单价] = l.单价.shown();
    c[col::金额] = l.金额.shown();
    c[col::税率] = l.税率.shown();
    c[col::税额] = l.税额.shown();
    c[col::对应科目] = l.对应科目;
    c[col::收费项目] = l.收费项目;
    c[col::应税科目] = l.应税科目;
    c[col::税控编号] = l.税控编号;
    c[col::税控名称] = l.税控名称;
    c[col::不含税单价] = l.不含税单价.shown();
    c[col::不含税金额] = l.不含税金额.shown();
    return c;
}

}  // namespace corvane::receipts
