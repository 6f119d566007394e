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

#include "app/ReminderSettingStore.h"
#include "db/Sql.h"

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
// of day on the cut-off day is listed). Receipts by department name and
// type, payments by type.
BoundQuery dueContractsQuery(Dialect d, ContractCategory category, const ReminderScope& scope, const QDate& cutOff);
// The same contracts counted per type name, by type name.
BoundQuery dueCountsQuery(Dialect d, ContractCategory category, const ReminderScope& scope, const QDate& cutOff);

// A row of the due list. Dates are days "yyyy-MM-dd" as stored.
struct DueContract {
    qint64 id = 0;
    QString number, name, counterparty, type, departmentCode, departmentName;
    QString start, end;
};
// A type with the number of its due contracts.
struct DueCount {
    QString type;
    qint64 count = 0;
};
// dueContractsQuery and dueCountsQuery on the login connection, read forward
// only, each row handed to `each`; the error that stopped it, or an empty one.
DbError readDueContracts(ContractCategory category, const ReminderScope& scope, const QDate& cutOff,
                         const std::function<void(const DueContract&)>& each);
DbError readDueCounts(ContractCategory category, const ReminderScope& scope, const QDate& cutOff,
                      const std::function<void(const DueCount&)>& each);

}  // namespace corvane::plans
