#pragma once
// Everything that reads or writes a contract (合同信息), its units and its
// attachments. Windows call these; only these call db/.
//
// Writes on a contract the user chose are keyed by its id, and each is a
// conditional statement: it hits the row only while the contract is still in
// a state from which the action is offered, and a write that hits no row is
// reported as such (NoRow), never as success.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "contracts/ContractListQuery.h"
#include "contracts/ContractNumbering.h"
#include "contracts/ContractStates.h"
#include "db/StoreTypes.h"

namespace corvane {
class Row;  // db/Sql.h, for the stores
}  // namespace corvane

namespace corvane::contract {

// The columns of a contract the record window writes (savedColumnNames:
// its sheet, the counterparty panel's among them, and the operator), as this
// workstation read them: the token a save is held to. Only the store reads
// what it holds; an empty one holds nothing, and no save is held to it.
class ContractVersion {
public:
    bool isEmpty() const { return m_stored.isEmpty(); }

private:
    friend struct ContractVersionAccess;
    QVariantHash m_stored;
};

// ---- New contracts

struct NewContract {
    // Automatic number (prefix, "-", serial), or the typed number.
    bool automatic = false;
    QString prefix;
    PrefixForm form = PrefixForm::DashAlways;
    QString typedNumber;
    QString state = 未提交;
    // Every column but 合同编号, 流水号 and 合同状态.
    ColumnValues columns;
};

struct InsertedContract {
    enum Outcome { Inserted, NumberTaken, Failed };
    Outcome outcome = Failed;
    QString number;
    QVariant serial;  // null for a typed number
    qint64 id = 0;
    // The row as inserted, given back by the insert itself: what the next
    // save of the new contract is held to.
    ContractVersion version;
    DbError error;
};

// Numbering, the probe of a typed number and the insert run in one write
// transaction under the numbering lock: two workstations saving at the same
// moment get different numbers, and a typed number is refused while taken.
InsertedContract insertContract(const QSqlDatabase& db, const NewContract& contract);
InsertedContract insertContract(const NewContract& contract);

// Marks a new row as a supplementary contract of `mainNumber`.
void addSupplementColumns(ColumnValues& columns, const QString& mainNumber, bool mergedPlans);

// The contract `id`'s row, its `columns` read and the row held to the end
// of the caller's write transaction; no row inside when it is gone. For the
// stores that write from what they hold (a renewal copies the old row).
DbResult<std::optional<Row>> holdContractRow(const QSqlDatabase& db, qint64 id, const QString& columns);

// A renewal is linked one of two ways: the record window's names the new
// number on the old row, the expiry window's the old number on the new row.
// Either way the renewal was stored after the contract it renews, so a link
// to a later row names a renewal and one to an earlier row a predecessor. A
// link naming a contract deleted since names nothing.
struct RenewalLinks {
    std::optional<QString> renewal;  // the number of a renewal still stored
    bool namesPredecessor = false;   // its own link names the contract it renews
};
// Read inside the caller's transaction, after its hold of the contract.
DbResult<RenewalLinks> renewalLinksOf(const QSqlDatabase& db, qint64 id);
DbResult<RenewalLinks> renewalLinksOf(qint64 id);

// A renewal or a supplement made from the contract `fromId`: numbering,
// insert and, for a renewal, the link run in one write transaction under the
// numbering lock, the contract followed held from the start (OldGone when it
// is gone: nothing is made) and, for a renewal, before its check for one
// (AlreadyRenewed: nothing stored). The link goes on the old row; on the new
// one while the old row's own link names its predecessor, which it keeps.
struct FollowUp {
    NewContract contract;
    bool renewal = false;
    qint64 fromId = 0;  // the contract renewed, or the main contract of a supplement
};
struct FollowUpOutcome {
    enum Kind { Inserted, NumberTaken, AlreadyRenewed, OldGone, Failed };
    Kind kind = Failed;
    QString number;
    qint64 id = 0;
    ContractVersion version;  // the new contract as inserted
    DbError error;
};
FollowUpOutcome insertFollowUp(const QSqlDatabase& db, const FollowUp& followUp);
FollowUpOutcome insertFollowUp(const FollowUp& followUp);

// Whether `number` is taken, read inside the caller's transaction; nullopt
// with `error` set when the read failed. A number is taken while a contract
// carries it and while any row that refers to contracts by number still
// names it (the rows a deleted contract leaves: instalments, nodes, route
// and circulation rows, sign-off documents, bills, reimbursement papers,
// renewal and supplement links), so a new contract never inherits them.
std::optional<bool> contractNumberTaken(const QSqlDatabase& db, const QString& number, DbError* error);
// The (table, column) pairs that name a contract by its number, for the
// probe above and its test.
const std::vector<std::pair<QString, QString>>& tablesNamingContracts();

// ---- Rows under a contract

// The contract a window was opened on: its id, and the number the rows it
// writes name. A number is given again once its contract is deleted before
// any row names it, so the number alone may name a later contract; the id
// never does.
struct OpenedContract {
    qint64 id = 0;   // 合同信息.id; 0 for a contract never saved, which holds nothing
    QString number;  // 合同编号 as the window shows it
};

// Every write of rows under a contract (instalments, performance nodes, route
// steps, receipts, bills, payments, supplements) holds the contract's row
// first, by the id its window was opened with, to the end of the caller's
// write transaction: a delete on another workstation then waits for the
// write, or the write finds the contract gone and writes nothing (Gone).
// Failed leaves the read's error in `error`.
enum class ContractHold { Held, Gone, Failed };
ContractHold holdContract(const QSqlDatabase& db, qint64 id, DbError* error);
// Held by its id, and Gone as well when the number the rows name is no
// longer that row's.
ContractHold holdContract(const QSqlDatabase& db, const OpenedContract& contract, DbError* error);
// The same for the contract a row of `table` that names contracts by
// 合同编号 (an instalment) belongs to, by the row's ID: the contract that
// carries the number the row names, which no later contract can take while
// the row stands. A row that is gone holds nothing and is Held: the row's
// own hold then tells.
ContractHold holdContractOfRow(const QSqlDatabase& db, const QString& table, qint64 rowId, DbError* error);
// What a window says when the contract of the rows it writes is gone.
inline const QString kContractGone = QStringLiteral("该合同已被删除，请重新打开本窗口！");
// A hold as a step of a write whose refusals travel as errors (receipts,
// bills): true when held; otherwise false, with `error` the read's, or
// kContractGone when the contract is gone.
bool heldOrSaidGone(ContractHold hold, DbError* error);
// That step for a row written naming `contract` (a bill), where an empty
// number names none: true when held or none is named.
bool holdNamedContract(const QSqlDatabase& db, const OpenedContract& contract, DbError* error);

// ---- Writes on a chosen contract

// Gone: the contract itself was deleted meanwhile (told apart from NoRow by
// the writes that say so, the submissions).
struct WriteOutcome {
    enum Kind { Done, NoRow, Gone, Failed };
    Kind kind = Failed;
    DbError error;
    bool done() const { return kind == Done; }

    static WriteOutcome failure(const DbError& e)
    {
        WriteOutcome out;
        out.error = e;
        return out;
    }
    static WriteOutcome of(Kind kind)
    {
        WriteOutcome out;
        out.kind = kind;
        return out;
    }
};

// Why a claim on the contract (a write held to the state it was opened in)
// wrote nothing: Gone when the contract is no longer there, NoRow when it
// stands in another state.
WriteOutcome unclaimed(const QSqlDatabase& db, const OpenedContract& contract);

// The record window offers editing (the save, the counterparty panel, new
// attachments) only on a contract that was never submitted and has a state
// other than 履行中, 已中止 and 已作废 (recordButtonsFor); these writes
// require the same of the row.
//
// The save is also held to `version` (as read with the contract), in every
// column it writes: when another workstation has changed one of them since,
// nothing is written (Changed), so its edit is not undone by values the user
// never saw. A version that holds no value of a column the save writes (an
// empty one, never read) can check nothing: nothing is written (NoVersion).
// Done gives back the version now stored, for the next save.
struct ContractSaveOutcome {
    enum Kind { Done, NoRow, Changed, NoVersion, Failed };
    Kind kind = Failed;
    DbError error;
    ContractVersion version;
};
ContractSaveOutcome updateEditableContract(qint64 id, const ColumnValues& columns, const ContractVersion& version);
// Signing of an approved contract that is not signed yet: 签约完成, or
// 履行中 with the same date as effective date when `immediate`.
WriteOutcome signContract(qint64 id, const QDate& signedOn, bool immediate, const QString& counterpartySignatory,
                          const QString& ownSignatory);
// A signed contract that has not taken effect yet goes into force.
WriteOutcome takeEffect(qint64 id, const QDate& effectiveOn);
// A contract not yet suspended, voided or ended; an empty reason is Null.
WriteOutcome suspendContract(qint64 id, const QDate& suspendedOn, const QString& reason);
// A contract not yet signed (never submitted, or approved) becomes 已作废.
WriteOutcome voidContract(qint64 id, const QDate& today);
// 保存对方资料, on an editable contract: the four counterparty columns
// (empty texts are Null), held as the save is, to those four of `version`
// alone; the version given back has only those four renewed.
ContractSaveOutcome saveCounterparty(qint64 id, const QString& name, const QString& bank, const QString& account,
                                     const QString& taxNumber, const ContractVersion& version);

// Who may still delete a contract.
enum class DeletableWhile {
    // The contract list: never submitted, no end of circulation, no approval.
    NeverSubmitted,
    // The record window: not signed, and never submitted or approved (not
    // while approval runs, not when refused), and in no final state.
    NotSignedNorInApproval,
};
// The contract and its 合同单元信息 rows, in one transaction; NoRow when the
// contract is gone or no longer deletable.
WriteOutcome deleteContract(qint64 id, DeletableWhile rule);

// ---- Reads

// A row of 合同信息 as the windows show it. Texts are empty for NULL,
// dates invalid for NULL; a code or state kept as NULL is no value.
struct ContractRecord {
    qint64 id = 0;
    QString 合同编号, 合同名称, 对方单位, 对方开户行, 对方帐号, 对方税号;
    QString 主要条款, 对方签约人, 签约人, 中止原因, 对应续约合同编号, 合同期限, 字;
    QString 合格供方代码, 行政审批编号;
    std::optional<QString> 合同类型;  // the type's code
    std::optional<QString> 合同状态;
    std::optional<qint64> 合同金额;  // hundredths
    bool 是否是合格供方 = false;
    bool 流转通过 = false;
    QDateTime 合同起始日期, 合同终止日期, 合同签订日期, 合同生效日期, 合同中止日期, 提交日期, 流转结束日期;
    // The editable columns as read: what a save of this contract is held to.
    ContractVersion version;
};

// The contract with this id; none when there is none.
DbResult<std::optional<ContractRecord>> contractById(qint64 id);
// The contract with this number and the category of its type
// (合同类型.合同类别); contracts whose type is missing from 合同类型 are not
// found.
struct ContractWithCategory {
    ContractRecord contract;
    QString category;
};
DbResult<std::optional<ContractWithCategory>> contractWithCategoryByNumber(const QString& number);

// A row of the contract list, in the list statement's columns. Dates are
// the statement's text ("yyyy-MM-dd HH:mm:ss", or as SQLite keeps them),
// empty for NULL, so the list reads them without any time-zone rule.
struct ContractListRow {
    QString 合同编号, 合同名称, 职能部门名称, 合同类型名称, 合同类别;
    std::optional<qint64> 合同金额;  // hundredths
    QString 对方单位, 对方开户行, 对方帐号, 合同签订日期, 合同生效日期, 合同期限, 合同终止日期, 合同中止日期;
    QString 合同状态, 签约人, 对方签约人, 对应续约合同编号, 提交日期, 流转结束日期;
    std::optional<bool> 流转通过;
    QString 对应部门, 对应科目;
    qint64 id = 0;
};
// Runs the contract list's statement forward only and hands every row to
// `row`, one row object refilled for each. The error that stopped it, or an
// empty one.
DbError readContractList(const ListSelection& selection, const std::function<void(const ContractListRow& row)>& row);

// Quick search: the counterparties (合同信息.对方单位) that hold `typed`
// literally, whatever the letter case, of contracts other than leases, each
// once, in order.
DbResult<QStringList> counterpartiesHolding(const QString& typed);

// The instalments of a contract (by number) with the records that settled
// them, for the read-only view: one row per record, an instalment without
// records once, by date.
struct InstalmentWithRecord {
    qint64 id = 0;  // the instalment's
    QDateTime date;
    std::optional<qint64> amount, balance;  // hundredths
    QString subject;                        // the record's 科目代号
};
DbResult<std::vector<InstalmentWithRecord>> instalmentsWithRecords(bool payment, const QString& number);
// The performance plan's nodes (合同履行计划表), in the order entered.
struct PerformanceNode {
    qint64 id = 0;
    QString 阶段, 要求, 完成情况, 检查人;
    QDateTime 时间节点, 检查日期;
};
DbResult<std::vector<PerformanceNode>> performanceNodes(const QString& number);

// ---- Attachments (合同信息附件)

struct Attachment {
    qint64 id = 0;
    QString name;
};
DbResult<std::vector<Attachment>> attachmentsOf(qint64 contractId);
// A new attachment of an editable contract; `newId` receives its id. NoRow
// when the contract is gone or no longer editable: nothing is stored.
WriteOutcome addAttachment(qint64 contractId, const QString& name, const QVariant& bytes, qint64* newId);
struct AttachmentFile {
    bool found = false;
    QString name;
    QVariant bytes;
};
DbResult<AttachmentFile> attachmentFile(qint64 attachmentId);
// Deletes an attachment of an editable contract. NoRow with `locked` when the
// attachment is there but its contract no longer takes changes; NoRow alone
// when it is gone.
struct AttachmentDeletion {
    WriteOutcome write;
    bool locked = false;
};
AttachmentDeletion deleteAttachment(qint64 attachmentId);

// ---- For tests

// Every (table, column) the store names, so a test can hold them against the
// schema description.
std::vector<std::pair<QString, QString>> columnsNamedByStore();

}  // namespace corvane::contract
