/*
 * Builds the statement behind the contract list and binds its values. A fixed select of the 24
 * list columns joins each contract to its type and its department, and always leaves lease
 * contracts out. It then narrows the rows by department scope, by the chosen filter and by an
 * optional id list, and orders them by id. Values are appended to b.values in the same order their
 * placeholders are appended to b.sql, so each clause must add its text and its values together.
 */
#include "contracts/ContractListQuery.h"

#include <QStringList>

#include "contracts/ContractStates.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "platform/Dates.h"

namespace corvane::contract {

// Days may be fractional; addDaysWithinKept rounds them and clamps the result to the kept dates.
QDate dueLimit(const QDate& today, double days) { return addDaysWithinKept(today, days); }

namespace {

// Appends the states to values at the moment it is called, so the caller must append the returned
// clause before adding any later value.
QString stateTest(const QStringList& states, QVariantList& values)
{
    // QVariant(states).toList() turns the string list into a variant list, and << appends each
    // entry, so each state becomes one bound value.
    values << QVariant(states).toList();
    return QStringLiteral(" AND 合同信息.合同状态 IN (") + placeholders(int(states.size())) + QLatin1Char(')');
}

}  // namespace

BoundStatement contractListStatement(const ListSelection& s, Dialect d)
{
    // Renders a date column as dialect text and aliases it back to its own name, so the column
    // keeps its name in the result.
    const auto date = [d](const char* column) {
        const QString name = QString::fromUtf8(column);
        return dialect::dateTimeText(d, QStringLiteral("合同信息.") + name) + QStringLiteral(" AS ") + name;
    };
    BoundStatement b;
    b.sql =
        QStringLiteral(
            "SELECT 合同信息.合同编号, 合同信息.合同名称, 职能部门new.职能部门名称, 合同类型.合同类型 AS 合同类型名称, "
            "合同类型.合同类别, 合同信息.合同金额, 合同信息.对方单位, 合同信息.对方开户行, 合同信息.对方帐号, ") +
        date("合同签订日期") + QStringLiteral(", ") + date("合同生效日期") + QStringLiteral(", 合同信息.合同期限, ") +
        date("合同终止日期") + QStringLiteral(", ") + date("合同中止日期") +
        QStringLiteral(", 合同信息.合同状态, 合同信息.签约人, 合同信息.对方签约人, 合同信息.对应续约合同编号, ") +
        date("提交日期") + QStringLiteral(", ") + date("流转结束日期") +
        QStringLiteral(
            ", 合同信息.流转通过, 合同信息.对应部门, 合同类型.对应科目, 合同信息.id"
            " FROM 合同信息 INNER JOIN 合同类型 ON 合同信息.合同类型 = 合同类型.合同类型编号"
            " INNER JOIN 职能部门new ON 职能部门new.职能部门编号 = 合同信息.对应部门"
            " WHERE 合同类型.合同类型 <> ?");
    // Binds the first placeholder, the lease-type exclusion, so it must come before every other
    // value.
    b.values << 租赁合同;
    if (!s.companyScope) {
        b.sql += QStringLiteral(" AND 合同信息.对应部门 = ?");
        b.values << s.department;
    }
    const QDate due = dueLimit(s.today, s.days);
    // Adds a filter for contracts in progress of one category that still have a plan row with a
    // positive 余额 due on or before the limit. Values go in the order state, category, date.
    auto dueInstalment = [&](const QString& category, const QString& table, const QString& dateColumn) {
        b.sql += stateTest({履行中}, b.values);
        b.sql += QStringLiteral(" AND 合同类型.合同类别 = ? AND 合同信息.合同编号 IN (SELECT 合同编号 FROM ") + table +
                 QStringLiteral(" WHERE 余额 > 0 AND ") + dateColumn + QStringLiteral(" <= ?)");
        b.values << category << dateValue(due);
    };
    switch (s.filter) {
    case ListFilter::全部履行中合同: b.sql += stateTest({履行中, 未提交, 签约中}, b.values); break;
    case ListFilter::应付到期合同:
        dueInstalment(付款合同, QStringLiteral("合同付款计划表"), QStringLiteral("付款日期"));
        break;
    case ListFilter::应收到期合同:
        dueInstalment(收款合同, QStringLiteral("合同收款计划表"), QStringLiteral("收款日期"));
        break;
    case ListFilter::到期合同:
        b.sql += stateTest({履行中}, b.values) + QStringLiteral(" AND 合同信息.合同终止日期 <= ?");
        b.values << dateValue(due);
        break;
    // With basis 按终止日期 and a range from 2024-01-01 to 2024-03-31, the filter becomes 合同终止日期 <=
    // 2024-03-31 AND >= 2024-01-01. Both ends are included.
    case ListFilter::已终止履行合同: {
        // Both kinds of early end and the end at expiry, in either scope.
        b.sql += stateTest({已中止, 中止, 履行完成}, b.values);
        // Any basis other than the first two uses 合同中止日期.
        const QString column = s.basis == DateBasis::按生效日期   ? QStringLiteral("合同信息.合同生效日期")
                               : s.basis == DateBasis::按终止日期 ? QStringLiteral("合同信息.合同终止日期")
                                                                  : QStringLiteral("合同信息.合同中止日期");
        b.sql += QStringLiteral(" AND ") + column + QStringLiteral(" <= ? AND ") + column + QStringLiteral(" >= ?");
        // to is bound before from because the <= placeholder comes first.
        b.values << dateValue(s.to) << dateValue(s.from);
        break;
    }
    case ListFilter::已到期未终止履行合同:
        b.sql += stateTest({履行中}, b.values) + QStringLiteral(" AND 合同信息.合同终止日期 <= ?");
        // Compares against today rather than the due limit, so the days setting plays no part
        // here.
        b.values << dateValue(s.today);
        break;
    case ListFilter::签约中: b.sql += stateTest({签约中, 审批通过, 签约完成, 审批中, 未提交}, b.values); break;
    // Adds no state test, so every state is listed, apart from lease contracts and rows outside
    // the scope.
    case ListFilter::全部: break;
    }
    if (!s.ids.empty()) {
        b.sql += QStringLiteral(" AND 合同信息.id IN (") + placeholders(int(s.ids.size())) + QLatin1Char(')');
        for (qint64 id : s.ids) b.values << id;
    }
    b.sql += QStringLiteral(" ORDER BY 合同信息.id");
    return b;
}

BoundStatement contractListStatement(const ListSelection& s) { return contractListStatement(s, DbDialect()); }

}  // namespace corvane::contract
