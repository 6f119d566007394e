#pragma once
// The receipt window's rules that need no window: the VAT arithmetic of an
// invoice line, the rate look-up, the spreading of a total over
// instalments, the model text (规格型号) of a VAT line and what counts as a
// print window's printed bill.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

#include "platform/Amounts.h"
#include "receipts/BillWindowSeams.h"
#include "receipts/InvoiceLine.h"

namespace corvane::receipts {

// What printing does with a bill type (the item data of the bill type list).
enum class BillKind {
    VatInvoice = 1,   // the VAT invoice window
    OwnLayout = 2,    // the department's self-numbering layout
    LentLayout = 3,   // a layout on lent books
    ExportPrint = 4,  // printed through the print-file export; nothing here
};

// One entry of the rate table: a fee item and its settings for the 管理处.
struct RateEntry {
    QString DH, XM, 对应科目, 收费类别;
    Decimal 税率;  // percentage; 0 without a setting
    QString 应税科目, SKDH, SKXM;
};

// The current-item values: the rate as a fraction and the codes of the last
// item found.
struct CurrentItem {
    Decimal 当前税率;
    QString 当前应税科目, 当前税控项目编号, 当前税控项目名称, 当前对应科目;
};

// The first entry whose DH equals the code exactly: its rate ÷ 100 to four
// decimals, and the codes copied into `current`. Not found: 0, and `current`
// keeps its codes.
Decimal 查找当前税率(const std::vector<RateEntry>& table, const QString& code, CurrentItem& current);

// The bill panel's totals, each to the cent: what its boxes show, the stores
// write and the print windows and the invoice service take.
struct Totals {
    LineNumber 合计, 合计收入, 合计税额;
};
// 合计 = Σ 金额 and 合计税额 = Σ 税额 (summed line by line, each partial sum
// rounded to the cent), 合计收入 = 合计 − 合计税额.
Totals totalsOf(const std::vector<InvoiceLine>& lines);
// Σ 税额 alone, as totalsOf sums it.
LineNumber taxTotalOf(const std::vector<InvoiceLine>& lines);

// Picking item `entry` (with tree text `name` and code `code`) for a line.
// The net amount and the tax are those of the line's quantity (one unit when
// the quantity is empty or 0).
void pickItem(InvoiceLine& line, const QString& name, const QString& code, const std::vector<RateEntry>& table,
              CurrentItem& current);
// Computation A: from 数量 and 单价.
void computeFromQuantityAndPrice(InvoiceLine& line, const std::vector<RateEntry>& table, CurrentItem& current);
// Computation B: from 金额.
void computeFromAmount(InvoiceLine& line, const std::vector<RateEntry>& table, CurrentItem& current);
// 增值税计算: the rate, tax and net columns from current.当前税率.
void 增值税计算(InvoiceLine& line, const CurrentItem& current);

// The first typed cell (数量, 单价 or 金额, line by line) that is no number:
// its line, from 1, and its grid column. None when every one is a number.
struct LineCell {
    int row = 0, column = 0;
};
std::optional<LineCell> firstCellNotANumber(const std::vector<InvoiceLine>& lines);

// The width of a text when a character above code 126 counts two.
int displayWidth(const QString& text);
// 规格型号处理: a text of at most 40 width units unchanged; a longer list of
// numbers with runs of consecutive ones joined ("101-10,112"), cut to 40.
QString 规格型号处理(const QString& text);

// 分摊: the remainder spread over the instalments in order. For each
// balance: whether it is marked and the amount given (0 for a row that is
// neither marked nor given one).
struct Spread {
    bool marked = false;
    Decimal amount;
};
std::vector<Spread> spreadTotal(Decimal total, const std::vector<Decimal>& balances);

// Whether a print window's hand-back is a printed bill: the VAT road needs
// book and number not empty and a bill id, the custom road book and number
// not empty. Anything else, no hand-back included, is nothing printed.
enum class PrintRoad { Vat, Custom };
bool isPrinted(const std::optional<BillHandBack>& back, PrintRoad road);

// The code and the name of a list item "code name": its first and its second
// blank-separated word.
QString firstWord(const QString& text);
QString secondWord(const QString& text);

// The first field of a settings file's first line (platform/TextFile's
// comma-delimited reader).
QString firstField(const QString& fileText);

// A bill line as 票据开票数据 stores it (receipts/BillStore's
// insertBillLine), whichever road issued its bill.
struct StoredLine {
    QVariant 项目, 摘要, 单位, 科目代号, 收费项目代号, 应税科目;
    LineNumber 数量, 单价, 金额, 税率, 税额, 不含税单价, 不含税金额;
    // Written NULL rather than 0 (a printed VAT invoice's empty cells).
    bool 数量空 = false, 单价空 = false, 金额空 = false;
    int 非日常 = 1;
};
// A receipt's invoice line: texts NULL when empty, numbers by their values.
StoredLine storedLine(const InvoiceLine& line);

}  // namespace corvane::receipts
