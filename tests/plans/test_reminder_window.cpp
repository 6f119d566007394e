/*
 * Tests the contract expiry reminder window, and the plans:: query and scope builders it uses.
 * ReminderTest adds helpers over ExpiryTest: due() inserts an in-performance contract with an end
 * date, and setting() inserts a row into 合同提醒设置 keyed by type, department and post. Tests open the
 * window with openReminder, drive grids by setting row and column and emitting their signals, and
 * check grid text, recorded boxes and stored rows. A handover recorder stands in for the contract
 * record window, to check what each row opens. The receipt list is MSFlexGrid2 with its per-type
 * counts in MSFlexGrid1, and the payment list is MSFlexGrid3 with counts in MSFlexGrid4.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <algorithm>
#include <vector>

#include "ExpiryFixture.h"
#include "app/frmToExcel.h"
#include "plans/ReminderStore.h"
#include "platform/Xlsx.h"
#include "testsupport/InputCheck.h"
#include "testsupport/KeyboardDrive.h"
#include "testsupport/LayoutCheck.h"

using namespace corvane;
using namespace corvane::test;

using Reminder = Frm合同到期提醒;

namespace {

// Collects one column's text from the data rows, skipping heading row 0. A grid holding only the
// heading gives an empty list.
QStringList column(const FlexGrid& g, int col)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r) out << g.TextMatrix(r, col);
    return out;
}

}  // namespace

class ReminderTest : public ExpiryTest {
protected:
    // A contract in performance of D01 ending on `end`.
    qint64 due(const QString& number, const QString& type, const QVariant& end,
               const QString& dept = QStringLiteral("D01"), const QString& state = QStringLiteral("履行中"))
    {
        // Start date, name (number plus 名) and 对方单位 are filled so every list column has a value to
        // compare.
        return addContract(number, dept, type, state,
                           {{"合同终止日期", end},
                            {"合同起始日期", QDate(2024, 1, 1)},
                            {"合同名称", number + "名"},
                            {"对方单位", "恒达"}});
    }
    // B-2, A-1 and C-3, ending one day after another in that order.
    void dueOutOfOrder()
    {
        // Inserted as B, A, C so that id order differs from number order, while end dates rise in
        // insertion order.
        due(QStringLiteral("B-2"), QStringLiteral("T2"), QDate(2026, 12, 1));
        due(QStringLiteral("A-1"), QStringLiteral("T2"), QDate(2026, 12, 2));
        due(QStringLiteral("C-3"), QStringLiteral("T2"), QDate(2026, 12, 3));
    }
    void setting(const QVariant& days, const QVariant& enabled, const QString& dept = QStringLiteral("D01"),
                 const QString& post = QStringLiteral("P01"))
    {
        // Every setting row is of type 普通合同. Days and switch are QVariant so a test can store NULL
        // in either.
        exec(QStringLiteral(
                 "INSERT INTO 合同提醒设置 (类型, 部门代号, 岗位代号, 提前天数, 启用提醒) VALUES (?, ?, ?, ?, ?)"),
             {QStringLiteral("普通合同"), dept, post, days, enabled});
    }
};

TEST_F(ReminderTest, ListsContractsInPerformanceEndingByTheCutOff)
{
    // No setting row: 60 days ahead, so the cut-off is 2027-02-08.
    due(QStringLiteral("R-ON"), QStringLiteral("T2"), QDate(2027, 2, 8));
    // R-ON ends on the cut-off and is listed; R-AFTER ends one day later and is not.
    due(QStringLiteral("R-AFTER"), QStringLiteral("T2"), QDate(2027, 2, 9));
    // An end long past is still listed, so the list has no lower bound.
    due(QStringLiteral("R-PAST"), QStringLiteral("T4"), QDate(2019, 5, 1));
    // The rows below stay out of the receipt list: no end date, type T3 or T9, a state other than
    // 履行中, or a department (D99, D02) outside the login's scope.
    due(QStringLiteral("R-NOEND"), QStringLiteral("T2"), QVariant());
    due(QStringLiteral("R-LEASE"), QStringLiteral("T3"), QDate(2026, 12, 1));
    due(QStringLiteral("R-DONE"), QStringLiteral("T2"), QDate(2026, 12, 1), QStringLiteral("D01"),
        QStringLiteral("履行完成"));
    due(QStringLiteral("R-STOP"), QStringLiteral("T2"), QDate(2026, 12, 1), QStringLiteral("D01"),
        QStringLiteral("中止"));
    due(QStringLiteral("R-SIGN"), QStringLiteral("T2"), QDate(2026, 12, 1), QStringLiteral("D01"),
        QStringLiteral("签约中"));
    due(QStringLiteral("R-NODEPT"), QStringLiteral("T2"), QDate(2026, 12, 1), QStringLiteral("D99"));
    due(QStringLiteral("R-NOTYPE"), QStringLiteral("T9"), QDate(2026, 12, 1));
    due(QStringLiteral("R-OTHER"), QStringLiteral("T2"), QDate(2026, 12, 1), QStringLiteral("D02"));
    const qint64 payment = due(QStringLiteral("P-1"), QStringLiteral("T1"), QDate(2026, 12, 20));
    // Away from PostgreSQL, an end on the cut-off day with a time of day still counts as within
    // it: R-ON stays listed.
    if (!testingOnPostgres())  // a date column keeps no time of day there
        exec(QStringLiteral("UPDATE 合同信息 SET 合同终止日期 = '2027-02-08 15:30:00' WHERE 合同编号 = 'R-ON'"));

    std::vector<contract::RecordWindowHandover> opened;
    // Replacing the Frm合同信息 handover with a recorder shows which contract a row would open,
    // without opening any window.
    contract::contractHandovers().Frm合同信息 = [&](const auto& h) { opened.push_back(h); };
    Reminder* f = openReminder();
    EXPECT_EQ(f->Text1->text(), QStringLiteral("60"));
    EXPECT_TRUE(f->Check1->isChecked());
    // 60 days from the fixture's today gives the cut-off 2027-02-08 held in 到期截止日期.
    EXPECT_EQ(f->到期截止日期, QDate(2027, 2, 8));
    EXPECT_EQ(f->Caption(), QStringLiteral("合同到期提醒"));
    EXPECT_EQ(f->SSTab1->tabText(0), QStringLiteral("  收款合同提醒"));
    EXPECT_EQ(f->SSTab1->tabText(1), QStringLiteral("  付款合同提醒"));

    // Receipts by department name, then type name.
    const FlexGrid& list = *f->MSFlexGrid2;
    // Both contracts are in D01, so the type name decides: R-PAST's 保洁合同 comes before R-ON's
    // 物业服务合同, and 序 numbers them 1 and 2.
    EXPECT_EQ(column(list, 2), (QStringList{"R-PAST", "R-ON"}));
    EXPECT_EQ(column(list, 0), (QStringList{"1", "2"}));
    // The department column joins code and name.
    EXPECT_EQ(list.TextMatrix(1, 1), QStringLiteral("D01 物业一部"));
    EXPECT_EQ(list.TextMatrix(1, 3), QStringLiteral("R-PAST名"));
    EXPECT_EQ(list.TextMatrix(1, 4), QStringLiteral("恒达"));
    EXPECT_EQ(list.TextMatrix(1, 5), QStringLiteral("保洁合同"));
    EXPECT_EQ(list.TextMatrix(1, 6), QStringLiteral("2024-01-01"));
    EXPECT_EQ(list.TextMatrix(2, 7), QStringLiteral("2027-02-08"));
    f->MSFlexGrid2->setRow(1);
    // On the receipt list it takes a double click to open a contract, and the handover carries
    // that row's id.
    emit f->MSFlexGrid2->DblClick();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back().id, std::optional<qint64>(idOf(QStringLiteral("R-PAST"))));
    // The counts grid holds one line per listed type, in the same name order as the list.
    EXPECT_EQ(column(*f->MSFlexGrid1, 1), (QStringList{"保洁合同", "物业服务合同"}));
    EXPECT_EQ(column(*f->MSFlexGrid1, 2), (QStringList{"1", "1"}));

    // The payment tab is read when the clerk first turns to it.
    EXPECT_FALSE(column(*f->MSFlexGrid3, 2).contains(QStringLiteral("P-1")));
    // Turning to tab 1 is what fills the payment list.
    f->SSTab1->setCurrentIndex(1);
    EXPECT_EQ(column(*f->MSFlexGrid3, 2), (QStringList{"P-1"}));
    f->MSFlexGrid3->setRow(1);
    // On the payment list a single Click opens the contract.
    emit f->MSFlexGrid3->Click();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened.back().id, std::optional<qint64>(payment));
    EXPECT_EQ(column(*f->MSFlexGrid4, 1), (QStringList{"工程合同"}));

    // Headings with their blanks; only the receipt list merges, column 1 alone.
    EXPECT_EQ(list.TextMatrix(0, 3), QStringLiteral("合同名称") + QString(42, u' '));
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(0, 1), QStringLiteral("合同类型名称") + QString(179, u' '));
    EXPECT_EQ(list.ColAlignment(6), flexAlignRightCenter);
    // Only column 1 (the department) of the receipt list merges equal cells. The payment list
    // never merges.
    EXPECT_TRUE(list.MergeCol(1));
    EXPECT_FALSE(list.MergeCol(2));
    EXPECT_EQ(f->MSFlexGrid3->MergeCells(), flexMergeNever);
}

// At login the list is the first read of a company's contracts, whose rows
// lie all over the table: the list and its counts come from the index alone.
// SQLite searches it by the tab's types and the end date even on a database
// it has gathered no statistics on; PostgreSQL plans by those it gathers, and
// reads a table this small as it likes.
TEST_F(ReminderTest, TheListAndItsCountsReadTheContractsFromTheIndexAlone)
{
    const QString index = QStringLiteral("ix_合同信息_合同状态");
    // Both scope kinds are checked: every department, and an explicit list of D01 and D02.
    const plans::ReminderScope scopes[] = {{true, {}}, {false, {"D01", "D02"}}};
    for (const auto category : {plans::ContractCategory::Receipt, plans::ContractCategory::Payment}) {
        for (const plans::ReminderScope& scope : scopes) {
            // The list query and the counts query are built for each category and scope at the
            // fixture's today. planOf returns the engine's plan for them.
            for (const plans::BoundQuery& q : {plans::dueContractsQuery(DbDialect(), category, scope, kExpiryToday),
                                               plans::dueCountsQuery(DbDialect(), category, scope, kExpiryToday)}) {
                const QString plan = planOf(q.sql, q.values);
                EXPECT_TRUE(readsIndexAlone(plan, index)) << q.sql.toStdString() << "\n" << plan.toStdString();
                // The plan texts checked below are SQLite's own wording.
                if (DbDialect() != Dialect::SQLite) continue;
                // The index must be searched on state and type as equalities and on the end date
                // as a range, not scanned.
                EXPECT_TRUE(plan.contains(index + QStringLiteral(" (合同状态=? AND 合同类型=? AND 合同终止日期<?)")))
                    << q.sql.toStdString() << "\n"
                    << plan.toStdString();
                // The list is put in order by the program, not sorted whole.
                if (!q.sql.contains(QStringLiteral("GROUP BY"))) {
                    EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
                }
            }
        }
    }
}

// The lists come as the engine's own ORDER BY would give them: receipts by
// department name, type name and id, payments by type name and id; equal
// names (two departments, two types) are ties the id decides. Codes, end
// dates and ids run otherwise here, and the rows are numbered as listed.
TEST_F(ReminderTest, TheListsComeInTheEnginesOrderOfNames)
{
    // D01 becomes a functional department, so the default D01 login sees every department
    // (TheDepartmentScope shows a functional department gets every-department scope).
    exec(QStringLiteral("UPDATE 职能部门new SET app部门类别 = '职能部门' WHERE 职能部门编号 = 'D01'"));
    addDepartment(QStringLiteral("D00"), QStringLiteral("物业二部"), QStringLiteral("C1"));
    addDepartment(QStringLiteral("D03"), QStringLiteral("保安部"), QStringLiteral("C1"));
    addType(QStringLiteral("T6"), QStringLiteral("保洁合同"), QStringLiteral("收款合同"));
    addType(QStringLiteral("T7"), QStringLiteral("办公用品合同"), QStringLiteral("付款合同"));
    const struct {
        const char* number;
        const char* dept;
        const char* type;
        QDate end;
    } contracts[] = {
        {"R-1", "D02", "T2", QDate(2026, 1, 1)}, {"R-2", "D00", "T4", QDate(2025, 5, 1)},
        {"R-3", "D00", "T2", QDate(2024, 1, 1)}, {"R-4", "D02", "T6", QDate(2026, 3, 1)},
        {"R-5", "D03", "T2", QDate(2026, 6, 1)}, {"R-6", "D01", "T4", QDate(2026, 9, 1)},
        {"R-7", "D01", "T4", QDate(2023, 1, 1)}, {"R-8", "D02", "T4", QDate(2022, 1, 1)},
        {"P-1", "D01", "T1", QDate(2026, 1, 1)}, {"P-2", "D02", "T7", QDate(2026, 2, 1)},
        {"P-3", "D00", "T1", QDate(2020, 1, 1)},
    };
    // All contracts are due before the cut-off and in scope, so every one is listed on its tab.
    for (const auto& c : contracts) due(QString::fromUtf8(c.number), QString::fromUtf8(c.type), c.end, c.dept);

    Reminder* f = openReminder();
    // The payment tab is shown once so its list is read before the comparison.
    f->SSTab1->setCurrentIndex(1);
    const struct {
        plans::ContractCategory category;
        const char* orderBy;
        const FlexGrid* list;
    } tabs[] = {
        {plans::ContractCategory::Receipt, " ORDER BY 职能部门new.职能部门名称, 合同类型.合同类型, 合同信息.id",
         f->MSFlexGrid2},
        {plans::ContractCategory::Payment, " ORDER BY 合同类型.合同类型, 合同信息.id", f->MSFlexGrid3},
    };
    for (const auto& tab : tabs) {
        const plans::BoundQuery q = plans::dueContractsQuery(DbDialect(), tab.category, {true, {}}, f->到期截止日期);
        QList<int> engines;
        QStringList enginesNumbers;
        // The window's own query, with the engine's ORDER BY appended, gives the reference order.
        // Column 0 holds the contract id.
        Statement st(q.sql + QString::fromUtf8(tab.orderBy), q.values);
        ASSERT_TRUE(st.exec()) << st.error().description.toStdString();
        while (st.next()) engines << st.value(0).toInt();
        for (const int id : engines)
            enginesNumbers << selectFirst(QStringLiteral("SELECT 合同编号 FROM 合同信息 WHERE id = ?"), {id})->text(0);
        // 8 receipts and 3 payments: all rows of each category.
        ASSERT_EQ(engines.size(), tab.category == plans::ContractCategory::Receipt ? 8 : 3);
        QList<int> byId = engines;
        std::sort(byId.begin(), byId.end());
        // The ids must come out of order, or the check could not tell a name order from an id
        // order.
        EXPECT_NE(engines, byId);  // the names' order, not the ids'

        QStringList numbers, expectedNumbers;
        for (int r = 1; r < tab.list->Rows(); ++r) {
            // 序 is collected per row and must run 1 to n in the order listed.
            numbers << tab.list->TextMatrix(r, Reminder::ListCol::序);
            expectedNumbers << QString::number(r);
        }
        EXPECT_EQ(column(*tab.list, Reminder::ListCol::合同编号), enginesNumbers) << tab.orderBy;
        EXPECT_EQ(numbers, expectedNumbers);
    }
    // In the engine's order of department names, D03's 保安部 comes first, so R-5 heads the list.
    EXPECT_EQ(f->MSFlexGrid2->TextMatrix(1, 1), QStringLiteral("D03 保安部"));
    EXPECT_EQ(f->MSFlexGrid2->TextMatrix(1, 2), QStringLiteral("R-5"));
}

TEST_F(ReminderTest, TheSettingRowGivesDaysAndSwitch)
{
    const struct {
        const char* name;
        QVariant days, enabled;
        const char* shown;
        bool ticked;
        // A NULL day count shows 0 and lists only the contract ending today. A NULL switch shows
        // unticked. With 10 days both contracts are listed, with 9 only today's.
        int listed;  // of a contract ending today and one ending in ten days
    } cases[] = {
        {"days NULL", QVariant(), 1, "0", true, 1},
        {"switch NULL", 10, QVariant(), "10", false, 2},
        {"switch off", 9, 0, "9", false, 1},
    };
    due(QStringLiteral("R-TODAY"), QStringLiteral("T2"), kExpiryToday);
    due(QStringLiteral("R-TEN"), QStringLiteral("T2"), kExpiryToday.addDays(10));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no setting rows, then adds its own row and a decoy for post P02.
        exec(QStringLiteral("DELETE FROM 合同提醒设置"));
        setting(c.days, c.enabled);
        // Another post's row is not read.
        setting(99, 1, QStringLiteral("D01"), QStringLiteral("P02"));
        Reminder* f = openReminder();
        EXPECT_EQ(f->Text1->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(f->Check1->isChecked(), c.ticked);
        EXPECT_EQ(f->MSFlexGrid2->Rows() - 1, c.listed);
        // Unloading makes the next openReminder load again with the next case's setting.
        f->Unload();
    }
}

TEST_F(ReminderTest, TheDepartmentScope)
{
    // D10 a branch with two managed projects (one without an office set up,
    // one whose link has ended), D20 a functional department.
    addDepartment(QStringLiteral("D10"), QStringLiteral("华东分公司"), QStringLiteral("C1"));
    addDepartment(QStringLiteral("D11"), QStringLiteral("项目甲"), QStringLiteral("C1"), QStringLiteral("D10"));
    addDepartment(QStringLiteral("D12"), QStringLiteral("项目乙"), QStringLiteral("C1"), QStringLiteral("D10"));
    addDepartment(QStringLiteral("D13"), QStringLiteral("项目丙"), QStringLiteral("C1"), QStringLiteral("D10"));
    addDepartment(QStringLiteral("D14"), QStringLiteral("项目丁"), QStringLiteral("C1"));
    // D14 gets an extra parent link with a NULL parent.
    exec(QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D14', NULL, ?)"),
         {QDate(2000, 1, 1)});
    addDepartment(QStringLiteral("D15"), QStringLiteral("项目戊"), QStringLiteral("C1"), QStringLiteral("D01"));
    addDepartment(QStringLiteral("D20"), QStringLiteral("职能处"), QStringLiteral("C1"));
    exec(QStringLiteral("UPDATE 上级部门new SET 终止日期 = ? WHERE 职能部门编号 = 'D13'"), {QDate(2020, 1, 1)});
    exec(QStringLiteral(
        "UPDATE 职能部门new SET app部门类别 = '管理项目' WHERE 职能部门编号 IN ('D11','D12','D13','D14','D15')"));
    // D10's category is stored with blanks around it, yet D10 is still treated as a branch.
    exec(QStringLiteral("UPDATE 职能部门new SET app部门类别 = ' 分公司区域 ' WHERE 职能部门编号 = 'D10'"));
    exec(QStringLiteral("UPDATE 职能部门new SET app部门类别 = '职能部门' WHERE 职能部门编号 = 'D20'"));
    // D11, D13, D14 and D15 get an office with a code. D12's office row has a NULL gyd_dh.
    for (const char* office : {"D11", "D13", "D14", "D15"})
        exec(QStringLiteral("INSERT INTO 设置管理处 (对应部门代号, gyd_dh, gyd_name) VALUES (?, ?, ?)"),
             {QString::fromUtf8(office), QStringLiteral("G") + QString::fromUtf8(office), QStringLiteral("管理处")});
    exec(QStringLiteral("INSERT INTO 设置管理处 (对应部门代号, gyd_dh) VALUES ('D12', NULL)"));
    // A Corvane row for D02/P09 gives every department. The Other row for D02/P01 gives nothing
    // beyond D02's own.
    exec(QStringLiteral("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('Corvane', 'D02', 'P09')"));
    exec(QStringLiteral("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES ('Other', 'D02', 'P01')"));

    using plans::ReminderScope;
    const struct {
        const char* dept;
        const char* post;
        ReminderScope scope;
    } cases[] = {
        {"D02", "P09", {true, {}}},       {"D02", "P01", {false, {"D02"}}},
        {"D20", "P01", {true, {}}},       {"D10", "P01", {false, {"D11", "D14", "D10"}}},
        {"D01", "P01", {false, {"D01"}}}, {"", "", {false, {""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dept);
        const auto scope = plans::reminderScope(QString::fromUtf8(c.dept), QString::fromUtf8(c.post));
        ASSERT_TRUE(scope);
        EXPECT_EQ(scope->everyDepartment, c.scope.everyDepartment);
        EXPECT_EQ(scope->departments, c.scope.departments);
    }
    // A branch without managed projects: its own department.
    exec(QStringLiteral("DELETE FROM 设置管理处"));
    // With no office rows at all, the branch falls back to its own code alone.
    EXPECT_EQ(plans::reminderScope(QStringLiteral("D10"), QStringLiteral("P01"))->departments, (QStringList{"D10"}));

    // The window lists by scope; a login without a department lists nothing.
    due(QStringLiteral("R-D02"), QStringLiteral("T2"), QDate(2026, 12, 1), QStringLiteral("D02"));
    due(QStringLiteral("R-D01"), QStringLiteral("T2"), QDate(2026, 12, 1), QStringLiteral("D01"));
    loginAs(QStringLiteral("D20"), QStringLiteral("P01"));
    // Functional D20 sees both departments' contracts: heading plus two rows.
    EXPECT_EQ(openReminder()->MSFlexGrid2->Rows(), 3);
    // Unloading all windows makes the next openReminder build the window under the new login.
    FormRegistry::instance().unloadAll();
    loginAs(QString(), QString());
    // The empty scope lists no contract, so only the heading remains.
    EXPECT_EQ(openReminder()->MSFlexGrid2->Rows(), 1);
}

TEST_F(ReminderTest, SavingTheSetting)
{
    due(QStringLiteral("R-TODAY"), QStringLiteral("T2"), kExpiryToday);
    due(QStringLiteral("R-SOON"), QStringLiteral("T2"), kExpiryToday.addDays(3));
    Reminder* f = openReminder();
    ASSERT_EQ(f->MSFlexGrid2->Rows(), 3);

    // Refused days write nothing and keep the lists.
    for (const char* bad : {"abc", "36501", "-1", "", "1.5"}) {
        doubles().boxes->shown.clear();
        f->Text1->setText(QString::fromUtf8(bad));
        f->Command3->click();
        EXPECT_EQ(shownTexts(), (QStringList{"请输入正确的提前天数！"})) << bad;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同提醒设置")), 0);
    // The refusals left the list as loaded: heading plus both contracts.
    EXPECT_EQ(f->MSFlexGrid2->Rows(), 3);

    // The first save adds the row, the next edits it; the lists follow.
    f->Text1->setText(QStringLiteral("0"));
    f->Check1->setChecked(false);
    // Zero days keeps only the contract ending today (2 rows), and the boxes show the saved
    // values.
    f->Command3->click();
    EXPECT_EQ(f->MSFlexGrid2->Rows(), 2);
    EXPECT_EQ(f->Text1->text(), QStringLiteral("0"));
    EXPECT_FALSE(f->Check1->isChecked());
    f->Text1->setText(QStringLiteral("5"));
    f->Check1->setChecked(true);
    // Five days brings back the contract due in three days.
    f->Command3->click();
    EXPECT_EQ(f->MSFlexGrid2->Rows(), 3);
    // The window column COUNT(*) OVER () reports how many setting rows exist, showing that the
    // second save edited the row instead of adding one.
    const Row saved =
        *selectFirst(QStringLiteral("SELECT 类型, 部门代号, 岗位代号, 提前天数, 启用提醒, COUNT(*) OVER () "
                                    "FROM 合同提醒设置"));
    EXPECT_EQ(saved.text(0), QStringLiteral("普通合同"));
    EXPECT_EQ(saved.text(1), QStringLiteral("D01"));
    EXPECT_EQ(saved.text(2), QStringLiteral("P01"));
    EXPECT_EQ(saved.value(3).toInt(), 5);
    EXPECT_EQ(saved.value(4).toInt(), 1);
    EXPECT_EQ(saved.value(5).toInt(), 1);

    // Two rows of the key: the first by ID is read and edited.
    setting(77, 0);
    f->Text1->setText(QStringLiteral("6"));
    f->Command3->click();
    // The save changed the first row by ID to 6 and left the later row at 77.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同提醒设置 WHERE 提前天数 = 6")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同提醒设置 WHERE 提前天数 = 77")), 1);
    EXPECT_EQ(f->Text1->text(), QStringLiteral("6"));
}

TEST_F(ReminderTest, EachTabIsReadWhenFirstShownAfterALoad)
{
    due(QStringLiteral("R-1"), QStringLiteral("T2"), QDate(2026, 12, 1));
    due(QStringLiteral("P-1"), QStringLiteral("T1"), QDate(2026, 12, 1));
    Reminder* f = openReminder();
    ASSERT_EQ(column(*f->MSFlexGrid2, 2), (QStringList{"R-1"}));
    ASSERT_FALSE(column(*f->MSFlexGrid3, 2).contains(QStringLiteral("P-1")));
    f->SSTab1->setCurrentIndex(1);
    // Only the first turn to tab 1 reads the payment list.
    ASSERT_EQ(column(*f->MSFlexGrid3, 2), (QStringList{"P-1"}));

    // Turning between the tabs reads nothing again, as reopening the window does not.
    due(QStringLiteral("P-2"), QStringLiteral("T1"), QDate(2026, 12, 2));
    due(QStringLiteral("R-2"), QStringLiteral("T2"), QDate(2026, 12, 2));
    f->SSTab1->setCurrentIndex(0);
    f->SSTab1->setCurrentIndex(1);
    EXPECT_EQ(column(*f->MSFlexGrid3, 2), (QStringList{"P-1"}));
    // The payment counts were not read again either: still one contract.
    EXPECT_EQ(column(*f->MSFlexGrid1, 2), (QStringList{"1"}));

    // 设置 on the payment tab reads it at once, and the receipt tab once shown.
    f->Command3->click();
    EXPECT_EQ(column(*f->MSFlexGrid3, 2), (QStringList{"P-1", "P-2"}));
    EXPECT_EQ(column(*f->MSFlexGrid4, 2), (QStringList{"2"}));
    f->SSTab1->setCurrentIndex(0);
    EXPECT_EQ(column(*f->MSFlexGrid2, 2), (QStringList{"R-1", "R-2"}));
    EXPECT_EQ(column(*f->MSFlexGrid1, 2), (QStringList{"2"}));
    // The days were unchanged, so the cut-off stays 60 days ahead.
    EXPECT_EQ(f->到期截止日期, QDate(2027, 2, 8));
}

TEST_F(ReminderTest, AFailedLoadShowsTheReminderBox)
{
    // Without the setting table the load fails partway.
    exec(QStringLiteral("DROP TABLE 合同提醒设置"));
    Reminder* f = openReminder();
    ASSERT_FALSE(doubles().boxes->shown.isEmpty());
    const ShownBox& box = doubles().boxes->shown.last();
    EXPECT_EQ(box.title, QStringLiteral("系统提示"));
    EXPECT_EQ(box.icon(), vbInformation);
    // The error box gives 错误号 and 错误描述 on one line, with an information icon, and the window stays
    // loaded.
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("错误号：")));
    EXPECT_TRUE(box.text.contains(QStringLiteral("错误描述：")));
    EXPECT_FALSE(box.text.contains(u'\n'));
    EXPECT_TRUE(f->isLoaded());
}

TEST_F(ReminderTest, SortingThenOpeningAContract)
{
    dueOutOfOrder();
    std::vector<contract::RecordWindowHandover> opened;
    contract::contractHandovers().Frm合同信息 = [&](const auto& h) { opened.push_back(h); };
    Reminder* f = openReminder();
    FlexGrid& g = *f->MSFlexGrid2;
    // Y 10 lies in the heading row, and heading height plus 100 lies in the first data row.
    const float header = 10, body = float(g.RowHeight(0) + 100);
    // Presses the mouse just right of column 0 at the given height, then double-clicks on the
    // given column. Where the press landed decides whether the double click sorts or opens.
    const auto doubleClick = [&](float y, int col) {
        emit f->MSFlexGrid2->MouseDown(vbLeftButton, 0, float(g.ColWidth(0) + 10), y);
        g.setCol(col);
        emit f->MSFlexGrid2->DblClick();
    };

    // The first double click on a heading sorts ascending and the next one descending.
    doubleClick(header, 2);
    EXPECT_EQ(column(g, 2), (QStringList{"A-1", "B-2", "C-3"}));
    doubleClick(header, 2);
    EXPECT_EQ(column(g, 2), (QStringList{"C-3", "B-2", "A-1"}));
    // 终止日期 and 序 sort nothing; a heading opens nothing.
    doubleClick(header, 7);
    EXPECT_EQ(column(g, 2), (QStringList{"C-3", "B-2", "A-1"}));
    // A press at x 10 falls inside column 0 (序). That heading sorts nothing even with column 2
    // current.
    emit f->MSFlexGrid2->MouseDown(vbLeftButton, 0, 10, header);
    g.setCol(2);
    emit f->MSFlexGrid2->DblClick();
    EXPECT_EQ(column(g, 2), (QStringList{"C-3", "B-2", "A-1"}));
    EXPECT_TRUE(opened.empty());

    // The row's contract moved with it.
    g.setRow(3);
    doubleClick(body, 3);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].mode, contract::RecordMode::查看);
    EXPECT_EQ(opened[0].number, QStringLiteral("A-1"));
    EXPECT_EQ(opened[0].id, idOf(QStringLiteral("A-1")));
    EXPECT_EQ(opened[0].departmentCode, QStringLiteral("D01"));
    EXPECT_EQ(opened[0].departmentText, QStringLiteral("D01 物业一部"));
}

// A contract's id is a 64-bit number where the engine keeps one (SQLite):
// the row opens its own contract, sorted or not, however large its id.
TEST_F(ReminderTest, ARowOpensItsContractWhateverItsId)
{
    // 2147483647 is the largest 32-bit integer, the most a PostgreSQL id takes here. On SQLite the
    // id 5000000007 needs more than 32 bits.
    const qint64 big = testingOnPostgres() ? 2'147'483'647LL : 5'000'000'007LL;
    dueOutOfOrder();
    // 0-BIG sorts before the other numbers but ends last, so it is the last row until sorted.
    addContract(QStringLiteral("0-BIG"), QStringLiteral("D01"), QStringLiteral("T2"), QStringLiteral("履行中"),
                {{"id", big},
                 {"合同终止日期", QDate(2026, 12, 4)},
                 {"合同起始日期", QDate(2024, 1, 1)},
                 {"合同名称", "0-BIG名"}});
    std::vector<contract::RecordWindowHandover> opened;
    contract::contractHandovers().Frm合同信息 = [&](const auto& h) { opened.push_back(h); };
    Reminder* f = openReminder();
    FlexGrid& g = *f->MSFlexGrid2;
    const auto open = [&](const QString& number) {
        // The row is found by number: indexOf plus 1 skips the heading, and a missing number gives
        // 0, which the assertion rejects.
        const int row = int(column(g, Reminder::ListCol::合同编号).indexOf(number)) + 1;
        ASSERT_GT(row, 0) << number.toStdString();
        g.setRow(row);
        emit g.DblClick();
    };
    open(QStringLiteral("0-BIG"));
    // Sorted by number, the row moves to the top and keeps its contract.
    emit g.MouseDown(vbLeftButton, 0, float(g.ColWidth(0) + 10), 10);
    g.setCol(Reminder::ListCol::合同编号);
    emit g.DblClick();
    ASSERT_EQ(column(g, Reminder::ListCol::合同编号).first(), QStringLiteral("0-BIG"));
    // A press in the body, so the following double clicks open rows instead of sorting.
    emit g.MouseDown(vbLeftButton, 0, float(g.ColWidth(0) + 10), float(g.RowHeight(0) + 100));
    open(QStringLiteral("0-BIG"));
    open(QStringLiteral("A-1"));
    // Three openings: 0-BIG before the sort, 0-BIG after it, and A-1. Each carries its own id.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].id, std::optional<qint64>(big));
    EXPECT_EQ(opened[1].id, std::optional<qint64>(big));
    EXPECT_EQ(opened[1].number, QStringLiteral("0-BIG"));
    EXPECT_EQ(opened[2].id, std::optional<qint64>(idOf(QStringLiteral("A-1"))));
    EXPECT_EQ(opened[2].departmentCode, QStringLiteral("D01"));
}

// F3 sorts the list by the current column, as a double click on its
// heading does, whatever the mouse last pressed; it opens nothing, and the
// heading's tooltip names the key. Before, only the double click sorted.
TEST_F(ReminderTest, F3SortsByTheCurrentColumn)
{
    dueOutOfOrder();
    std::vector<contract::RecordWindowHandover> opened;
    contract::contractHandovers().Frm合同信息 = [&](const auto& h) { opened.push_back(h); };
    Reminder* f = openReminder();
    FlexGrid& g = *f->MSFlexGrid2;
    // The last press was in the body, where a double click would open a row. F3 sorts all the
    // same.
    emit f->MSFlexGrid2->MouseDown(vbLeftButton, 0, 10, float(g.RowHeight(0) + 100));
    g.setRow(1);
    g.setCol(2);
    pressKeys(g, {Qt::Key_F3});
    EXPECT_EQ(column(g, 2), (QStringList{"A-1", "B-2", "C-3"}));
    pressKeys(g, {Qt::Key_F3});
    EXPECT_EQ(column(g, 2), (QStringList{"C-3", "B-2", "A-1"}));
    EXPECT_TRUE(opened.empty());
    // The heading row's view carries the tooltip naming F3.
    EXPECT_TRUE(g.fixedRowsView()->toolTip().contains(QStringLiteral("F3")));
}

TEST_F(ReminderTest, APaymentContractOpensOnAClick)
{
    std::vector<contract::RecordWindowHandover> opened;
    contract::contractHandovers().Frm合同信息 = [&](const auto& h) { opened.push_back(h); };
    Reminder* f = openReminder();
    f->SSTab1->setCurrentIndex(1);
    // An empty list opens nothing.
    emit f->MSFlexGrid3->Click();
    EXPECT_TRUE(opened.empty());
    // The window is unloaded so it reads the new payment contract when it opens again.
    FormRegistry::instance().unloadAll();

    due(QStringLiteral("P-1"), QStringLiteral("T1"), QDate(2026, 12, 1), QStringLiteral("D01"));
    f = openReminder();
    f->SSTab1->setCurrentIndex(1);
    f->MSFlexGrid3->setRow(1);
    emit f->MSFlexGrid3->Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].number, QStringLiteral("P-1"));
    EXPECT_EQ(opened[0].id, idOf(QStringLiteral("P-1")));
    // A receipt row opens only on a double click, not on a click.
}

TEST_F(ReminderTest, ClickingACountColoursItsType)
{
    due(QStringLiteral("R-1"), QStringLiteral("T2"), QDate(2026, 12, 1));
    due(QStringLiteral("R-2"), QStringLiteral("T4"), QDate(2026, 12, 2));
    due(QStringLiteral("R-3"), QStringLiteral("T2"), QDate(2026, 12, 3));
    Reminder* f = openReminder();
    FlexGrid& list = *f->MSFlexGrid2;
    FlexGrid& counts = *f->MSFlexGrid1;
    // Rows of the clicked type turn blue on cyan, all others black on white, from column 2 on.
    // Columns 0 and 1 get no background colour set.
    const QColor blue(0, 0, 255), cyan(100, 255, 255);
    ASSERT_EQ(column(counts, 1), (QStringList{"保洁合同", "物业服务合同"}));

    // Row 2 first, then row 1, so the second click must also clear the first type's marking.
    for (int countRow : {2, 1}) {
        counts.setRow(countRow);
        emit f->MSFlexGrid1->Click();
        const QString type = counts.TextMatrix(countRow, 1);
        for (int r = 1; r < list.Rows(); ++r) {
            const bool marked = list.TextMatrix(r, 5) == type;
            for (int c = 0; c < list.Cols(); ++c) {
                SCOPED_TRACE(QStringLiteral("%1 %2,%3").arg(type).arg(r).arg(c).toStdString());
                if (c < 2) {
                    EXPECT_FALSE(list.CellBackColor(r, c).isValid());
                    continue;
                }
                EXPECT_EQ(list.CellForeColor(r, c), marked ? blue : QColor(Qt::black));
                EXPECT_EQ(list.CellBackColor(r, c), marked ? cyan : QColor(Qt::white));
            }
        }
        // After marking, the list's current cell returns to 1,1, and the counts selection spans
        // columns 0 to 2.
        EXPECT_EQ(list.Row(), 1);
        EXPECT_EQ(list.Col(), 1);
        EXPECT_EQ(counts.Col(), 0);
        EXPECT_EQ(counts.ColSel(), 2);
    }
    // The payment list is empty: its counts colour nothing.
    f->SSTab1->setCurrentIndex(1);
    // With the payment list empty, clicking its counts leaves the list with only its heading.
    emit f->MSFlexGrid4->Click();
    EXPECT_EQ(f->MSFlexGrid3->Rows(), 1);
}

TEST_F(ReminderTest, OutputHandsTheListOnShowToTheExportWindow)
{
    due(QStringLiteral("P-1"), QStringLiteral("T1"), QDate(2026, 12, 1));
    Reminder* f = openReminder();
    for (int tab : {0, 1}) {
        f->SSTab1->setCurrentIndex(tab);
        FlexGrid* list = tab == 0 ? f->MSFlexGrid2 : f->MSFlexGrid3;
        bool shown = false;
        // onModal runs this check when Command1 shows the export window modally, before the window
        // takes any input.
        onModal<frmToExcel>([&](frmToExcel& x) {
            shown = true;
            EXPECT_EQ(x.table(), exportTableOf(*list));
            // Text1[1] gets the cut-off date followed by 到期合同. Text1[2] names the sheet after the
            // tab.
            EXPECT_EQ(x.Text1[1]->text(), QStringLiteral("2027-02-08到期合同"));
            EXPECT_EQ(x.Text1[2]->text(), tab == 0 ? QStringLiteral("收款到期合同") : QStringLiteral("付款到期合同"));
            // The export grid copies all 8 list columns: headings, widths and heading alignments,
            // each with √ in row 1.
            ASSERT_EQ(x.Grid1->Cols(), 8);
            for (int c = 0; c < 8; ++c) {
                EXPECT_EQ(x.Grid1->TextMatrix(0, c), list->TextMatrix(0, c));
                EXPECT_EQ(x.Grid1->TextMatrix(1, c), QStringLiteral("√"));
                EXPECT_EQ(x.Grid1->ColWidth(c), list->ColWidth(c));
                EXPECT_EQ(x.Grid1->FixedAlignment(c), list->FixedAlignment(c));
            }
        });
        f->Command1->click();
        EXPECT_TRUE(shown);
    }
}

TEST_F(ReminderTest, TheDaysBoxTakesDigitsOnly)
{
    Reminder* f = openReminder();
    f->Text1->clear();
    for (const QString& key :
         {QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("-"), QStringLiteral("."), QStringLiteral("5")}) {
        // Each press carries text only, with no key code. Digits are kept; letters, minus and
        // point are dropped, which leaves "15".
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(f->Text1, &press);
    }
    EXPECT_EQ(f->Text1->text(), QStringLiteral("15"));
    // Backspace still edits, leaving "1".
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    QApplication::sendEvent(f->Text1, &back);
    EXPECT_EQ(f->Text1->text(), QStringLiteral("1"));
}

// Tab and Shift+Tab leave the days box, as from any other box: the clerk
// reaches 自动提醒 and 输出 from the keyboard. The days stay as typed.
TEST_F(ReminderTest, TabLeavesTheDaysBox)
{
    Reminder* f = openReminder();
    f->Show();
    QApplication::setActiveWindow(f);
    // Both directions are tried, each from focus in the box with 45 typed.
    for (const int key : {int(Qt::Key_Tab), int(Qt::Key_Backtab)}) {
        SCOPED_TRACE(key);
        f->Text1->setFocus();
        f->Text1->setText(QStringLiteral("45"));
        pressKeys(*f->Text1, {key});
        EXPECT_FALSE(f->Text1->hasFocus());
        EXPECT_EQ(f->Text1->text(), QStringLiteral("45"));
    }
}

TEST_F(ReminderTest, ANewNumberReplacesTheDays)
{
    Reminder* f = openReminder();
    f->Show();
    f->Text1->setText(QStringLiteral("60"));
    auto type = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(f->Text1, &press);
    };
    // Select all is a shortcut, not a character the digit filter drops.
    f->Text1->deselect();
    f->Text1->setCursorPosition(2);
    // Ctrl+A brings the control character \x01 as text. The filter must pass it to the box as a
    // shortcut, so the whole "60" is selected.
    type(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    EXPECT_EQ(f->Text1->selectedText(), QStringLiteral("60"));
    // A digit typed over the selection replaces it, leaving "3".
    type(Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("3"));

    // Arriving in the box, by the keyboard or by a click, selects what it holds.
    for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::MouseFocusReason}) {
        SCOPED_TRACE(int(reason));
        f->Text1->setText(QStringLiteral("60"));
        f->Text1->deselect();
        f->Text1->setCursorPosition(2);
        // A focus-in event is sent directly with the reason. processEvents lets any queued
        // handling run before the selection is checked.
        QFocusEvent in(QEvent::FocusIn, reason);
        QApplication::sendEvent(f->Text1, &in);
        QApplication::processEvents();
        EXPECT_EQ(f->Text1->selectedText(), QStringLiteral("60"));
        type(Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
        type(Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
        // Typing after arriving replaces the old days, giving "30" and not "6030".
        EXPECT_EQ(f->Text1->text(), QStringLiteral("30"));
    }
}

// A paste into the days box is taken when the box then holds days, as the
// digits typed would; anything else is refused in the window's words at
// once, the box keeping its days. Before, a paste put in whatever it held.
TEST_F(ReminderTest, APasteIntoTheDaysIsTakenOnlyAsDays)
{
    Reminder* f = openReminder();
    f->Show();
    QApplication::setActiveWindow(f);
    f->Text1->setFocus();
    const struct {
        const char* pasted;
        const char* kept;
    } cases[] = {{"45", "45"}, {" 30 ", "30"}, {"三十", "30"}, {"1,000", "30"}, {"-5", "30"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        f->Text1->selectAll();
        pasteInto(*f->Text1, QString::fromUtf8(c.pasted));
        EXPECT_EQ(f->Text1->text(), QString::fromUtf8(c.kept));
    }
    // One message for each of the three refused pastes.
    EXPECT_EQ(shownTexts(), (QStringList(3, QStringLiteral("请输入正确的提前天数！"))));
}

TEST_F(ReminderTest, LayoutFollowsTheWindow)
{
    Reminder* f = openReminder();
    f->Show();
    // Three window sizes, checked after the resize events are processed.
    for (const QSize size : {QSize(1024, 700), QSize(1400, 900), QSize(800, 560)}) {
        f->resize(size);
        QApplication::processEvents();
        EXPECT_TRUE(layoutProblems(f).isEmpty()) << layoutProblems(f).join(u'\n').toStdString();
        const int bar = pixelsToTwips(f->Picture1->width());
        // Command2 sits 200 twips from the bar's right edge, give or take 15 twips.
        EXPECT_NEAR(pixelsToTwips(f->Command2->x()), bar - pixelsToTwips(f->Command2->width()) - 200, 15);
        // Left to right, the buttons run Command3, Command1, Command2.
        EXPECT_LT(f->Command3->geometry().right(), f->Command1->x());
        EXPECT_LT(f->Command1->geometry().right(), f->Command2->x());
        EXPECT_EQ(f->MSFlexGrid3->size(), f->MSFlexGrid2->size());
        EXPECT_GT(f->Picture1->y(), f->SSTab1->geometry().bottom());
        // Tab walks it as it stands at this size, 关闭 last.
        EXPECT_EQ(tabProblems(*f, f->Command2).join(u'\n').toStdString(), "");
    }
}

TEST_F(ReminderTest, AdjustColWidthFitsTheVisibleColumns)
{
    due(QStringLiteral("R-1"), QStringLiteral("T2"), QDate(2026, 12, 1));
    Reminder* f = openReminder();
    FlexGrid& g = *f->MSFlexGrid2;
    // Column 4 is hidden by width 0 before fitting.
    g.setColWidth(4, 0);
    // The hidden column stays hidden. Visible column 2 gets at least 350 twips, and column 3 stays
    // under 2000 pixels in twips.
    f->AdjustColWidth(*f, g, QVariant(), 100.0);
    EXPECT_EQ(g.ColWidth(4), 0);
    EXPECT_GE(g.ColWidth(2), 350);
    EXPECT_LT(g.ColWidth(3), pixelsToTwips(2000));
}

TEST_F(ReminderTest, EveryBoxTakesNoMoreThanItsColumnHolds)
{
    // The days ahead are a number.
    EXPECT_EQ(inputProblems(openReminder(), {}, {"Text1"}).join(u'\n').toStdString(), "");
}

// The reminder's list as a workbook: headings as the clerk reads them, data
// rows plain, dates shown as dates.
TEST_F(ReminderTest, ExportedListReadsAsTheGridShowsIt)
{
    due(QStringLiteral("R-1"), QStringLiteral("T2"), QDate(2026, 12, 1));
    Reminder* f = openReminder();
    const QString file = QDir(programFolder()).filePath(QStringLiteral("到期.xlsx"));
    onModal<frmToExcel>([&](frmToExcel& x) {
        x.Text1[0]->setText(file);
        // With Check1 unticked, the workbook is written to the given file.
        x.Check1->setChecked(false);
        QString error;
        EXPECT_TRUE(x.To_Execl(&error)) << error.toStdString();
    });
    f->Command1->click();
    xlsx::WorkbookReader book;
    ASSERT_TRUE(book.open(file));
    const auto sheet = book.sheet(QStringLiteral("收款到期合同"));
    ASSERT_TRUE(sheet);
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        // Row 3 holds the headings, trimmed of the grid's trailing blanks. Row 4 holds the first
        // data row; neither row is bold.
        EXPECT_EQ(sheet->text(3, c), sheet->text(3, c).trimmed());
        ASSERT_TRUE(sheet->cell(4, c));
        EXPECT_FALSE(sheet->cell(4, c)->format.bold);
        EXPECT_FALSE(sheet->cell(3, c)->format.bold);
    }
    EXPECT_EQ(sheet->text(3, 3), QStringLiteral("合同名称"));
    EXPECT_EQ(sheet->text(4, 2), QStringLiteral("R-1"));
    // 起始日期 and 终止日期: right-aligned in the grid, dates in the sheet.
    for (int c : {6, 7}) {
        SCOPED_TRACE(c);
        const xlsx::ReadCell* cell = sheet->cell(4, c);
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->isNumber);
        EXPECT_EQ(cell->format.numberFormat, QStringLiteral("yyyy-mm-dd"));
        // Spreadsheet dates count days from 1899-12-30. Added to it, the stored number must give
        // the date text shown in the grid.
        EXPECT_EQ(QDate(1899, 12, 30).addDays(cell->value.toLongLong()).toString(Qt::ISODate),
                  f->MSFlexGrid2->TextMatrix(1, c));
    }
}

TEST_F(ReminderTest, ASettingChangedElsewhereSinceTheLoadIsNotOverwritten)
{
    struct Case {
        const char* name;
        // std::nullopt means no setting row exists when the window loads.
        std::optional<int> before;  // the post's days when the window loads; none: no row
    };
    // "edited": another workstation changes the existing row. "added": another workstation inserts
    // the first row.
    for (const Case& c : {Case{"edited", 10}, Case{"added", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM 合同提醒设置"));
        if (c.before) setting(*c.before, 1);
        Reminder* f = openReminder();

        // Another workstation sets the same post's days meanwhile.
        if (c.before) exec(QStringLiteral("UPDATE 合同提醒设置 SET 提前天数 = 20"));
        else setting(20, 1);
        doubles().boxes->shown.clear();
        f->Text1->setText(QStringLiteral("5"));
        f->Command3->click();
        // The save is refused: the other side's 20 stays, the row count stays 1, and the box keeps
        // the typed 5.
        EXPECT_EQ(shownTexts(), (QStringList{"提醒设置已被他人修改，本次设置没有保存，请核对后重新设置！"}));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同提醒设置 WHERE 提前天数 = 20")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同提醒设置")), 1);
        EXPECT_EQ(f->Text1->text(), QStringLiteral("5"));

        // Told, the clerk sets again: the typed days are saved.
        f->Command3->click();
        // The second save succeeds and edits the single row instead of adding one.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同提醒设置 WHERE 提前天数 = 5")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同提醒设置")), 1);
        f->Unload();
    }
}
