/*
 * Reads the rows of 岗位权限设置 granted (授权 = 1) to one post, joined to GroupPrivilege, and turns each
 * into a MenuRight of FormName and Popedom.
 */
#include "app/MenuRights.h"

#include "db/Sql.h"

namespace corvane {

DbResult<std::vector<MenuRight>> menuRightsOf(const QString& post)
{
    const auto rows = selectRowsQuiet(
        QStringLiteral("SELECT DISTINCT 岗位权限设置.ID, 岗位权限设置.组代号, 岗位权限设置.岗位代号, 岗位权限设置.授权,"
                       " GroupPrivilege.FormName, GroupPrivilege.Popedom"
                       " FROM 岗位权限设置 INNER JOIN GroupPrivilege ON 岗位权限设置.组代号 = GroupPrivilege.GroupID"
                       " WHERE 岗位权限设置.授权 = 1 AND 岗位权限设置.岗位代号 = ?"
                       " ORDER BY GroupPrivilege.Popedom, 岗位权限设置.ID, GroupPrivilege.FormName"),
        {post});
    if (!rows) return rows.error();
    std::vector<MenuRight> rights;
    for (const Row& row : *rows) {
        const QVariant popedom = row.value(QStringLiteral("Popedom"));
        if (popedom.isNull() || popedom.toString().isEmpty()) return DbError{94, QStringLiteral("无效使用 Null")};
        // QVariant::toBool gives false for 0 or the text "false" or "0", and true for other
        // non-empty values.
        rights.push_back({row.text(QStringLiteral("FormName")), popedom.toBool()});
    }
    return rights;
}

}  // namespace corvane
