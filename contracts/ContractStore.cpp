#include "contracts/ContractStore.h"

#include "contracts/RecordSheet.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "platform/Amounts.h"

namespace corvane::contract {

// What a version holds: the columns the record window writes, of one row as
// read.
struct ContractVersionAccess {
    static QVariantHash& stored(ContractVersion& v) { return v.m_stored; }
    static const QVariantHash& stored(const ContractVersion& v) { return v.m_stored; }

    static ContractVersion of(const Row& row)
    {
        ContractVersion v;
        for (const QString& name : savedColumnNames()) v.m_stored.insert(name, row.value(name));
        return v;
    }
};

namespace {

const QString kContracts = QStringLiteral("合同信息");
const QString kUnits = QStringLiteral("合同单元信息");
const QString kAttachments = QStringLiteral("合同信息附件");

// The columns each statement below names, listed once so a test can hold
// them against the schema description.
const QStringList kNumberColumns = {QStringLiteral("合同编号"), QStringLiteral("流水号"), QStringLiteral("合同状态")};
const QStringList kSupplementColumns = {QStringLiteral("补充"), QStringLiteral("主合同编号"),
                                        QStringLiteral("收付款计划合并")};
const QStringList kStateColumns = {
    QStringLiteral("id"),           QStringLiteral("提交日期"),     QStringLiteral("流转结束日期"),
    QStringLiteral("流转通过"),     QStringLiteral("合同签订日期"), QStringLiteral("合同生效日期"),
    QStringLiteral("合同中止日期"), QStringLiteral("作废日期"),     QStringLiteral("中止原因"),
    QStringLiteral("对方签约人"),   QStringLiteral("签约人"),       QStringLiteral("对应续约合同编号")};
const QStringList kCounterpartyColumns = {QStringLiteral("对方开户行"), QStringLiteral("对方单位"),
                                          QStringLiteral("对方帐号"), QStringLiteral("对方税号")};
// What a ContractRecord reads besides the columns above and the sheet's.
const QStringList kRecordColumns = {QStringLiteral("合同期限"), QStringLiteral("字"), QStringLiteral("行政审批编号")};
const QStringList kAttachmentColumns = {QStringLiteral("ID"), QStringLiteral("合同ID"), QStringLiteral("名称"),
                                        QStringLiteral("附件"), QStringLiteral("类别")};


WriteOutcome outcomeOf(Statement& st)
{
    WriteOutcome out;
    if (!st.exec()) {
        out.error = st.error();
        return out;
    }
    out.kind = st.rowsAffected() > 0 ? WriteOutcome::Done : WriteOutcome::NoRow;
    return out;
}

WriteOutcome run(const QString& sql, const QVariantList& values)
{
    Statement st(sql, values);
    return outcomeOf(st);
}

// ---- The states from which the record window offers an action

// Before anyone signed the contract and while its state is none of the final
// ones; binds the three states.
const QString kNotYetSigned =
    QStringLiteral(" AND 合同签订日期 IS NULL AND (合同状态 IS NULL OR 合同状态 NOT IN (?, ?, ?))");
QVariantList finalStates() { return {履行中, 已中止, 已作废}; }
const QString kApproved = QStringLiteral(" AND 流转结束日期 IS NOT NULL AND 流转通过 = 1");
// Never submitted, or approved: not while approval runs, not when refused.
const QString kNeverSubmittedOrApproved =
    QStringLiteral(" AND (提交日期 IS NULL OR (流转结束日期 IS NOT NULL AND 流转通过 = 1))");
// What editing requires: never submitted, and a state other than the final
// ones; binds the three states.
const QString kEditable =
    QStringLiteral(" AND 提交日期 IS NULL AND 合同状态 IS NOT NULL AND 合同状态 NOT IN (?, ?, ?)");
// What the list's delete requires: never submitted and no approval outcome.
const QString kNeverSubmitted =
    QStringLiteral(" AND 提交日期 IS NULL AND 流转结束日期 IS NULL AND (流转通过 IS NULL OR 流转通过 = 0)");

// ---- Numbering, inside the caller's write transaction

// "Some row names the number": each table and column that may, every
// placeholder bound to the number.
const QString& numberNamed();

// The highest serial given, 0 when none was.
std::optional<qint64> highestSerial(const QSqlDatabase& db, DbError* error)
{
    Statement highest(db, QStringLiteral("SELECT MAX(流水号) FROM 合同信息"));
    if (!highest.exec()) {
        *error = highest.error();
        return std::nullopt;
    }
    const bool read = highest.next();
    if (highest.error().isValid()) {
        *error = highest.error();
        return std::nullopt;
    }
    return read && !highest.value(0).isNull() ? highest.value(0).toLongLong() : 0;
}

// Inserts the row numbered out.number only while no row names that number:
// the probe is the insert's own condition, one round trip under the lock
// for both. The new row comes back with it, for the version its first save
// is held to; NumberTaken when nothing was inserted.
void insertWhileNumberFree(const QSqlDatabase& db, const NewContract& contract, InsertedContract& out)
{
    static const QStringList returned = QStringList{QStringLiteral("id")} + savedColumnNames();
    ColumnValues row{
        {kNumberColumns[0], out.number}, {kNumberColumns[1], out.serial}, {kNumberColumns[2], contract.state}};
    row.insert(row.end(), contract.columns.begin(), contract.columns.end());
    const QString condition = QStringLiteral("NOT (") + numberNamed() + QLatin1Char(')');
    BoundSql insert = insertReturningStatement(dialectOf(db), kContracts, row, returned, condition);
    insert.values += QVariantList(condition.count(QLatin1Char('?')), out.number);
    Statement st(db, insert.sql, insert.values);
    if (!st.exec()) {
        out.error = st.error();
        return;
    }
    if (st.lastInsertId().isNull()) {
        out.outcome = InsertedContract::NumberTaken;
        return;
    }
    const auto id = checkedInsertId(st, kContracts);
    if (!id) {
        out.error = id.error();
        return;
    }
    out.id = *id;
    out.version = ContractVersionAccess::of(st.insertedRow());
    out.outcome = InsertedContract::Inserted;
}

// The number, its probe and the insert; the caller holds a write
// transaction on `db`, which this leaves open.
InsertedContract insertNumberedRow(const QSqlDatabase& db, const NewContract& contract)
{
    InsertedContract out;
    if (!takeNumberingLock(db, kContractNumberingKey, &out.error)) return out;

    if (!contract.automatic) {
        out.number = contract.typedNumber;
        out.serial = QVariant(QMetaType::fromType<qint64>());
        insertWhileNumberFree(db, contract, out);
        return out;
    }
    const auto top = highestSerial(db, &out.error);
    if (!top) return out;
    // The next serial's number is nearly always free: tried by the insert
    // itself, and only when some row names it is the first free one sought.
    NumberAndSerial n{contractNumber(contract.prefix, *top + 1, contract.form), *top + 1};
    for (;;) {
        out.number = n.number;
        out.serial = n.serial;
        insertWhileNumberFree(db, contract, out);
        if (out.outcome != InsertedContract::NumberTaken) return out;
        out.outcome = InsertedContract::Failed;
        const auto next = firstFreeNumber(contract.prefix, contract.form, n.serial, [&](const QString& number) {
            return contractNumberTaken(db, number, &out.error);
        });
        if (!next) return out;
        n = *next;
    }
}

}  // namespace

const std::vector<std::pair<QString, QString>>& tablesNamingContracts()
{
    static const std::vector<std::pair<QString, QString>> named = {
        {kContracts, QStringLiteral("合同编号")},
        // A renewal and its old contract name each other; a supplement its main one.
        {kContracts, QStringLiteral("对应续约合同编号")},
        {kContracts, QStringLiteral("主合同编号")},
        {QStringLiteral("合同收款计划表"), QStringLiteral("合同编号")},
        {QStringLiteral("合同付款计划表"), QStringLiteral("合同编号")},
        {QStringLiteral("合同履行计划表"), QStringLiteral("合同编号")},
        {QStringLiteral("合同实际流转路径设置"), QStringLiteral("合同编号")},
        {QStringLiteral("合同流转信息表"), QStringLiteral("合同编号")},
        // The synchronisation joins a finished document to a waiting contract by number.
        {QStringLiteral("XZ文件记录"), QStringLiteral("对应合同编号")},
        {QStringLiteral("票据"), QStringLiteral("合同编号")},
        {QStringLiteral("报销附件"), QStringLiteral("合同编号")},
    };
    return named;
}

namespace {

// Each table and column sought by its index, in one condition. The
// documents are sought in the two halves their indexes hold, the finished
// ones and those still going round (db/Schema.cpp).
const QString& numberNamed()
{
    static const QString named = [] {
        QStringList sought;
        for (const auto& [table, column] : tablesNamingContracts()) {
            const QString seek = QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = ?").arg(table, column);
            if (table == u"XZ文件记录")
                sought << seek + QStringLiteral(" AND 结束日期 IS NOT NULL)")
                       << seek + QStringLiteral(" AND 结束日期 IS NULL)");
            else sought << seek + QLatin1Char(')');
        }
        return sought.join(QStringLiteral(" OR "));
    }();
    return named;
}

// Whether a number is taken, asked in one statement, inside the numbering
// lock: one round trip.
const QString& numberTakenProbe()
{
    static const QString probe =
        QStringLiteral("SELECT CASE WHEN ") + numberNamed() + QStringLiteral(" THEN 1 ELSE 0 END");
    return probe;
}

}  // namespace

std::optional<bool> contractNumberTaken(const QSqlDatabase& db, const QString& number, DbError* error)
{
    const QString& sql = numberTakenProbe();
    Statement probe(db, sql, QVariantList(sql.count(QLatin1Char('?')), number));
    if (!probe.exec()) {
        *error = probe.error();
        return std::nullopt;
    }
    if (probe.next()) return probe.value(0).toInt() != 0;
    *error = probe.error().isValid() ? probe.error() : DbError{0, QStringLiteral("编号查重未返回结果")};
    return std::nullopt;
}

namespace {

ContractHold heldOrGone(Statement& held, DbError* error)
{
    if (!held.exec()) {
        *error = held.error();
        return ContractHold::Failed;
    }
    if (held.next()) return ContractHold::Held;
    if (held.error().isValid()) {
        *error = held.error();
        return ContractHold::Failed;
    }
    return ContractHold::Gone;
}

}  // namespace

ContractHold holdContract(const QSqlDatabase& db, qint64 id, DbError* error)
{
    const auto held = holdContractRow(db, id, QStringLiteral("id"));
    if (!held) {
        *error = held.error();
        return ContractHold::Failed;
    }
    return *held ? ContractHold::Held : ContractHold::Gone;
}

ContractHold holdContract(const QSqlDatabase& db, const OpenedContract& contract, DbError* error)
{
    Statement held(db,
                   dialect::lockingSelect(dialectOf(db), QStringLiteral("id"), kContracts,
                                          QStringLiteral("id = ? AND 合同编号 = ?")),
                   {contract.id, contract.number});
    return heldOrGone(held, error);
}

bool heldOrSaidGone(ContractHold hold, DbError* error)
{
    if (hold == ContractHold::Held) return true;
    if (hold == ContractHold::Gone) *error = refusalError(kContractGone);
    return false;
}

bool holdNamedContract(const QSqlDatabase& db, const OpenedContract& contract, DbError* error)
{
    return contract.number.isEmpty() || heldOrSaidGone(holdContract(db, contract, error), error);
}

WriteOutcome unclaimed(const QSqlDatabase& db, const OpenedContract& contract)
{
    DbError error;
    switch (holdContract(db, contract, &error)) {
    case ContractHold::Held: return WriteOutcome::of(WriteOutcome::NoRow);
    case ContractHold::Gone: return WriteOutcome::of(WriteOutcome::Gone);
    case ContractHold::Failed: break;
    }
    return WriteOutcome::failure(error);
}

ContractHold holdContractOfRow(const QSqlDatabase& db, const QString& table, qint64 rowId, DbError* error)
{
    Statement owner(db, QStringLiteral("SELECT 合同编号 FROM %1 WHERE ID = ?").arg(table), {rowId});
    if (!owner.exec()) {
        *error = owner.error();
        return ContractHold::Failed;
    }
    if (!owner.next()) {
        if (!owner.error().isValid()) return ContractHold::Held;
        *error = owner.error();
        return ContractHold::Failed;
    }
    // The number the row names is taken while the row stands, so it still
    // names the contract the row was written under.
    Statement held(
        db, dialect::lockingSelect(dialectOf(db), QStringLiteral("id"), kContracts, QStringLiteral("合同编号 = ?")),
        {owner.value(0).toString()});
    return heldOrGone(held, error);
}

// ---- New contracts

void addSupplementColumns(ColumnValues& columns, const QString& mainNumber, bool mergedPlans)
{
    columns.emplace_back(kSupplementColumns[0], 1);
    columns.emplace_back(kSupplementColumns[1], mainNumber);
    columns.emplace_back(kSupplementColumns[2], mergedPlans ? 1 : 0);
}

InsertedContract insertContract(const QSqlDatabase& db, const NewContract& contract)
{
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) {
        InsertedContract out;
        out.error = tx.error();
        return out;
    }
    InsertedContract out = insertNumberedRow(db, contract);
    if (out.outcome != InsertedContract::Inserted) return out;
    if (!tx.commit()) {
        out.outcome = InsertedContract::Failed;
        out.error = tx.error();
    }
    return out;
}

InsertedContract insertContract(const NewContract& contract) { return insertContract(DbConnection(), contract); }

DbResult<std::optional<Row>> holdContractRow(const QSqlDatabase& db, qint64 id, const QString& columns)
{
    Statement held(db, dialect::lockingSelect(dialectOf(db), columns, kContracts, QStringLiteral("id = ?")), {id});
    if (!held.exec()) return held.error();
    if (!held.next()) {
        if (held.error().isValid()) return held.error();
        return std::optional<Row>();
    }
    return std::optional<Row>(held.row());
}

DbResult<RenewalLinks> renewalLinksOf(const QSqlDatabase& db, qint64 id)
{
    // Each direction searched by its own index: the number the row names,
    // and the rows that name its number.
    Statement st(db,
                 QStringLiteral("SELECT r.合同编号 AS 合同编号, CASE WHEN r.id > c.id THEN 1 ELSE 0 END AS 后续 "
                                "FROM 合同信息 c INNER JOIN 合同信息 r ON r.合同编号 = c.对应续约合同编号 "
                                "WHERE c.id = ? AND r.id <> c.id "
                                "UNION ALL SELECT r.合同编号, 1 FROM 合同信息 c "
                                "INNER JOIN 合同信息 r ON r.对应续约合同编号 = c.合同编号 "
                                "WHERE c.id = ? AND r.id > c.id"),
                 {id, id});
    if (!st.exec()) return st.error();
    RenewalLinks links;
    while (st.next()) {
        if (st.value(1).toInt() == 1) {
            if (!links.renewal) links.renewal = st.value(0).toString();
        } else {
            links.namesPredecessor = true;
        }
    }
    if (st.error().isValid()) return st.error();
    return links;
}

DbResult<RenewalLinks> renewalLinksOf(qint64 id) { return renewalLinksOf(DbConnection(), id); }

namespace {

// The old contract held and checked before a renewal of it is stored; false
// with the refusal or the error in `out`. `linkBackTo` receives the old
// number when the link goes on the new row.
bool holdUnrenewed(const QSqlDatabase& db, qint64 oldId, FollowUpOutcome& out, QString& linkBackTo)
{
    const auto held = holdContractRow(db, oldId, QStringLiteral("合同编号"));
    if (!held) {
        out.error = held.error();
        return false;
    }
    if (!*held) {
        out.kind = FollowUpOutcome::OldGone;
        return false;
    }
    const auto links = renewalLinksOf(db, oldId);
    if (!links) {
        out.error = links.error();
        return false;
    }
    if (links->renewal) {
        out.kind = FollowUpOutcome::AlreadyRenewed;
        return false;
    }
    if (links->namesPredecessor) linkBackTo = (*held)->text(QStringLiteral("合同编号"));
    return true;
}

// The main contract's number a supplement names (主合同编号), which its
// main contract's hold checks: a supplement never names a contract given
// that number after the main one was deleted.
QString mainNumberOf(const NewContract& supplement)
{
    for (const auto& [column, value] : supplement.columns)
        if (column == kSupplementColumns[1]) return value.toString();
    return QString();
}

}  // namespace

FollowUpOutcome insertFollowUp(const QSqlDatabase& db, const FollowUp& followUp)
{
    FollowUpOutcome out;
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) {
        out.error = tx.error();
        return out;
    }
    NewContract contract = followUp.contract;
    QString linkBackTo;
    // The contract followed is held after the numbering lock, in the order
    // the expiry window's renewal takes them: nothing is made of a contract
    // deleted meanwhile, and a renewal sees one made meanwhile either way.
    if (followUp.renewal || followUp.fromId > 0) {
        if (!takeNumberingLock(db, kContractNumberingKey, &out.error)) return out;
        if (followUp.renewal) {
            if (!holdUnrenewed(db, followUp.fromId, out, linkBackTo)) return out;
            if (!linkBackTo.isEmpty()) contract.columns.emplace_back(QStringLiteral("对应续约合同编号"), linkBackTo);
        } else {
            switch (holdContract(db, OpenedContract{followUp.fromId, mainNumberOf(contract)}, &out.error)) {
            case ContractHold::Held: break;
            case ContractHold::Gone: out.kind = FollowUpOutcome::OldGone; return out;
            case ContractHold::Failed: return out;
            }
        }
    }
    const InsertedContract inserted = insertNumberedRow(db, contract);
    out.number = inserted.number;
    out.id = inserted.id;
    out.version = inserted.version;
    out.error = inserted.error;
    if (inserted.outcome == InsertedContract::NumberTaken) out.kind = FollowUpOutcome::NumberTaken;
    if (inserted.outcome != InsertedContract::Inserted) return out;

    if (followUp.renewal && linkBackTo.isEmpty()) {
        // A link left by a renewal deleted since is written over.
        Statement link(db, QStringLiteral("UPDATE 合同信息 SET 对应续约合同编号 = ? WHERE id = ?"),
                       {out.number, followUp.fromId});
        if (!link.exec()) {
            out.error = link.error();
            return out;
        }
        if (link.rowsAffected() < 1) {
            out.kind = FollowUpOutcome::OldGone;
            return out;
        }
    }
    if (!tx.commit()) {
        out.error = tx.error();
        return out;
    }
    out.kind = FollowUpOutcome::Inserted;
    return out;
}

FollowUpOutcome insertFollowUp(const FollowUp& followUp) { return insertFollowUp(DbConnection(), followUp); }

// ---- Writes on a chosen contract

namespace {

// Two reads of a column through one driver: an empty text and NULL both
// showed as an empty box.
bool sameStored(const QVariant& a, const QVariant& b)
{
    const bool emptyA = a.isNull() || a.toString().isEmpty();
    const bool emptyB = b.isNull() || b.toString().isEmpty();
    if (emptyA || emptyB) return emptyA == emptyB;
    return a.toString() == b.toString();
}

}  // namespace

namespace {

// The save of `columns`, held to each of them as `version` holds it; gives
// back `version` with those columns as stored after the write.
ContractSaveOutcome heldSave(qint64 id, const ColumnValues& columns, const ContractVersion& version)
{
    ContractSaveOutcome out;
    // The columns written are the columns compared: one the version does not
    // hold would be written unchecked.
    QStringList held;
    for (const auto& [name, value] : columns) {
        if (!ContractVersionAccess::stored(version).contains(name)) {
            out.kind = ContractSaveOutcome::NoVersion;
            return out;
        }
        held << name;
    }
    const QSqlDatabase db = DbConnection();
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) {
        out.error = tx.error();
        return out;
    }
    // A write on the row holds it to the end of the transaction, so no other
    // save comes between the comparison below and this save's write.
    Statement hold(db, QStringLiteral("UPDATE 合同信息 SET 合同编号 = 合同编号 WHERE id = ?") + kEditable,
                   QVariantList{id} + finalStates());
    if (!hold.exec()) {
        out.error = hold.error();
        return out;
    }
    if (hold.rowsAffected() < 1) {
        out.kind = ContractSaveOutcome::NoRow;
        return out;
    }
    const QString read = QStringLiteral("SELECT * FROM 合同信息 WHERE id = ?");
    const auto now = selectRowsQuiet(db, read, {id});
    if (!now) {
        out.error = now.error();
        return out;
    }
    if (now->empty()) {
        out.kind = ContractSaveOutcome::NoRow;
        return out;
    }
    const QVariantHash& asRead = ContractVersionAccess::stored(version);
    for (const QString& name : held) {
        if (sameStored(now->front().value(name), asRead.value(name))) continue;
        out.kind = ContractSaveOutcome::Changed;
        return out;
    }
    QStringList sets;
    QVariantList values;
    for (const auto& [name, value] : columns) {
        sets << name + QStringLiteral(" = ?");
        values << value;
    }
    Statement write(
        db, QStringLiteral("UPDATE 合同信息 SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE id = ?"),
        values + QVariantList{id});
    if (!write.exec()) {
        out.error = write.error();
        return out;
    }
    auto written = selectRowsQuiet(db, read, {id});
    if (!written || written->empty()) {
        out.error = written ? DbError() : written.error();
        if (written) out.kind = ContractSaveOutcome::NoRow;
        return out;
    }
    if (!tx.commit()) {
        out.error = tx.error();
        return out;
    }
    out.version = version;
    for (const QString& name : held) ContractVersionAccess::stored(out.version)[name] = written->front().value(name);
    out.kind = ContractSaveOutcome::Done;
    return out;
}

}  // namespace

ContractSaveOutcome updateEditableContract(qint64 id, const ColumnValues& columns, const ContractVersion& version)
{
    return heldSave(id, columns, version);
}

WriteOutcome signContract(qint64 id, const QDate& signedOn, bool immediate, const QString& counterpartySignatory,
                          const QString& ownSignatory)
{
    const QString where = QStringLiteral(" WHERE id = ?") + kApproved + kNotYetSigned;
    if (immediate)
        return run(
            QStringLiteral("UPDATE 合同信息 SET 合同签订日期 = ?, 合同生效日期 = ?, 合同状态 = ?, 对方签约人 = ?, "
                           "签约人 = ?") +
                where,
            QVariantList{signedOn, signedOn, 履行中, counterpartySignatory, ownSignatory, id} + finalStates());
    return run(QStringLiteral("UPDATE 合同信息 SET 合同签订日期 = ?, 合同状态 = ?, 对方签约人 = ?, 签约人 = ?") + where,
               QVariantList{signedOn, 签约完成, counterpartySignatory, ownSignatory, id} + finalStates());
}

WriteOutcome takeEffect(qint64 id, const QDate& effectiveOn)
{
    return run(
        QStringLiteral("UPDATE 合同信息 SET 合同生效日期 = ?, 合同状态 = ? WHERE id = ? AND 合同签订日期 IS NOT NULL "
                       "AND 合同生效日期 IS NULL AND (合同状态 IS NULL OR 合同状态 NOT IN (?, ?, ?))"),
        QVariantList{effectiveOn, 履行中, id} + finalStates());
}

WriteOutcome suspendContract(qint64 id, const QDate& suspendedOn, const QString& reason)
{
    return run(QStringLiteral("UPDATE 合同信息 SET 合同中止日期 = ?, 合同状态 = ?, 中止原因 = ? WHERE id = ? "
                              "AND 合同中止日期 IS NULL AND (合同状态 IS NULL OR 合同状态 NOT IN (?, ?))"),
               {suspendedOn, 已中止, textOrNull(reason), id, 已中止, 已作废});
}

WriteOutcome voidContract(qint64 id, const QDate& today)
{
    return run(QStringLiteral("UPDATE 合同信息 SET 作废日期 = ?, 合同状态 = ? WHERE id = ?") + kNotYetSigned +
                   kNeverSubmittedOrApproved,
               QVariantList{today, 已作废, id} + finalStates());
}

ContractSaveOutcome saveCounterparty(qint64 id, const QString& name, const QString& bank, const QString& account,
                                     const QString& taxNumber, const ContractVersion& version)
{
    const ColumnValues columns{{kCounterpartyColumns[1], textOrNull(name)},
                               {kCounterpartyColumns[0], textOrNull(bank)},
                               {kCounterpartyColumns[2], textOrNull(account)},
                               {kCounterpartyColumns[3], textOrNull(taxNumber)}};
    return heldSave(id, columns, version);
}

WriteOutcome deleteContract(qint64 id, DeletableWhile rule)
{
    WriteOutcome out;
    Transaction tx;
    if (!tx.isActive()) {
        out.error = tx.error();
        return out;
    }
    QString sql = QStringLiteral("DELETE FROM 合同信息 WHERE id = ?");
    QVariantList values{id};
    if (rule == DeletableWhile::NeverSubmitted) {
        sql += kNeverSubmitted;
    } else {
        sql += kNotYetSigned + kNeverSubmittedOrApproved;
        values += finalStates();
    }
    Statement contract(sql, values);
    out = outcomeOf(contract);
    if (!out.done()) return out;
    Statement units(QStringLiteral("DELETE FROM 合同单元信息 WHERE 合同ID = ?"), {id});
    if (!units.exec()) {
        out.kind = WriteOutcome::Failed;
        out.error = units.error();
        return out;
    }
    if (!tx.commit()) {
        out.kind = WriteOutcome::Failed;
        out.error = tx.error();
    }
    return out;
}

// ---- Reads

namespace {

ContractRecord recordOf(const Row& r)
{
    ContractRecord c;
    const auto text = [&](const char* column) { return r.text(QString::fromUtf8(column)); };
    const auto code = [&](const char* column) {
        const QString name = QString::fromUtf8(column);
        return r.isNull(name) ? std::optional<QString>() : std::optional<QString>(r.text(name));
    };
    const auto date = [&](const char* column) { return toDateTime(r.value(QString::fromUtf8(column))); };
    c.id = r.value(QStringLiteral("id")).toLongLong();
    c.合同编号 = text("合同编号");
    c.合同名称 = text("合同名称");
    c.对方单位 = text("对方单位");
    c.对方开户行 = text("对方开户行");
    c.对方帐号 = text("对方帐号");
    c.对方税号 = text("对方税号");
    c.主要条款 = text("主要条款");
    c.对方签约人 = text("对方签约人");
    c.签约人 = text("签约人");
    c.中止原因 = text("中止原因");
    c.对应续约合同编号 = text("对应续约合同编号");
    c.合同期限 = text("合同期限");
    c.字 = text("字");
    c.合格供方代码 = text("合格供方代码");
    c.行政审批编号 = text("行政审批编号");
    c.合同类型 = code("合同类型");
    c.合同状态 = code("合同状态");
    c.合同金额 = centsOf(r.value(QStringLiteral("合同金额")));
    c.是否是合格供方 = r.flag(QStringLiteral("是否是合格供方"));
    c.流转通过 = r.flag(QStringLiteral("流转通过"));
    c.合同起始日期 = date("合同起始日期");
    c.合同终止日期 = date("合同终止日期");
    c.合同签订日期 = date("合同签订日期");
    c.合同生效日期 = date("合同生效日期");
    c.合同中止日期 = date("合同中止日期");
    c.提交日期 = date("提交日期");
    c.流转结束日期 = date("流转结束日期");
    c.version = ContractVersionAccess::of(r);
    return c;
}

// A text the list's statement just gave, taken over rather than shared (a
// list reads 100,000 rows of twenty texts).
QString listText(QVariant&& v)
{
    if (v.typeId() == QMetaType::QString) return std::move(*static_cast<QString*>(v.data()));
    return v.toString();
}

}  // namespace

DbResult<std::optional<ContractRecord>> contractById(qint64 id)
{
    const auto row = selectFirstQuiet(QStringLiteral("SELECT * FROM 合同信息 WHERE id = ?"), {id});
    if (!row) return row.error();
    if (row->count() == 0) return std::optional<ContractRecord>();
    return std::optional<ContractRecord>(recordOf(*row));
}

DbResult<std::optional<ContractWithCategory>> contractWithCategoryByNumber(const QString& number)
{
    const auto row =
        selectFirstQuiet(QStringLiteral("SELECT 合同信息.*, 合同类型.合同类别 FROM 合同信息 INNER JOIN 合同类型 "
                                        "ON 合同信息.合同类型 = 合同类型.合同类型编号 WHERE 合同信息.合同编号 = ?"),
                         {number});
    if (!row) return row.error();
    if (row->count() == 0) return std::optional<ContractWithCategory>();
    return std::optional<ContractWithCategory>(
        ContractWithCategory{recordOf(*row), row->text(QStringLiteral("合同类别"))});
}

DbError readContractList(const ListSelection& selection, const std::function<void(const ContractListRow& row)>& each)
{
    const BoundStatement b = contractListStatement(selection);
    Statement st(b.sql, b.values);
    st.longRead();
    if (!st.exec()) return st.error();
    ContractListRow r;
    while (st.next()) {
        r.合同编号 = listText(st.value(lc合同编号));
        r.合同名称 = listText(st.value(lc合同名称));
        r.职能部门名称 = listText(st.value(lc职能部门名称));
        r.合同类型名称 = listText(st.value(lc合同类型名称));
        r.合同类别 = listText(st.value(lc合同类别));
        r.合同金额 = centsOf(st.value(lc合同金额));
        r.对方单位 = listText(st.value(lc对方单位));
        r.对方开户行 = listText(st.value(lc对方开户行));
        r.对方帐号 = listText(st.value(lc对方帐号));
        r.合同签订日期 = listText(st.value(lc合同签订日期));
        r.合同生效日期 = listText(st.value(lc合同生效日期));
        r.合同期限 = listText(st.value(lc合同期限));
        r.合同终止日期 = listText(st.value(lc合同终止日期));
        r.合同中止日期 = listText(st.value(lc合同中止日期));
        r.合同状态 = listText(st.value(lc合同状态));
        r.签约人 = listText(st.value(lc签约人));
        r.对方签约人 = listText(st.value(lc对方签约人));
        r.对应续约合同编号 = listText(st.value(lc对应续约合同编号));
        r.提交日期 = listText(st.value(lc提交日期));
        r.流转结束日期 = listText(st.value(lc流转结束日期));
        const QVariant passed = st.value(lc流转通过);
        r.流转通过 = passed.isNull() ? std::optional<bool>() : std::optional<bool>(passed.toInt() != 0);
        r.对应部门 = listText(st.value(lc对应部门));
        r.对应科目 = listText(st.value(lc对应科目));
        r.id = st.value(lcId).toLongLong();
        each(r);
    }
    return st.error();
}

DbResult<QStringList> counterpartiesHolding(const QString& typed)
{
    const dialect::LikeCondition holds = dialect::containsText(QStringLiteral("合同信息.对方单位"), typed);
    const auto rows = selectRowsQuiet(
        QStringLiteral(
            "SELECT 合同信息.对方单位 FROM 合同信息 INNER JOIN 合同类型 ON 合同类型.合同类型编号 = 合同信息.合同类型 "
            "WHERE 合同类型.合同类型 <> ? AND ") +
            holds.sql + QStringLiteral(" GROUP BY 合同信息.对方单位 ORDER BY 合同信息.对方单位"),
        {租赁合同, holds.value});
    if (!rows) return rows.error();
    QStringList names;
    for (const Row& r : *rows) names << r.text(0);
    return names;
}

DbResult<std::vector<InstalmentWithRecord>> instalmentsWithRecords(bool payment, const QString& number)
{
    const QString plan = payment ? QStringLiteral("合同付款计划表") : QStringLiteral("合同收款计划表");
    const QString record = payment ? QStringLiteral("合同付款记录") : QStringLiteral("合同收款记录");
    const QString date = payment ? QStringLiteral("付款日期") : QStringLiteral("收款日期");
    const QString amount = payment ? QStringLiteral("付款金额") : QStringLiteral("收款金额");
    const QString link = payment ? QStringLiteral("合同付款计划ID") : QStringLiteral("合同收款计划ID");
    const auto rows = selectRowsQuiet(QStringLiteral("SELECT %1.ID, %1.%3 AS 日期, %1.%4 AS 金额, %1.余额, "
                                                     "%2.科目代号 FROM %1 LEFT JOIN %2 ON %1.ID = %2.%5 "
                                                     "WHERE %1.合同编号 = ? ORDER BY %1.%3, %1.ID, %2.ID")
                                          .arg(plan, record, date, amount, link),
                                      {number});
    if (!rows) return rows.error();
    const ColumnPositions at(*rows);
    const int idAt = at(u"ID"), dateAt = at(u"日期"), amountAt = at(u"金额"), balanceAt = at(u"余额"),
              subjectAt = at(u"科目代号");
    std::vector<InstalmentWithRecord> out;
    out.reserve(rows->size());
    for (const Row& r : *rows)
        out.push_back({r.value(idAt).toLongLong(), toDateTime(r.value(dateAt)), centsOf(r.value(amountAt)),
                       centsOf(r.value(balanceAt)), r.text(subjectAt)});
    return out;
}

DbResult<std::vector<PerformanceNode>> performanceNodes(const QString& number)
{
    const auto rows = selectRowsQuiet(QStringLiteral("SELECT ID, 阶段, 要求, 时间节点, 完成情况, 检查人, 检查日期 "
                                                     "FROM 合同履行计划表 WHERE 合同编号 = ? ORDER BY ID"),
                                      {number});
    if (!rows) return rows.error();
    std::vector<PerformanceNode> out;
    out.reserve(rows->size());
    for (const Row& r : *rows)
        out.push_back({r.value(0).toLongLong(), r.text(1), r.text(2), r.text(4), r.text(5), toDateTime(r.value(3)),
                       toDateTime(r.value(6))});
    return out;
}

// ---- Attachments

DbResult<std::vector<Attachment>> attachmentsOf(qint64 contractId)
{
    const auto rows =
        selectRowsQuiet(QStringLiteral("SELECT ID, 名称 FROM 合同信息附件 WHERE 合同ID = ? ORDER BY ID"), {contractId});
    if (!rows) return rows.error();
    std::vector<Attachment> out;
    out.reserve(rows->size());
    for (const Row& r : *rows) out.push_back({r.value(0).toLongLong(), r.text(1)});
    return out;
}

namespace {

// Holds the contract an attachment is written under to the commit; its state
// is read after, in the write's own statement. A submission holds the
// contract from before it takes the papers, so it has then committed (and
// the contract no longer takes changes) or waits until this write is done.
DbError holdAttachmentsContract(const QString& condition, qint64 id)
{
    const QSqlDatabase db = DbConnection();
    return selectRowsQuiet(db, dialect::lockingSelect(dialectOf(db), QStringLiteral("id"), kContracts, condition), {id})
        .error();
}

}  // namespace

WriteOutcome addAttachment(qint64 contractId, const QString& name, const QVariant& bytes, qint64* newId)
{
    Transaction tx(Transaction::Write);
    if (!tx.isActive()) return WriteOutcome::failure(tx.error());
    if (const DbError held = holdAttachmentsContract(QStringLiteral("id = ?"), contractId); held.isValid())
        return WriteOutcome::failure(held);
    // Inserted only while the contract is still there and editable: a row
    // for a contract deleted meanwhile would be an orphan.
    const ColumnValues row{{QStringLiteral("合同ID"), contractId},
                           {QStringLiteral("名称"), name},
                           {QStringLiteral("附件"), bytes},
                           {QStringLiteral("类别"), QStringLiteral("文件")}};
    const BoundSql bound = insertReturningStatement(
        DbDialect(), kAttachments, row, {kAttachmentColumns[0]},
        QStringLiteral("EXISTS (SELECT 1 FROM 合同信息 WHERE id = ?") + kEditable + QLatin1Char(')'));
    Statement insert(bound.sql, bound.values + QVariantList{contractId} + finalStates());
    WriteOutcome out;
    if (!insert.exec()) {
        out.error = insert.error();
        return out;
    }
    if (insert.lastInsertId().isNull()) {
        out.kind = WriteOutcome::NoRow;
        return out;
    }
    const auto id = checkedInsertId(insert, kAttachments);
    if (!id) {
        out.error = id.error();
        return out;
    }
    if (!tx.commit()) {
        out.error = tx.error();
        return out;
    }
    if (newId) *newId = *id;
    out.kind = WriteOutcome::Done;
    return out;
}

DbResult<AttachmentFile> attachmentFile(qint64 attachmentId)
{
    const auto row =
        selectFirstQuiet(QStringLiteral("SELECT 名称, 附件 FROM 合同信息附件 WHERE ID = ?"), {attachmentId});
    if (!row) return row.error();
    AttachmentFile file;
    if (row->count() == 0) return file;
    file.found = true;
    file.name = row->text(0);
    file.bytes = row->value(1);
    return file;
}

AttachmentDeletion deleteAttachment(qint64 attachmentId)
{
    // The same rule as adding: once the contract is submitted its papers are
    // what the approvers read, and a file taken away could not be put back.
    AttachmentDeletion out;
    Transaction tx(Transaction::Write);
    if (!tx.isActive()) {
        out.write.error = tx.error();
        return out;
    }
    if (const DbError held = holdAttachmentsContract(
            QStringLiteral("id = (SELECT 合同ID FROM 合同信息附件 WHERE ID = ?)"), attachmentId);
        held.isValid()) {
        out.write.error = held;
        return out;
    }
    out.write = run(QStringLiteral("DELETE FROM 合同信息附件 WHERE ID = ? AND EXISTS (SELECT 1 FROM 合同信息 WHERE "
                                   "合同信息.id = 合同信息附件.合同ID") +
                        kEditable + QLatin1Char(')'),
                    QVariantList{attachmentId} + finalStates());
    if (out.write.kind == WriteOutcome::Done && !tx.commit()) {
        out.write = WriteOutcome::failure(tx.error());
        return out;
    }
    if (out.write.kind != WriteOutcome::NoRow) return out;
    const auto still = selectFirstQuiet(QStringLiteral("SELECT ID FROM 合同信息附件 WHERE ID = ?"), {attachmentId});
    if (!still) {
        out.write.kind = WriteOutcome::Failed;
        out.write.error = still.error();
        return out;
    }
    out.locked = still->count() > 0;
    return out;
}

std::vector<std::pair<QString, QString>> columnsNamedByStore()
{
    std::vector<std::pair<QString, QString>> out;
    for (const QStringList* list : {&kNumberColumns, &kSupplementColumns, &kStateColumns, &kCounterpartyColumns,
                                    &kRecordColumns, &savedColumnNames()})
        for (const QString& c : *list) out.emplace_back(kContracts, c);
    for (const QString& c : kAttachmentColumns) out.emplace_back(kAttachments, c);
    out.emplace_back(kUnits, QStringLiteral("合同ID"));
    out.insert(out.end(), tablesNamingContracts().begin(), tablesNamingContracts().end());
    return out;
}

}  // namespace corvane::contract
