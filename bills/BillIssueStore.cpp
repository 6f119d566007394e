/*
 * Writes and reads bills in the database. finishPrintedBill and storeElectronicInvoice each run in
 * one write transaction that commits only at the end, so every early return leaves nothing
 * written. They return an IssueOutcome: Done with the bill id, NoRow when a guarded row was not in
 * the needed state, or the default kind Failed with the database error. finishPrintedBill updates
 * an existing, still unissued 票据 row, while storeElectronicInvoice inserts the book when new, then
 * the bill, its lines and receipt records. billsOfContract and billLines read bills back,
 * collectPreIssuedBill dates a pre-issued bill, and columnsNamedByIssueStore lists every column
 * these name.
 */
#include "bills/BillIssueStore.h"

#include "contracts/ContractStore.h"
#include "db/Dialect.h"
#include "db/Schema.h"
#include "platform/Amounts.h"
#include "receipts/BillStore.h"

namespace corvane::receipts {

namespace {

// Only the error is set: kind keeps its default Failed and billId stays 0.
IssueOutcome failed(const DbError& error)
{
    IssueOutcome out;
    out.error = error;
    return out;
}

// NULL reads as empty text, a value centsOf accepts is formatted from its cents by centsText, and
// anything else is passed through as its own text, so an unexpected value is shown rather than
// dropped.
QString moneyText(const QVariant& v)
{
    if (v.isNull()) return QString();
    if (const auto cents = centsOf(v)) return centsText(*cents);
    return v.toString();
}

}  // namespace

// Starts from storedLine, which stores an empty cell as 0, and flags which of 数量, 单价 and 金额 had
// empty text so insertBillLine can keep those NULL; 税率 and 税额 carry no flag and keep storedLine's
// 0.
StoredLine finishedLine(const InvoiceLine& line)
{
    StoredLine f = storedLine(line);
    f.数量空 = line.数量.isEmpty();
    f.单价空 = line.单价.isEmpty();
    f.金额空 = line.金额.isEmpty();
    return f;
}

// Uses the login connection returned by DbConnection().
IssueOutcome finishPrintedBill(const PrintedBill& b) { return finishPrintedBill(DbConnection(), b); }

IssueOutcome finishPrintedBill(const QSqlDatabase& db, const PrintedBill& b)
{
    // The lines, the bill row and the receipt records all commit together at the end; any return
    // before the commit leaves none of them written.
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) return failed(tx.error());
    DbError error;
    // The contract is held by its id, with its number checked against it, before any row is
    // written; if that fails the outcome is Failed and nothing is stored.
    if (!contract::holdNamedContract(db, {b.contractId, b.contract}, &error)) return failed(error);
    // Lines go in before the guarded update; if the update then matches no row, the transaction is
    // never committed and these lines are discarded with it.
    for (const InvoiceLine& l : b.lines)
        if (!insertBillLine(db, b.book, b.number, b.billId, finishedLine(l), error)) return failed(error);

    // The statement is built in pieces with values appended in the same order as the placeholders,
    // so a new column must add its text and its value at the same step.
    QString sql = QStringLiteral("UPDATE 票据 SET 开票部门编号 = ?, ");
    QVariantList values{b.department};
    // Without a chosen office the 管理处 column is left out of the SET list and keeps its stored
    // value.
    if (b.office) {
        sql += QStringLiteral("管理处 = ?, ");
        values << *b.office;
    }
    sql += QStringLiteral(
        "合同编号 = ?, 开票日期 = ?, 付款人 = ?, 税号 = ?, 地址 = ?, 账号 = ?, 备注 = ?, 开票人 = ?,"
        " 金额 = ?, 税额 = ?, ");
    // Dates bound through `db` itself, as its engine keeps them: it may be
    // another workstation's, serving another thread.
    values << b.contract << QDateTime(b.issueDate, QTime(0, 0)) << b.payer << textOrNull(b.taxNumber)
           << textOrNull(b.address) << textOrNull(b.account) << textOrNull(b.remark) << b.issuer << b.total.fixed(2)
           << b.taxTotal.fixed(2);
    // A pre-issued bill gets 预开 = 1 and its 收款日期, 收款人 and 收款方式 are left untouched;
    // collectPreIssuedBill fills them later.
    if (b.preIssued) {
        sql += QStringLiteral("预开 = 1");
    } else {
        sql += QStringLiteral("收款日期 = ?, 收款人 = ?, 收款方式 = ?, 预开 = 0");
        values << QDateTime(b.receiptDate, QTime(0, 0)) << b.receiver << b.method;
    }
    // The guard matches the row by id, book and number and only while 开票日期 and 作废日期 are both NULL,
    // so a bill another workstation issued or voided meanwhile matches no row.
    sql +=
        QStringLiteral(" WHERE ID = ? AND 入库单编号 = ? AND 票据编号 = ? AND 开票日期 IS NULL AND 作废日期 IS NULL");
    values << b.billId << b.book << b.number;
    Statement update(db, sql, values);
    if (!update.exec()) return failed(update.error());
    // Any count other than exactly one is reported as NoRow.
    if (update.rowsAffected() != 1) {
        IssueOutcome out;
        out.kind = IssueOutcome::NoRow;
        return out;  // rolled back: the lines go too
    }

    int written = 0;
    // Receipt records are written only after the bill row is known to be updated, with b.now as
    // their time.
    if (!insertReceiptRecords(db, b.book, b.number, b.collected, b.now, written, error)) return failed(error);
    // A failed commit is reported as Failed with the transaction's error.
    if (!tx.commit()) return failed(tx.error());
    IssueOutcome out;
    out.kind = IssueOutcome::Done;
    out.billId = b.billId;
    return out;
}

// Runs on the login connection; the code and number name the invoice, and a pair already present
// yields NoRow without writing anything.
IssueOutcome storeElectronicInvoice(const ElectronicBill& b)
{
    const QSqlDatabase db = DbConnection();
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) return failed(tx.error());
    // Two invoices of a new code stored at once would both find no book, and
    // one invoice stored twice at once would both find no bill.
    DbError error;
    // The lock is named by 票据入库单: followed by the code and is taken before any lookup, so the
    // checks for an existing bill and book and the inserts that follow them all happen under it.
    if (!takeNumberingLock(db, QStringLiteral("票据入库单:") + b.code, &error)) return failed(error);
    if (!contract::holdNamedContract(db, {b.contractId, b.contract}, &error)) return failed(error);
    // The service may hand back an invoice stored already (a request sent
    // again): it is told as such, and this receipt writes nothing.
    auto stored = selectRowsQuiet(db, QStringLiteral("SELECT ID FROM 票据 WHERE 入库单编号 = ? AND 票据编号 = ?"),
                                  {b.code, b.number});
    if (!stored) return failed(stored.error());
    if (!stored->empty()) {
        IssueOutcome out;
        out.kind = IssueOutcome::NoRow;
        return out;
    }

    auto book = selectRowsQuiet(
        db, QStringLiteral("SELECT 入库单编号, 票据类型编号 FROM 票据入库单 WHERE 入库单编号 = ?"), {b.code});
    if (!book) return failed(book.error());
    // The book row is added only when its code is missing, with typeCode and b.now as its 入库时间; an
    // existing book is used as it stands and its type is not compared.
    if (book->empty()) {
        auto added = insertQuiet(db, QStringLiteral("票据入库单"),
                                 {{QStringLiteral("入库单编号"), b.code},
                                  {QStringLiteral("票据类型编号"), b.typeCode},
                                  {QStringLiteral("入库时间"), dateTimeValue(b.now)}});
        if (!added) return failed(added.error());
    }

    // A null QVariant typed as qlonglong, so DJ_ID, ZH_ID and CW_ID are written as NULL with an
    // integer type.
    const QVariant noId(QMetaType::fromType<qlonglong>());
    // An electronic invoice is stored as issued and collected at once: 开票日期 and 收款日期 are both
    // b.now and 预开 is 0. Payer, tax number, address and account go in as given even when empty,
    // while mobile and email become NULL when empty.
    auto bill = insertQuiet(db, QStringLiteral("票据"),
                            {{QStringLiteral("入库单编号"), b.code},
                             {QStringLiteral("票据编号"), b.number},
                             {QStringLiteral("开票部门编号"), b.department},
                             {QStringLiteral("开票日期"), dateTimeValue(b.now)},
                             {QStringLiteral("付款人"), b.payer},
                             {QStringLiteral("金额"), b.total.fixed(2)},
                             {QStringLiteral("预开"), 0},
                             {QStringLiteral("收款日期"), dateTimeValue(b.now)},
                             {QStringLiteral("开票人"), b.issuer},
                             {QStringLiteral("收款人"), b.receiver},
                             {QStringLiteral("收款方式"), b.method},
                             {QStringLiteral("管理处"), b.office},
                             {QStringLiteral("地址"), b.address},
                             {QStringLiteral("DJ_ID"), noId},
                             {QStringLiteral("ZH_ID"), noId},
                             {QStringLiteral("合同编号"), b.contract},
                             {QStringLiteral("CW_ID"), noId},
                             {QStringLiteral("无需打印票据"), 0},
                             {QStringLiteral("税额"), b.taxTotal.fixed(2)},
                             {QStringLiteral("税号"), b.taxNumber},
                             {QStringLiteral("账号"), b.account},
                             {QStringLiteral("PDFURL"), b.pdfUrl},
                             {QStringLiteral("SPURL"), b.spUrl},
                             {QStringLiteral("手机号码"), textOrNull(b.mobile)},
                             {QStringLiteral("邮箱地址"), textOrNull(b.email)}});
    if (!bill) return failed(bill.error());
    // The new row's id is read back by book and number, which the lock and the existence check
    // above leave matching just the row inserted here.
    auto id = selectRowsQuiet(db, QStringLiteral("SELECT ID FROM 票据 WHERE 入库单编号 = ? AND 票据编号 = ?"),
                              {b.code, b.number});
    if (!id) return failed(id.error());
    // The lines are written under the bill's id: a bill that cannot be found
    // again under its book and number stores nothing.
    const qint64 billId = id->empty() ? 0 : id->front().value(0).toLongLong();
    if (billId <= 0) return failed({0, QStringLiteral("票据%1/%2保存后未能读回其ID").arg(b.code, b.number)});

    for (const InvoiceLine& l : b.lines)  // every number by its value, 0 for an empty cell
        if (!insertBillLine(db, b.code, b.number, billId, storedLine(l), error)) return failed(error);
    // The receipt records are tied to the invoice by its code and number, after its lines.
    int written = 0;
    if (!insertReceiptRecords(db, b.code, b.number, b.collected, b.now, written, error)) return failed(error);
    if (!tx.commit()) return failed(tx.error());
    IssueOutcome out;
    out.kind = IssueOutcome::Done;
    out.billId = billId;
    return out;
}

// Reads outside any transaction. Dates go through dialect::dateTimeText for the connection's
// engine and are parsed back by toDateTime. The DISTINCT subquery collects each (票据编号, 入库单编号) pair
// with a receipt record of one of the contract's instalment plans, so a bill covering several
// records appears once, and only issued bills (开票日期 set) of the given department are kept.
DbResult<std::vector<QueriedBill>> billsOfContract(const QString& contract, const QString& department)
{
    const Dialect d = dialectOf(DbConnection());
    Statement st(QStringLiteral("SELECT 票据.ID, 票据.入库单编号, 票据.票据编号, 票据.开票部门编号, ") +
                     dialect::dateTimeText(d, QStringLiteral("票据.开票日期")) +
                     QStringLiteral(" AS 开票日期, 票据.付款人, 票据.金额, 票据.预开, ") +
                     dialect::dateTimeText(d, QStringLiteral("票据.收款日期")) +
                     QStringLiteral(
                         " AS 收款日期, 票据.开票人, 票据.收款人, 票据.税额, 票据.税号, 票据.账号, 票据.地址, "
                         "票据.PDFURL, 票据.SPURL"
                         " FROM 票据 INNER JOIN (SELECT DISTINCT r.票据编号, r.入库单编号 FROM 合同收款记录 r"
                         " INNER JOIN 合同收款计划表 p ON r.合同收款计划ID = p.ID WHERE p.合同编号 = ?) HP"
                         " ON 票据.入库单编号 = HP.入库单编号 AND 票据.票据编号 = HP.票据编号"
                         " WHERE 票据.开票部门编号 = ? AND 票据.开票日期 IS NOT NULL ORDER BY 票据.票据编号, 票据.ID"),
                 {contract, department});
    if (!st.exec()) return st.error();
    // Column positions are looked up by name once, so the loop does not depend on the order of the
    // select list.
    const ColumnPositions at(st);
    const int id = at(u"ID"), book = at(u"入库单编号"), number = at(u"票据编号"),
              issuingDepartment = at(u"开票部门编号"), issued = at(u"开票日期"), payer = at(u"付款人"),
              amount = at(u"金额"), preIssued = at(u"预开"), collected = at(u"收款日期"), issuer = at(u"开票人"),
              receiver = at(u"收款人"), tax = at(u"税额"), taxNumber = at(u"税号"), account = at(u"账号"),
              address = at(u"地址"), pdf = at(u"PDFURL"), sp = at(u"SPURL");
    std::vector<QueriedBill> out;
    while (st.next()) {
        QueriedBill b;
        b.id = st.value(id).toLongLong();
        b.入库单编号 = st.value(book).toString();
        b.票据编号 = st.value(number).toString();
        b.开票部门编号 = st.value(issuingDepartment).toString();
        b.开票日期 = toDateTime(st.value(issued));
        b.付款人 = st.value(payer).toString();
        // Amounts become display text through moneyText, so a NULL amount is empty text, not 0.
        b.金额 = moneyText(st.value(amount));
        b.预开 = st.value(preIssued).toInt() != 0;
        // A NULL 收款日期, as on a pre-issued bill not yet collected, stays a null QDateTime.
        b.收款日期 = st.value(collected).isNull() ? QDateTime() : toDateTime(st.value(collected));
        b.开票人 = st.value(issuer).toString();
        b.收款人 = st.value(receiver).toString();
        b.税额 = moneyText(st.value(tax));
        b.税号 = st.value(taxNumber).toString();
        b.账号 = st.value(account).toString();
        b.地址 = st.value(address).toString();
        b.PDFURL = st.value(pdf).toString();
        b.SPURL = st.value(sp).toString();
        out.push_back(b);
    }
    // An error raised while stepping through the rows is returned in place of the rows read so
    // far.
    if (st.error().isValid()) return st.error();
    return out;
}

DbResult<std::vector<QueriedLine>> billLines(const QString& book, const QString& number)
{
    // The values are bound as number then book, the order of the WHERE clause.
    auto rows = selectRowsQuiet(QStringLiteral("SELECT ID, 项目, 摘要, 单位, 数量, 单价, 金额, 税率, 税额, 科目代号"
                                               " FROM 票据开票数据 WHERE 票据编号 = ? AND 入库单编号 = ? ORDER BY ID"),
                                {number, book});
    if (!rows) return rows.error();
    const ColumnPositions at(*rows);
    const int id = at(u"ID"), item = at(u"项目"), summary = at(u"摘要"), unit = at(u"单位"), quantity = at(u"数量"),
              price = at(u"单价"), amount = at(u"金额"), rate = at(u"税率"), tax = at(u"税额"),
              subject = at(u"科目代号");
    std::vector<QueriedLine> out;
    for (const Row& r : *rows) {
        QueriedLine l;
        l.id = r.value(id).toLongLong();
        l.项目 = r.text(item);
        l.摘要 = r.text(summary);
        l.单位 = r.text(unit);
        // Numbers are kept as the raw QVariant, so a NULL 数量, 单价 or 金额 stays null and the caller
        // can tell it from 0.
        l.数量 = r.value(quantity);
        l.单价 = r.value(price);
        l.金额 = r.value(amount);
        l.税率 = r.value(rate);
        l.税额 = r.value(tax);
        l.科目代号 = r.text(subject);
        out.push_back(l);
    }
    return out;
}

// Runs in one write transaction on the login connection; the date is written as
// dayStartValue(date) both to the bill and to the receipt records of its book and number.
IssueOutcome collectPreIssuedBill(qint64 billId, const QString& book, const QString& number, const QDate& date,
                                  const QString& receiver, const QString& method)
{
    const QSqlDatabase db = DbConnection();
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) return failed(tx.error());
    auto bill = executeQuiet(db,
                             QStringLiteral("UPDATE 票据 SET 收款日期 = ?, 收款人 = ?, 收款方式 = ?"
                                            " WHERE ID = ? AND 入库单编号 = ? AND 票据编号 = ? AND 收款日期 IS NULL"),
                             {dayStartValue(date), receiver, method, billId, book, number});
    if (!bill) return failed(bill.error());
    // The guard requires 收款日期 to be NULL, so a bill collected meanwhile, or one no longer matching
    // its id, book and number, updates no row; the receipt records are then left alone.
    if (*bill != 1) {
        IssueOutcome out;
        out.kind = IssueOutcome::NoRow;
        return out;
    }
    // Every receipt record of the bill's book and number gets the same date, however many there
    // are; zero matching records is not an error.
    auto records =
        executeQuiet(db, QStringLiteral("UPDATE 合同收款记录 SET 收款日期 = ? WHERE 入库单编号 = ? AND 票据编号 = ?"),
                     {dayStartValue(date), book, number});
    if (!records) return failed(records.error());
    if (!tx.commit()) return failed(tx.error());
    IssueOutcome out;
    out.kind = IssueOutcome::Done;
    out.billId = billId;
    return out;
}

// Each table and column named in the SQL of this file must appear here; 作废日期 and 备注 are listed
// because the printed bill's update names them.
std::vector<std::pair<QString, QString>> columnsNamedByIssueStore()
{
    std::vector<std::pair<QString, QString>> out;
    const auto add = schema::columnAdder(out);
    add("票据入库单", {"入库单编号", "票据类型编号", "入库时间"});
    add("票据", {"ID",    "入库单编号", "票据编号", "开票部门编号", "开票日期",     "付款人",   "金额",
                 "预开",  "收款日期",   "开票人",   "收款人",       "收款方式",     "管理处",   "地址",
                 "DJ_ID", "ZH_ID",      "合同编号", "CW_ID",        "无需打印票据", "税额",     "税号",
                 "账号",  "备注",       "PDFURL",   "SPURL",        "手机号码",     "邮箱地址", "作废日期"});
    add("票据开票数据", {"ID", "票据编号", "入库单编号", "票据ID", "项目", "摘要", "单位", "数量", "单价", "金额",
                         "税率", "税额", "科目代号", "收费项目代号", "应税科目", "不含税单价", "不含税金额", "非日常"});
    add("合同收款记录", {"合同收款计划ID", "收款日期", "票据编号", "入库单编号"});
    add("合同收款计划表", {"ID", "合同编号"});
    return out;
}

}  // namespace corvane::receipts
