#pragma once
// What the expiry reminder reads: the user's department scope and the
// contracts in performance that end on or before a cut-off date (its setting
// of a department and post is app/ReminderSettingStore). Windows call these;
// only these call db/.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

#include "app/ReminderSettingStore.h"
#include "db/StoreTypes.h"

namespace corvane::plans {

// Every department, or the departments listed.
struct ReminderScope {
    bool everyDepartment = false;
    QStringList departments;
    bool operator==(const ReminderScope&) const = default;
};
// A special right or a "职能部门" department: every department; a
// "分公司区域" department: its managed projects and itself; otherwise
// the own department.
DbResult<ReminderScope> reminderScope(const QString& department, const QString& post);

enum class ContractCategory { Receipt, Payment };
QString categoryName(ContractCategory category);  // "收款合同" / "付款合同"

// A statement and its bound values.
struct BoundQuery {
    QString sql;
    QVariantList values;
};
// Contracts in performance ("履行中"), not leases, of the category, in the
// scope, ending before the day after `cutOff` (so an end date with a time
// of day on the cut-off day is listed), in no order of their own.
BoundQuery dueContractsQuery(Dialect d, ContractCategory category, const ReminderScope& scope, const QDate& cutOff);
// Every department's code with its place among the departments by name,
// and every named type of the category with its place by name: the
// engine's own order and ties.
BoundQuery departmentOrderQuery();
BoundQuery typeOrderQuery(ContractCategory category);
// The same contracts counted per type name, by type name.
BoundQuery dueCountsQuery(Dialect d, ContractCategory category, const ReminderScope& scope, const QDate& cutOff);

// Where a due contract belongs in its list: its department's and its type's
// places among their names in the engine's own order (the department's 0 in
// the payment list), then its id.
struct DuePlace {
    qint64 department = 0, type = 0, id = 0;
};
// A row of the due list. Dates are days "yyyy-MM-dd" as stored.
struct DueContract {
    qint64 id = 0;
    QString number, name, counterparty, type, departmentCode, departmentName;
    QString start, end;
    DuePlace place;
};
// A type with the number of its due contracts.
struct DueCount {
    QString type;
    qint64 count = 0;
};
// dueContractsQuery and dueCountsQuery on the login connection, read forward
// only, each row handed to `each`; the error that stopped it, or an empty one.
// The due contracts come in the order the engine reads them, each with its
// place; inListOrder puts them in the list's order.
DbError readDueContracts(ContractCategory category, const ReminderScope& scope, const QDate& cutOff,
                         const std::function<void(const DueContract&)>& each);
// The positions of `places` in the list's order: receipts by department
// name, type name and id, payments by type name and id, as the engine's own
// ORDER BY would give them (equal names are ties the next key decides).
// The engine reads the list in its index's order instead: sorting every due
// contract by names took it half the list's time at a million contracts,
// and grew faster than the company.
std::vector<int> inListOrder(const std::vector<DuePlace>& places);
DbError readDueCounts(ContractCategory category, const ReminderScope& scope, const QDate& cutOff,
                      const std::function<void(const DueCount&)>& each);

}  // namespace corvane::plans
