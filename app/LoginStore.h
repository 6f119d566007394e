#pragma once
// Who may log in, and in which posts: the staff table (员工档案) and the
// assignments of posts (岗位员工new, with the post, its department and their
// categories). Read only; the login window calls these.

#include <QString>
#include <vector>

#include "db/StoreTypes.h"

namespace corvane {

// True when 员工档案 holds this employee number with this password, both
// compared as given (the caller trims what it means to trim).
DbResult<bool> passwordMatches(const QString& employee, const QString& password);

// One post the employee holds: the nine values it gives the login context
// besides the employee number, and whether it is the main post.
struct LoginPost {
    QString 姓名;
    QString 职能部门编号;
    QString 职能部门名称;
    QString 岗位代号;
    QString 岗位名称;
    QString 部门类别代号;
    QString 部门类别名称;
    QString 岗位类别编号;
    QString 岗位类别名称;
    bool 主要岗位 = false;
};

// The employee's current posts: the employee has not left (离职日期 empty)
// and the assignment has not ended (离岗日期 empty). Ordered by department
// and post code, so every server lists them alike.
DbResult<std::vector<LoginPost>> currentPosts(const QString& employee);

}  // namespace corvane
