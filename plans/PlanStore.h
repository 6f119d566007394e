#pragma once
// Everything that reads or writes a contract's instalment plan (合同收款计划表
// or 合同付款计划表) and its performance nodes (合同履行计划表). Windows call
// these; only these call db/.

#include <QDate>
#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "contracts/ContractStore.h"
#include "db/StoreTypes.h"

namespace corvane::plans {

enum class PlanKind { Receipt, Payment };
// The plan of a contract type's 合同类别: receipts for "收款合同", payments
// for every other (an unknown category included).
PlanKind planOfCategory(const QString& category);

// The table and the names of its date, amount, balance and condition columns.
struct PlanTable {
    QString table, date, amount, balance, condition;
};
PlanTable planTable(PlanKind kind);

// Holds the instalments `condition` chooses to the commit and gives their
// IDs. A receipt or payment holds its instalment from before its record is
// written to its commit, so none can be written against them from here on.
DbResult<std::vector<qint64>> holdInstalments(const QSqlDatabase& db, const PlanTable& t, const QString& condition,
                                              const QVariantList& values);
// Of those IDs, the instalments that money refers to: every receipt and
// every payment, void ones too (the payment history lists them, and a void
// record left on no instalment would be lost to it). Read only after the
// instalments are held, in a statement of its own: a record written by a
// workstation that held one of them is then committed and seen, where a
// delete judging it in its own statement would still see the database as it
// was before it waited.
DbResult<QSet<qint64>> heldByMoney(const QSqlDatabase& db, PlanKind kind, const std::vector<qint64>& ids);

// A stored instalment as the plan window shows it.
struct StoredInstalment {
    qint64 id = 0;
    QString number;
    std::optional<QDate> date;
    std::optional<qint64> amount;   // hundredths
    std::optional<qint64> balance;  // hundredths
    QString condition;              // "" for NULL
};
// The contract's instalments by date (rows without a date first), equal
// dates by ID.
DbResult<std::vector<StoredInstalment>> instalmentsOf(PlanKind kind, const QString& number);

// A row of the plan grid to save: its ID when it was saved before, its
// values already checked (NULL where the cell is empty).
struct InstalmentToSave {
    std::optional<qint64> id;
    std::optional<QDate> date;
    std::optional<qint64> amount;
    std::optional<qint64> balance;
    QString condition;
    // A saved row's values as the window loaded (or last wrote) them.
    std::optional<StoredInstalment> loaded;
};
struct PlanSaveOutcome {
    enum Kind { Saved, RowGone, RowChanged, BelowRecords, ContractGone, Failed };
    Kind kind = Failed;
    std::vector<qint64> ids;  // by row, when Saved
    int goneRow = -1;         // index of the saved row that is gone, was changed meanwhile, or is below its records
    qint64 held = 0;          // BelowRecords: what that row's records hold, in hundredths
    DbError error;
};
// Every row in one transaction: saved rows are updated by ID, the others
// inserted for the contract. Nothing stays written unless all of it is.
// A saved row that carries what was loaded is written only when the user
// changed it, and only while its stored date, amount and balance are still
// those: another workstation may have lowered the balance by a payment since.
// A saved row is not set below what its receipts or payments not void
// already hold (BelowRecords). The contract's row is held first: when it is
// gone, or its number is no longer the one the window shows, nothing is
// written (ContractGone).
PlanSaveOutcome savePlan(const QSqlDatabase& db, PlanKind kind, const contract::OpenedContract& contract,
                         const std::vector<InstalmentToSave>& rows);
PlanSaveOutcome savePlan(PlanKind kind, const contract::OpenedContract& contract,
                         const std::vector<InstalmentToSave>& rows);

// Receipts (合同收款记录) and payments (合同付款记录, void ones too) hold an
// instalment: it is not deleted while they refer to it, including one
// another workstation is writing against it at the same moment (the
// instalment is held first, what refers to it read after).
struct DeleteOutcome {
    enum Kind { Deleted, Gone, HasRecords, Changed, Failed };
    Kind kind = Failed;
    DbError error;
};
DeleteOutcome deleteInstalment(PlanKind kind, qint64 id);

struct ClearOutcome {
    bool ok = false;
    bool contractGone = false;  // the contract was deleted: nothing cleared
    int kept = 0;               // instalments kept because money refers to them
    DbError error;
};
// Every instalment of the contract that no money refers to, the contract
// held first as a save holds it.
ClearOutcome clearPlan(PlanKind kind, const contract::OpenedContract& contract);

// ---- Performance nodes

struct Node {
    qint64 id = 0;
    QString 阶段, 要求, 完成情况, 检查人;
    std::optional<QDate> 时间节点, 检查日期;
};
// The contract's nodes by 时间节点, equal dates by ID.
DbResult<std::vector<Node>> nodesOf(const QString& number);

struct NodeWrite {
    enum Kind { Done, Gone, Changed, ContractGone, Failed };
    Kind kind = Failed;
    Node stored;
    DbError error;
};
// Each write holds `contract` first, by its id: when it is gone, nothing is
// written (ContractGone).
// 要求 empty is stored as NULL.
NodeWrite addNode(const contract::OpenedContract& contract, const QString& 阶段, const QString& 要求,
                  const QDate& 时间节点);
// A change and a check write `loaded.id` only while the columns they write
// are still stored as `loaded` holds them (an empty text there matches NULL
// too); otherwise Changed, or Gone when the row is.
NodeWrite changeNode(const contract::OpenedContract& contract, const Node& loaded, const QString& 阶段,
                     const QString& 要求, const QDate& 时间节点);
NodeWrite recordCheck(const contract::OpenedContract& contract, const Node& loaded, const QString& 完成情况,
                      const QString& 检查人, const QDate& 检查日期);
// The node only while every column is still stored as `loaded` holds it: a
// check recorded meanwhile on another workstation is not deleted unseen
// (Changed).
DeleteOutcome deleteNode(const Node& loaded);

// Every (table, column) the store names, for the schema test.
std::vector<std::pair<QString, QString>> columnsNamedByStore();

}  // namespace corvane::plans
