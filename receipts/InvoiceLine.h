#pragma once
// An invoice line of a receipt's bill, as the receipt window keeps it beside
// its line grid and hands it to the print windows, the bill stores and the
// electronic invoice: its texts, and its numbers as the VAT rules compute
// with them, each with the text its cell shows.

#include <QString>
#include <array>
#include <optional>
#include <utility>

#include "platform/Amounts.h"

namespace corvane::receipts {

// A number of an invoice line with the text its cell shows. What a clerk
// typed shows as typed and counts only when it is wholly a number of its
// column (typed); what the rules computed is held and shown at its column's
// decimals, so that the value is what the cell shows. An empty cell is 0 and
// shows nothing; the stores write NULL for some.
class LineValue {
public:
    LineValue() = default;
    // What a clerk typed into the cell of grid column `column` (数量, 单价 or
    // 金额), read as wholeNumberText reads a money box: "1,000.00" is 1000.00,
    // with at most the decimals the column keeps (金额 two, 数量 and 单价
    // six). A blank cell is 0; any other text that is not wholly such a
    // number ("1000元", "2.5件", "1e3") counts 0 and is no number, and the
    // window finishes no bill while one is left.
    static LineValue typed(const QString& text, int column);
    static LineValue at(LineNumber n, int places)
    {
        return LineValue(n.rounded(places), n.fixed(places), n.fixed(places));
    }

    LineNumber value() const { return m_value; }
    const QString& shown() const { return m_shown; }
    bool isEmpty() const { return m_shown.isEmpty(); }
    // Whether the cell is blank or wholly a number.
    bool isNumber() const { return m_number.has_value(); }
    // The number as plain ASCII text ("1000.00" for a typed "1,000.00"); ""
    // for a blank cell or one that is no number.
    QString numberText() const { return m_number.value_or(QString()); }
    // The value at `places` decimals; "" for an empty cell.
    QString fixedOrEmpty(int places) const { return isEmpty() ? QString() : m_value.fixed(places); }

private:
    LineValue(LineNumber value, QString shown, std::optional<QString> number)
        : m_value(value), m_shown(std::move(shown)), m_number(std::move(number))
    {
    }
    LineNumber m_value;
    QString m_shown;
    std::optional<QString> m_number = QString();
};

struct InvoiceLine {
    QString 项目, 摘要, 单位;
    LineValue 数量, 单价, 金额, 税率, 税额;
    QString 对应科目, 收费项目, 应税科目, 税控编号, 税控名称;
    LineValue 不含税单价, 不含税金额;  // the unit price and the amount without tax
    int mark = 0;                      // 1 once its item was picked in the tree
    bool hasItem() const { return !项目.isEmpty(); }
};

// The columns of the receipt window's line grid (MSFlexGrid2).
namespace col {
enum : int {
    项目 = 0,
    摘要,
    单位,
    数量,
    单价,
    金额,
    税率,
    税额,
    标记,
    对应科目,
    收费项目,
    应税科目,
    税控编号,
    税控名称,
    不含税单价,
    不含税金额
};
}

// What the line's sixteen cells show, by column; 标记 shows nothing (its
// colour marks a picked item).
std::array<QString, 16> cellsOf(const InvoiceLine& line);

}  // namespace corvane::receipts
