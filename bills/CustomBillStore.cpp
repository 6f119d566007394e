/*
 * Reads a custom bill layout from its four tables and writes printed bills with their lines, each
 * write inside one transaction or as one conditional statement. readBillLayout picks the head row,
 * then loads that head's lines, texts and field boxes in ID order, and stops at the first NULL in
 * a column the page needs. Both saves hold the bill's contract first, then write or complete the
 * 票据 row, then delete and reinsert its 票据开票数据 lines before committing. An early return leaves the
 * transaction uncommitted. ownCondition lets a bill named in ownIds be rewritten, while any other
 * bill must still have no 开票日期.
 */
#include "bills/CustomBillStore.h"

#include <algorithm>

#include "contracts/ContractStore.h"
#include "db/Sql.h"
#include "receipts/BillStore.h"

namespace corvane::receipts {

namespace {

// The columns of one table that must hold a value; the first NULL names itself.
bool holdsAll(const Row& r, std::initializer_list<const char*> columns, const char* table, DbError& error)
{
    // Columns are checked in the order given, and only the first NULL is reported, with error code
    // 0. The error is left untouched when every column holds a value.
    for (const char* c : columns)
        if (r.isNull(QString::fromUtf8(c))) {
            error = {0, QStringLiteral("票据格式的%1中%2为空").arg(QString::fromUtf8(table), QString::fromUtf8(c))};
            return false;
        }
    return true;
}

double num(const Row& r, const char* column) { return r.value(QString::fromUtf8(column)).toDouble(); }
QString txt(const Row& r, const char* column) { return r.text(QString::fromUtf8(column)); }

// Every existing line of bill `id` is deleted before any insert, so an empty `lines` leaves the
// bill with no lines. Inserts go in order and stop at the first failure with its error. All of
// this runs in the caller's transaction, which is not committed when a step fails.
bool replaceLines(const QSqlDatabase& db, qint64 id, const QString& book, const QString& number,
                  const std::vector<StoredLine>& lines, DbError& error)
{
    Statement del(db, QStringLiteral("DELETE FROM 票据开票数据 WHERE 票据ID = ?"), {id});
    if (!del.exec()) {
        error = del.error();
        return false;
    }
    for (const StoredLine& l : lines)
        if (!insertBillLine(db, book, number, id, l, error)) return false;
    return true;
}

// Returns an empty condition when `id` is in ownIds, so the write applies whatever the bill's 开票日期
// is. Otherwise the bill must not be issued yet. For example, with ownIds {5, 7}, id 7 gives ""
// and id 9 gives " AND 开票日期 IS NULL".
QString ownCondition(const std::vector<qint64>& ownIds, qint64 id)
{
    const bool own = std::find(ownIds.begin(), ownIds.end(), id) != ownIds.end();
    return own ? QString() : QStringLiteral(" AND 开票日期 IS NULL");
}

}  // namespace

DbResult<std::optional<BillLayout>> readBillLayout(const QString& name, const QString& panelText,
                                                   const QString& department)
{
    QString sql = QStringLiteral(
        "SELECT ID, 部门编号, 格式名称, 高, 宽, 编号字, 票据管理 FROM 票据自定义格式 WHERE 格式名称 = ?");
    QVariantList values{name};
    // The department filter is added only when panelText is empty; a non-empty panel text matches
    // the name across all departments.
    if (panelText.isEmpty()) {
        sql += QStringLiteral(" AND 部门编号 = ?");
        values << department;
    }
    // With ORDER BY ID and front(), the lowest ID wins among duplicate names.
    auto heads = selectRowsQuiet(sql + QStringLiteral(" ORDER BY ID"), values);
    if (!heads) return heads.error();
    // No matching layout is an empty optional, not an error.
    if (heads->empty()) return std::optional<BillLayout>();
    DbError error;
    const Row& h = heads->front();
    // Only these four head columns are required; 部门编号, 格式名称 and 票据管理 may be NULL.
    if (!holdsAll(h, {"ID", "高", "宽", "编号字"}, "票据自定义格式", error)) return error;
    BillLayout layout;
    layout.head = {h.value(QStringLiteral("ID")).toLongLong(),
                   txt(h, "部门编号"),
                   txt(h, "格式名称"),
                   num(h, "宽"),
                   num(h, "高"),
                   txt(h, "编号字"),
                   h.value(QStringLiteral("票据管理")).toInt() != 0};
    const qint64 id = layout.head.id;

    auto lines = selectRowsQuiet(
        QStringLiteral("SELECT X1, Y1, X2, Y2, W FROM 票据自定义格式线 WHERE 格式ID = ? ORDER BY ID"), {id});
    if (!lines) return lines.error();
    for (const Row& r : *lines) {
        // A NULL in any line row returns the error, and the rows read so far are discarded with
        // the layout.
        if (!holdsAll(r, {"X1", "Y1", "X2", "Y2", "W"}, "票据自定义格式线", error)) return error;
        layout.lines.push_back({num(r, "X1"), num(r, "Y1"), num(r, "X2"), num(r, "Y2"), num(r, "W")});
    }
    auto texts = selectRowsQuiet(
        QStringLiteral("SELECT 内容, L, T, 字体, 字号, 粗体 FROM 票据自定义格式文字 WHERE 格式ID = ? ORDER BY ID"),
        {id});
    if (!texts) return texts.error();
    for (const Row& r : *texts) {
        if (!holdsAll(r, {"内容", "L", "T", "字体", "字号"}, "票据自定义格式文字", error)) return error;
        layout.texts.push_back({txt(r, "内容"), num(r, "L"), num(r, "T"), txt(r, "字体"), num(r, "字号"),
                                r.value(QStringLiteral("粗体")).toInt() != 0});
    }
    auto fields = selectRowsQuiet(
        QStringLiteral(
            "SELECT 内容, L, T, W, 行, 字体, 字号, 粗体 FROM 票据自定义格式内容 WHERE 格式ID = ? ORDER BY ID"),
        {id});
    if (!fields) return fields.error();
    for (const Row& r : *fields) {
        if (!holdsAll(r, {"内容", "L", "T", "W", "字体", "字号"}, "票据自定义格式内容", error)) return error;
        const QString name = txt(r, "内容");
        // 行 is required only for row fields, meaning the names in kRowFields; single fields may
        // leave it NULL.
        if (listOfField(name) != FieldList::Text1 && !holdsAll(r, {"行"}, "票据自定义格式内容", error)) return error;
        layout.fields.push_back({name, num(r, "L"), num(r, "T"), num(r, "W"), r.value(QStringLiteral("行")).toInt(),
                                 txt(r, "字体"), num(r, "字号"), r.value(QStringLiteral("粗体")).toInt() != 0});
    }
    return std::optional<BillLayout>(std::move(layout));
}

SaveOutcome saveSelfNumberedBill(const QString& code, const CustomBillSave& s)
{
    // Uses DbConnection() as the connection.
    return saveSelfNumberedBill(DbConnection(), code, s);
}

SaveOutcome saveSelfNumberedBill(const QSqlDatabase& db, const QString& code, const CustomBillSave& s)
{
    SaveOutcome out;
    // If the write transaction cannot start, its error comes back with the default status Failed.
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) {
        out.error = tx.error();
        return out;
    }
    const PendingBill& b = s.bill;
    // Issued for its contract: the contract is held first, as a receipt holds it.
    if (!contract::holdNamedContract(db, {b.contractId, b.合同编号}, &out.error)) return out;
    SelfNumberedExtras extras;
    extras.writeSerial = true;
    auto& c = extras.columns;
    // Dates bound through `db` itself, as its engine keeps them: it may be
    // another workstation's, serving another thread.
    const QDateTime issued(b.开票日期, QTime(0, 0));
    c.emplace_back(QStringLiteral("开票日期"), issued);
    // A bill with 预开 1 gets a NULL 收款日期. Any other bill gets its 开票日期 at midnight as 收款日期, not
    // b.收款日期.
    c.emplace_back(QStringLiteral("收款日期"),
                   b.预开 == 1 ? QVariant(QMetaType::fromType<QString>()) : QVariant(issued));
    // The 预开 column is written only when it is 1.
    if (b.预开 == 1) c.emplace_back(QStringLiteral("预开"), 1);
    if (s.payer) c.emplace_back(QStringLiteral("付款人"), textOrNull(*s.payer));
    // Amounts are stored as two-decimal text from the exact numbers.
    c.emplace_back(QStringLiteral("金额"), b.金额.fixed(2));
    c.emplace_back(QStringLiteral("开票人"), s.userName);
    c.emplace_back(QStringLiteral("收款人"), s.userName);
    c.emplace_back(QStringLiteral("收款方式"), b.收款方式);
    c.emplace_back(QStringLiteral("税额"), b.税额.fixed(2));
    c.emplace_back(QStringLiteral("地址"), textOrNull(b.地址));
    c.emplace_back(QStringLiteral("合同编号"), textOrNull(b.合同编号));
    auto bill = addSelfNumberedBill(db, code, s.department, extras);
    if (!bill) {
        out.error = bill.error();
        return out;
    }
    // Lines are written under the new bill's ID and number, within the same transaction as the
    // numbering.
    if (!replaceLines(db, bill->id, code, bill->number, s.lines, out.error)) return out;
    if (!tx.commit()) {
        out.error = tx.error();
        return out;
    }
    return {SaveStatus::Done, bill->id, bill->number, {}};
}

SaveOutcome saveManagedBill(qint64 id, const QString& book, const QString& number, const CustomBillSave& s,
                            const std::vector<qint64>& ownIds)
{
    SaveOutcome out;
    const QSqlDatabase db = DbConnection();
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) {
        out.error = tx.error();
        return out;
    }
    const PendingBill& b = s.bill;
    if (!contract::holdNamedContract(db, {b.contractId, b.合同编号}, &out.error)) return out;
    QString sql = QStringLiteral("UPDATE 票据 SET 开票部门编号 = ?, 开票日期 = ?, 收款日期 = ?");
    // Here any non-zero 预开 leaves 收款日期 NULL and sets 预开 = 1. Otherwise the bill's own 收款日期 is
    // stored at day start.
    QVariantList values{s.department, dayStartValue(b.开票日期),
                        b.预开 != 0 ? QVariant(QMetaType::fromType<QString>()) : dayStartValue(b.收款日期)};
    if (b.预开 != 0) sql += QStringLiteral(", 预开 = 1");
    // A column is appended only when its text is present, and its value is pushed at the same
    // time, so placeholders and values stay in step.
    const auto optional = [&](const char* column, const std::optional<QString>& text) {
        if (!text) return;
        sql += QStringLiteral(", %1 = ?").arg(QString::fromUtf8(column));
        values << *text;  // an empty field stays an empty text
    };
    optional("付款人", s.payer);
    optional("地址", s.address);
    optional("备注", s.remark);
    sql += QStringLiteral(
        ", 金额 = ?, 开票人 = ?, 收款人 = ?, 收款方式 = ?, 合同编号 = ?, 税额 = ?"
        " WHERE ID = ? AND 作废日期 IS NULL");
    values << b.金额.fixed(2) << s.userName << s.userName << b.收款方式 << textOrNull(b.合同编号) << b.税额.fixed(2)
           << id;
    Statement update(db, sql + ownCondition(ownIds, id), values);
    if (!update.exec()) {
        out.error = update.error();
        return out;
    }
    // Zero rows means the bill is voided, missing, or issued and not in ownIds. The result is
    // NotFree, and the lines are left as they were.
    if (update.rowsAffected() != 1) {
        out.status = SaveStatus::NotFree;
        return out;
    }
    if (!replaceLines(db, id, book, number, s.lines, out.error)) return out;
    if (!tx.commit()) {
        out.error = tx.error();
        return out;
    }
    // The ID and number returned are the ones passed in.
    return {SaveStatus::Done, id, number, {}};
}

CustomVoidOutcome voidCustomBill(qint64 id, const QDateTime& when, const QString& reason, const QString& who,
                                 const std::vector<qint64>& ownIds)
{
    // Uses the same ownership rule as saveManagedBill and never voids a bill twice.
    Statement st(
        QStringLiteral("UPDATE 票据 SET 作废日期 = ?, 作废原因 = ?, 作废人 = ? WHERE ID = ? AND 作废日期 IS NULL") +
            ownCondition(ownIds, id),
        {dateTimeValue(when), reason, who, id});
    // A failed statement gives Failed with its error. A statement that matched no row gives
    // NotFree with no error.
    if (!st.exec()) return {SaveStatus::Failed, st.error()};
    if (st.rowsAffected() != 1) return {SaveStatus::NotFree, {}};
    return {SaveStatus::Done, {}};
}

// The query's result is discarded; only its error is returned.
DbError serverAnswers() { return selectFirstQuiet(QStringLiteral("SELECT 1")).error(); }

}  // namespace corvane::receipts
