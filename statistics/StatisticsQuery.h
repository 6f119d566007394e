#pragma once
// The statements of the statistics windows, built from the criteria as text
// with bound values, so they can be read and tested without a database.
// Every value is bound: a name with an apostrophe is just a name. A date
// range takes whole days: from the first day's start to before the day after
// the last, so a stored time of day on the last day still counts.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

#include "db/StoreTypes.h"

namespace corvane::statistics {

struct SqlText {
    QString sql;
    QVariantList values;
    // Lists too long to bind one placeholder per value: each is read from
    // the rows of dialect::sessionValuesTable() with its index as `list`, which the store
    // fills before it runs the statement.
    std::vector<QStringList> staged;
    // Run with Statement::planEachRun(): its best plan depends on the values.
    bool planEachRun = false;
};

// A list longer than dialect::bindLimit is staged in the session's table of
// values (dialect::sessionValuesTable, made by
// dialect::createSessionValuesTable). The statements that empty it and add
// one value to a list:
QString clearStagingTable(Dialect d);
QString stageValue(Dialect d);

enum class Grouping { Department, Counterparty, ContractType };

// The header of the summary grid's column 2 for a grouping.
QString groupingHeader(Grouping g);

struct DateRange {
    QDate from, to;
};

// What a summary run counted: the criteria of the last run, which the
// drill-down reuses whatever the controls show since.
struct SummaryCriteria {
    QStringList types;                          // 合同类型编号 of the ticked type nodes
    QStringList departments;                    // 职能部门编号 of the ticked department nodes
    QStringList states;                         // 合同状态
    std::optional<QStringList> counterparties;  // only when 对方单位 is ticked
    std::optional<DateRange> start;             // 合同起始日期, when 起始日期 is ticked
    std::optional<DateRange> end;               // 合同终止日期, when 终止日期 is ticked
    Grouping grouping = Grouping::Department;
};

inline const QString kReceiptCategory = QStringLiteral("收款合同");
inline const QString kPaymentCategory = QStringLiteral("付款合同");

// One category block of the summary: columns 名称 (code and name for
// departments), whether the name is NULL, 合同总数 (every contract of the
// group, with or without a counterparty) and 合同总额; groups by name.
// Columns: 分组 (name or code), 分组名称 (the department's name, department
// grouping only, else NULL), 合同数 and 合同金额 (the sum).
//
// On an engine that groups by sorting, a summary by counterparty with no
// counterparty ticked (weighsCompanyDepartments) and more than half of the
// company's departments ticked (`companyDepartments`, 0 when not known)
// reads every contract in the counterparties' index order and sorts none:
// searched by department, half a million contracts sorted at a million took
// fifteen times what a tenth of them took. Fewer departments are searched
// by department, their few contracts sorted.
bool weighsCompanyDepartments(Dialect d, const SummaryCriteria& c);
bool readsInCounterpartyOrder(Dialect d, const SummaryCriteria& c, qsizetype companyDepartments);
SqlText summaryQuery(Dialect d, const SummaryCriteria& c, const QString& category, qsizetype companyDepartments = 0);

// The group a drill-down lists: a group row's value (and whether it was
// NULL), or, for a "合计 " row, the whole category.
struct DetailGroup {
    bool wholeCategory = false;
    QString value;  // department code, counterparty or type name
    bool isNull = false;
};

// The contracts behind a summary row, by 合同编号. Columns: id, 合同类别,
// 合同编号, 合同名称, 对方单位, 合同终止日期, 合同类型 (the type's name),
// 职能部门名称, 合同签订日期, 合同起始日期, 合同状态, 合同金额,
// 职能部门编号; dates as text.
SqlText detailQuery(Dialect d, const SummaryCriteria& c, const DetailGroup& group, const QString& category);

// The instalments of a tab whose planned day lies in [from, to], of the
// category's contracts of the departments, by 合同编号, date and ID; lease
// contracts included. Columns: 合同编号, 合同名称, 合同类型 (the type's
// name), 合同状态, 合同生效日期, 合同终止日期, 合同金额, 合同已结算 (the
// contract's settled total over all its instalments and all time, NULL when
// nothing is settled; void payments left out; read it from the contract's
// first listed row: the later ones may hold NULL), 计划日期, 计划金额, the stored
// 余额, 计划已结算 (what the instalment itself has settled, NULL when nothing;
// always NULL on the payment tab). Dates as text, but on PostgreSQL as its
// date values; the settled sums as dialect::moneySum() gives them. Planned for
// each run's range: PostgreSQL's plan for any range read the settlements
// instalment by instalment, 1.3 s against 0.9 s over a year of 100,000
// contracts.
SqlText instalmentQuery(Dialect d, bool receipt, const QStringList& departments, const QDate& from, const QDate& to);

}  // namespace corvane::statistics
