/*
 * Connects department trees to the statistics windows' QTreeWidget. loadDepartmentScope checks the
 * logged-in user's special right, fetches the whole or the scoped tree and passes it to
 * addDepartmentNodes. The `nodes` map, keyed by code, is shared across calls, so nodes already
 * shown are skipped. tickedDepartments reads the codes back through allItems, and handGridToExcel
 * passes a grid to the export window.
 */
#include "statistics/DepartmentTreeView.h"

#include <QApplication>
#include <QStyle>

#include "app/LoginContext.h"
#include "app/frmToExcel.h"
#include "platform/Services.h"
#include "statistics/StatisticsStore.h"

namespace corvane::statistics {

void addDepartmentNodes(QTreeWidget* tree, const std::vector<TreeNode>& list, QHash<QString, QTreeWidgetItem*>& nodes)
{
    const QIcon icon = tree->style()->standardIcon(QStyle::SP_DirIcon);
    // Each node is made whole before it joins its parent, and new roots (with
    // all below them) join the tree together at the end: a node costs the
    // view, and the window's tick handler, nothing while it is made.
    QList<QTreeWidgetItem*> roots;
    nodes.reserve(nodes.size() + qsizetype(list.size()));
    for (const TreeNode& n : list) {
        const QString key = n.key();
        if (nodes.contains(key)) continue;
        // Parents are found by the same "$" + code key, so a list must name each parent before its
        // children. A child whose parent is in neither `nodes` nor earlier in the list is dropped.
        QTreeWidgetItem* parent = n.parentCode.isEmpty() ? nullptr : nodes.value(QStringLiteral("$") + n.parentCode);
        if (!n.parentCode.isEmpty() && !parent) continue;
        auto* item = new QTreeWidgetItem();
        item->setText(0, n.text());
        item->setData(0, Qt::UserRole, key);
        item->setIcon(0, icon);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        if (parent) parent->addChild(item);
        else roots.append(item);
        nodes.insert(key, item);
    }
    tree->addTopLevelItems(roots);
}

bool loadDepartmentScope(QTreeWidget* tree, QHash<QString, QTreeWidgetItem*>& nodes, const TreeLoadRules& rules,
                         bool* companyScope)
{
    auto report = [&](const DbError& e, bool standard) {
        if (standard) ShowStandardError(e.number, e.description);
        else ShowDescriptionError(e.description);
        return false;
    };
    // Set to false first, so any failure leaves it false.
    if (companyScope) *companyScope = false;
    const auto right = hasSpecialRight(Login().当前部门编号, Login().当前岗位代号);
    if (!right) return report(right.error(), rules.standardBoxForScopeAndTree);
    if (companyScope) *companyScope = *right;

    auto whole = [&](const DbResult<std::vector<TreeNode>>& list) {
        if (!list) return report(list.error(), rules.standardBoxForScopeAndTree);
        // Without clearing, nodes already in `nodes` stay and addDepartmentNodes skips them.
        if (rules.clearBeforeWholeTree) {
            tree->clear();
            nodes.clear();
        }
        addDepartmentNodes(tree, *list, nodes);
        return true;
    };
    if (*right) return whole(wholeDepartmentTree(rules.order));

    bool wholeTree = false;
    const auto scoped = scopedDepartmentTree(Login().当前部门编号, Login().当前部门名称, rules.order, &wholeTree);
    // The scoped lookup can itself call for the whole tree. Its result is then cleared and
    // reported like the whole tree, while its own failures go to the description box.
    if (wholeTree) return whole(scoped);
    if (!scoped) return report(scoped.error(), false);
    addDepartmentNodes(tree, *scoped, nodes);
    return true;
}

std::vector<QTreeWidgetItem*> allItems(QTreeWidget* tree)
{
    std::vector<QTreeWidgetItem*> out;
    std::vector<QTreeWidgetItem*> stack;
    // Items are pushed last to first so they pop in preorder, the order the view shows them in.
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i) stack.push_back(tree->topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        out.push_back(item);
        for (int i = item->childCount() - 1; i >= 0; --i) stack.push_back(item->child(i));
    }
    return out;
}

QStringList tickedDepartments(QTreeWidget* tree)
{
    QStringList codes;
    for (QTreeWidgetItem* item : allItems(tree))
        if (item->checkState(0) == Qt::Checked) codes << item->data(0, Qt::UserRole).toString().mid(1);
    return codes;
}

void handGridToExcel(FlexGrid* grid, const QString& title, const QString& tag)
{
    auto* excel = Forms::get<frmToExcel>();
    excel->takeColumns(exportTableOf(*grid));
    excel->setTitles(title, title);
    excel->setSubtitle(tag);
    excel->ShowModal();
}

}  // namespace corvane::statistics
