/*
 * Serves the VAT invoice window and the invoicing item settings window with queries on bill types,
 * books and free bills, the export numbering of a 管理处 and the tax-control settings of fee items.
 * Each write runs in one transaction and returns an outcome kind, so a refusal or a failure
 * commits nothing. Two lock keys serialise the writers: kExportNumberingKey is shared by
 * reserveExportNumber and storeExportNumbering, and holdOfficeSettings gives each 管理处 its own key
 * for saveSettings and applySettings. Within saveSettings every stored row is compared and updated
 * first, and new rows are inserted only after all of those pass.
 */
#include "bills/VatStore.h"

#include <QSet>

#include <algorithm>

#include "db/Dialect.h"
#include "db/Schema.h"
#include "platform/Amounts.h"

namespace corvane::receipts {

namespace {

// A stored rate as typed: 6 rather than 6.0000.
QString rateText(const QVariant& value)
{
    // A NULL rate stays empty; text that plainDecimal cannot read is shown as stored rather than
    // dropped.
    if (value.isNull()) return QString();
    const auto d = plainDecimal(value.toString());
    return d ? d->plain() : value.toString();
}

// codeColumn comes from a LEFT JOIN, so it is NULL when the item's subject code names no 财务科目 row;
// the cell is then empty rather than " ".
QString subjectText(const Row& r, int codeColumn, int nameColumn)
{
    if (r.isNull(codeColumn)) return QString();
    return r.text(codeColumn) + QLatin1Char(' ') + r.text(nameColumn);
}

// Rows go in by statements of up to this many rows each, so a save or an
// apply of thousands of items costs tens of statements, not thousands.
constexpr size_t kRowsPerInsert = 100;

// Takes pointers into the caller's rows, so the rows must outlive the call. Example with 250 rows:
// batches cover [0,100), [100,200) and [200,250), which makes three statements.
bool insertSettings(const QSqlDatabase& db, const QString& office, const std::vector<const SettingRow*>& rows,
                    DbError& error)
{
    for (size_t first = 0; first < rows.size(); first += kRowsPerInsert) {
        const size_t last = std::min(rows.size(), first + kRowsPerInsert);
        std::vector<ColumnValues> batch;
        batch.reserve(last - first);
        for (size_t i = first; i < last; ++i) {
            const SettingRow& r = *rows[i];
            batch.push_back({{QStringLiteral("管理处"), office},
                             {QStringLiteral("DH"), r.item},
                             {QStringLiteral("应税科目"), textOrNull(r.subjectCode)},
                             {QStringLiteral("SKDH"), r.skdh},
                             {QStringLiteral("SKXM"), r.skxm},
                             {QStringLiteral("税率"), r.rate.trimmed()}});
        }
        // When a batch fails, the batches before it were written inside the caller's transaction,
        // which the caller then leaves uncommitted.
        const auto written = insertRowsQuiet(db, QStringLiteral("税控盘收费项目设置"), batch);
        if (!written) {
            error = written.error();
            return false;
        }
    }
    return true;
}

// The same key as the settings window's numbering lock, so a reservation and a store of the
// numbering never overlap.
const QString kExportNumberingKey = QStringLiteral("设置管理处.编号字");

// Every write of a 管理处's settings waits here for the one before it, so
// what a save reads as stored is what that one left: two workstations adding
// one item at once would otherwise both find it new, and the second would
// meet the table's unique key with the database's words.
bool holdOfficeSettings(const QSqlDatabase& db, const QString& office, DbError& error)
{
    // The office code is appended to the key, so saves for different 管理处 do not wait on each
    // other.
    return takeNumberingLock(db, QStringLiteral("税控盘收费项目设置:") + office, &error);
}

}  // namespace

// ---- VAT invoice window

DbResult<QStringList> vatBillTypes()
{
    // 定额 = 0 keeps only the types without a fixed amount, which are the ones a VAT invoice is
    // issued on.
    auto rows = selectRowsQuiet(
        QStringLiteral("SELECT 票据类型代号, 票据类型 FROM 票据类型 WHERE 定额 = 0 ORDER BY 票据类型代号"));
    if (!rows) return rows.error();
    QStringList out;
    for (const Row& r : *rows) out << r.text(0) + QLatin1Char(' ') + r.text(1);
    return out;
}

DbResult<std::optional<ExportNumbering>> exportNumberingOf(const QString& officeCode)
{
    auto rows =
        selectRowsQuiet(QStringLiteral("SELECT 编号字, 起始编号 FROM 设置管理处 WHERE gyd_dh = ?"), {officeCode});
    if (!rows) return rows.error();
    if (rows->empty()) return std::optional<ExportNumbering>();
    const Row& r = rows->front();
    ExportNumbering n;
    // Each column is set only when not NULL, so ExportNumbering::complete() can tell a missing 编号字
    // or 起始编号 from a zero.
    if (!r.value(0).isNull()) n.prefix = r.value(0).toLongLong();
    if (!r.value(1).isNull()) n.start = r.value(1).toLongLong();
    return std::optional<ExportNumbering>(n);
}

DbResult<QStringList> booksHoldingFreeBill(const QString& number, const QStringList& books)
{
    // With no books the query is skipped, since an empty IN () list is not valid SQL.
    if (books.isEmpty()) return QStringList();
    // The number is bound first and the books after it, in the same order as the placeholders in
    // the statement.
    QVariantList values{number};
    for (const QString& b : books) values << b;
    auto rows = selectRowsQuiet(QStringLiteral("SELECT 入库单编号 FROM 票据 WHERE 票据编号 = ? AND 入库单编号 IN (") +
                                    placeholders(int(books.size())) +
                                    QStringLiteral(") AND 开票日期 IS NULL AND 作废日期 IS NULL AND 核销日期 IS NULL"
                                                   " ORDER BY 入库单编号"),
                                values);
    if (!rows) return rows.error();
    QStringList out;
    for (const Row& r : *rows) out << r.text(0);
    return out;
}

DbResult<std::vector<FreeBill>> freeBillsUpTo(const QString& book, const QString& number)
{
    auto rows =
        selectRowsQuiet(QStringLiteral("SELECT 票据编号, ID FROM 票据 WHERE 开票日期 IS NULL AND 作废日期 IS NULL"
                                       " AND 入库单编号 = ? AND 票据编号 <= ? ORDER BY 票据编号"),
                        {book, number});
    if (!rows) return rows.error();
    std::vector<FreeBill> out;
    for (const Row& r : *rows) out.push_back({r.text(0), r.value(1).toLongLong()});
    return out;
}

VoidOutcome voidPrintedWrong(const std::vector<FreeBill>& bills, const QString& user, const QDateTime& now)
{
    VoidOutcome out;
    const QSqlDatabase db = DbConnection();
    Transaction tx(db);
    if (!tx.isActive()) {
        out.error = tx.error();
        return out;
    }
    // Each bill is voided by its ID, and only while it is still neither issued nor voided, so a
    // bill another workstation took meanwhile matches no row.
    for (const FreeBill& b : bills) {
        Statement st(db,
                     QStringLiteral("UPDATE 票据 SET 作废日期 = ?, 作废原因 = '打印错误', 作废人 = ?"
                                    " WHERE ID = ? AND 开票日期 IS NULL AND 作废日期 IS NULL"),
                     {dateTimeValue(now), user, b.id});
        if (!st.exec()) {
            out.error = st.error();
            return out;
        }
        // A bill that matched no row ends the loop before commit, so the bills voided before it in
        // this transaction are not kept either. An empty list commits at once and reports Done.
        if (st.rowsAffected() != 1) {
            out.kind = VoidOutcome::Taken;
            out.taken = b.number;
            return out;
        }
    }
    if (!tx.commit()) {
        out.error = tx.error();
        return out;
    }
    out.kind = VoidOutcome::Done;
    return out;
}

ExportReservation reserveExportNumber(const QString& officeCode)
{
    return reserveExportNumber(DbConnection(), officeCode);
}

ExportReservation reserveExportNumber(const QSqlDatabase& db, const QString& officeCode)
{
    ExportReservation out;
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) {
        out.error = tx.error();
        return out;
    }
    // The settings window stores the numbering under the same key.
    if (!takeNumberingLock(db, kExportNumberingKey, &out.error)) return out;
    auto rows =
        selectRowsQuiet(db, QStringLiteral("SELECT 编号字, 起始编号 FROM 设置管理处 WHERE gyd_dh = ?"), {officeCode});
    if (!rows) {
        out.error = rows.error();
        return out;
    }
    if (rows->empty() || rows->front().value(0).isNull() || rows->front().value(1).isNull()) {
        out.kind = ExportReservation::NotSet;
        return out;
    }
    const qint64 prefix = rows->front().value(0).toLongLong();
    const qint64 start = rows->front().value(1).toLongLong();
    // The WHERE on the read 起始编号 makes the update match only the value just read. Example: with
    // start 41 stored, the file uses 41 and 42 is stored.
    auto n = executeQuiet(db, QStringLiteral("UPDATE 设置管理处 SET 起始编号 = ? WHERE gyd_dh = ? AND 起始编号 = ?"),
                          {start + 1, officeCode, start});
    if (!n) {
        out.error = n.error();
        return out;
    }
    // No matching row means the value changed after it was read; the error carries only a
    // description and kind stays Failed.
    if (*n != 1) {
        out.error.description = QStringLiteral("导出文件编号已被他人修改，请重试");
        return out;
    }
    if (!tx.commit()) {
        out.error = tx.error();
        return out;
    }
    out.kind = ExportReservation::Done;
    out.prefix = prefix;
    out.start = start;
    return out;
}

AdvanceOutcome advanceExportNumber(const QString& officeCode, qint64 readStart, DbError* error)
{
    // Example with readStart 41: a stored NULL or 40 becomes 42, and a stored 42 or 43 is kept as
    // it is.
    const qint64 next = readStart + 1;
    Statement st(QStringLiteral("UPDATE 设置管理处 SET 起始编号 = CASE WHEN 起始编号 IS NULL OR 起始编号 < ? THEN ? "
                                "ELSE 起始编号 END WHERE gyd_dh = ?"),
                 {next, next, officeCode});
    if (!st.exec()) {
        if (error) *error = st.error();
        return AdvanceOutcome::Failed;
    }
    // When the statement reports no rows affected, the outcome is NoRow.
    return st.rowsAffected() > 0 ? AdvanceOutcome::Done : AdvanceOutcome::NoRow;
}

// ---- Invoicing item settings window

DbResult<std::vector<OfficeEntry>> officesOfUser(const QString& employeeNumber)
{
    // The subquery gives the department codes of every post the employee holds; a 管理处 is listed
    // once however many of those posts lead to it.
    auto rows = selectRowsQuiet(
        QStringLiteral("SELECT gyd_dh, gyd_name FROM 设置管理处 WHERE 对应部门代号 IN ("
                       "SELECT 职能部门new.职能部门编号 FROM 岗位信息new INNER JOIN 职能部门new"
                       " ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号 WHERE 岗位信息new.工号 = ?)"
                       " ORDER BY gyd_dh"),
        {employeeNumber});
    if (!rows) return rows.error();
    std::vector<OfficeEntry> out;
    for (const Row& r : *rows) out.push_back({r.text(0), r.text(1)});
    return out;
}

DbResult<std::vector<FeeItem>> activeFeeItems()
{
    auto rows = selectRowsQuiet(
        QStringLiteral("SELECT SETUPSFXM.DH, SETUPSFXM.XM, SETUPSFXM.显示名称, 财务科目.科目代号, 财务科目.科目名称"
                       " FROM SETUPSFXM LEFT JOIN 财务科目 ON SETUPSFXM.应税科目 = 财务科目.科目代号"
                       " WHERE SETUPSFXM.终止日期 IS NULL ORDER BY SETUPSFXM.DH"));
    if (!rows) return rows.error();
    // Columns are found by name because both joined tables are read in one select list.
    const ColumnPositions at(*rows);
    const int code = at(u"DH"), name = at(u"XM"), shown = at(u"显示名称"), subject = at(u"科目代号"),
              subjectName = at(u"科目名称");
    std::vector<FeeItem> out;
    // An item with no 终止日期 counts as in use.
    for (const Row& r : *rows)
        out.push_back({r.text(code), r.text(name), r.text(shown), subjectText(r, subject, subjectName)});
    return out;
}

DbResult<std::vector<Subject>> subjectsByLevel()
{
    auto rows = selectRowsQuiet(QStringLiteral("SELECT 科目代号, 科目名称, 上级科目代号 FROM 财务科目"));
    if (!rows) return rows.error();
    std::vector<Subject> out;
    for (const Row& r : *rows) out.push_back({r.text(0), r.text(1), r.text(2)});
    // Shorter codes come first, so a superior subject comes before the subjects below it when code
    // length follows level. Example: "2", "101", "10" sort as "2", "10", "101".
    std::stable_sort(out.begin(), out.end(), [](const Subject& a, const Subject& b) {
        if (a.code.size() != b.code.size()) return a.code.size() < b.code.size();
        return a.code < b.code;
    });
    return out;
}

DbResult<std::vector<StoredSetting>> storedSettingsOf(const QString& officeCode)
{
    auto rows =
        selectRowsQuiet(QStringLiteral("SELECT S.ID, S.DH, S.SKDH, S.SKXM, S.税率, 财务科目.科目代号, 财务科目.科目名称"
                                       " FROM 税控盘收费项目设置 S LEFT JOIN 财务科目 ON S.应税科目 = 财务科目.科目代号"
                                       " WHERE S.管理处 = ? ORDER BY S.ID"),
                        {officeCode});
    if (!rows) return rows.error();
    const ColumnPositions at(*rows);
    const int id = at(u"ID"), code = at(u"DH"), taxCode = at(u"SKDH"), taxName = at(u"SKXM"), rate = at(u"税率"),
              subject = at(u"科目代号"), subjectName = at(u"科目名称");
    std::vector<StoredSetting> out;
    for (const Row& r : *rows)
        out.push_back({r.value(id).toLongLong(), r.text(code), r.text(taxCode), r.text(taxName),
                       rateText(r.value(rate)), subjectText(r, subject, subjectName)});
    return out;
}

namespace {

// Two texts of one column, NULL and empty alike (both show as an empty cell).
bool sameText(const QVariant& stored, const QString& loaded)
{
    // Example: a stored NULL and a loaded "" count as the same text.
    return (stored.isNull() ? QString() : stored.toString()) == loaded;
}

// The items stored for the 管理处 now: a new row for one of them was stored
// by another workstation since the grid was loaded.
std::optional<QSet<QString>> itemsStoredFor(const QSqlDatabase& db, const QString& officeCode, DbError& error)
{
    // Read after holdOfficeSettings, so no other save can add an item between this read and this
    // save's inserts.
    auto stored =
        selectRowsQuiet(db, QStringLiteral("SELECT DH FROM 税控盘收费项目设置 WHERE 管理处 = ?"), {officeCode});
    if (!stored) {
        error = stored.error();
        return std::nullopt;
    }
    QSet<QString> items;
    for (const Row& item : *stored) items.insert(item.text(0));
    return items;
}

bool unchanged(const SettingRow& r, const std::optional<LoadedSetting>& was)
{
    // A row without loaded values never counts as unchanged. The rate is compared trimmed, as it
    // is when stored.
    return was && was->subjectCode == r.subjectCode && was->skdh == r.skdh && was->skxm == r.skxm &&
           was->rate == r.rate.trimmed();
}

enum class SettingWrite { Done, Gone, ChangedMeanwhile, Failed };

// Writes the columns of a stored row the user changed, each only while it
// still holds the value loaded.
SettingWrite updateChangedColumns(const QSqlDatabase& db, const QString& officeCode, const SettingRow& r,
                                  const std::optional<LoadedSetting>& was, DbError& error)
{
    // A write on the row holds it to the end of the transaction, so no
    // other save comes between the comparison and this save's write.
    auto held = executeQuiet(db, QStringLiteral("UPDATE 税控盘收费项目设置 SET DH = DH WHERE ID = ? AND 管理处 = ?"),
                             {r.id, officeCode});
    if (!held) {
        error = held.error();
        return SettingWrite::Failed;
    }
    if (*held == 0) return SettingWrite::Gone;
    auto now = selectRowsQuiet(
        db, QStringLiteral("SELECT 应税科目, SKDH, SKXM, 税率 FROM 税控盘收费项目设置 WHERE ID = ?"), {r.id});
    if (!now) {
        error = now.error();
        return SettingWrite::Failed;
    }
    if (now->empty()) return SettingWrite::Gone;
    const Row& stored = now->front();
    // With no loaded values, `before` is empty. The checks below then apply only when `was` is
    // present, so every column is written.
    const LoadedSetting before = was.value_or(LoadedSetting{});
    QStringList sets;
    QVariantList values;
    bool changedMeanwhile = false;
    auto take = [&](const char* column, const QString& loadedText, const QVariant& storedNow, const QString& newText,
                    const QVariant& bound) {
        // A column the user did not edit is left out of the SET list, so another workstation's
        // change to it survives.
        if (was && newText == loadedText) return;  // left alone: stays as stored
        // An edited column whose stored value no longer matches what was loaded stops this row.
        // The check covers all four columns before anything is written.
        if (was && !sameText(storedNow, loadedText)) changedMeanwhile = true;
        sets << QString::fromUtf8(column) + QStringLiteral(" = ?");
        values << bound;
    };
    take("应税科目", before.subjectCode, stored.value(QStringLiteral("应税科目")), r.subjectCode,
         textOrNull(r.subjectCode));
    take("SKDH", before.skdh, stored.value(QStringLiteral("SKDH")), r.skdh, r.skdh);
    take("SKXM", before.skxm, stored.value(QStringLiteral("SKXM")), r.skxm, r.skxm);
    // The stored rate goes through rateText so that a stored 6.0000 compares equal to a loaded
    // "6".
    const QVariant rateNow =
        stored.isNull(QStringLiteral("税率")) ? QVariant() : QVariant(rateText(stored.value(QStringLiteral("税率"))));
    take("税率", before.rate, rateNow, r.rate.trimmed(), r.rate.trimmed());
    // Nothing is written for this row in this case; the updates of earlier rows stay inside the
    // uncommitted transaction.
    if (changedMeanwhile) return SettingWrite::ChangedMeanwhile;
    if (sets.isEmpty()) return SettingWrite::Done;
    auto written = executeQuiet(db,
                                QStringLiteral("UPDATE 税控盘收费项目设置 SET ") + sets.join(QStringLiteral(", ")) +
                                    QStringLiteral(" WHERE ID = ?"),
                                values + QVariantList{r.id});
    if (!written) {
        error = written.error();
        return SettingWrite::Failed;
    }
    return SettingWrite::Done;
}

}  // namespace

SettingsSaveOutcome saveSettings(const QString& officeCode, const std::vector<SettingRow>& rows,
                                 const std::vector<std::optional<LoadedSetting>>& loaded)
{
    return saveSettings(DbConnection(), officeCode, rows, loaded);
}

SettingsSaveOutcome saveSettings(const QSqlDatabase& db, const QString& officeCode, const std::vector<SettingRow>& rows,
                                 const std::vector<std::optional<LoadedSetting>>& loaded)
{
    SettingsSaveOutcome out;
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) {
        out.error = tx.error();
        return out;
    }
    if (!holdOfficeSettings(db, officeCode, out.error)) return out;
    // Records the kind and the row index and returns without commit, so every update made so far
    // in this save is not kept.
    auto refuse = [&](SettingsSaveOutcome::Kind kind, size_t i) {
        out.kind = kind;
        out.row = i;
        return out;
    };
    const auto taken = itemsStoredFor(db, officeCode, out.error);
    // out.error is already set by itemsStoredFor, and kind stays Failed.
    if (!taken) return out;
    std::vector<const SettingRow*> inserts;
    for (size_t i = 0; i < rows.size(); ++i) {
        const SettingRow& r = rows[i];
        // A `loaded` shorter than `rows` gives the extra rows no loaded values.
        const std::optional<LoadedSetting> was = i < loaded.size() ? loaded[i] : std::nullopt;
        if (r.id == 0) {
            // Another workstation stored this item since the grid was loaded. It is reported as
            // RowChanged, with that row's index.
            if (taken->contains(r.item)) return refuse(SettingsSaveOutcome::RowChanged, i);
            // Inserts wait until every stored row has been checked, so a refusal after them writes
            // nothing.
            inserts.push_back(&r);
            continue;
        }
        if (unchanged(r, was)) continue;  // not written, whatever another workstation did with it since
        switch (updateChangedColumns(db, officeCode, r, was, out.error)) {
        case SettingWrite::Done: break;
        case SettingWrite::Gone: return refuse(SettingsSaveOutcome::RowGone, i);
        case SettingWrite::ChangedMeanwhile: return refuse(SettingsSaveOutcome::RowChanged, i);
        case SettingWrite::Failed: return out;
        }
    }
    if (!insertSettings(db, officeCode, inserts, out.error)) return out;
    if (!tx.commit()) {
        out.error = tx.error();
        return out;
    }
    out.kind = SettingsSaveOutcome::Saved;
    return out;
}

DbResult<int> applySettings(const QString& target, const std::vector<SettingRow>& rows)
{
    return applySettings(DbConnection(), target, rows);
}

DbResult<int> applySettings(const QSqlDatabase& db, const QString& target, const std::vector<SettingRow>& rows)
{
    // Returns 0 before any transaction or lock, so an empty source never clears the target.
    if (rows.empty()) return 0;
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) return tx.error();
    DbError held;
    if (!holdOfficeSettings(db, target, held)) return held;
    // The target's rows are all deleted before the new rows go in, under the same lock and in the
    // same transaction, so the two steps commit together or not at all.
    Statement del(db, QStringLiteral("DELETE FROM 税控盘收费项目设置 WHERE 管理处 = ?"), {target});
    if (!del.exec()) return del.error();
    DbError error;
    std::vector<const SettingRow*> inserts;
    for (const SettingRow& r : rows) inserts.push_back(&r);
    if (!insertSettings(db, target, inserts, error)) return error;
    if (!tx.commit()) return tx.error();
    // The count is the number of rows inserted.
    return int(rows.size());
}

// ---- Export numbering panel

NumberingOutcome storeExportNumbering(const QString& officeCode, qint64 prefix, qint64 start)
{
    NumberingOutcome out;
    const QSqlDatabase db = DbConnection();
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) {
        out.error = tx.error();
        return out;
    }
    if (!takeNumberingLock(db, kExportNumberingKey, &out.error)) return out;
    // Any other 管理处 already holding this 编号字 refuses the store; the lock keeps two panels from
    // both passing this check.
    auto used = selectRowsQuiet(db, QStringLiteral("SELECT gyd_dh FROM 设置管理处 WHERE gyd_dh <> ? AND 编号字 = ?"),
                                {officeCode, prefix});
    if (!used) {
        out.error = used.error();
        return out;
    }
    if (!used->empty()) {
        out.kind = NumberingOutcome::PrefixUsed;
        return out;
    }
    auto own =
        selectRowsQuiet(db, QStringLiteral("SELECT 编号字, 起始编号 FROM 设置管理处 WHERE gyd_dh = ?"), {officeCode});
    if (!own) {
        out.error = own.error();
        return out;
    }
    if (own->empty()) {
        out.kind = NumberingOutcome::NoRow;
        return out;
    }
    const Row& r = own->front();
    // The lower bound applies only when the 编号字 stays the same. Example: stored 3 and 41, then
    // storing 3 and 40 gives TooLow with lowest 41, while storing 4 and 1 is accepted. A NULL 起始编号
    // gives lowest 1.
    if (!r.value(0).isNull() && r.value(0).toLongLong() == prefix) {
        const qint64 lowest = r.value(1).isNull() ? 1 : r.value(1).toLongLong();
        if (start < lowest) {
            out.kind = NumberingOutcome::TooLow;
            out.lowest = lowest;
            return out;
        }
    }
    auto n = executeQuiet(db, QStringLiteral("UPDATE 设置管理处 SET 编号字 = ?, 起始编号 = ? WHERE gyd_dh = ?"),
                          {prefix, start, officeCode});
    if (!n) {
        out.error = n.error();
        return out;
    }
    // The row can vanish between the read and the update, which is reported as NoRow as well.
    if (*n == 0) {
        out.kind = NumberingOutcome::NoRow;
        return out;
    }
    if (!tx.commit()) {
        out.error = tx.error();
        return out;
    }
    out.kind = NumberingOutcome::Done;
    return out;
}

// Lists every table and column the statements above name, so the schema test fails when the
// database lacks one of them.
std::vector<std::pair<QString, QString>> columnsNamedByVatStore()
{
    std::vector<std::pair<QString, QString>> out;
    const auto add = schema::columnAdder(out);
    add("设置管理处", {"gyd_dh", "gyd_name", "对应部门代号", "编号字", "起始编号"});
    add("票据类型", {"票据类型代号", "票据类型", "定额"});
    add("票据", {"ID", "入库单编号", "票据编号", "开票日期", "作废日期", "核销日期", "作废原因", "作废人"});
    add("岗位信息new", {"职能部门代号", "工号"});
    add("职能部门new", {"职能部门编号"});
    add("SETUPSFXM", {"DH", "XM", "显示名称", "应税科目", "终止日期"});
    add("财务科目", {"科目代号", "科目名称", "上级科目代号"});
    add("税控盘收费项目设置", {"ID", "管理处", "DH", "应税科目", "SKDH", "SKXM", "税率"});
    return out;
}

}  // namespace corvane::receipts
