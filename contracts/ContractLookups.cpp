/*
 * Reads the reference data offered by the contract windows. Each function runs quiet selects and
 * returns the select's error at the first failure. departmentsInForce pairs each department in
 * force with its latest superior link. departmentTreeOf then arranges that list into parent-first
 * order, and departmentTree chains the two steps.
 */
#include "contracts/ContractLookups.h"

#include <QHash>
#include <QSet>
#include <functional>

#include "db/Sql.h"

namespace corvane::contract {

namespace {

// Reads columns by position, so its selects must return code, name and category in that order.
std::vector<ContractType> typesOf(const Rows& rows)
{
    std::vector<ContractType> out;
    out.reserve(rows.size());
    for (const Row& r : rows) out.push_back({r.text(0), r.text(1), r.text(2)});
    return out;
}

std::vector<Supplier> suppliersOf(const Rows& rows)
{
    std::vector<Supplier> out;
    out.reserve(rows.size());
    // A supplier counts as qualified only when 合格供方 is non-null and non-zero.
    for (const Row& r : rows) out.push_back({r.text(0), r.text(1), !r.value(2).isNull() && r.value(2).toInt() != 0});
    return out;
}

}  // namespace

DbResult<bool> hasCompanyScope(const QString& department, const QString& post)
{
    const auto rows = selectRowsQuiet(
        QStringLiteral("SELECT 类型 FROM 专项审核权限表 WHERE 类型 = ? AND 部门代号 = ? AND 岗位代号 = ?"),
        {QStringLiteral("Corvane"), department, post});
    if (!rows) return rows.error();
    // A single matching row is enough to grant the company-wide right.
    return !rows->empty();
}

DbResult<std::vector<ContractType>> allContractTypes()
{
    const auto rows =
        selectRowsQuiet(QStringLiteral("SELECT 合同类型编号, 合同类型, 合同类别 FROM 合同类型 ORDER BY 合同类型编号"));
    if (!rows) return rows.error();
    return typesOf(*rows);
}

// Returns shared types, or every type with company scope, in code order. Without company scope,
// the department's non-shared types follow in their own code order, so the two groups are not
// merged.
DbResult<std::vector<ContractType>> contractTypesFor(bool companyScope, const QString& department)
{
    const auto all = selectRowsQuiet(
        QStringLiteral("SELECT 合同类型编号, 合同类型, 合同类别, 公用 FROM 合同类型 ORDER BY 合同类型编号"));
    if (!all) return all.error();
    std::vector<ContractType> out;
    for (const Row& r : *all) {
        const bool shared = !r.isNull(QStringLiteral("公用")) && r.value(QStringLiteral("公用")).toInt() != 0;
        if (companyScope || shared) out.push_back({r.text(0), r.text(1), r.text(2)});
    }
    if (companyScope) return out;
    const auto own = selectRowsQuiet(
        QStringLiteral(
            "SELECT 合同类型.合同类型编号, 合同类型.合同类型, 合同类型.合同类别 FROM 合同使用部门设置 "
            "INNER JOIN 合同类型 ON 合同使用部门设置.合同类型编号 = 合同类型.合同类型编号 "
            "WHERE 合同使用部门设置.部门 = ? AND 合同类型.公用 = 0 "
            "GROUP BY 合同类型.合同类型编号, 合同类型.合同类型, 合同类型.合同类别 ORDER BY 合同类型.合同类型编号"),
        {department});
    if (!own) return own.error();
    for (ContractType& t : typesOf(*own)) out.push_back(std::move(t));
    return out;
}

DbResult<QString> typePrefix(const QString& typeName)
{
    const auto row = selectFirstQuiet(QStringLiteral("SELECT 字 FROM 合同类型 WHERE 合同类型 = ?"), {typeName});
    if (!row) return row.error();
    // count() is zero when no row matched, which gives an empty prefix.
    return row->count() ? row->text(0) : QString();
}

DbResult<std::vector<Supplier>> activeSuppliers(bool byName)
{
    const auto rows = selectRowsQuiet(
        QStringLiteral(
            "SELECT 供方信息.供应商编号, 供方信息.供应商名称, 合格供方 FROM 供方信息 WHERE 供方信息.结束日期 IS NULL "
            "ORDER BY ") +
        (byName ? QStringLiteral("供应商名称") : QStringLiteral("供应商编号")));
    if (!rows) return rows.error();
    return suppliersOf(*rows);
}

DbResult<std::vector<Supplier>> suppliersOfDepartment(const QString& department)
{
    const auto rows = selectRowsQuiet(
        QStringLiteral(
            "SELECT 供方信息.供应商编号, 供方信息.供应商名称, 供方信息.合格供方 FROM 供方信息 INNER JOIN 供方对应部门 "
            "ON 供方信息.供应商编号 = 供方对应部门.供应商编号 "
            "WHERE 供方对应部门.职能部门编号 = ? AND 供方信息.结束日期 IS NULL ORDER BY 供方信息.供应商编号"),
        {department});
    if (!rows) return rows.error();
    return suppliersOf(*rows);
}

DbResult<SupplierBank> supplierBank(const QString& supplierCode)
{
    const auto row = selectFirstQuiet(
        QStringLiteral("SELECT 开户行, 帐号, 税号 FROM 供方单位基本信息 WHERE 供应商编号 = ?"), {supplierCode});
    if (!row) return row.error();
    // A supplier with no row gets a bank, account and tax number that are all empty.
    if (row->count() == 0) return SupplierBank();
    return SupplierBank{row->text(0), row->text(1), row->text(2)};
}

DbResult<std::vector<Department>> departmentsInForce()
{
    const auto departments = selectRowsQuiet(QStringLiteral(
        "SELECT 职能部门编号, 职能部门名称 FROM 职能部门new WHERE 终止日期 IS NULL ORDER BY 职能部门编号"));
    if (!departments) return departments.error();
    const auto links =
        selectRowsQuiet(QStringLiteral("SELECT 职能部门编号, 上级部门编号 FROM 上级部门new WHERE 起始日期 IS NOT NULL "
                                       "ORDER BY 职能部门编号, 起始日期 DESC, ID"));
    if (!links) return links.error();
    QHash<QString, QString> superior;
    for (const Row& r : *links) {
        const QString code = r.text(0);
        if (!superior.contains(code)) superior.insert(code, r.text(1));
    }
    std::vector<Department> out;
    out.reserve(departments->size());
    // A department with no link gets an empty superior and becomes a top department. A superior
    // code that is not itself in force keeps its department out of the tree.
    for (const Row& r : *departments) out.push_back({r.text(0), r.text(1), superior.value(r.text(0))});
    return out;
}

// Example: A is top, B's superior is A and C's superior is B. The output is A (parent ""), B
// (parent A), C (parent B). Two departments that name each other as superior are never reached
// from a top department and are left out.
std::vector<DepartmentNode> departmentTreeOf(const std::vector<Department>& departments)
{
    QHash<QString, std::vector<size_t>> subordinates;  // by superior code, in list order
    for (size_t i = 0; i < departments.size(); ++i)
        if (!departments[i].superior.isEmpty()) subordinates[departments[i].superior].push_back(i);
    std::vector<DepartmentNode> out;
    out.reserve(departments.size());
    // placed keeps each code to one node, including a code that occurs more than once in the
    // input.
    QSet<QString> placed;
    // The lambda is held in a std::function so that it can call itself for each level below.
    const std::function<void(const QString&)> placeSubordinates = [&](const QString& code) {
        const auto under = subordinates.constFind(code);
        if (under == subordinates.constEnd()) return;
        for (const size_t i : *under) {
            const Department& d = departments[i];
            if (placed.contains(d.code)) continue;
            placed.insert(d.code);
            // The parent recorded is the code being expanded, which is the superior the child was
            // grouped under.
            out.push_back({d.code, d.name, code});
            placeSubordinates(d.code);
        }
    };
    for (const Department& d : departments) {
        if (!d.superior.isEmpty()) continue;
        placed.insert(d.code);
        out.push_back({d.code, d.name, QString()});
        placeSubordinates(d.code);
    }
    return out;
}

DbResult<std::vector<DepartmentNode>> departmentTree()
{
    const auto departments = departmentsInForce();
    if (!departments) return departments.error();
    return departmentTreeOf(*departments);
}

DbResult<std::vector<Department>> managedProjectDepartments(const QString& ownDepartment)
{
    const auto rows =
        selectRowsQuiet(QStringLiteral("SELECT 职能部门new.职能部门编号, 职能部门new.职能部门名称 FROM 上级部门new "
                                       "INNER JOIN 职能部门new ON 上级部门new.职能部门编号 = 职能部门new.职能部门编号 "
                                       "INNER JOIN 设置管理处 ON 设置管理处.对应部门代号 = 上级部门new.职能部门编号 "
                                       "WHERE (上级部门new.上级部门编号 = ? OR 上级部门new.上级部门编号 IS NULL) "
                                       "AND 上级部门new.终止日期 IS NULL AND 职能部门new.职能部门编号 <> ? "
                                       "AND 设置管理处.gyd_dh IS NOT NULL AND 职能部门new.app部门类别 = ? "
                                       "ORDER BY 职能部门new.职能部门编号"),
                        {ownDepartment, ownDepartment, QStringLiteral("管理项目")});
    if (!rows) return rows.error();
    std::vector<Department> out;
    QSet<QString> seen;
    for (const Row& r : *rows) {
        // Codes and names are trimmed before comparing, so codes that differ only by padding count
        // as one. The first row's name is kept.
        const QString code = r.text(0).trimmed();
        // Two offices, or two current links, give a project more than one row.
        if (seen.contains(code)) continue;
        seen.insert(code);
        out.push_back({code, r.text(1).trimmed(), QString()});
    }
    return out;
}

}  // namespace corvane::contract
