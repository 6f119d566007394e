/*
 * Turns flat department entries into TreeNode lists that name each parent before its children.
 * wholeTree sorts the entries, keeps each code's first entry and walks down from the entries that
 * have no superior. scopedTree builds the user's own department with its managed projects one
 * level below. chooseScope decides which scope applies, from the special right and the trimmed
 * category.
 */
#include "statistics/DepartmentTree.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace corvane::statistics {

std::vector<TreeNode> wholeTree(std::vector<DepartmentEntry> entries, SiblingOrder order)
{
    // The sort is stable, so entries with equal codes keep their input order and the first one
    // wins below. With LengthThenCode, codes "10", "2", "1" sort as "1", "2", "10"; otherwise they
    // sort as "1", "10", "2".
    std::stable_sort(entries.begin(), entries.end(), [order](const DepartmentEntry& a, const DepartmentEntry& b) {
        if (order == SiblingOrder::LengthThenCode && a.code.size() != b.code.size())
            return a.code.size() < b.code.size();
        return a.code < b.code;
    });

    // Children of each superior, in sibling order; a code's first entry wins.
    QHash<QString, std::vector<int>> children;
    std::vector<int> tops;
    QSet<QString> seen;
    seen.reserve(int(entries.size()));
    for (int i = 0; i < int(entries.size()); ++i) {
        const DepartmentEntry& e = entries[size_t(i)];
        if (seen.contains(e.code)) continue;
        seen.insert(e.code);
        // An entry is left out if its superior is never placed or if it lies on a cycle, because
        // the walk from the tops never reaches it.
        if (e.superior.isEmpty()) tops.push_back(i);
        else children[e.superior].push_back(i);
    }

    std::vector<TreeNode> out;
    out.reserve(entries.size());
    QSet<QString> placed;
    // Depth first without recursion: a deep hierarchy cannot exhaust the stack.
    std::vector<std::pair<int, QString>> stack;
    // Tops are pushed in reverse so the first one pops first; children are pushed the same way
    // below.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) stack.emplace_back(*it, QString());
    while (!stack.empty()) {
        // The pair is copied rather than referenced, because pop_back destroys the element.
        const auto [index, parent] = stack.back();
        stack.pop_back();
        const DepartmentEntry& e = entries[size_t(index)];
        if (placed.contains(e.code)) continue;
        placed.insert(e.code);
        out.push_back({e.code, e.name, parent});
        const auto found = children.constFind(e.code);
        if (found == children.constEnd()) continue;
        for (auto c = found->rbegin(); c != found->rend(); ++c) stack.emplace_back(*c, e.code);
    }
    return out;
}

ScopeKind chooseScope(bool specialRight, const QString& category)
{
    if (specialRight) return ScopeKind::WholeTree;
    const QString c = category.trimmed();
    if (c == QStringLiteral("职能部门")) return ScopeKind::WholeTree;
    if (c == QStringLiteral("分公司区域")) return ScopeKind::ManagedProjects;
    return ScopeKind::OwnDepartment;
}

std::vector<TreeNode> scopedTree(ScopeKind kind, const QString& ownCode, const QString& ownName,
                                 const std::vector<ManagedProject>& projects)
{
    std::vector<TreeNode> out;
    const TreeNode own{ownCode, ownName, QString()};
    if (kind == ScopeKind::OwnDepartment) {
        out.push_back(own);
        return out;
    }
    if (kind != ScopeKind::ManagedProjects) return out;
    QSet<QString> seen{ownCode};
    for (const ManagedProject& p : projects) {
        const QString code = p.code.trimmed();
        if (code.isEmpty() || seen.contains(code)) continue;
        seen.insert(code);
        // The own department heads the list only once some project is kept. With no projects, or
        // only blank, duplicate or own codes, the result is empty.
        if (out.empty()) out.push_back(own);
        out.push_back({code, p.name.trimmed(), ownCode});
    }
    return out;
}

}  // namespace corvane::statistics
