/*
 * Reads and writes a contract's receipt or payment instalments and its performance nodes.
 * planTable supplies the table and column names for each kind. savePlan, clearPlan and the node
 * adds, changes and checks open a write transaction and hold the contract row through
 * holdContract. They then change rows, commit only when every step went well, and return early
 * otherwise. Updates append the values as loaded as further conditions, so a row changed elsewhere
 * matches nothing. rowExists then tells a changed row from a deleted one. Money recorded against
 * an instalment keeps it from being deleted and limits how low its amount may be saved.
 */
#include "plans/PlanStore.h"

#include "contracts/ContractStore.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "platform/Amounts.h"

#include <QSet>
#include <functional>
#include <utility>

namespace corvane::plans {

namespace {

// The performance-node table that every node query here names.
const QString kNodes = QStringLiteral("合同履行计划表");

// An absent date is passed to dateValue as an invalid QDate; this form takes no connection and
// serves the node guards.
QVariant dateOrNull(const std::optional<QDate>& date) { return dateValue(date.value_or(QDate())); }
// As `db`'s engine keeps it: the plan save may run on another workstation's
// connection, in another thread.
QVariant dateOrNull(const QSqlDatabase& db, const std::optional<QDate>& date)
{
    return dateValue(dialectOf(db), date.value_or(QDate()));
}

}  // namespace

// The subset of `ids` that at least one receipt or payment record names. Unlike heldByRecords, it
// counts void payments too. With no ids it returns an empty set without running a query.
DbResult<QSet<qint64>> heldByMoney(const QSqlDatabase& db, PlanKind kind, const std::vector<qint64>& ids)
{
    QSet<qint64> out;
    if (ids.empty()) return out;
    QVariantList values;
    for (const qint64 id : ids) values << id;
    // One placeholder per id, bound in the order of `ids`.
    const QString in = QStringLiteral(" IN (") + placeholders(int(ids.size())) + QStringLiteral(")");
    const QString sql =
        kind == PlanKind::Receipt
            ? QStringLiteral("SELECT DISTINCT 合同收款计划ID FROM 合同收款记录 WHERE 合同收款计划ID") + in
            : QStringLiteral("SELECT DISTINCT 合同付款计划ID FROM 合同付款记录 WHERE 合同付款计划ID") + in;
    const auto rows = selectRowsQuiet(db, sql, values);
    if (!rows) return rows.error();
    for (const Row& r : *rows) out.insert(r.value(0).toLongLong());
    return out;
}

// The IDs of the plan rows matching `condition`, read through the dialect's locking select inside
// the caller's transaction. `condition` may end in ORDER BY, as clearPlan's does.
DbResult<std::vector<qint64>> holdInstalments(const QSqlDatabase& db, const PlanTable& t, const QString& condition,
                                              const QVariantList& values)
{
    const auto rows =
        selectRowsQuiet(db, dialect::lockingSelect(dialectOf(db), QStringLiteral("ID"), t.table, condition), values);
    if (!rows) return rows.error();
    std::vector<qint64> ids;
    ids.reserve(rows->size());
    for (const Row& r : *rows) ids.push_back(r.value(0).toLongLong());
    return ids;
}

namespace {

// Whether the row of that ID is still there; no value when the read failed.
std::optional<bool> rowExists(const QSqlDatabase& db, const QString& table, qint64 id, DbError& error)
{
    // Any row coming back means the row exists. A failed execute or fetch sets `error` and gives
    // no value.
    Statement probe(db, QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE ID = ?"), {id});
    if (!probe.exec()) {
        error = probe.error();
        return std::nullopt;
    }
    const bool exists = probe.next();
    // next() returns false both at the end and on a failed fetch; only the statement's error tells
    // the two apart.
    if (probe.error().isValid()) {
        error = probe.error();
        return std::nullopt;
    }
    return exists;
}

// What the instalment's records hold: every receipt, or every payment not
// void; no value when the read failed.
std::optional<qint64> heldByRecords(const QSqlDatabase& db, PlanKind kind, qint64 id, DbError& error)
{
    // Payments whose 作废 is neither NULL nor 0 do not count; receipts have no such filter.
    const QString sql = kind == PlanKind::Receipt
                            ? QStringLiteral("SELECT 收款金额 FROM 合同收款记录 WHERE 合同收款计划ID = ?")
                            : QStringLiteral(
                                  "SELECT 付款金额 FROM 合同付款记录 WHERE 合同付款计划ID = ? "
                                  "AND (作废 IS NULL OR 作废 = 0)");
    // Summed here, not by the server: SQLite would add binary fractions.
    Statement st(db, sql, {id});
    if (!st.exec()) {
        error = st.error();
        return std::nullopt;
    }
    qint64 sum = 0;
    // An amount for which centsOf gives no value adds nothing. Example: records of 300.00 and
    // 200.00 hold 50000 cents.
    while (st.next())
        if (const auto cents = centsOf(st.value(0))) sum += *cents;
    if (st.error().isValid()) {
        error = st.error();
        return std::nullopt;
    }
    return sum;
}

bool unchanged(const InstalmentToSave& r, const StoredInstalment& loaded)
{
    // All four values must match for a row to count as untouched. The condition text is compared
    // here even though the update's guards leave it out.
    return r.date == loaded.date && r.amount == loaded.amount && r.balance == loaded.balance &&
           r.condition == loaded.condition;
}

}  // namespace

PlanKind planOfCategory(const QString& category)
{
    // Every category other than 收款合同 maps to payments.
    return category == contract::收款合同 ? PlanKind::Receipt : PlanKind::Payment;
}

PlanTable planTable(PlanKind kind)
{
    // Both tables name their balance column 余额; only the table, date, amount and condition names
    // differ.
    if (kind == PlanKind::Receipt)
        return {QStringLiteral("合同收款计划表"), QStringLiteral("收款日期"), QStringLiteral("收款金额"),
                QStringLiteral("余额"), QStringLiteral("收款条件")};
    return {QStringLiteral("合同付款计划表"), QStringLiteral("付款日期"), QStringLiteral("付款金额"),
            QStringLiteral("余额"), QStringLiteral("付款条件")};
}

DbResult<std::vector<StoredInstalment>> instalmentsOf(PlanKind kind, const QString& number)
{
    // Reads on the default connection, outside any save's transaction.
    const PlanTable t = planTable(kind);
    // Undated rows come first, then rows by date, with ID breaking ties.
    Statement st(QStringLiteral("SELECT ID, 合同编号, ") + t.date + QStringLiteral(", ") + t.amount +
                     QStringLiteral(", ") + t.balance + QStringLiteral(", ") + t.condition + QStringLiteral(" FROM ") +
                     t.table + QStringLiteral(" WHERE 合同编号 = ? ORDER BY CASE WHEN ") + t.date +
                     QStringLiteral(" IS NULL THEN 0 ELSE 1 END, ") + t.date + QStringLiteral(", ID"),
                 {number});
    if (!st.exec()) return st.error();
    // Positions are looked up by column name, so reordering the SELECT list needs no change below.
    const ColumnPositions at(st);
    const int id = at(u"ID"), contract = at(u"合同编号"), date = at(t.date), amount = at(t.amount),
              balance = at(t.balance), condition = at(t.condition);
    std::vector<StoredInstalment> out;
    while (st.next()) {
        StoredInstalment s;
        s.id = st.value(id).toLongLong();
        s.number = st.value(contract).toString();
        s.date = optionalDate(st.value(date));
        s.amount = centsOf(st.value(amount));
        s.balance = centsOf(st.value(balance));
        s.condition = st.value(condition).toString();
        out.push_back(std::move(s));
    }
    // Checked after the loop, because a fetch that failed midway ends the loop just as the last
    // row does.
    if (st.error().isValid()) return st.error();
    return out;
}

namespace {

// A saved row's values, each beside its column: an insert writes them under
// the contract's number, an update in their order.
ColumnValues instalmentValues(const QSqlDatabase& db, const PlanTable& t, const InstalmentToSave& r)
{
    // Date, amount, balance, condition, in this order; an update's SET clause and its bound values
    // follow it.
    return {{t.date, dateOrNull(db, r.date)},
            {t.amount, amountOrNull(r.amount)},
            {t.balance, amountOrNull(r.balance)},
            {t.condition, textOrNull(r.condition)}};
}

// What became of one saved row; the save stops at any but Written.
struct RowWrite {
    enum Kind { Written, Gone, Changed, BelowRecords, Failed };
    // Failed is the default, so `return {}` reports a failure whose details are in the caller's
    // error.
    Kind kind = Failed;
    qint64 held = 0;  // BelowRecords: what the row's records hold
};

// A saved row the user left as loaded is not written, whatever another
// workstation wrote into it since; but a row deleted meanwhile stops the save.
RowWrite keepUnchangedRow(const QSqlDatabase& db, const PlanTable& t, qint64 id, DbError& error)
{
    // No write, only the existence probe: a failed probe gives Failed, and a missing row gives
    // Gone.
    const auto exists = rowExists(db, t.table, id, error);
    if (!exists) return {};
    return {*exists ? RowWrite::Written : RowWrite::Gone};
}

// A saved row rewritten from `values`, only while its stored date, amount
// and balance are still those loaded, and never below what its records hold.
RowWrite updateSavedRow(const QSqlDatabase& db, PlanKind kind, const PlanTable& t, const InstalmentToSave& r,
                        DbError& error)
{
    // Every value is rewritten, condition included, but only date, amount and balance are guarded.
    QStringList set;
    QVariantList bound;
    for (const auto& [column, value] : instalmentValues(db, t, r)) {
        set << column + QStringLiteral(" = ?");
        bound << value;
    }
    QString sql = QStringLiteral("UPDATE ") + t.table + QStringLiteral(" SET ") + set.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE ID = ?");
    // The ID is bound after the SET values and before anything appendAsLoaded binds.
    bound << *r.id;
    // A row with an ID but no loaded values is written with no guard beyond its ID.
    if (r.loaded) {
        appendAsLoaded(sql, bound, t.date, dateOrNull(db, r.loaded->date));
        appendAsLoaded(sql, bound, t.amount, amountOrNull(r.loaded->amount));
        appendAsLoaded(sql, bound, t.balance, amountOrNull(r.loaded->balance));
    }
    Statement st(db, sql, bound);
    if (!st.exec()) {
        error = st.error();
        return {};
    }
    // Nothing matched: either the row is gone or a guarded value differs from what was loaded.
    if (st.rowsAffected() < 1) {
        const auto exists = rowExists(db, t.table, *r.id, error);
        if (!exists) return {};
        return {*exists ? RowWrite::Changed : RowWrite::Gone};
    }
    // Read after the update, which holds the row: a receipt or payment
    // recording against it meanwhile has committed or waits for us.
    const auto held = heldByRecords(db, kind, *r.id, error);
    if (!held) return {};
    // A NULL amount counts as 0. Records holding 50000 cents stop an amount of 40000, reporting
    // held 50000; a row with no records accepts any amount.
    if (*held > 0 && r.amount.value_or(0) < *held) return {RowWrite::BelowRecords, *held};
    return {RowWrite::Written};
}

// The save stopped at row `index`, nothing of it to be committed.
PlanSaveOutcome stoppedAt(size_t index, const RowWrite& w, DbError error)
{
    // Gone, Changed and BelowRecords record the 0-based row index, and BelowRecords also records
    // what the records hold. Written and Failed carry only the error and leave the outcome's kind
    // at its default.
    PlanSaveOutcome out;
    out.error = std::move(error);
    switch (w.kind) {
    case RowWrite::Gone: out.kind = PlanSaveOutcome::RowGone; break;
    case RowWrite::Changed: out.kind = PlanSaveOutcome::RowChanged; break;
    case RowWrite::BelowRecords: out.kind = PlanSaveOutcome::BelowRecords; break;
    case RowWrite::Written:
    case RowWrite::Failed: return out;
    }
    out.goneRow = int(index);
    out.held = w.held;
    return out;
}

}  // namespace

PlanSaveOutcome savePlan(PlanKind kind, const contract::OpenedContract& contract,
                         const std::vector<InstalmentToSave>& rows)
{
    // The same save, on the default connection.
    return savePlan(DbConnection(), kind, contract, rows);
}

PlanSaveOutcome savePlan(const QSqlDatabase& db, PlanKind kind, const contract::OpenedContract& contract,
                         const std::vector<InstalmentToSave>& rows)
{
    PlanSaveOutcome out;
    const PlanTable t = planTable(kind);
    const QString& number = contract.number;
    // The write lock from the start on SQLite, as a receipt or payment holds
    // it: what the records hold is read with no record coming in between.
    Transaction tx(db, Transaction::Write);
    // A transaction that did not begin reports only its error.
    if (!tx.isActive()) {
        out.error = tx.error();
        return out;
    }
    // Held before any instalment, as a payment holds it: a delete of the
    // contract on another workstation either waits for this save or has
    // left nothing to save under; by its id, as a number may have passed to
    // a later contract.
    switch (contract::holdContract(db, contract, &out.error)) {
    case contract::ContractHold::Held: break;
    case contract::ContractHold::Gone: out.kind = PlanSaveOutcome::ContractGone; return out;
    case contract::ContractHold::Failed: return out;
    }
    out.ids.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const InstalmentToSave& r = rows[i];
        // A new row is inserted under the contract's number ahead of its four values, with no
        // guard and no records check. Its new ID joins `ids` in row order.
        if (!r.id) {
            ColumnValues row{{QStringLiteral("合同编号"), number}};
            for (auto& value : instalmentValues(db, t, r)) row.push_back(std::move(value));
            const auto id = insertReturningIdQuiet(db, t.table, row, QStringLiteral("ID"));
            if (!id) return stoppedAt(i, {}, id.error());
            out.ids.push_back(*id);
            continue;
        }
        DbError error;
        // An untouched loaded row is only probed; every other saved row goes through the guarded
        // update.
        const RowWrite w = r.loaded && unchanged(r, *r.loaded) ? keepUnchangedRow(db, t, *r.id, error)
                                                               : updateSavedRow(db, kind, t, r, error);
        // The first row that is not written ends the save before the commit, and the returned
        // outcome carries no IDs.
        if (w.kind != RowWrite::Written) return stoppedAt(i, w, error);
        out.ids.push_back(*r.id);
    }
    if (!tx.commit()) {
        out.error = tx.error();
        // IDs are cleared, so a failed commit returns none.
        out.ids.clear();
        return out;
    }
    out.kind = PlanSaveOutcome::Saved;
    return out;
}

// Deletes one instalment only when no receipt or payment record names it, void payments included.
// It holds the instalment row but not the contract.
DeleteOutcome deleteInstalment(PlanKind kind, qint64 id)
{
    DeleteOutcome out;
    const QSqlDatabase db = DbConnection();
    const PlanTable t = planTable(kind);
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) {
        out.error = tx.error();
        return out;
    }
    const auto held = holdInstalments(db, t, QStringLiteral("ID = ?"), {id});
    if (!held) {
        out.error = held.error();
        return out;
    }
    // No row has that ID.
    if (held->empty()) {
        out.kind = DeleteOutcome::Gone;
        return out;
    }
    const auto money = heldByMoney(db, kind, *held);
    if (!money) {
        out.error = money.error();
        return out;
    }
    // Any record, even a void payment, keeps the row.
    if (!money->isEmpty()) {
        out.kind = DeleteOutcome::HasRecords;
        return out;
    }
    const auto deleted =
        executeQuiet(db, QStringLiteral("DELETE FROM ") + t.table + QStringLiteral(" WHERE ID = ?"), {id});
    if (!deleted) {
        out.error = deleted.error();
        return out;
    }
    if (!tx.commit()) {
        out.error = tx.error();
        return out;
    }
    out.kind = DeleteOutcome::Deleted;
    return out;
}

// Deletes every instalment of the contract that no record names and keeps the rest. `kept` is the
// count left under the number, read in the same transaction. Example: five rows, two of them with
// records, gives three deleted and kept 2.
ClearOutcome clearPlan(PlanKind kind, const contract::OpenedContract& contract)
{
    ClearOutcome out;
    const QSqlDatabase db = DbConnection();
    const PlanTable t = planTable(kind);
    const QString& number = contract.number;
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) {
        out.error = tx.error();
        return out;
    }
    switch (contract::holdContract(db, contract, &out.error)) {
    case contract::ContractHold::Held: break;
    case contract::ContractHold::Gone: out.contractGone = true; return out;
    case contract::ContractHold::Failed: return out;
    }
    // In the order of their IDs, as every clear takes them.
    const auto held = holdInstalments(db, t, QStringLiteral("合同编号 = ? ORDER BY ID"), {number});
    if (!held) {
        out.error = held.error();
        return out;
    }
    const auto money = heldByMoney(db, kind, *held);
    if (!money) {
        out.error = money.error();
        return out;
    }
    QVariantList free;
    // The free IDs stay in ID order, as holdInstalments read them.
    for (const qint64 id : *held)
        if (!money->contains(id)) free << id;
    // Skipped when every row has records.
    if (!free.isEmpty()) {
        const auto deleted = executeQuiet(db,
                                          QStringLiteral("DELETE FROM ") + t.table + QStringLiteral(" WHERE ID IN (") +
                                              placeholders(int(free.size())) + QStringLiteral(")"),
                                          free);
        if (!deleted) {
            out.error = deleted.error();
            return out;
        }
    }
    const auto left = selectValueQuiet(
        db, QStringLiteral("SELECT COUNT(*) FROM ") + t.table + QStringLiteral(" WHERE 合同编号 = ?"), {number});
    if (!left) {
        out.error = left.error();
        return out;
    }
    out.kept = left->toInt();
    if (!tx.commit()) {
        out.error = tx.error();
        return out;
    }
    // ok is set only after the commit succeeds.
    out.ok = true;
    return out;
}

// ---- Performance nodes

DbResult<std::vector<Node>> nodesOf(const QString& number)
{
    // Same order as the instalments: undated nodes first, then by date, then by ID.
    Statement st(QStringLiteral("SELECT ID, 阶段, 要求, 时间节点, 完成情况, 检查人, 检查日期 FROM ") + kNodes +
                     QStringLiteral(" WHERE 合同编号 = ? ORDER BY CASE WHEN 时间节点 IS NULL THEN 0 ELSE 1 END, "
                                    "时间节点, ID"),
                 {number});
    if (!st.exec()) return st.error();
    const ColumnPositions at(st);
    const int id = at(u"ID"), stage = at(u"阶段"), requirement = at(u"要求"), due = at(u"时间节点"),
              progress = at(u"完成情况"), checker = at(u"检查人"), checked = at(u"检查日期");
    std::vector<Node> out;
    while (st.next()) {
        Node n;
        n.id = st.value(id).toLongLong();
        n.阶段 = st.value(stage).toString();
        n.要求 = st.value(requirement).toString();
        n.时间节点 = optionalDate(st.value(due));
        n.完成情况 = st.value(progress).toString();
        n.检查人 = st.value(checker).toString();
        n.检查日期 = optionalDate(st.value(checked));
        out.push_back(std::move(n));
    }
    if (st.error().isValid()) return st.error();
    return out;
}

namespace {

// A write of the contract's nodes: its transaction, begun with the contract
// held. `write` runs only while the contract is there; its kind is the
// outcome's, committed when Done.
NodeWrite::Kind writeNodes(const contract::OpenedContract& contract, DbError& error,
                           const std::function<NodeWrite::Kind(const QSqlDatabase&)>& write)
{
    // Every node add, change and check runs here on the default connection; deleteNode does not.
    const QSqlDatabase db = DbConnection();
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) {
        error = tx.error();
        return NodeWrite::Failed;
    }
    switch (contract::holdContract(db, contract, &error)) {
    case contract::ContractHold::Held: break;
    case contract::ContractHold::Gone: return NodeWrite::ContractGone;
    case contract::ContractHold::Failed: return NodeWrite::Failed;
    }
    // Any kind but Done returns before the commit; the callback has already set `error` where
    // there is one.
    const NodeWrite::Kind kind = write(db);
    if (kind != NodeWrite::Done) return kind;
    if (!tx.commit()) {
        error = tx.error();
        return NodeWrite::Failed;
    }
    return NodeWrite::Done;
}

// Runs a node update conditional on what was loaded; Gone or Changed when it
// wrote nothing.
NodeWrite::Kind runNodeUpdate(const QSqlDatabase& db, const QString& sql, const QVariantList& values, qint64 id,
                              DbError& error)
{
    // Any row changed means Done. Otherwise the probe tells a deleted node from one whose guarded
    // values changed.
    Statement st(db, sql, values);
    if (!st.exec()) {
        error = st.error();
        return NodeWrite::Failed;
    }
    if (st.rowsAffected() > 0) return NodeWrite::Done;
    const auto exists = rowExists(db, kNodes, id, error);
    if (!exists) return NodeWrite::Failed;
    return *exists ? NodeWrite::Changed : NodeWrite::Gone;
}

}  // namespace

NodeWrite addNode(const contract::OpenedContract& contract, const QString& 阶段, const QString& 要求,
                  const QDate& 时间节点)
{
    NodeWrite out;
    // The id is filled only on Done; the fields set below take the given values whatever the
    // outcome.
    out.kind = writeNodes(contract, out.error, [&](const QSqlDatabase& db) {
        const auto id = insertReturningIdQuiet(db, kNodes,
                                               {{QStringLiteral("合同编号"), contract.number},
                                                {QStringLiteral("阶段"), 阶段},
                                                {QStringLiteral("要求"), textOrNull(要求)},
                                                {QStringLiteral("时间节点"), dateValue(时间节点)}},
                                               QStringLiteral("ID"));
        if (!id) {
            out.error = id.error();
            return NodeWrite::Failed;
        }
        out.stored.id = *id;
        return NodeWrite::Done;
    });
    out.stored.阶段 = 阶段;
    out.stored.要求 = 要求;
    out.stored.时间节点 = 时间节点;
    return out;
}

NodeWrite changeNode(const contract::OpenedContract& contract, const Node& loaded, const QString& 阶段,
                     const QString& 要求, const QDate& 时间节点)
{
    NodeWrite out;
    const qint64 id = loaded.id;
    QString sql =
        QStringLiteral("UPDATE ") + kNodes + QStringLiteral(" SET 阶段 = ?, 要求 = ?, 时间节点 = ? WHERE ID = ?");
    // Bound in the SQL's order: the three new values, the ID, then the loaded values
    // appendAsLoaded adds.
    QVariantList values{阶段, textOrNull(要求), dateValue(时间节点), id};
    // Only 阶段, 要求 and 时间节点 are guarded, so a check recorded meanwhile does not stop the change.
    appendAsLoaded(sql, values, QStringLiteral("阶段"), loaded.阶段);
    appendAsLoaded(sql, values, QStringLiteral("要求"), loaded.要求);
    appendAsLoaded(sql, values, QStringLiteral("时间节点"), dateOrNull(loaded.时间节点));
    out.kind = writeNodes(contract, out.error,
                          [&](const QSqlDatabase& db) { return runNodeUpdate(db, sql, values, id, out.error); });
    out.stored.id = id;
    out.stored.阶段 = 阶段;
    out.stored.要求 = 要求;
    out.stored.时间节点 = 时间节点;
    return out;
}

NodeWrite recordCheck(const contract::OpenedContract& contract, const Node& loaded, const QString& 完成情况,
                      const QString& 检查人, const QDate& 检查日期)
{
    NodeWrite out;
    const qint64 id = loaded.id;
    QString sql =
        QStringLiteral("UPDATE ") + kNodes + QStringLiteral(" SET 完成情况 = ?, 检查人 = ?, 检查日期 = ? WHERE ID = ?");
    QVariantList values{完成情况, 检查人, dateValue(检查日期), id};
    // Only the three check fields are guarded, so a stage or date changed meanwhile does not stop
    // the check.
    appendAsLoaded(sql, values, QStringLiteral("完成情况"), loaded.完成情况);
    appendAsLoaded(sql, values, QStringLiteral("检查人"), loaded.检查人);
    appendAsLoaded(sql, values, QStringLiteral("检查日期"), dateOrNull(loaded.检查日期));
    out.kind = writeNodes(contract, out.error,
                          [&](const QSqlDatabase& db) { return runNodeUpdate(db, sql, values, id, out.error); });
    out.stored.id = id;
    out.stored.完成情况 = 完成情况;
    out.stored.检查人 = 检查人;
    out.stored.检查日期 = 检查日期;
    return out;
}

DeleteOutcome deleteNode(const Node& loaded)
{
    DeleteOutcome out;
    // Guards on all six loaded values, so any change made since loading stops the delete as
    // Changed. It runs on its own, without writeNodes' transaction or the contract hold.
    QString sql = QStringLiteral("DELETE FROM ") + kNodes + QStringLiteral(" WHERE ID = ?");
    QVariantList values{loaded.id};
    appendAsLoaded(sql, values, QStringLiteral("阶段"), loaded.阶段);
    appendAsLoaded(sql, values, QStringLiteral("要求"), loaded.要求);
    appendAsLoaded(sql, values, QStringLiteral("时间节点"), dateOrNull(loaded.时间节点));
    appendAsLoaded(sql, values, QStringLiteral("完成情况"), loaded.完成情况);
    appendAsLoaded(sql, values, QStringLiteral("检查人"), loaded.检查人);
    appendAsLoaded(sql, values, QStringLiteral("检查日期"), dateOrNull(loaded.检查日期));
    const QSqlDatabase db = DbConnection();
    Statement st(db, sql, values);
    if (!st.exec()) {
        out.error = st.error();
        return out;
    }
    if (st.rowsAffected() > 0) {
        out.kind = DeleteOutcome::Deleted;
        return out;
    }
    // Nothing was deleted. A failed probe leaves the kind at its default with the error; otherwise
    // the kind is Changed or Gone.
    const auto exists = rowExists(db, kNodes, loaded.id, out.error);
    if (!exists) return out;
    out.kind = *exists ? DeleteOutcome::Changed : DeleteOutcome::Gone;
    return out;
}

std::vector<std::pair<QString, QString>> columnsNamedByStore()
{
    // Lists 23 table and column pairs: six columns of each plan table, the plan-ID columns of the
    // two record tables, 作废, and the eight node columns.
    std::vector<std::pair<QString, QString>> out;
    for (const PlanKind k : {PlanKind::Receipt, PlanKind::Payment}) {
        const PlanTable t = planTable(k);
        for (const QString& c :
             {QStringLiteral("ID"), QStringLiteral("合同编号"), t.date, t.amount, t.balance, t.condition})
            out.emplace_back(t.table, c);
    }
    out.emplace_back(QStringLiteral("合同收款记录"), QStringLiteral("合同收款计划ID"));
    out.emplace_back(QStringLiteral("合同付款记录"), QStringLiteral("合同付款计划ID"));
    out.emplace_back(QStringLiteral("合同付款记录"), QStringLiteral("作废"));
    for (const char* c : {"ID", "合同编号", "阶段", "要求", "时间节点", "完成情况", "检查人", "检查日期"})
        out.emplace_back(kNodes, QString::fromUtf8(c));
    return out;
}

}  // namespace corvane::plans
