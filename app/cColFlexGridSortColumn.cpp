/*
 * Holds one grid's column sort rules in a keyed collection and applies them to that grid. Windows
 * add one rule per column, set the grid, pass each mouse-down position to MouseDown and then call
 * Sort, or call SortCurrentColumn directly. The rule at the current column's position chooses
 * which column is really sorted and which order comes next. Collection errors are raised again
 * with this class and procedure appended, except in HasItem and Remove, which swallow them.
 */
#include "app/cColFlexGridSortColumn.h"

#include "platform/RuntimeError.h"
#include "platform/Services.h"

namespace corvane {

namespace {

const QString kClassName = QStringLiteral("cColFlexGridSortColumn");

// Passes an error on with the place it went through, as the caller expects
// to read where it came from.
[[noreturn]] void raiseAgain(const RuntimeError& e, const QString& procedure)
{
    // For a description "X" from Item, the error becomes "X.  In cColFlexGridSortColumn::Item()",
    // and ">cColFlexGridSortColumn::Item()" is appended to its source; the number is kept.
    const QString where = kClassName + QStringLiteral("::") + procedure + QStringLiteral("()");
    QString description = e.Description;
    if (!description.endsWith(QLatin1Char('.'))) description += QLatin1Char('.');
    description += QStringLiteral("  In ") + where;
    throw RuntimeError(e.Number, description, e.Source + QLatin1Char('>') + where);
}

}  // namespace

cColFlexGridSortColumn::cColFlexGridSortColumn() : m_rules(std::make_shared<Rules>()) {}

long cColFlexGridSortColumn::Count() const { return m_rules->Count(); }

void cColFlexGridSortColumn::Add(long p_lSortCol, bool p_bIsSortable, long p_lDefaultSort,
                                 const QVariant& p_vAlternateSort, const QVariant& p_vHiddenSortColumn,
                                 const QVariant& p_vBefore, const QVariant& p_vAfter)
{
    try {
        auto rule = std::make_shared<cFlexGridSortColumn>();
        rule->setSortColumn(p_lSortCol);
        rule->setIsSortable(p_bIsSortable);
        rule->setDefaultSortOrder(p_lDefaultSort);
        // A Null alternate takes the default order, so SortOrder then returns the same order on
        // every sort.
        rule->setAlternateSortOrder(isNull(p_vAlternateSort) ? p_lDefaultSort
                                                             : cFlexGridSortColumn::toLong(p_vAlternateSort));
        rule->setHiddenSortColumn(p_vHiddenSortColumn);
        const QString key = QString::number(p_lSortCol);
        // p_vBefore wins when both placements are given; with neither, the rule goes last.
        if (p_vBefore.isValid()) m_rules->Add(rule, key, p_vBefore);
        else if (p_vAfter.isValid()) m_rules->Add(rule, key, QVariant(), p_vAfter);
        else m_rules->Add(rule, key);
    } catch (const RuntimeError& e) {
        raiseAgain(e, QStringLiteral("Add"));
    }
}

bool cColFlexGridSortColumn::HasItem(const QVariant& p_vKey) const
{
    try {
        // Any RuntimeError from the lookup, including one raised again by Item, counts as no such
        // rule.
        Item(p_vKey);
        return true;
    } catch (const RuntimeError&) {
        return false;
    }
}

std::shared_ptr<cFlexGridSortColumn> cColFlexGridSortColumn::Item(const QVariant& p_vKey) const
{
    try {
        return m_rules->Item(p_vKey);
    } catch (const RuntimeError& e) {
        raiseAgain(e, QStringLiteral("Item"));
    }
}

void cColFlexGridSortColumn::Remove(const QVariant& p_vKey)
{
    try {
        m_rules->Remove(p_vKey);
    } catch (const RuntimeError&) {
    }
}

// A new collection is made rather than emptied, so a pointer already taken from Items() keeps the
// old rules.
void cColFlexGridSortColumn::Clear() { m_rules = std::make_shared<Rules>(); }

void cColFlexGridSortColumn::Replace(const QVariant& p_vItem, const QVariant& p_vKey)
{
    Remove(p_vKey);
    Add(cFlexGridSortColumn::toLong(p_vItem), p_vKey.toBool());
}

FlexGrid& cColFlexGridSortColumn::grid() const
{
    if (!m_grid) throw RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
    return *m_grid;
}

void cColFlexGridSortColumn::MouseDown(float p_x, float p_y)
{
    FlexGrid& g = grid();
    // The heading is row 0: a press at or above its bottom edge counts, and a press left of column
    // 0's right edge counts as the first column.
    m_inHeaderRow = p_y <= g.RowHeight(0);
    m_inFirstColumn = p_x < g.ColWidth(0);
}

void cColFlexGridSortColumn::Sort()
{
    // Both flags stay false until MouseDown has run, so Sort does nothing before the first
    // mouse-down.
    if (!m_inHeaderRow || m_inFirstColumn) return;
    SortCurrentColumn();
}

void cColFlexGridSortColumn::SortCurrentColumn()
{
    FlexGrid& g = grid();
    // The current column is looked up as a position, not as a key: callers
    // add their rules for columns 1, 2, 3 ... in that order.
    const QVariant position = qlonglong(g.Col());
    if (!HasItem(position)) return;
    const auto rule = Item(position);
    // SortOrder advances the rule's alternation, so each sort of the same column gives the next
    // order.
    if (rule->IsSortable()) {
        const int current = g.Col();
        // The grid sorts with the rule's column made current, and the user's column is then made
        // current again.
        g.setCol(int(rule->SortColumn()));
        g.setSort(int(rule->SortOrder()));
        g.setCol(current);
    } else {
        MsgBox(QStringLiteral("Column is not sortable"), vbInformation | vbOKOnly);
    }
}

}  // namespace corvane
