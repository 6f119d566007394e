/*
 * Builds and runs the queries behind the contract-expiry reminder: contracts still in performance
 * whose end date falls before a cut-off, either listed one by one or counted per type.
 * reminderScope first decides which departments a user may see. Both the list and the counts share
 * one FROM/WHERE body, so their filters cannot drift apart. readDueContracts also reads department
 * and type ranks first, and inListOrder later sorts the listed rows by them.
 */
#include "plans/ReminderStore.h"

#include "contracts/ContractLookups.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "plans/ExpiryRules.h"
#include "platform/Dates.h"

#include <QHash>
#include <algorithm>
#include <numeric>
#include <tuple>

namespace corvane::plans {

namespace {

// Columns of the due list, by position.
enum DueColumn {
    // These positions must match the select list in dueContractsQuery exactly, because
    // readDueContracts reads columns by these indices.
    dcId,
    dc合同编号,
    dc合同名称,
    dc对方单位,
    dc合同终止日期,
    dc合同类型,
    dc职能部门编号,
    dc职能部门名称,
    dc合同起始日期
};

// The contracts a reminder lists; the caller puts its select list and its
// tail around it.
QString dueBody(Dialect d, const ReminderScope& scope, QVariantList& values, ContractCategory category,
                const QDate& cutOff)
{
    QString sql = QStringLiteral(
        " FROM 合同信息 INNER JOIN 合同类型 ON 合同信息.合同类型 = 合同类型.合同类型编号"
        " INNER JOIN 职能部门new ON 职能部门new.职能部门编号 = 合同信息.对应部门"
        " WHERE 合同信息.合同状态 = ?");
    // Values are appended in the same order their placeholders appear in the SQL text. Any new
    // condition must keep that pairing.
    values << QStringLiteral("履行中");
    if (!scope.everyDepartment) {
        sql += QStringLiteral(" AND 职能部门new.职能部门编号 IN (") + placeholders(int(scope.departments.size())) +
               QStringLiteral(")");
        for (const QString& code : scope.departments) values << code;
    }
    sql += QStringLiteral(" AND 合同类型.合同类型 <> ? AND 合同类型.合同类别 = ?");
    values << QStringLiteral("租赁合同") << categoryName(category);
    // Up to the last date kept no date lies beyond the cut-off.
    if (const auto after = addDaysKept(cutOff, 1)) {
        sql += QStringLiteral(" AND 合同信息.合同终止日期 < ?");
        values << dateValue(d, *after);
    } else {
        sql += QStringLiteral(" AND 合同信息.合同终止日期 IS NOT NULL");
    }
    // The tab's types once more, as a list the contracts' index is searched
    // by: each type's contracts by end date, however little the engine knows
    // of the tables yet, rather than every contract in performance.
    sql += QStringLiteral(
        " AND 合同信息.合同类型 IN (SELECT 合同类型编号 FROM 合同类型 WHERE 合同类型 <> ? AND 合同类别 = ?)");
    values << QStringLiteral("租赁合同") << categoryName(category);
    return sql;
}

}  // namespace

QString categoryName(ContractCategory category)
{
    return category == ContractCategory::Receipt ? QStringLiteral("收款合同") : QStringLiteral("付款合同");
}

DbResult<ReminderScope> reminderScope(const QString& department, const QString& post)
{
    ReminderScope scope;
    // A user with company scope sees every department, and the department table is not read at
    // all.
    const auto right = contract::hasCompanyScope(department, post);
    if (!right) return right.error();
    if (*right) {
        scope.everyDepartment = true;
        return scope;
    }
    QString category;
    {
        Statement kind(QStringLiteral("SELECT app部门类别 FROM 职能部门new WHERE 职能部门编号 = ?"), {department});
        if (!kind.exec()) return kind.error();
        // A department without a row leaves the category empty, so the scope is that department
        // alone.
        if (kind.next()) category = kind.value(0).toString().trimmed();
        if (kind.error().isValid()) return kind.error();
    }
    if (category == QStringLiteral("职能部门")) {
        scope.everyDepartment = true;
        return scope;
    }
    // A branch region also sees its managed project departments. Every other category gets only
    // the user's own department, which is appended here in all of these cases.
    if (category == QStringLiteral("分公司区域")) {
        const auto projects = contract::managedProjectDepartments(department);
        if (!projects) return projects.error();
        for (const contract::Department& d : *projects) scope.departments << d.code;
    }
    scope.departments << department;
    return scope;
}

BoundQuery dueContractsQuery(Dialect d, ContractCategory category, const ReminderScope& scope, const QDate& cutOff)
{
    BoundQuery q;
    q.sql = QStringLiteral("SELECT 合同信息.id, 合同信息.合同编号, 合同信息.合同名称, 合同信息.对方单位, ") +
            dialect::dateTimeText(d, QStringLiteral("合同信息.合同终止日期")) +
            QStringLiteral(", 合同类型.合同类型, 职能部门new.职能部门编号, 职能部门new.职能部门名称, ") +
            dialect::dateTimeText(d, QStringLiteral("合同信息.合同起始日期")) +
            dueBody(d, scope, q.values, category, cutOff);
    return q;
}

BoundQuery departmentOrderQuery()
{
    // DENSE_RANK gives equally named departments the same rank. For example, names A, A, B rank 1,
    // 1, 2.
    return {QStringLiteral("SELECT 职能部门编号, DENSE_RANK() OVER (ORDER BY 职能部门名称) FROM 职能部门new"), {}};
}

BoundQuery typeOrderQuery(ContractCategory category)
{
    // A type without a name is never listed (the list leaves out leases by
    // name), so a name alone keys a rank.
    return {QStringLiteral("SELECT 合同类型, DENSE_RANK() OVER (ORDER BY 合同类型) FROM 合同类型"
                           " WHERE 合同类别 = ? AND 合同类型 IS NOT NULL"),
            {categoryName(category)}};
}

BoundQuery dueCountsQuery(Dialect d, ContractCategory category, const ReminderScope& scope, const QDate& cutOff)
{
    BoundQuery q;
    q.sql =
        QStringLiteral("SELECT 合同类型.合同类型, COUNT(合同类型.合同类型) AS 数量") +
        dueBody(d, scope, q.values, category, cutOff) +
        QStringLiteral(" GROUP BY 合同类型.合同类型 HAVING COUNT(合同类型.合同类型) > 0 ORDER BY 合同类型.合同类型");
    return q;
}

namespace {

DbError readRows(const BoundQuery& query, const std::function<void(const Statement&)>& each)
{
    Statement st(query.sql, query.values);
    // Both the rank readers and the due-row readers go through here.
    st.longRead();
    if (!st.exec()) return st.error();
    while (st.next()) each(st);
    // This is the statement's error after the last row, so a failure partway through the rows is
    // reported. An invalid error means success.
    return st.error();
}

// Each value's place in the engine's own order, by the value.
DbError readRanks(const BoundQuery& query, QHash<QString, qint64>& ranks)
{
    return readRows(query,
                    [&](const Statement& st) { ranks.insert(st.value(0).toString(), st.value(1).toLongLong()); });
}

}  // namespace

DbError readDueContracts(ContractCategory category, const ReminderScope& scope, const QDate& cutOff,
                         const std::function<void(const DueContract&)>& each)
{
    // Only receipt reminders order by department. For payments the department place stays 0, so
    // the sort falls through to type and then id.
    const bool byDepartment = category == ContractCategory::Receipt;
    QHash<QString, qint64> departmentRanks, typeRanks;
    if (byDepartment) {
        if (DbError e = readRanks(departmentOrderQuery(), departmentRanks); e.isValid()) return e;
    }
    if (DbError e = readRanks(typeOrderQuery(category), typeRanks); e.isValid()) return e;

    DueContract c;
    // A single DueContract is reused for every row, and the callback receives the same object each
    // time. Name and number fields are overwritten on each row, but type and department are
    // refilled only when they change. first forces the lookup on row one even when its type equals
    // the empty starting value.
    bool first = true;
    return readRows(dueContractsQuery(DbDialect(), category, scope, cutOff), [&](const Statement& st) {
        c.id = st.value(dcId).toLongLong();
        c.number = st.value(dc合同编号).toString();
        c.name = st.value(dc合同名称).toString();
        c.counterparty = st.value(dc对方单位).toString();
        // A run of one type or department looks its place up once.
        if (QString type = st.value(dc合同类型).toString(); first || type != c.type) {
            c.type = std::move(type);
            c.place.type = typeRanks.value(c.type);
        }
        if (QString code = st.value(dc职能部门编号).toString(); first || code != c.departmentCode) {
            c.departmentCode = std::move(code);
            // A code missing from the rank hash gets 0 from QHash::value, which places it ahead of
            // every ranked department.
            c.place.department = byDepartment ? departmentRanks.value(c.departmentCode) : 0;
        }
        first = false;
        c.departmentName = st.value(dc职能部门名称).toString();
        c.start = dayText(st.value(dc合同起始日期));
        c.end = dayText(st.value(dc合同终止日期));
        c.place.id = c.id;
        each(c);
    });
}

// The result holds indices into places, not the places themselves. Ties on department and type are
// broken by contract id, so the order is total.
std::vector<int> inListOrder(const std::vector<DuePlace>& places)
{
    std::vector<int> order(places.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const DuePlace& x = places[size_t(a)];
        const DuePlace& y = places[size_t(b)];
        return std::tie(x.department, x.type, x.id) < std::tie(y.department, y.type, y.id);
    });
    return order;
}

// Counts come already grouped and ordered by type name from the query. DueCount is reused in the
// same way as DueContract.
DbError readDueCounts(ContractCategory category, const ReminderScope& scope, const QDate& cutOff,
                      const std::function<void(const DueCount&)>& each)
{
    DueCount c;
    return readRows(dueCountsQuery(DbDialect(), category, scope, cutOff), [&](const Statement& st) {
        c.type = st.value(0).toString();
        c.count = st.value(1).toLongLong();
        each(c);
    });
}

}  // namespace corvane::plans
