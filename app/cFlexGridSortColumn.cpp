/*
 * Keeps one column's sort rule and converts variants to 32-bit integers for it. SortOrder is the
 * only member that changes state: each read records the order it returned, so the default and
 * alternate orders alternate. toLong is used for hidden sort columns and by the rule collection.
 */
#include "app/cFlexGridSortColumn.h"

#include <cmath>
#include <limits>

#include "platform/Collection.h"
#include "platform/RuntimeError.h"

namespace corvane {

long cFlexGridSortColumn::SortColumn() const
{
    // When a hidden sort column is set, it is converted on each read, so a non-numeric text raises
    // error 13 here.
    return isNull(m_hiddenSortColumn) ? m_sortColumn : toLong(m_hiddenSortColumn);
}

long cFlexGridSortColumn::SortOrder()
{
    if (!m_isSortable) return 0;
    // With default 1 and alternate 2, reads give 1, 2, 1, 2; the first read always gives the
    // default because the last order starts at 0.
    const long order =
        (m_lastSortOrder != 0 && m_lastSortOrder == m_defaultSortOrder) ? m_alternateSortOrder : m_defaultSortOrder;
    m_lastSortOrder = order;
    return order;
}

long cFlexGridSortColumn::toLong(const QVariant& value)
{
    if (!value.isValid()) return 0;
    if (isNull(value)) throw RuntimeError(94, QStringLiteral("Invalid use of Null"));
    bool ok = false;
    const double d =
        value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    if (!ok) throw RuntimeError(13, QStringLiteral("Type mismatch"));
    // nearbyint uses the current rounding mode, which by default rounds halves to even: 2.5 gives
    // 2 and 3.5 gives 4.
    const double r = std::nearbyint(d);
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        throw RuntimeError(6, QStringLiteral("Overflow"));
    return long(r);
}

}  // namespace corvane
