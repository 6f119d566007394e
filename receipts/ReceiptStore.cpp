/*
 * Reads the lists, rate table and contract instalments the receipt window shows, and records a
 * receipt either with its bill or on its own. Each read maps its rows to plain structs, and a
 * failing statement returns only its error, never partial rows. recordWithoutPrinting does all its
 * writing in one write transaction: it holds the contract, may take a generated bill number,
 * inserts the bill lines, claims the bill row with a conditional update, then calls
 * insertReceiptRecords. recordReceipts runs insertReceiptRecords alone in its own transaction.
 * Nothing is committed unless every step succeeds.
 */
#include "receipts/ReceiptStore.h"

#include "contracts/ContractStore.h"
#include "db/Dialect.h"
#include "db/Schema.h"
#include "platform/Amounts.h"
#include "receipts/BillStore.h"

namespace corvane::receipts {

namespace {

// NULL counts 0; otherwise an exact reading in cents is tried before the leading amount of the
// text.
Decimal decimalOf(const QVariant& value)
{
    if (value.isNull()) return Decimal();
    if (const auto cents = centsOf(value)) return Decimal::fromCents(*cents);
    return leadingAmount(value.toString());
}

}  // namespace

bool insertReceiptRecords(const QSqlDatabase& db, const QString& book, const QString& number,
                          const std::vector<Collected>& collected, const QDateTime& now, int& written, DbError& error)
{
    // A figure past the cent would be rounded by the column, and the bill
    // and the balances it lowers would disagree with the record.
    for (const Collected& c : collected)
        if (!keptWhole(c.amount)) {
            // The whole list is checked before the first insert, so one such amount leaves this
            // call having written nothing.
            error = amountNotKeptError();
            return false;
        }
    for (const Collected& c : collected) {
        // A zero amount takes no hold, writes no record and is not counted.
        if (c.amount.isZero()) continue;
        // Its contract is held first, as a plan save holds it: no money is
        // recorded under a contract deleted meanwhile.
        if (!contract::heldOrSaidGone(
                contract::holdContractOfRow(db, QStringLiteral("合同收款计划表"), c.planId, &error), &error))
            return false;
        // The instalment is held to the commit, so a plan saved meanwhile
        // sees this receipt when it checks what the records hold.
        Statement held(db,
                       dialect::lockingSelect(dialectOf(db), QStringLiteral("ID"), QStringLiteral("合同收款计划表"),
                                              QStringLiteral("ID = ?")),
                       {c.planId});
        if (!held.exec()) {
            error = held.error();
            return false;
        }
        // No row means the instalment was deleted. The statement's own error is used when it has
        // one; otherwise the clerk is told to reopen the window.
        if (!held.next()) {
            error = held.error().isValid()
                        ? held.error()
                        : refusalError(QStringLiteral("所选的收款计划已不存在，请重新打开本窗口后再收款"));
            return false;
        }
        // The amount goes in as text at two decimals, with the bill's number and book beside the
        // plan ID.
        const auto recorded = insertQuiet(db, QStringLiteral("合同收款记录"),
                                          {{QStringLiteral("合同收款计划ID"), c.planId},
                                           // bound through `db`, whichever thread it serves
                                           {QStringLiteral("收款日期"), now},
                                           {QStringLiteral("收款金额"), c.amount.fixed(2)},
                                           {QStringLiteral("票据编号"), number},
                                           {QStringLiteral("入库单编号"), book}});
        if (!recorded) {
            error = recorded.error();
            return false;
        }
        // written is only incremented here, and both callers start it at 0; after a failure it
        // holds the records inserted so far.
        ++written;
    }
    return true;
}

DbResult<std::vector<Office>> officesOf(const QString& department)
{
    // The inner join keeps only the 管理处 linked to the department.
    auto rows = selectRowsQuiet(QStringLiteral("SELECT gyd_dh, gyd_name FROM 职能部门new"
                                               " INNER JOIN 设置管理处 ON 职能部门编号 = 对应部门代号"
                                               " WHERE 职能部门编号 = ?"),
                                {department});
    if (!rows) return rows.error();
    std::vector<Office> out;
    for (const Row& r : *rows) out.push_back({r.text(0), r.text(1)});
    return out;
}

DbResult<std::vector<PaymentMethod>> paymentMethods()
{
    auto rows = selectRowsQuiet(QStringLiteral("SELECT id, 收款方式 FROM 收款方式列表 ORDER BY id"));
    if (!rows) return rows.error();
    std::vector<PaymentMethod> out;
    for (const Row& r : *rows) out.push_back({r.value(0).toLongLong(), r.text(1)});
    return out;
}

DbResult<QStringList> departmentStaff(const QString& department)
{
    auto rows =
        selectRowsQuiet(QStringLiteral("SELECT 岗位信息new.职能部门代号, 员工档案.姓名, 岗位信息new.岗位代号"
                                       " FROM 岗位信息new INNER JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
                                       " WHERE 岗位信息new.职能部门代号 = ? ORDER BY 岗位信息new.岗位代号"),
                        {department});
    if (!rows) return rows.error();
    QStringList out;
    // Only the name is kept; the department and post code only filter and order the rows, so
    // duplicate names stay.
    for (const Row& r : *rows) out << r.text(1);
    return out;
}

DbResult<std::vector<BillTypeEntry>> billTypeEntries(const QString& userDepartment)
{
    std::vector<BillTypeEntry> out;
    auto types =
        selectRowsQuiet(QStringLiteral("SELECT 票据类型代号, 票据类型, 无票据编号 FROM 票据类型"
                                       " WHERE 定额 = 0 ORDER BY 票据类型代号"));
    if (!types) return types.error();
    // A type with 无票据编号 set prints through the export; any other type is a VAT invoice.
    for (const Row& r : *types)
        out.push_back({r.text(0) + QLatin1Char(' ') + r.text(1),
                       r.value(2).toInt() != 0 ? BillKind::ExportPrint : BillKind::VatInvoice});
    // Layouts under bill management come from every department; the user's own layouts follow
    // below.
    auto lent =
        selectRowsQuiet(QStringLiteral("SELECT 编号字, 格式名称 FROM 票据自定义格式 WHERE 票据管理 = 1 ORDER BY ID"));
    // A failing query drops the entries already read and returns only its error.
    if (!lent) return lent.error();
    for (const Row& r : *lent) out.push_back({r.text(0) + QLatin1Char(' ') + r.text(1), BillKind::LentLayout});
    auto own = selectRowsQuiet(QStringLiteral("SELECT 编号字, 格式名称 FROM 票据自定义格式"
                                              " WHERE 部门编号 = ? AND 票据管理 = 0 ORDER BY ID"),
                               {userDepartment});
    if (!own) return own.error();
    for (const Row& r : *own) out.push_back({r.text(0) + QLatin1Char(' ') + r.text(1), BillKind::OwnLayout});
    return out;
}

DbResult<std::optional<QString>> systemSetting(const QString& name)
{
    auto rows = selectRowsQuiet(QStringLiteral("SELECT 名称, 值 FROM 系统设置表 WHERE 名称 = ?"), {name});
    if (!rows) return rows.error();
    // No row gives no value; of several rows the first is used.
    if (rows->empty()) return std::optional<QString>();
    return std::optional<QString>(rows->front().text(1));
}

DbResult<std::vector<RateEntry>> feeItemsOf(const QString& officeCode)
{
    // The left join keeps items the 管理处 has no tax setting for, with NULL settings. Only items
    // without an end date are listed.
    auto rows = selectRowsQuiet(
        QStringLiteral(
            "SELECT SETUPSFXM.DH, SETUPSFXM.XM, SETUPSFXM.对应科目, SETUPSFXM.收费类别, S.税率, S.应税科目,"
            " S.SKDH, S.SKXM FROM SETUPSFXM LEFT JOIN (SELECT DH, SKDH, SKXM, 税率, 应税科目"
            " FROM 税控盘收费项目设置 WHERE 管理处 = ?) S ON SETUPSFXM.DH = S.DH"
            " WHERE SETUPSFXM.终止日期 IS NULL"
            // items without a category first on every engine, as SQL Server orders them
            " ORDER BY CASE WHEN SETUPSFXM.收费类别 IS NULL THEN 0 ELSE 1 END, SETUPSFXM.收费类别, SETUPSFXM.DH"),
        {officeCode});
    if (!rows) return rows.error();
    // Columns are found by name, not by their position in the select list.
    const ColumnPositions at(*rows);
    const int code = at(u"DH"), name = at(u"XM"), subject = at(u"对应科目"), kind = at(u"收费类别"), rate = at(u"税率"),
              taxSubject = at(u"应税科目"), taxCode = at(u"SKDH"), taxName = at(u"SKXM");
    std::vector<RateEntry> out;
    for (const Row& r : *rows) {
        RateEntry e;
        e.DH = r.text(code);
        e.XM = r.text(name);
        e.对应科目 = r.text(subject);
        e.收费类别 = r.text(kind);
        // A NULL rate counts 0; otherwise the leading amount of its text is the percentage.
        e.税率 = r.isNull(rate) ? Decimal() : leadingAmount(r.value(rate).toString());
        e.应税科目 = r.text(taxSubject);
        e.SKDH = r.text(taxCode);
        e.SKXM = r.text(taxName);
        out.push_back(e);
    }
    return out;
}

DbResult<std::optional<ContractPayer>> contractPayer(const QString& number)
{
    auto rows = selectRowsQuiet(QStringLiteral("SELECT 对方单位, 对方开户行, 对方帐号 FROM 合同信息"
                                               " INNER JOIN 合同类型 ON 合同信息.合同类型 = 合同类型.合同类型编号"
                                               " WHERE 合同编号 = ?"),
                                {number});
    if (!rows) return rows.error();
    // A missing contract, or one whose contract type has no row, gives no value.
    if (rows->empty()) return std::optional<ContractPayer>();
    const Row& r = rows->front();
    return std::optional<ContractPayer>(ContractPayer{r.text(0), r.text(1), r.text(2)});
}

namespace {

// The statement receiptPlanOf runs, binding the key contract (the main
// contract of a merged supplement, otherwise the contract) twice.
QString receiptPlanSql()
{
    // The received sums of these instalments only, each through the index on
    // 合同收款计划ID, rather than grouping every receipt of the company. The
    // merged supplements' instalments are found through their contract
    // numbers: joined, SQLite walks the whole plan table in date order.
    const QString received =
        QStringLiteral("(SELECT SUM(r.收款金额) FROM 合同收款记录 r WHERE r.合同收款计划ID = p.ID)");
    // The first part lists the key contract's own instalments and the second those of its merged
    // supplements; ORDER BY sorts the whole union. An instalment with no record sums to NULL,
    // which decimalOf reads as 0.
    return QStringLiteral("SELECT p.ID, p.收款日期, p.收款金额, ") + received +
           QStringLiteral(
               " AS 已收金额 FROM 合同收款计划表 p WHERE p.合同编号 = ?"
               " UNION ALL SELECT p.ID, p.收款日期, p.收款金额, ") +
           received +
           QStringLiteral(
               " AS 已收金额 FROM 合同收款计划表 p WHERE p.合同编号 IN (SELECT c.合同编号 FROM 合同信息 c"
               " WHERE c.主合同编号 = ? AND c.收付款计划合并 = 1) ORDER BY 收款日期");
}

}  // namespace

DbResult<std::vector<ReceiptInstalment>> receiptPlanOf(const QString& number)
{
    auto contract = selectRowsQuiet(
        QStringLiteral("SELECT 补充, 主合同编号, 收付款计划合并 FROM 合同信息 WHERE 合同编号 = ?"), {number});
    if (!contract) return contract.error();
    // Unlike contractPayer, a missing contract is an error here, with code 0.
    if (contract->empty()) return DbError{0, QStringLiteral("合同 %1 不存在").arg(number)};
    const Row& c = contract->front();
    // The contract counts as merged only when both flags are set. Worked: supplement S of main
    // contract M, with plans merged, gives key M. M's instalments are then listed with those of
    // every merged supplement of M, S included. Any other contract uses its own number.
    const bool merged = c.flag(QStringLiteral("补充")) && c.flag(QStringLiteral("收付款计划合并"));
    const QString key = merged ? c.text(QStringLiteral("主合同编号")) : number;
    Statement st(receiptPlanSql(), {key, key});
    if (!st.exec()) return st.error();
    const ColumnPositions at(st);
    const int id = at(u"ID"), date = at(u"收款日期"), amount = at(u"收款金额"), received = at(u"已收金额");
    std::vector<ReceiptInstalment> out;
    while (st.next())
        out.push_back({st.value(id).toLongLong(), toDate(st.value(date)), decimalOf(st.value(amount)),
                       decimalOf(st.value(received))});
    // A step that fails partway returns its error, not the rows read so far.
    if (st.error().isValid()) return st.error();
    return out;
}

DbResult<std::optional<BillRef>> findBillByNumber(const QString& number)
{
    // Several books may hold the same number; the bill with the lowest ID is returned.
    auto rows = selectRowsQuiet(QStringLiteral("SELECT 入库单编号, 票据编号 FROM 票据 WHERE 票据编号 = ? ORDER BY ID"),
                                {number});
    if (!rows) return rows.error();
    if (rows->empty()) return std::optional<BillRef>();
    return std::optional<BillRef>(BillRef{rows->front().text(0), rows->front().text(1)});
}

RecordOutcome recordWithoutPrinting(const NoPrintReceipt& r)
{
    RecordOutcome out;
    const QSqlDatabase db = DbConnection();
    // Every write below shares this transaction, and each early return happens before the commit.
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) {
        out.error = tx.error();
        return out;
    }
    // The bill is written for the contract: held first, as its instalments' are below.
    if (!contract::holdNamedContract(db, {r.contractId, r.contract}, &out.error)) return out;
    out.book = r.book;
    out.number = r.number;
    out.billId = r.billId;
    // A generated number replaces the chosen number and bill id; the book stays as given.
    if (r.generateNumber) {
        auto bill = addSelfNumberedBill(db, r.book, r.department);
        if (!bill) {
            out.error = bill.error();
            return out;
        }
        out.number = bill->number;
        out.billId = bill->id;
    }

    // Lines are inserted before the bill is claimed, so a taken bill leaves them only in the
    // uncommitted transaction.
    for (const StoredLine& l : r.lines)
        if (!insertBillLine(db, out.book, out.number, out.billId, l, out.error)) return out;

    QString sql = QStringLiteral("UPDATE 票据 SET 开票部门编号 = ?, 开票日期 = ?, 金额 = ?, 付款人 = ?, 开票人 = ?, ");
    // The values follow the placeholders in order, so each branch below adds its values in step
    // with the text it adds.
    QVariantList values{r.department, dayStartValue(r.issueDate), r.total.fixed(2), r.payer, r.issuer};
    // A pre-issued bill sets no receipt date, receiver or payment method.
    if (r.preIssued) {
        sql += QStringLiteral("预开 = 1, ");
    } else {
        sql += QStringLiteral("收款日期 = ?, 预开 = 0, 收款人 = ?, 收款方式 = ?, ");
        values << dayStartValue(r.receiptDate) << r.receiver << r.method;
    }
    // The bill is matched by id, book and number, and only while it is neither issued nor voided;
    // this conditional update is what claims it.
    sql += QStringLiteral(
        "管理处 = ?, 合同编号 = ?, 税号 = ?, 地址 = ?, 账号 = ?, 备注 = ?, 无需打印票据 = 1, 税额 = ?"
        " WHERE ID = ? AND 入库单编号 = ? AND 票据编号 = ? AND 开票日期 IS NULL AND 作废日期 IS NULL");
    values << textOrNull(r.office) << r.contract << textOrNull(r.taxNumber) << textOrNull(r.address)
           << textOrNull(r.account) << textOrNull(r.remark) << r.taxTotal.fixed(2) << out.billId << out.book
           << out.number;
    Statement update(db, sql, values);
    if (!update.exec()) {
        out.error = update.error();
        return out;
    }
    // Any count other than one leaves BillTaken with no error and without committing.
    if (update.rowsAffected() != 1) {
        out.kind = RecordOutcome::BillTaken;
        return out;
    }

    int written = 0;
    // Receipt records come last, after the bill is claimed, inside the same transaction.
    if (!insertReceiptRecords(db, out.book, out.number, r.collected, r.now, written, out.error)) return out;
    if (!tx.commit()) {
        out.error = tx.error();
        return out;
    }
    // Done is set only after the commit succeeds; every earlier return leaves Failed or BillTaken.
    out.kind = RecordOutcome::Done;
    return out;
}

DbResult<int> recordReceipts(const QString& book, const QString& number, const std::vector<Collected>& collected,
                             const QDateTime& now)
{
    const QSqlDatabase db = DbConnection();
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) return tx.error();
    int written = 0;
    DbError error;
    // The transaction here holds only the receipt records; no bill row is touched.
    if (!insertReceiptRecords(db, book, number, collected, now, written, error)) return error;
    if (!tx.commit()) return tx.error();
    // The count leaves out zero amounts, which write no record.
    return written;
}

std::vector<std::pair<QString, QString>> columnsNamedByStore()
{
    std::vector<std::pair<QString, QString>> out;
    const auto add = schema::columnAdder(out);
    add("设置管理处", {"对应部门代号", "gyd_dh", "gyd_name"});
    add("收款方式列表", {"id", "收款方式"});
    add("岗位信息new", {"职能部门代号", "岗位代号", "工号"});
    add("员工档案", {"工号", "姓名"});
    add("票据类型", {"票据类型代号", "票据类型", "无票据编号", "定额"});
    add("票据自定义格式", {"ID", "编号字", "格式名称", "部门编号", "票据管理"});
    add("系统设置表", {"名称", "值"});
    add("SETUPSFXM", {"DH", "XM", "对应科目", "收费类别", "终止日期"});
    add("税控盘收费项目设置", {"管理处", "DH", "SKDH", "SKXM", "税率", "应税科目"});
    add("合同信息",
        {"合同编号", "对方单位", "对方开户行", "对方帐号", "补充", "主合同编号", "收付款计划合并", "合同类型"});
    add("合同收款计划表", {"ID", "合同编号", "收款日期", "收款金额"});
    add("合同收款记录", {"合同收款计划ID", "收款日期", "收款金额", "票据编号", "入库单编号"});
    add("票据", {"ID",     "入库单编号", "票据编号", "流水号",       "开票部门编号", "开票日期", "金额",     "付款人",
                 "开票人", "预开",       "收款日期", "收款人",       "收款方式",     "管理处",   "合同编号", "税号",
                 "地址",   "账号",       "备注",     "无需打印票据", "税额",         "作废日期"});
    add("票据开票数据", {"票据编号", "入库单编号", "票据ID", "项目", "摘要", "单位", "数量", "单价", "金额", "税率",
                         "税额", "科目代号", "收费项目代号", "应税科目", "不含税单价", "不含税金额", "非日常"});
    add("票据入库单", {"入库单编号", "票据类型编号"});
    add("票据领用记录", {"票据领用记录编号", "领用部门代号"});
    add("票据领用清单", {"领用记录编号", "入库单编号", "核销日期", "归还日期"});
    add("票据共用设置", {"共用部门编号", "领用部门编号"});
    return out;
}

}  // namespace corvane::receipts
