/*
 * Tests of department trees. The first tests build trees with wholeTree and scopedTree from lists
 * in memory, and check chooseScope's choice by right and category. Through the DepartmentTreeDb
 * fixture, the same trees are then read from the database, built from superior links, managed
 * offices and special rights. shape flattens the nodes into one list of texts, so a single
 * comparison checks the whole tree.
 */
#include <gtest/gtest.h>

#include "statistics/DepartmentTree.h"
#include "statistics/StatisticsStore.h"
#include "tests/statistics/StatisticsFixture.h"

namespace corvane::test {

using namespace statistics;

namespace {

// "code<parent" per node, in tree order.
QStringList shape(const std::vector<TreeNode>& nodes)
{
    QStringList out;
    // A root node, with an empty parentCode, shows its code alone.
    for (const TreeNode& n : nodes) out << (n.parentCode.isEmpty() ? n.code : n.code + u'<' + n.parentCode);
    return out;
}

}  // namespace

TEST(WholeTree, SiblingOrderDecidesBetween2And10)
{
    const std::vector<DepartmentEntry> list{
        {"10", "十", ""}, {"2", "二", ""}, {"21", "二一", "2"}, {"100", "百", "10"}};
    // LengthThenCode puts shorter codes first, so "2" comes before "10". Code uses plain text
    // order, so "10" comes before "2". Either way each node's children follow it before its next
    // sibling does.
    EXPECT_EQ(shape(wholeTree(list, SiblingOrder::LengthThenCode)), QStringList({"2", "21<2", "10", "100<10"}));
    EXPECT_EQ(shape(wholeTree(list, SiblingOrder::Code)), QStringList({"10", "100<10", "2", "21<2"}));
}

TEST(WholeTree, LeavesOutMissingSuperiorsCyclesAndSecondEntries)
{
    const std::vector<DepartmentEntry> list{{"A", "甲", ""},        {"A1", "甲一", "A"},
                                            {"A1", "甲一又", "B"},  // a second latest link: the first wins
                                            {"X", "无主", "Z"},     {"X1", "无主下", "X"},  // Z is no department
                                            {"C1", "环一", "C2"},   {"C2", "环二", "C1"},   // a cycle
                                            {"A11", "甲一一", "A1"}};
    const auto nodes = wholeTree(list, SiblingOrder::Code);
    // Only A's chain is left. The second A1 entry is ignored. X hangs under Z, which is no
    // department, so X and X1 are dropped. C1 and C2 point at each other and never reach a root.
    // A11, listed last, still attaches under A1.
    EXPECT_EQ(shape(nodes), QStringList({"A", "A1<A", "A11<A1"}));
    EXPECT_EQ(nodes[1].name, QStringLiteral("甲一"));
    EXPECT_EQ(nodes[1].text(), QStringLiteral("A1 甲一"));
    // The key is "$" followed by the code, which is how the windows' nodeOf looks nodes up.
    EXPECT_EQ(nodes[1].key(), QStringLiteral("$A1"));
}

TEST(WholeTree, DeepChainNeedsNoRecursion)
{
    std::vector<DepartmentEntry> list{{"0", "根", ""}};
    // Each of the 50,000 nodes is the child of the one before. A walk that recursed once per level
    // would nest 50,000 calls deep.
    for (int i = 1; i < 50000; ++i) list.push_back({QString::number(i), "部门", QString::number(i - 1)});
    const auto nodes = wholeTree(list, SiblingOrder::Code);
    ASSERT_EQ(nodes.size(), 50000u);
    EXPECT_EQ(nodes.back().parentCode, QStringLiteral("49998"));
}

TEST(Scope, ChoiceByRightAndCategory)
{
    struct Case {
        bool right;
        QString category;
        ScopeKind kind;
    } cases[] = {
        {true, "管理项目", ScopeKind::WholeTree},      {false, "职能部门", ScopeKind::WholeTree},
        {false, " 职能部门 ", ScopeKind::WholeTree},   {false, "分公司区域", ScopeKind::ManagedProjects},
        {false, "管理项目", ScopeKind::OwnDepartment}, {false, "", ScopeKind::OwnDepartment},
        {false, "其他", ScopeKind::OwnDepartment},
    };
    // With the right, any category gets the whole tree. Without it, 职能部门, trimmed of surrounding
    // spaces, gets the whole tree, 分公司区域 gets its managed projects, and any other category, empty
    // included, gets only its own department.
    for (const Case& c : cases) EXPECT_EQ(chooseScope(c.right, c.category), c.kind) << c.category.toStdString();
}

TEST(Scope, ScopedTrees)
{
    // OwnDepartment ignores the project list. ManagedProjects with no projects, or with only the
    // branch itself, is empty. Codes and names are trimmed, a repeated code keeps its first name,
    // and the projects hang under the branch in list order.
    EXPECT_EQ(shape(scopedTree(ScopeKind::OwnDepartment, "B1", "分公司", {{"P1", "项目"}})), QStringList({"B1"}));
    EXPECT_TRUE(scopedTree(ScopeKind::ManagedProjects, "B1", "分公司", {}).empty());
    EXPECT_TRUE(scopedTree(ScopeKind::ManagedProjects, "B1", "分公司", {{"B1", "自己"}}).empty());
    const auto nodes = scopedTree(ScopeKind::ManagedProjects, "B1", "分公司",
                                  {{" P1 ", " 项目一 "}, {"P2", "项目二"}, {"P1", "又一"}});
    EXPECT_EQ(shape(nodes), QStringList({"B1", "P1<B1", "P2<B1"}));
    EXPECT_EQ(nodes[0].text(), QStringLiteral("B1 分公司"));
    EXPECT_EQ(nodes[1].text(), QStringLiteral("P1 项目一"));
}

class DepartmentTreeDb : public StatisticsTest {
protected:
    // D02, B1 and B2 hang under D01, P1, P4 and P5 under B1, and P3 under B2. P2's current link
    // has no superior. P4's office is null and P5's link has ended. The expected trees below rest
    // on these facts.
    void SetUp() override
    {
        StatisticsTest::SetUp();
        if (HasFatalFailure()) return;
        dept("D01", "总部", "职能部门");
        dept("D02", "工程部", "职能部门", "D01");
        dept("B1", "华东分公司", "分公司区域", "D01");
        dept("B2", "华南分公司", "分公司区域", "D01");
        dept("P1", "一号项目", "管理项目", "B1");
        dept("P2", "二号项目", "管理项目");
        link("P2", QString(), QDate(2001, 1, 1));  // current link, no superior
        dept("P3", "三号项目", "管理项目", "B2");
        dept("P4", "四号项目", "管理项目", "B1");  // no managed office
        dept("P5", "五号项目", "管理项目", "B1");
        office("P1", "G1");
        office("P1", "G1b");  // a second office: still one node
        office("P2", "G2");
        office("P3", "G3");
        office("P4", QVariant(QMetaType::fromType<QString>()));
        office("P5", "G5");
        exec("UPDATE 上级部门new SET 终止日期 = ? WHERE 职能部门编号 = 'P5'", {dateValue(QDate(2020, 1, 1))});
    }
    static QStringList scoped(const QString& code, const QString& name, bool* whole = nullptr)
    {
        const auto nodes = scopedDepartmentTree(code, name, SiblingOrder::Code, whole);
        EXPECT_TRUE(nodes.has_value()) << nodes.error().description.toStdString();
        // On an error the EXPECT fails and an empty list is returned, so the comparison after it
        // fails too.
        return nodes ? shape(*nodes) : QStringList();
    }
};

TEST_F(DepartmentTreeDb, WholeTreeFollowsTheLatestLinkEndedOrNot)
{
    // D02 moved under B1 later; that link has ended but is still the latest.
    link("D02", "B1", QDate(2010, 1, 1), QDate(2015, 1, 1));
    dept("X1", "撤销部门", "职能部门", "D01");
    dept("X2", "撤销部门下级", "职能部门", "X1");
    // X1 is ended, and X2 under it goes with it: neither one appears below.
    endDept("X1");
    const auto nodes = wholeDepartmentTree(SiblingOrder::LengthThenCode);
    ASSERT_TRUE(nodes.has_value());
    // With LengthThenCode, P2, a root with a 2-character code, comes before D01, which has 3
    // characters. Under B1, the projects P1, P4 and P5 come before D02 for the same reason.
    EXPECT_EQ(shape(*nodes),
              QStringList({"P2", "D01", "B1<D01", "P1<B1", "P4<B1", "P5<B1", "D02<B1", "B2<D01", "P3<B2"}));
}

TEST_F(DepartmentTreeDb, ScopeOfEachKindOfUser)
{
    bool whole = false;
    // D02 is a 职能部门, so it gets every department, nine in all, and whole is set.
    EXPECT_EQ(scoped("D02", "工程部", &whole).size(), 9);
    EXPECT_TRUE(whole);
    // Its own project, and the project without a superior; not P4 (no office)
    // nor P5 (link ended), nor B2's.
    EXPECT_EQ(scoped("B1", "华东分公司", &whole), QStringList({"B1", "P1<B1", "P2<B1"}));
    EXPECT_FALSE(whole);
    EXPECT_EQ(scoped("B2", "华南分公司"), QStringList({"B2", "P2<B2", "P3<B2"}));
    EXPECT_EQ(scoped("P1", "一号项目"), QStringList({"P1"}));
    // An unknown code, and below it a department with no category, each get a tree of themselves
    // alone.
    EXPECT_EQ(scoped("ZZ", "不存在"), QStringList({"ZZ"}));
    dept("N1", "无类别", QVariant(QMetaType::fromType<QString>()));
    EXPECT_EQ(scoped("N1", "无类别"), QStringList({"N1"}));
}

TEST_F(DepartmentTreeDb, BranchWithoutProjectsGetsAnEmptyTree)
{
    dept("B3", "西北分公司", "分公司区域", "D01");
    exec("DELETE FROM 设置管理处 WHERE 对应部门代号 = 'P2'");
    // B3 has no projects of its own, and P2, the project without a superior, has lost its office.
    // The tree is empty, without even B3.
    EXPECT_TRUE(scoped("B3", "西北分公司").isEmpty());
}

TEST_F(DepartmentTreeDb, SpecialRightIsReadForTheDepartmentAndPost)
{
    grantSpecialRight("P1", "POST1");
    EXPECT_EQ(hasSpecialRight("P1", "POST1"), true);
    EXPECT_EQ(hasSpecialRight("P1", "POST2"), false);
}

}  // namespace corvane::test
