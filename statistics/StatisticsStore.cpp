/*
 * Reads what the statistics windows show, each function issuing its statements through a few local
 * helpers that all add to one counter. Plain lookups go through rows(), which returns every row at
 * once. The summary, drill-down and instalment readers go through run(), which first stages any
 * value lists too long to bind, then steps through one statement's rows and hands each row to a
 * callback. The counter only grows, so reading statementsIssued() before and after a run gives the
 * statements that run took.
 */
#include "statistics/StatisticsStore.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "platform/Amounts.h"
#include "platform/CellText.h"
#include "platform/Dates.h"

namespace corvane::statistics {

namespace {

// Counts every statement sent from this file, including each staging insert; nothing resets it.
int g_statements = 0;

// Counts the statement before running it, so a failing statement is counted too.
DbResult<Rows> rows(const QString& sql, const QVariantList& values = {})
{
    ++g_statements;
    return selectRowsQuiet(sql, values);
}

// Puts the lists too long to bind into the session's staging table.
DbError stage(const std::vector<QStringList>& lists)
{
    // The staging table is created if needed and emptied before the inserts, all inside one
    // transaction, so values left from an earlier run cannot mix with these.
    const Dialect d = DbDialect();
    Transaction t;
    for (const QString& sql : {dialect::createSessionValuesTable(d), clearStagingTable(d)}) {
        ++g_statements;
        const auto done = executeQuiet(sql);
        if (!done) return done.error();
    }
    // One insert per value, tagged with the index of its list: for lists {["a","b"],["c"]} the
    // rows are (0,"a"), (0,"b") and (1,"c"), and the query tells its lists apart by that index.
    const QString insert = stageValue(d);
    for (int i = 0; i < int(lists.size()); ++i)
        for (const QString& v : lists[size_t(i)]) {
            ++g_statements;
            const auto done = executeQuiet(insert, {i, v});
            if (!done) return done.error();
        }
    // Reached only when every insert succeeded; an error returns before the commit.
    if (!t.commit()) return t.error();
    return {};
}

// Runs a statement and hands it to `read`, which steps through its rows
// forward only, finding its columns by name once before the first.
DbError run(const SqlText& q, const std::function<void(Statement&, const ColumnPositions&)>& read)
{
    // Staging goes first because the main statement reads the staged rows; a staging error stops
    // the run before that statement is issued.
    if (!q.staged.empty()) {
        const DbError e = stage(q.staged);
        if (e.isValid()) return e;
    }
    ++g_statements;
    Statement st(q.sql, q.values);
    st.longRead();
    if (q.planEachRun) st.planEachRun();
    if (!st.exec()) return st.error();
    // Column positions are looked up once from the executed statement, so `read` can fetch by
    // index on every row; an error met while stepping is returned after `read` finishes.
    read(st, ColumnPositions(st));
    return st.error();
}

// Keeps NULL apart from text: a NULL column gives a null QString, not the text of the variant.
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Contract type name that keeps leases out of the type tree and the counterparty list, bound as a
// parameter in both queries.
const QString kLease = QStringLiteral("租赁合同");

}  // namespace

int statementsIssued() { return g_statements; }

DbResult<bool> hasSpecialRight(const QString& department, const QString& post)
{
    ++g_statements;
    return contract::hasCompanyScope(department, post);
}

DbResult<std::vector<TreeNode>> wholeDepartmentTree(SiblingOrder order)
{
    // The inner query finds each department's latest 起始日期; joining back on it keeps that link
    // only. The LEFT JOIN keeps a department that has no superior link. A department with two
    // links on the same latest date comes back twice, ordered by link ID.
    const auto found = rows(QStringLiteral(
        "SELECT 职能部门new.职能部门编号, 职能部门new.职能部门名称, latest.上级部门编号 FROM 职能部门new LEFT JOIN "
        "(SELECT 上级部门new.职能部门编号, 上级部门new.上级部门编号, 上级部门new.ID FROM 上级部门new, "
        "(SELECT 职能部门编号, MAX(起始日期) AS 设置日期 FROM 上级部门new GROUP BY 职能部门编号) newest "
        "WHERE 上级部门new.职能部门编号 = newest.职能部门编号 AND 上级部门new.起始日期 = newest.设置日期) latest "
        "ON 职能部门new.职能部门编号 = latest.职能部门编号 WHERE 职能部门new.终止日期 IS NULL "
        "ORDER BY 职能部门new.职能部门编号, latest.ID"));
    if (!found) return found.error();
    std::vector<DepartmentEntry> entries;
    entries.reserve(found->size());
    for (const Row& r : *found) entries.push_back({r.text(0), r.text(1), r.text(2)});
    return wholeTree(std::move(entries), order);
}

DbResult<std::vector<TreeNode>> scopedDepartmentTree(const QString& ownCode, const QString& ownName, SiblingOrder order,
                                                     bool* whole)
{
    // Cleared first, so a caller reading `whole` after an error finds false.
    if (whole) *whole = false;
    const auto category = rows(QStringLiteral("SELECT app部门类别 FROM 职能部门new WHERE 职能部门编号 = ?"), {ownCode});
    if (!category) return category.error();
    // No row, or a NULL category, reads as no category.
    const QString name = category->empty() ? QString() : category->front().text(0).trimmed();
    // WholeTree reuses wholeDepartmentTree, and ManagedProjects needs the extra lookup below; any
    // other kind builds its tree from the own department alone.
    const ScopeKind kind = chooseScope(false, name);
    if (kind == ScopeKind::WholeTree) {
        if (whole) *whole = true;
        return wholeDepartmentTree(order);
    }
    std::vector<ManagedProject> projects;
    if (kind == ScopeKind::ManagedProjects) {
        // Counted by hand, as this lookup is not issued through rows().
        ++g_statements;
        const auto found = contract::managedProjectDepartments(ownCode);
        if (!found) return found.error();
        for (const contract::Department& d : *found) projects.push_back({d.code, d.name});
    }
    return scopedTree(kind, ownCode, ownName, projects);
}

DbResult<std::vector<contract::ContractType>> typesForTree(bool companyScope, const QString& department)
{
    QString sql = QStringLiteral("SELECT 合同类型编号, 合同类型, 合同类别 FROM 合同类型 WHERE NOT (合同类型 = ?)");
    QVariantList values{kLease};
    // With company scope the department filter is left off, so only leases are excluded; otherwise
    // a type passes when shared or when listed for this department.
    if (!companyScope) {
        sql += QStringLiteral(
            " AND (公用 <> 0 OR EXISTS (SELECT 1 FROM 合同使用部门设置 WHERE "
            "合同使用部门设置.合同类型编号 = 合同类型.合同类型编号 AND 合同使用部门设置.部门 = ?))");
        values << department;
    }
    sql += QStringLiteral(" ORDER BY 合同类型编号");
    const auto found = rows(sql, values);
    if (!found) return found.error();
    std::vector<contract::ContractType> out;
    out.reserve(found->size());
    for (const Row& r : *found) out.push_back({r.text(0), r.text(1), r.text(2)});
    return out;
}

DbResult<QStringList> contractStates()
{
    const auto found = rows(
        QStringLiteral("SELECT 合同状态 FROM 合同信息 WHERE 合同状态 IS NOT NULL GROUP BY 合同状态 ORDER BY 合同状态"));
    if (!found) return found.error();
    QStringList out;
    for (const Row& r : *found) out << r.text(0);
    return out;
}

DbResult<QStringList> counterparties(const QString& search)
{
    // 合同信息.合同类型 holds the type's code: a lease is known by its type's name.
    QString sql = QStringLiteral(
        "SELECT 合同信息.对方单位 FROM 合同信息 WHERE 合同信息.对方单位 IS NOT NULL AND NOT EXISTS "
        "(SELECT 1 FROM 合同类型 WHERE 合同类型.合同类型编号 = 合同信息.合同类型 AND 合同类型.合同类型 = ?)");
    QVariantList values{kLease};
    const QString typed = search.trimmed();
    // A blank or all-space search adds no condition, so every counterparty of a non-lease contract
    // is listed.
    if (!typed.isEmpty()) {
        const dialect::LikeCondition holds = dialect::containsText(QStringLiteral("合同信息.对方单位"), typed);
        sql += QStringLiteral(" AND ") + holds.sql;
        values << holds.value;
    }
    // GROUP BY lists each counterparty once however many contracts it has.
    sql += QStringLiteral(" GROUP BY 合同信息.对方单位 ORDER BY 合同信息.对方单位");
    const auto found = rows(sql, values);
    if (!found) return found.error();
    QStringList out;
    for (const Row& r : *found) out << r.text(0);
    return out;
}

DbResult<std::vector<SummaryGroup>> readSummary(const SummaryCriteria& criteria, const QString& category)
{
    const Dialect d = DbDialect();
    // How many departments the company has can decide how a summary reads
    // its contracts; the tree's departments are those.
    qsizetype companyDepartments = 0;
    // The count costs a statement, so it is read only when weighsCompanyDepartments says the
    // summary query uses it; otherwise 0 is passed. COUNT(*) always yields one row, so front() has
    // a row to read.
    if (weighsCompanyDepartments(d, criteria)) {
        const auto counted = rows(QStringLiteral("SELECT COUNT(*) FROM 职能部门new WHERE 终止日期 IS NULL"));
        if (!counted) return counted.error();
        companyDepartments = counted->front().value(0).toLongLong();
    }
    std::vector<SummaryGroup> out;
    const DbError error =
        run(summaryQuery(d, criteria, category, companyDepartments), [&](Statement& st, const ColumnPositions& at) {
            const int value = at(u"分组"), name = at(u"分组名称"), count = at(u"合同数"), amount = at(u"合同金额");
            while (st.next()) {
                SummaryGroup g;
                const QVariant first = st.value(value);
                // The NULL flag is kept apart from the text, so the drill-down can match a NULL
                // group rather than an empty one.
                g.valueNull = first.isNull();
                g.value = textOf(first);
                // By department the column shows code and name: value "01" with name "Sales" gives
                // "01 Sales". Any other grouping shows the value alone.
                g.name = criteria.grouping == Grouping::Department ? g.value + QLatin1Char(' ') + textOf(st.value(name))
                                                                   : g.value;
                g.count = st.value(count).toLongLong();
                g.amountCents = dialect::moneySumCents(d, st.value(amount));
                out.push_back(std::move(g));
            }
        });
    if (error.isValid()) return error;
    return out;
}

DbError readDetail(const SummaryCriteria& criteria, const DetailGroup& group, const QString& category,
                   const std::function<void(const DetailValues&)>& row)
{
    const Dialect d = DbDialect();
    // One DetailValues is reused: every field is overwritten on each row before `row` is called,
    // so the callback sees the current row only and must copy anything it keeps.
    DetailValues v;
    return run(detailQuery(d, criteria, group, category), [&](Statement& st, const ColumnPositions& at) {
        const int id = at(u"id"), contractCategory = at(u"合同类别"), number = at(u"合同编号"), name = at(u"合同名称"),
                  counterparty = at(u"对方单位"), ending = at(u"合同终止日期"), typeName = at(u"合同类型"),
                  departmentName = at(u"职能部门名称"), signing = at(u"合同签订日期"), start = at(u"合同起始日期"),
                  state = at(u"合同状态"), amount = at(u"合同金额"), departmentCode = at(u"职能部门编号");
        while (st.next()) {
            v.id = st.value(id).toLongLong();
            v.category = textOf(st.value(contractCategory));
            v.number = textOf(st.value(number));
            v.name = textOf(st.value(name));
            v.counterparty = textOf(st.value(counterparty));
            v.ending = textOf(st.value(ending));
            v.typeName = textOf(st.value(typeName));
            v.departmentName = textOf(st.value(departmentName));
            v.signing = textOf(st.value(signing));
            v.start = textOf(st.value(start));
            v.state = textOf(st.value(state));
            v.amountCents = centsOf(st.value(amount));
            v.departmentCode = textOf(st.value(departmentCode));
            row(v);
        }
    });
}

DbError readInstalments(bool receipt, const QStringList& departments, const QDate& from, const QDate& to,
                        const std::function<void(const InstalmentValues&)>& row)
{
    const Dialect d = DbDialect();
    InstalmentValues v;
    return run(instalmentQuery(d, receipt, departments, from, to), [&](Statement& st, const ColumnPositions& at) {
        const int number = at(u"合同编号"), name = at(u"合同名称"), typeName = at(u"合同类型"), state = at(u"合同状态"),
                  effective = at(u"合同生效日期"), ending = at(u"合同终止日期"), contractAmount = at(u"合同金额"),
                  contractSettled = at(u"合同已结算"), planned = at(u"计划日期"), plannedAmount = at(u"计划金额"),
                  storedBalance = at(u"余额"), instalmentSettled = at(u"计划已结算");
        // `first` is needed because v.number starts empty: a first row whose contract number is
        // empty or NULL would otherwise be taken as a continuation of no contract.
        bool first = true;
        while (st.next()) {
            // The rows come by 合同编号: a contract's later instalments keep
            // what its first one read of the contract.
            QString contract = textOf(st.value(number));
            // For contract numbers A, A, B the flags are true, false, true; the second A row keeps
            // the name, dates and amounts read on the first.
            v.newContract = first || contract != v.number;
            first = false;
            if (v.newContract) {
                v.number = std::move(contract);
                v.name = textOf(st.value(name));
                v.typeName = textOf(st.value(typeName));
                v.state = textOf(st.value(state));
                v.effective = dayText(st.value(effective));
                v.ending = dayText(st.value(ending));
                v.contractAmount = centsOf(st.value(contractAmount));
                v.contractSettled = dialect::moneySumCents(d, st.value(contractSettled));
            }
            // The instalment's own columns are read on every row.
            v.planned = dayText(st.value(planned));
            v.plannedAmount = centsOf(st.value(plannedAmount));
            v.storedBalance = centsOf(st.value(storedBalance));
            v.instalmentSettled = dialect::moneySumCents(d, st.value(instalmentSettled));
            row(v);
        }
    });
}

}  // namespace corvane::statistics
