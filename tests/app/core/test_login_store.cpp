// What the login and the main window read at start, on every engine: the
// password check, the posts offered, the menu rights of a post and the
// reminder setting that decides whether the reminder opens.
#include <gtest/gtest.h>

#include "ShellData.h"
#include "app/LoginStore.h"
#include "app/MenuRights.h"
#include "app/ReminderSettingStore.h"

namespace corvane::test {
namespace {

class StartStores : public ShellData {};

TEST_F(StartStores, APasswordMatchesOnlyAsStored)
{
    const struct {
        const char* employee;
        const char* password;
        bool matches;
    } cases[] = {
        {"E001", "secret", true}, {"E001", " secret", false},  // the window trims, the store compares as given
        {"E001", "", false},      {"E002", "secret", false},  {"x' or '1'='1", "x' or '1'='1", false},
        {"E001' --", "x", false}, {"E004", "pw4", true},  // left: refused for having no post, not here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.employee) + " / " + c.password);
        const auto matches = passwordMatches(QString::fromUtf8(c.employee), QString::fromUtf8(c.password));
        ASSERT_TRUE(matches) << matches.error().description.toStdString();
        EXPECT_EQ(*matches, c.matches);
    }
}

TEST_F(StartStores, OnlyPostsStillHeldAreOfferedInDepartmentAndPostOrder)
{
    const struct {
        const char* employee;
        QStringList posts;  // 职能部门编号 岗位代号 主要岗位
    } cases[] = {
        {"E001", {"D01 P01 1"}},
        {"E002", {"D01 P03 0", "D02 P02 1"}},  // P01's assignment has ended
        {"E003", {}},                          // only an ended assignment
        {"E004", {}},                          // has left
        {"E009", {}},
        {"E001' OR '1'='1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.employee);
        const auto posts = currentPosts(QString::fromUtf8(c.employee));
        ASSERT_TRUE(posts) << posts.error().description.toStdString();
        QStringList got;
        for (const LoginPost& p : *posts)
            got << p.职能部门编号 + QLatin1Char(' ') + p.岗位代号 + QLatin1Char(' ') + QString::number(p.主要岗位);
        EXPECT_EQ(got, c.posts);
    }

    // Each post carries the nine values the login context takes from it.
    const auto posts = currentPosts(QStringLiteral("E002"));
    ASSERT_TRUE(posts);
    const LoginPost& p = posts->front();
    EXPECT_EQ((QStringList{p.姓名, p.职能部门编号, p.职能部门名称, p.岗位代号, p.岗位名称, p.部门类别代号,
                           p.部门类别名称, p.岗位类别编号, p.岗位类别名称}),
              (QStringList{"李四", "D01", "财务部", "P03", "出纳", "C1", "类别C1", "K1", "岗位类别K1"}));
}

TEST_F(StartStores, MenuRightsComeDenialsFirstFromTheGroupsGrantedToThePost)
{
    addMenuGrant(QStringLiteral("P01"), QStringLiteral("G1"), QStringLiteral("合同信息"), true);
    addMenuGrant(QStringLiteral("P01"), QStringLiteral("G2"), QStringLiteral("合同信息"), false);
    addMenuGrant(QStringLiteral("P01"), QStringLiteral("G3"), QStringLiteral("统计"), false);
    // Another post's group, and a group the post holds but is not granted.
    addMenuGrant(QStringLiteral("P02"), QStringLiteral("G4"), QStringLiteral("关于软件"), true);
    addMenuGrant(QStringLiteral("P01"), QStringLiteral("G5"), QStringLiteral("联系我们"), true);
    exec(QStringLiteral("UPDATE 岗位权限设置 SET 授权 = 0 WHERE 组代号 = 'G5'"));

    const auto rights = menuRightsOf(QStringLiteral("P01"));
    ASSERT_TRUE(rights) << rights.error().description.toStdString();
    EXPECT_EQ(*rights, (std::vector<MenuRight>{{"合同信息", false}, {"统计", false}, {"合同信息", true}}));
    const auto none = menuRightsOf(QString());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    // A right neither granted nor denied is a damaged row: no rights at all.
    exec(QStringLiteral("INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES ('G1', '统计', NULL)"));
    const auto damaged = menuRightsOf(QStringLiteral("P01"));
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error().number, 94);
    EXPECT_EQ(damaged.error().description, QStringLiteral("无效使用 Null"));
}

// The super user has no department and no post: its empty values must find
// the rows kept for an empty department and post, not pass as NULL.
TEST_F(StartStores, TheReminderSettingOfADepartmentAndPostIsItsFirstRow)
{
    const auto add = [this](const char* kind, const char* dept, const char* post, const QVariant& days,
                            const QVariant& on) {
        exec(QStringLiteral(
                 "INSERT INTO 合同提醒设置 (类型, 部门代号, 岗位代号, 提前天数, 启用提醒) VALUES (?, ?, ?, ?, ?)"),
             {QString::fromUtf8(kind), QString::fromUtf8(dept), QString::fromUtf8(post), days, on});
    };
    add("普通合同", "D01", "P01", 30, 0);
    add("普通合同", "D01", "P01", 90, 1);  // a second row is not read
    add("普通合同", "D01", "P03", QVariant(), QVariant());
    add("租赁合同", "D02", "P02", 10, 1);
    add("普通合同", "", "", 5, 0);

    using Setting = std::optional<ReminderSetting>;
    const struct {
        const char* name;
        QString dept, post;
        Setting expected;
    } cases[] = {
        {"first row", "D01", "P01", ReminderSetting{30, false}},
        {"empty values", "D01", "P03", ReminderSetting{std::nullopt, false}},
        {"another kind's row", "D02", "P02", std::nullopt},
        {"no row", "D02", "P09", std::nullopt},
        {"no department, no post", QString(), QString(), ReminderSetting{5, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto setting = reminderSetting(c.dept, c.post);
        ASSERT_TRUE(setting) << setting.error().description.toStdString();
        EXPECT_EQ(*setting, c.expected);
    }
}

}  // namespace
}  // namespace corvane::test
