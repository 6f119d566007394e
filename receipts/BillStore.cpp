/*
 * Queries and writes the bill tables through Statement and the db helpers. lentBooks builds SQL
 * with lentBooksOf and collects books with appendBooks, first for the department and then for each
 * department it shares with. nextSelfNumber finds the next free number of a self-numbering book.
 * addSelfNumberedBill takes the book's numbering lock before calling nextSelfNumber, then inserts
 * the row. insertBillLine refuses a 金额 that the column would not keep exactly, then stores the
 * line with fixed decimals.
 */
#include "receipts/BillStore.h"

#include "db/Dialect.h"
#include "db/Sql.h"

namespace corvane::receipts {

namespace {

// The books lent to one department for one type.
QString lentBooksOf(bool onlyWithFreeBills)
{
    // With onlyWithFreeBills, a second column B.SL counts the unissued, unvoided bills per book;
    // the inner join to that count drops books that have no such bills.
    QString sql = QStringLiteral("SELECT 票据领用清单.入库单编号");
    if (onlyWithFreeBills) sql += QStringLiteral(", B.SL");
    sql += QStringLiteral(
        " FROM 票据领用记录 INNER JOIN 票据领用清单 ON 票据领用记录.票据领用记录编号 = 票据领用清单.领用记录编号"
        " INNER JOIN 票据入库单 ON 票据领用清单.入库单编号 = 票据入库单.入库单编号");
    if (onlyWithFreeBills)
        sql += QStringLiteral(
            " INNER JOIN (SELECT COUNT(ID) AS SL, 入库单编号 FROM 票据"
            " WHERE 开票日期 IS NULL AND 作废日期 IS NULL GROUP BY 入库单编号) B"
            " ON 票据领用清单.入库单编号 = B.入库单编号");
    // Placeholders in order: department, then bill type, matching appendBooks.
    sql += QStringLiteral(
        " WHERE 票据领用清单.核销日期 IS NULL AND 票据领用清单.归还日期 IS NULL"
        " AND 票据领用记录.领用部门代号 = ? AND 票据入库单.票据类型编号 = ?");
    if (onlyWithFreeBills) sql += QStringLiteral(" AND B.SL > 0");
    return sql + QStringLiteral(" ORDER BY 票据领用清单.入库单编号");
}

// Appends without clearing, so lentBooks can gather several departments into one list.
bool appendBooks(std::vector<LentBook>& out, const QString& department, const QString& type, bool onlyWithFreeBills,
                 DbError& error)
{
    Statement st(lentBooksOf(onlyWithFreeBills), {department, type});
    if (!st.exec()) {
        error = st.error();
        return false;
    }
    while (st.next()) out.push_back({st.value(0).toString(), onlyWithFreeBills ? st.value(1).toInt() : 0});
    // A failure while stepping through rows shows up only after the loop.
    if (st.error().isValid()) {
        error = st.error();
        return false;
    }
    return true;
}

// True only for non-empty text of ASCII digits.
bool allDigits(const QString& text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return !text.isEmpty();
}

}  // namespace

DbResult<std::vector<LentBook>> lentBooks(const QString& department, const QString& type, bool onlyWithFreeBills)
{
    std::vector<LentBook> out;
    DbError error;
    if (!appendBooks(out, department, type, onlyWithFreeBills, error)) return error;
    auto sharing =
        selectRowsQuiet(QStringLiteral("SELECT 领用部门编号 FROM 票据共用设置 WHERE 共用部门编号 = ?"), {department});
    if (!sharing) return sharing.error();
    for (const Row& r : *sharing)
        if (!appendBooks(out, r.text(0).trimmed(), type, onlyWithFreeBills, error)) return error;
    return out;
}

DbResult<std::vector<FreeBill>> freeBills(const QString& book)
{
    Statement st(QStringLiteral("SELECT 票据编号, ID FROM 票据 WHERE 开票日期 IS NULL AND 作废日期 IS NULL"
                                " AND 入库单编号 = ? ORDER BY 票据编号"),
                 {book});
    if (!st.exec()) return st.error();
    std::vector<FreeBill> out;
    while (st.next()) out.push_back({st.value(0).toString(), st.value(1).toLongLong()});
    if (st.error().isValid()) return st.error();
    return out;
}

// Padded to eight digits: 42 gives "00000042"; 123456789 keeps all nine.
QString selfNumberText(qint64 serial) { return QStringLiteral("%1").arg(serial, 8, 10, QLatin1Char('0')); }

QString selfNumberingKey(const QString& code) { return QStringLiteral("票据:") + code; }

DbResult<qint64> nextSelfNumber(const QSqlDatabase& db, const QString& code)
{
    // One above MAX(流水号); 1 when the book has no rows or only null serials.
    Statement top(db, QStringLiteral("SELECT MAX(流水号) FROM 票据 WHERE 入库单编号 = ?"), {code});
    if (!top.exec()) return top.error();
    qint64 n = 1;
    if (top.next() && !top.value(0).isNull()) n = top.value(0).toLongLong() + 1;
    if (top.error().isValid()) return top.error();

    // The taken numbers from n upward, in one pass instead of one probe per
    // taken number: numbers of one width order as their digits do, so the
    // walk stops at the first gap.
    Statement taken(
        db, QStringLiteral("SELECT 票据编号 FROM 票据 WHERE 入库单编号 = ? AND 票据编号 >= ? ORDER BY 票据编号"),
        {code, selfNumberText(n)});
    if (!taken.exec()) return taken.error();
    QString want = selfNumberText(n);
    while (taken.next()) {
        const QString t = taken.value(0).toString();
        // Text order matches number order only at equal width, so other widths and non-digit
        // numbers are skipped.
        if (t.size() != want.size() || !allDigits(t)) continue;
        // With n = 5 and rows "00000005", "00000006", "00000008": want steps to "00000007", then
        // "00000008" is greater, the walk stops, and n is 7.
        if (t == want) {
            want = selfNumberText(++n);
        } else if (t > want) {
            break;
        }
    }
    if (taken.error().isValid()) return taken.error();
    // Past 99999999 the width changes and the walk above no longer orders
    // them; the few numbers there are probed one by one.
    for (;;) {
        Statement probe(db, QStringLiteral("SELECT 1 FROM 票据 WHERE 入库单编号 = ? AND 票据编号 = ?"),
                        {code, selfNumberText(n)});
        if (!probe.exec()) return probe.error();
        const bool exists = probe.next();
        if (probe.error().isValid()) return probe.error();
        if (!exists) return n;
        ++n;
    }
}

DbResult<NewBill> addSelfNumberedBill(const QSqlDatabase& db, const QString& code, const QString& department,
                                      const SelfNumberedExtras& extras)
{
    DbError error;
    // Locked before the maximum is read, so the number chosen and the insert fall under the same
    // lock.
    if (!takeNumberingLock(db, selfNumberingKey(code), &error)) return error;
    auto n = nextSelfNumber(db, code);
    if (!n) return n.error();
    ColumnValues row{{QStringLiteral("入库单编号"), code},
                     {QStringLiteral("票据编号"), selfNumberText(*n)},
                     {QStringLiteral("开票部门编号"), department}};
    // Without the serial, MAX(流水号) stays put and later calls rely on stepping past this number.
    if (extras.writeSerial) row.emplace_back(QStringLiteral("流水号"), *n);
    // Extra columns follow the three fixed ones.
    row.insert(row.end(), extras.columns.begin(), extras.columns.end());
    const auto id = insertReturningIdQuiet(db, QStringLiteral("票据"), row, QStringLiteral("ID"));
    if (!id) return id.error();
    return NewBill{*id, selfNumberText(*n), *n};
}

bool insertBillLine(const QSqlDatabase& db, const QString& book, const QString& number, qint64 billId,
                    const StoredLine& l, DbError& error)
{
    // A 金额 past the cent (or past the digits the column keeps) would be
    // rounded by the column, and the bill would no longer carry what the
    // clerk typed: refused, as the receipt records refuse theirs. The figures
    // the rules computed (税额, 不含税金额) are written at their decimals.
    if (!l.金额空 && !keptWhole(l.金额)) {
        error = amountNotKeptError();
        return false;
    }
    // A blank field is stored as null, otherwise at the given number of decimals.
    const auto numberOrNull = [](const LineNumber& n, bool blank, int places) {
        return blank ? nullText() : QVariant(n.fixed(places));
    };
    const auto added = insertQuiet(db, QStringLiteral("票据开票数据"),
                                   {{QStringLiteral("票据编号"), number},
                                    {QStringLiteral("入库单编号"), book},
                                    {QStringLiteral("票据ID"), billId},
                                    {QStringLiteral("项目"), l.项目},
                                    {QStringLiteral("摘要"), l.摘要},
                                    {QStringLiteral("单位"), l.单位},
                                    {QStringLiteral("数量"), numberOrNull(l.数量, l.数量空, 6)},
                                    {QStringLiteral("单价"), numberOrNull(l.单价, l.单价空, 6)},
                                    {QStringLiteral("金额"), numberOrNull(l.金额, l.金额空, 2)},
                                    {QStringLiteral("税率"), l.税率.fixed(4)},
                                    {QStringLiteral("税额"), l.税额.fixed(2)},
                                    {QStringLiteral("科目代号"), l.科目代号},
                                    {QStringLiteral("收费项目代号"), l.收费项目代号},
                                    {QStringLiteral("应税科目"), l.应税科目},
                                    {QStringLiteral("不含税单价"), l.不含税单价.fixed(6)},
                                    {QStringLiteral("不含税金额"), l.不含税金额.fixed(2)},
                                    {QStringLiteral("非日常"), l.非日常}});
    if (added) return true;
    error = added.error();
    return false;
}

}  // namespace corvane::receipts
