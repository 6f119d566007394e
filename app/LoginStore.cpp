/*
 * Two read-only queries for the login window. passwordMatches looks for a staff row with both the
 * number and the password, and currentPosts lists the employee's current posts with their
 * department and categories. Both use the quiet select helpers and hand a database failure back as
 * the DbResult's error.
 */
#include "app/LoginStore.h"

#include "db/Sql.h"

namespace corvane {

DbResult<bool> passwordMatches(const QString& employee, const QString& password)
{
    // Both values are bound, so a quote in the employee number is just a
    // character that matches nobody.
    const auto staff = selectFirstQuiet(QStringLiteral("SELECT 工号 FROM 员工档案 WHERE 工号 = ? AND 帐号密码 = ?"),
                                        {employee, password});
    if (!staff) return staff.error();
    // Any matching row counts, so a duplicated staff row still gives true.
    return staff->count() > 0;
}

DbResult<std::vector<LoginPost>> currentPosts(const QString& employee)
{
    // The inner joins drop any assignment whose post, department, category or staff row is
    // missing, so such a post never appears.
    const auto rows = selectRowsQuiet(
        QStringLiteral(
            "SELECT 员工档案.姓名, 职能部门类别.部门类别代号, 职能部门类别.部门类别名称,"
            " 岗位类别.岗位类别编号, 岗位类别.岗位类别名称,"
            " 职能部门new.职能部门编号, 职能部门new.职能部门名称, 岗位信息new.岗位代号, 岗位信息new.岗位名称,"
            " 岗位员工new.主要岗位"
            " FROM 岗位员工new"
            " INNER JOIN 岗位信息new ON 岗位员工new.岗位代号 = 岗位信息new.岗位代号"
            " INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
            " INNER JOIN 岗位类别 ON 岗位信息new.岗位类别代号 = 岗位类别.岗位类别编号"
            " INNER JOIN 职能部门类别 ON 职能部门new.职能部门类别代号 = 职能部门类别.部门类别代号"
            " INNER JOIN 员工档案 ON 岗位员工new.员工代号 = 员工档案.工号"
            " WHERE 岗位员工new.员工代号 = ? AND 员工档案.离职日期 IS NULL AND 岗位员工new.离岗日期 IS NULL"
            " ORDER BY 职能部门new.职能部门编号, 岗位信息new.岗位代号"),
        {employee});
    if (!rows) return rows.error();
    std::vector<LoginPost> posts;
    // Each row becomes one LoginPost, read by column name; no rows gives an empty list, not an
    // error.
    for (const Row& row : *rows)
        posts.push_back({row.text(QStringLiteral("姓名")), row.text(QStringLiteral("职能部门编号")),
                         row.text(QStringLiteral("职能部门名称")), row.text(QStringLiteral("岗位代号")),
                         row.text(QStringLiteral("岗位名称")), row.text(QStringLiteral("部门类别代号")),
                         row.text(QStringLiteral("部门类别名称")), row.text(QStringLiteral("岗位类别编号")),
                         row.text(QStringLiteral("岗位类别名称")), row.flag(QStringLiteral("主要岗位"))});
    return posts;
}

}  // namespace corvane
