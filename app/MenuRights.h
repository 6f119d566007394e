#pragma once
// The menu rights of a post: the permission groups granted to it
// (岗位权限设置) and what each group says of a menu (GroupPrivilege). Read
// only; the main window applies them.

#include <QString>
#include <vector>

#include "db/StoreTypes.h"

namespace corvane {

// One group's word on one menu, by the menu's name.
struct MenuRight {
    QString menu;  // GroupPrivilege.FormName
    bool enabled = false;
    bool operator==(const MenuRight&) const = default;
};

// The rights of the groups granted to `post`, in the order they are
// applied: a denial before a grant of the same menu, so a menu named by
// several groups ends enabled when any of them grants it. A right that is
// neither granted nor denied (an empty Popedom) is a damaged row: the
// error 94, "无效使用 Null", and no rights at all.
DbResult<std::vector<MenuRight>> menuRightsOf(const QString& post);

}  // namespace corvane
