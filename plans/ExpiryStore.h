#pragma once
// Ending a contract (its state, termination and penalty columns, the
// write-off of the instalments of its plan that nothing settled) and
// renewing it at expiry.
// Windows call these; only these call db/.

#include <QDate>
#include <QString>
#include <optional>

#include "db/StoreTypes.h"
#include "plans/PlanStore.h"

namespace corvane::plans {

// What the expiry window shows of a contract.
struct ExpiryContract {
    qint64 id = 0;
    QString number;
    std::optional<qint64> amount;  // hundredths
    std::optional<QDate> 生效日期, 终止日期, 中止日期, 违约金收付日期;
    QString 中止类别, 中止原因, 违约金处理方式;
    std::optional<qint64> 违约金;             // hundredths
    bool 余款勾销 = false, 合同续签 = false;  // true only when stored as 1
    // The plan of its type's category (planOfCategory).
    PlanKind plan = PlanKind::Payment;
};
// The contract of that id; no value inside when there is none.
DbResult<std::optional<ExpiryContract>> expiryContract(qint64 id);
// The same by number (the first of that number by id).
DbResult<std::optional<ExpiryContract>> expiryContractByNumber(const QString& number);

// What is still to be paid or collected on the contract's instalments of
// `plan`: the sum of their 余额, less, for receipts, which never lower it,
// what the receipts recorded against each hold. None when it has none (or
// none with a balance).
DbResult<std::optional<qint64>> planBalance(PlanKind plan, const QString& number);

// Whether a renewal of the contract is stored, made here or in the record
// window (contract::renewalLinksOf).
DbResult<bool> renewedAlready(qint64 id);

struct Termination {
    QString state, category, reason, penaltyHandling;
    QDate terminationDate;
    std::optional<qint64> penalty;     // hundredths; NULL when none
    std::optional<QDate> penaltyDate;  // NULL when none
    bool writeOff = false, renewal = false;
    // The contract as the window loaded it: its termination columns must
    // still be so, or another workstation has ended it meanwhile (Changed).
    std::optional<ExpiryContract> loaded;
};
struct TerminationOutcome {
    enum Kind { Done, NoRow, Changed, Renewed, Failed };
    Kind kind = Failed;
    int writtenOff = 0;  // instalments deleted
    DbError error;
};
// In one transaction: when writeOff, the instalments of the contract's plan
// (by its type's category, read under the hold) whose amount still equals
// their 余额 and that no payment or receipt refers to are deleted; then the
// contract's row is updated. Nothing stays written unless all of it is.
// Ended as not renewed while another contract renews it: Renewed, nothing written.
TerminationOutcome endContract(qint64 id, const Termination& t);

struct RenewalOutcome {
    enum Kind { Done, AlreadyRenewed, Exhausted, EndNotKept, NoRow, Failed };
    Kind kind = Failed;
    QString number;
    qint64 id = 0;
    DbError error;
};
// The renewal of contract `oldId` starting on `start`: numbered year of
// `start`, "-", seven digits under the contract numbering lock, the old
// contract held; refused when a renewal of it is stored either way
// (AlreadyRenewed) and when its term from `start` ends past the dates kept
// (EndNotKept). It starts on `start`, in 签约中, neither signed nor in effect.
RenewalOutcome renewContract(const QSqlDatabase& db, qint64 oldId, const QDate& start, const QDate& today,
                             const QString& operatorCode);
RenewalOutcome renewContract(qint64 oldId, const QDate& start, const QDate& today, const QString& operatorCode);

}  // namespace corvane::plans
