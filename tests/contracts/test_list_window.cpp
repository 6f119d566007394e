#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>
#include <functional>

#include "ContractFixture.h"
#include "app/Changes.h"
#include "app/MainWindowHooks.h"
#include "app/frmToExcel.h"
#include "contracts/ContractListQuery.h"
#include "contracts/ContractRecordWindow.h"
#include "contracts/Frm合同信息.h"
#include "contracts/Registration.h"
#include "db/Dialect.h"
#include "platform/TextMeasure.h"
#include "platform/Xlsx.h"
#include "testsupport/KeyboardDrive.h"

using namespace corvane;
using namespace corvane::test;

namespace {

struct FixedMeasure {
    FixedMeasure()
    {
        setTextWidthMeasure([](const QFont&, const QString& s) { return 100.0 * double(s.size()); });
    }
    ~FixedMeasure() { setTextWidthMeasure({}); }
};

}  // namespace

TEST_F(ContractTest, TheGridShowsTheColumnsByPosition)
{
    FixedMeasure measure;
    addContract("GC-00000001", "D01", "T1", "审批通过",
                {{"合同名称", "  办公楼维修  "},
                 {"合同金额", "1234.5"},
                 {"对方单位", "甲公司"},
                 {"对方开户行", "工商银行"},
                 {"对方帐号", "6222"},
                 {"合同签订日期", QDate(2026, 1, 2)},
                 {"合同生效日期", QDate(2026, 1, 3)},
                 {"合同期限", 12},
                 {"合同终止日期", QDate(2027, 1, 2)},
                 {"签约人", "张三"},
                 {"对方签约人", "李四"},
                 {"对应续约合同编号", "GC-00000009"},
                 {"提交日期", QDateTime(QDate(2026, 1, 1), QTime(8, 5, 6))},
                 {"流转结束日期", QDateTime(QDate(2026, 1, 2), QTime(0, 0))},
                 {"流转通过", 1}});
    addContract("GC-00000002", "D01", "T2", "未提交");
    auto* f = openList();
    f->Option2->setChecked(true);
    listAgain(*f);

    const FlexGrid& g = *f->MSFlexGrid1;
    ASSERT_EQ(g.Cols(), 25);
    ASSERT_EQ(g.Rows(), 3);
    const QStringList expected = {"1",          "GC-00000001", "办公楼维修", "财务部",      "工程合同",
                                  "付款合同",   "1234.50",     "甲公司",     "工商银行",    "6222",
                                  "2026-01-02", "2026-01-03",  "12",         "2027-01-02",  "",
                                  "审批通过",   "张三",        "李四",       "GC-00000009", "2026-01-01 08:05:06",
                                  "2026-01-02", "True",        "D01",        "5001"};
    for (int c = 0; c < 24; ++c) EXPECT_EQ(g.TextMatrix(1, c), expected[c]) << "column " << c;
    EXPECT_EQ(g.TextMatrix(1, 24).toInt(),
              selectFirst("SELECT id FROM 合同信息 WHERE 合同编号 = 'GC-00000001'")->value(0).toInt());
    // Empty amount and approval flag stay empty.
    EXPECT_EQ(g.TextMatrix(2, 6), QString());
    EXPECT_EQ(g.TextMatrix(2, 21), QString());
    EXPECT_EQ(g.TextMatrix(0, 6), QStringLiteral("合同金额"));
    EXPECT_EQ(g.TextMatrix(0, 18), QStringLiteral("对应续约合同编号"));
    for (int c = 19; c < 25; ++c) EXPECT_EQ(g.ColWidth(c), 0) << "hidden column " << c;
    for (int c = 0; c < 25; ++c) EXPECT_EQ(g.FixedAlignment(c), flexAlignCenterCenter);
    EXPECT_EQ(g.ColAlignment(6), flexAlignRightCenter);
    // Fitted columns take the widest text plus 90 twips and never narrow again.
    EXPECT_EQ(g.ColWidth(1), 11 * 100 + 90);
    exec("DELETE FROM 合同信息");
    addContract("A", "D01", "T1", "未提交", {{"对方单位", "乙"}});
    listAgain(*f);
    EXPECT_EQ(g.ColWidth(1), 11 * 100 + 90);
    EXPECT_GT(g.ColWidth(8), 0) << "unfitted column keeps its heading width";
}

// The list hears of changed contracts through the notice board and reads only
// their rows again, as it was listed: a row still of the kind listed shows its
// stored values where it stands, one no longer of that kind leaves, and one
// the list does not admit is not listed anew.
TEST_F(ContractTest, NoticesReadOnlyTheAnnouncedRowsAgain)
{
    using Col = frmCorvane::Col;
    addContract("HT-A", "D01", "T1", "履行中");
    addContract("HT-B", "D01", "T1", "履行中");
    addContract("HT-C", "D03", "T1", "履行中");  // another department's: not listed
    auto* f = openList();
    listAgain(*f);
    const FlexGrid& g = *f->MSFlexGrid1;
    ASSERT_EQ(g.Rows(), 3);
    const auto id = [](const char* number) {
        return selectFirst("SELECT id FROM 合同信息 WHERE 合同编号 = ?", {QString::fromUtf8(number)})
            ->value(0)
            .toLongLong();
    };
    // Behind the list's back: only an announced row is read again.
    exec("UPDATE 合同信息 SET 合同名称 = '改'");
    exec("UPDATE 合同信息 SET 合同中止日期 = ? WHERE 合同编号 = 'HT-B'", {QDate(2026, 12, 5)});
    emit changes().contractProgressed(id("HT-B"));
    EXPECT_EQ(g.TextMatrix(rowOf(*f, "HT-B"), Col::合同中止日期), "2026-12-05");
    EXPECT_EQ(g.TextMatrix(rowOf(*f, "HT-B"), Col::合同名称), "改");
    EXPECT_EQ(g.TextMatrix(rowOf(*f, "HT-A"), Col::合同名称), "");

    // Ended: no longer of the kind listed, it leaves, whichever notice says so.
    exec("UPDATE 合同信息 SET 合同状态 = '中止' WHERE 合同编号 = 'HT-A'");
    emit changes().contractProgressed(id("HT-A"));
    EXPECT_EQ(rowOf(*f, "HT-A"), -1);
    EXPECT_EQ(f->Label1[2]->text(), "共有 1 份合同");
    EXPECT_EQ(g.TextMatrix(1, Col::序), "1");

    // A contract the list does not admit is not listed anew.
    emit changes().contractProgressed(id("HT-C"));
    emit changes().contractsEdited({id("HT-C"), id("HT-A")});
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(f->Label1[2]->text(), "共有 1 份合同");

    // Listed again: admitted again, and so it comes back.
    exec("UPDATE 合同信息 SET 合同状态 = '履行中' WHERE 合同编号 = 'HT-A'");
    emit changes().contractsEdited({id("HT-A")});
    EXPECT_EQ(rowOf(*f, "HT-A"), 1);
    EXPECT_EQ(rowOf(*f, "HT-B"), 2);
    EXPECT_EQ(column(*f, Col::序), (QStringList{"1", "2"}));
    EXPECT_EQ(f->Label1[2]->text(), "共有 2 份合同");

    // A list emptied by the clerk (the scope changed) is not listed by a notice.
    f->Check1->setChecked(true);
    ASSERT_EQ(g.Rows(), 1);
    emit changes().contractsEdited({id("HT-A")});
    EXPECT_EQ(g.Rows(), 1);
}

// A contract that comes into the list takes its place in the list's order:
// by id as listed, by the column the clerk sorted by once sorted, and the
// current row stays on its contract.
TEST_F(ContractTest, AnAnnouncedNewContractStandsInTheListsOrder)
{
    using Col = frmCorvane::Col;
    addContract("HT-1", "D01", "T1", "履行中", {{"合同金额", "5000"}});
    addContract("HT-2", "D01", "T1", "履行中", {{"合同金额", "10"}});
    addContract("HT-3", "D01", "T1", "履行中", {{"合同金额", "700"}});
    auto* f = openList();
    listAgain(*f);
    FlexGrid& g = *f->MSFlexGrid1;
    const auto id = [](const char* number) {
        return selectFirst("SELECT id FROM 合同信息 WHERE 合同编号 = ?", {QString::fromUtf8(number)})
            ->value(0)
            .toLongLong();
    };
    // Listed by id: HT-2 back between its neighbours.
    exec("UPDATE 合同信息 SET 合同状态 = '中止' WHERE 合同编号 = 'HT-2'");
    emit changes().contractsEdited({id("HT-2")});
    ASSERT_EQ(column(*f, Col::合同编号), (QStringList{"HT-1", "HT-3"}));
    exec("UPDATE 合同信息 SET 合同状态 = '履行中' WHERE 合同编号 = 'HT-2'");
    emit changes().contractsEdited({id("HT-2")});
    EXPECT_EQ(column(*f, Col::合同编号), (QStringList{"HT-1", "HT-2", "HT-3"}));

    // Sorted by amount, ascending: a new contract of 1234.50 goes between
    // 700.00 and 5000.00, the current row staying on HT-3.
    g.setRow(1);
    g.setCol(Col::合同金额);
    pressKeys(g, {Qt::Key_F3});
    ASSERT_EQ(column(*f, Col::合同编号), (QStringList{"HT-2", "HT-3", "HT-1"}));
    g.setRow(rowOf(*f, "HT-3"));
    addContract("HT-4", "D01", "T1", "未提交", {{"合同金额", "1234.5"}});
    emit changes().contractsEdited({id("HT-4")});
    EXPECT_EQ(column(*f, Col::合同编号), (QStringList{"HT-2", "HT-3", "HT-4", "HT-1"}));
    EXPECT_EQ(column(*f, Col::序), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column(*f, Col::合同金额), (QStringList{"10.00", "700.00", "1234.50", "5000.00"}));
    EXPECT_EQ(g.Row(), rowOf(*f, "HT-3"));
    EXPECT_EQ(f->Label1[2]->text(), "共有 4 份合同");
    // Its row hands over its own contract.
    contract::PaymentHandover payment;
    contract::contractHandovers().frm合同付款处理 = [&](const auto& v) { payment = v; };
    g.setRow(rowOf(*f, "HT-4"));
    f->Command7->click();
    EXPECT_EQ(payment.id, id("HT-4"));
    EXPECT_EQ(payment.number, "HT-4");
    EXPECT_EQ(payment.amount, Decimal::fromCents(123450));

    // Sorted the other way: the next one too.
    pressKeys(g, {Qt::Key_F3});
    addContract("HT-5", "D01", "T1", "未提交", {{"合同金额", "800"}});
    emit changes().contractsEdited({id("HT-5")});
    EXPECT_EQ(column(*f, Col::合同编号), (QStringList{"HT-1", "HT-4", "HT-5", "HT-3", "HT-2"}));
}

// A button hands over what its row stands for: after a sort the row's own
// contract, after a row is read again its new values.
TEST_F(ContractTest, TheHandOverFollowsItsRowThroughSortingAndRereading)
{
    addContract("GC-1", "D01", "T1", "履行中", {{"合同名称", "乙"}, {"合同金额", "10"}});
    addContract("GC-2", "D01", "T1", "履行中", {{"合同名称", "甲"}, {"合同金额", "20"}});
    auto* f = openList();
    contract::PaymentHandover payment;
    contract::contractHandovers().frm合同付款处理 = [&](const auto& v) { payment = v; };
    const auto id = [](const char* number) {
        return selectFirst("SELECT id FROM 合同信息 WHERE 合同编号 = ?", {QString::fromUtf8(number)})
            ->value(0)
            .toLongLong();
    };
    FlexGrid& g = *f->MSFlexGrid1;
    for (int pass = 0; pass < 2; ++pass) {
        // F3 on a cell of the names sorts by them.
        g.setRow(1);
        g.setCol(frmCorvane::Col::合同名称);
        pressKeys(g, {Qt::Key_F3});
        for (const char* number : {"GC-1", "GC-2"}) {
            g.setRow(rowOf(*f, number));
            f->Command7->click();
            EXPECT_EQ(payment.id, id(number)) << number << " pass " << pass;
            EXPECT_EQ(payment.number, QString::fromUtf8(number));
        }
    }

    exec("UPDATE 合同信息 SET 合同金额 = 30, 合同名称 = '丙' WHERE 合同编号 = 'GC-1'");
    emit changes().contractProgressed(id("GC-1"));
    g.setRow(rowOf(*f, "GC-1"));
    f->Command7->click();
    EXPECT_EQ(payment.amount, Decimal::fromCents(3000));
    EXPECT_EQ(payment.name, "丙");
    exec("UPDATE 合同信息 SET 合同金额 = NULL WHERE 合同编号 = 'GC-1'");
    emit changes().contractsEdited({id("GC-1")});
    g.setRow(rowOf(*f, "GC-1"));
    f->Command7->click();
    EXPECT_FALSE(payment.amount);
}

TEST_F(ContractTest, AnEmptyListShowsTheHeaderRowAndZero)
{
    auto* f = openList();
    EXPECT_EQ(f->MSFlexGrid1->Rows(), 1);
    EXPECT_EQ(f->MSFlexGrid1->Row(), 0);
    EXPECT_EQ(f->Label1[2]->text(), QStringLiteral("共有 0 份合同"));
    EXPECT_EQ(f->StatusBar1_Panels[1]->text(), QStringLiteral("部门D01 "));
    EXPECT_EQ(f->StatusBar1_Panels[3]->text(), QStringLiteral("岗位P01 "));
}

TEST_F(ContractTest, TheTreeFollowsTheCurrentSuperiorAndSurvivesBadLinks)
{
    // Links that our own schema would refuse but the shared database may hold:
    // two superiors on one date, and a loop.
    exec("DROP TABLE 上级部门new");
    const Dialect d = DbDialect();
    exec(QStringLiteral("CREATE TABLE 上级部门new (ID %1, 职能部门编号 %2, 上级部门编号 %2, 起始日期 %3)")
             .arg(dialect::ddlType(d, ColumnType::Identity), dialect::ddlType(d, ColumnType::Text, 20),
                  dialect::ddlType(d, ColumnType::Date)));
    auto link = [&](const char* dept, const char* superior, QDate from) {
        exec("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES (?, ?, ?)", {dept, superior, from});
    };
    link("D02", "D03", QDate(2000, 1, 1));
    link("D02", "D01", QDate(2020, 1, 1));  // latest: under D01
    addDepartment("D04", "安保部", "C1");
    link("D04", "D03", QDate(2021, 1, 1));  // same date: the first entered wins
    link("D04", "D01", QDate(2021, 1, 1));
    addDepartment("D05", "甲", "C1");
    addDepartment("D06", "乙", "C1");
    link("D05", "D06", QDate(2021, 1, 1));
    link("D06", "D05", QDate(2021, 1, 1));
    addDepartment("D07", "撤销部", "C1");
    exec("UPDATE 职能部门new SET 终止日期 = ? WHERE 职能部门编号 = 'D07'", {QDate(2020, 1, 1)});
    addDepartment("D08", "下属", "C1");
    link("D08", "D07", QDate(2021, 1, 1));  // superior inactive: not shown

    // Contracts of a department in the tree and of one that is not, for
    // the department the payment window is handed.
    grantCompanyScope("D01", "P01");
    addContract("K4", "D04", "T1", "履行中");
    addContract("K7", "D07", "T1", "履行中");
    contract::PaymentHandover payment;
    contract::contractHandovers().frm合同付款处理 = [&](const auto& v) { payment = v; };

    auto* f = openList();
    // The tree shows them each parent before its children.
    const auto code = [](const QTreeWidgetItem* n) { return n->text(0).section(QLatin1Char(' '), 0, 0); };
    QStringList shape;
    for (QTreeWidgetItemIterator it(f->TreeView1); *it; ++it)
        shape << code(*it) + QStringLiteral("<") + ((*it)->parent() ? code((*it)->parent()) : QString());
    EXPECT_EQ(shape, QStringList({"D01<", "D02<D01", "D03<", "D04<D03"}));
    EXPECT_EQ(f->TreeView1->topLevelItem(0)->text(0), QStringLiteral("D01 财务部"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("D01 财务部"));

    f->Check1->setChecked(true);
    listAgain(*f);
    // A department outside the tree is handed over as none, shown or coded.
    for (const auto& [number, shown, code] : {std::tuple{"K4", "D04 安保部", "D04"}, std::tuple{"K7", "", ""}}) {
        const int r = rowOf(*f, number);
        ASSERT_GT(r, 0) << number;
        clickRow(*f, r);
        f->Command7->click();
        EXPECT_EQ(payment.number, QString::fromUtf8(number));
        EXPECT_EQ(payment.ownerDepartment, QString::fromUtf8(shown)) << number;
        EXPECT_EQ(payment.ownerDepartmentCode, QString::fromUtf8(code)) << number;
    }
}

TEST_F(ContractTest, DepartmentScopeRefusesOtherDepartments)
{
    addContract("A", "D01", "T1", "未提交");
    addContract("B", "D02", "T1", "未提交");
    auto* f = openList();
    EXPECT_FALSE(f->Check1->isEnabled());
    ASSERT_EQ(listed(*f), QSet<QString>({"A"}));

    f->Command6->click();  // the filter panel, where the tree is
    emit f->TreeView1->itemClicked(departmentNode(*f, "D03"), 0);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("不属于您的部门，无法显示相关合同信息"));
    EXPECT_EQ(f->MSFlexGrid1->Rows(), 1);
    // The own department is still the one listed.
    EXPECT_EQ(f->Text1->text(), QStringLiteral("D01 财务部"));
    listAgain(*f);
    EXPECT_EQ(listed(*f), QSet<QString>({"A"}));

    f->Command6->click();
    QTreeWidgetItem* below = departmentNode(*f, "D02");  // below the own department
    emit f->TreeView1->itemClicked(below, 0);
    EXPECT_EQ(f->Text1->text(), QStringLiteral("D02 工程部"));
    emit f->TreeView1->itemDoubleClicked(below, 0);
    EXPECT_EQ(listed(*f), QSet<QString>({"B"}));
    EXPECT_EQ(boxes().size(), 1);
}

TEST_F(ContractTest, CompanyScopeMayChooseAnyDepartmentAndListAll)
{
    grantCompanyScope("D01", "P01");
    addContract("A", "D01", "T1", "未提交");
    addContract("C", "D03", "T1", "未提交");
    auto* f = openList();
    ASSERT_TRUE(f->Check1->isEnabled());
    f->Command6->click();
    emit f->TreeView1->itemClicked(departmentNode(*f, "D03"), 0);
    EXPECT_TRUE(boxes().isEmpty());
    listAgain(*f);
    EXPECT_EQ(listed(*f), QSet<QString>({"C"}));

    f->Check1->setChecked(true);
    EXPECT_EQ(f->MSFlexGrid1->Rows(), 1);
    EXPECT_FALSE(f->Command3->isEnabled());
    EXPECT_FALSE(f->Command5->isEnabled());
    listAgain(*f);
    EXPECT_EQ(listed(*f), QSet<QString>({"A", "C"}));
    f->Check1->setChecked(false);
    EXPECT_TRUE(f->Command3->isEnabled());
}

TEST_F(ContractTest, ASuperUserWithoutDepartmentSeesNothing)
{
    loginAs(QString(), QString());
    addContract("A", "D01", "T1", "未提交");
    auto* f = openList();
    EXPECT_TRUE(f->Text1->text().isEmpty());
    EXPECT_EQ(f->MSFlexGrid1->Rows(), 1);
}

TEST_F(ContractTest, DeleteOnlyWhatIsStillUnsubmitted)
{
    struct Case {
        const char* name;
        int answer;
        std::map<QString, QVariant> listed;  // columns in the database when the list reads them
        std::map<QString, QVariant> stored;  // columns in the database after that
        bool refused;
        bool remains;
    } cases[] = {
        {"never submitted", vbYes, {}, {}, false, false},
        {"answered no", vbNo, {}, {}, false, true},
        {"submitted per list",
         vbYes,
         {{"提交日期", QDateTime(QDate(2026, 12, 1), QTime(10, 0))}},
         {{"提交日期", QVariant()}},
         true,
         true},
        {"approval ended per list",
         vbYes,
         {{"流转结束日期", QDate(2026, 12, 1)}},
         {{"流转结束日期", QVariant()}},
         true,
         true},
        {"submitted meanwhile", vbYes, {}, {{"提交日期", QDateTime(kToday, QTime(9, 0))}}, true, true},
        {"approved meanwhile", vbYes, {}, {{"流转通过", 1}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM 合同信息");
        exec("DELETE FROM 合同付款计划表");
        addContract("K1", "D01", "T1", "未提交");
        addPayment("K1", kToday, "10", "10");
        const auto update = [this](const std::map<QString, QVariant>& columns) {
            for (const auto& [k, v] : columns)
                exec(QStringLiteral("UPDATE 合同信息 SET %1 = ? WHERE 合同编号 = 'K1'").arg(k), {v});
        };
        update(c.listed);
        auto* f = openList();
        listAgain(*f);
        update(c.stored);
        const int r = rowOf(*f, "K1");
        ASSERT_GT(r, 0);
        f->MSFlexGrid1->setRow(r);
        boxes().clear();
        doubles().boxes->answers = {c.answer};

        f->Command5->click();

        ASSERT_GE(boxes().size(), 1);
        EXPECT_EQ(boxes()[0].text, QStringLiteral("您确定要删除合同 K1 吗？"));
        EXPECT_EQ(boxes()[0].title, QStringLiteral("删除合同"));
        EXPECT_EQ(boxes()[0].buttons(), vbYesNo);
        const bool refusedShown =
            boxes().size() == 2 && boxes()[1].text == QStringLiteral("已经提交、流转结束或流转通过的合同不能删除！");
        EXPECT_EQ(refusedShown, c.refused);
        const int stored = selectFirst("SELECT COUNT(*) FROM 合同信息 WHERE 合同编号 = 'K1'")->value(0).toInt();
        EXPECT_EQ(stored, c.remains ? 1 : 0);
        EXPECT_EQ(listed(*f).contains("K1"), c.remains);
        // The list's delete leaves the contract's plans alone.
        EXPECT_EQ(selectFirst("SELECT COUNT(*) FROM 合同付款计划表")->value(0).toInt(), 1);
    }
}

TEST_F(ContractTest, TheGridClickNamesTheCategoryAndTellsTheSigningProgress)
{
    struct Case {
        const char* name;
        std::map<QString, QVariant> columns;
        QString message;
    } cases[] = {
        {"approval running", {}, "S 名会签之中，请等待会签结果"},
        {"refused", {{"流转结束日期", QDateTime(kToday, QTime(0, 0))}, {"流转通过", 0}}, "S 名会签没有通过"},
        {"ended without outcome",
         {{"流转结束日期", QDateTime(kToday, QTime(0, 0))}},
         "S 名会签通过，你可以修改合同状态。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM 合同信息");
        auto columns = c.columns;
        columns[QStringLiteral("合同名称")] = QStringLiteral("名");
        addContract("S", "D01", "T2", "签约中", columns);
        auto* f = openList();
        listAgain(*f);
        boxes().clear();
        emit f->MSFlexGrid1->Click();
        ASSERT_EQ(boxes().size(), 1);
        EXPECT_EQ(boxes()[0].text, c.message);
        EXPECT_EQ(boxes()[0].title, AppTitle());
        EXPECT_EQ(f->Command7->text(), QStringLiteral("合同收款处理"));
        EXPECT_EQ(f->MSFlexGrid1->ColSel(), 24);
    }
    exec("DELETE FROM 合同信息");
    addContract("P", "D01", "T1", "履行中");
    auto* f = openList();
    listAgain(*f);
    boxes().clear();
    emit f->MSFlexGrid1->Click();
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(f->Command7->text(), QStringLiteral("合同付款处理"));
}

TEST_F(ContractTest, ButtonsHandTheCurrentRowOver)
{
    addContract(
        "GC-1", "D01", "T1", "履行中",
        {{"合同名称", "维修"}, {"合同金额", "10"}, {"对方单位", "甲"}, {"对方开户行", "行"}, {"对方帐号", "号"}});
    addContract("WY-1", "D01", "T2", "履行中", {{"合同名称", "服务"}});
    auto* f = openList();
    // Nothing registered yet: each says so.
    f->Command3->click();
    f->Command7->click();
    f->Command8->click();
    f->Command9->click();
    ASSERT_EQ(boxes().size(), 4);
    EXPECT_EQ(boxes()[0].text, contract::windowNotAvailableText("合同信息"));
    // Before any click the button already names the current row's window.
    const bool paymentFirst = f->MSFlexGrid1->TextMatrix(f->MSFlexGrid1->Row(), 5) == QStringLiteral("付款合同");
    EXPECT_EQ(boxes()[1].text, contract::windowNotAvailableText(paymentFirst ? "合同付款处理" : "合同收款处理"));

    contract::RecordWindowHandover record;
    contract::PaymentHandover payment;
    contract::ReceiptHandover receipt;
    contract::PerformancePlanHandover plan;
    contract::ExpiryHandover expiry;
    auto& h = contract::contractHandovers();
    h.Frm合同信息 = [&](const auto& v) { record = v; };
    h.frm合同付款处理 = [&](const auto& v) { payment = v; };
    h.frm合同收款 = [&](const auto& v) { receipt = v; };
    h.frm合同履行计划 = [&](const auto& v) { plan = v; };
    h.frm合同到期处理 = [&](const auto& v) { expiry = v; };

    const int r = rowOf(*f, "GC-1");
    clickRow(*f, r);
    f->Command2->click();
    const qint64 id = selectFirst("SELECT id FROM 合同信息 WHERE 合同编号 = 'GC-1'")->value(0).toLongLong();
    EXPECT_EQ(record.mode, contract::RecordMode::修改);
    EXPECT_EQ(record.departmentCode, QStringLiteral("D01"));
    EXPECT_EQ(record.departmentText, QStringLiteral("D01 财务部"));
    EXPECT_EQ(record.number, QStringLiteral("GC-1"));
    EXPECT_EQ(record.id, id);
    f->Command7->click();
    EXPECT_EQ(payment.id, id);
    EXPECT_EQ(payment.number, QStringLiteral("GC-1"));
    EXPECT_EQ(payment.amount, Decimal::fromCents(1000));
    EXPECT_EQ(payment.ownerDepartment, QStringLiteral("D01 财务部"));
    EXPECT_EQ(payment.ownerDepartmentCode, QStringLiteral("D01"));
    EXPECT_EQ(payment.budgetSubject, QStringLiteral("5001"));
    EXPECT_EQ(payment.userDepartmentText, QStringLiteral("D01 部门D01"));
    EXPECT_EQ(payment.userDepartmentCode, QStringLiteral("D01"));
    EXPECT_EQ(payment.counterparty + payment.bank + payment.account, QStringLiteral("甲行号"));
    f->Command8->click();
    EXPECT_EQ(plan.name, QStringLiteral("维修"));
    EXPECT_EQ(plan.id, id);
    f->Command9->click();
    EXPECT_EQ(expiry.number, QStringLiteral("GC-1"));
    EXPECT_EQ(expiry.id, id);

    clickRow(*f, rowOf(*f, "WY-1"));
    f->Command7->click();
    EXPECT_EQ(receipt.number, QStringLiteral("WY-1"));
    EXPECT_EQ(receipt.name, QStringLiteral("服务"));
    EXPECT_EQ(receipt.ownerDepartmentCode, QStringLiteral("D01"));
    EXPECT_EQ(receipt.id, selectFirst("SELECT id FROM 合同信息 WHERE 合同编号 = 'WY-1'")->value(0).toLongLong());
    f->Command3->click();
    EXPECT_EQ(record.mode, contract::RecordMode::新增);
    EXPECT_TRUE(record.number.isEmpty());
    EXPECT_FALSE(record.id);

    f->Command10->click();
    auto* excel = Forms::find<frmToExcel>();
    ASSERT_TRUE(excel);
    EXPECT_EQ(excel->table(), exportTableOf(*f->MSFlexGrid1));
    EXPECT_EQ(excel->Text1[1]->text(), QStringLiteral("D01 财务部合同信息"));
    EXPECT_EQ(excel->Text1[2]->text(), QStringLiteral("合同列表"));
    EXPECT_FALSE(excel->isShownModal());
}

TEST_F(ContractTest, ARowReachedByKeyboardOpensItsOwnCategorysWindow)
{
    addContract("GC-1", "D01", "T1", "履行中", {{"合同名称", "维修"}});
    addContract("WY-1", "D01", "T2", "履行中", {{"合同名称", "服务"}});
    auto* f = openList();
    contract::PaymentHandover payment;
    contract::ReceiptHandover receipt;
    auto& h = contract::contractHandovers();
    h.frm合同付款处理 = [&](const auto& v) { payment = v; };
    h.frm合同收款 = [&](const auto& v) { receipt = v; };

    FlexGrid& g = *f->MSFlexGrid1;
    const int pay = rowOf(*f, "GC-1"), take = rowOf(*f, "WY-1");
    ASSERT_EQ(std::abs(pay - take), 1);
    auto arrowTo = [&](int row) {
        QKeyEvent press(QEvent::KeyPress, row > g.Row() ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(&g, &press);
        ASSERT_EQ(g.Row(), row);
    };
    clickRow(*f, pay);
    ASSERT_EQ(f->Command7->text(), QStringLiteral("合同付款处理"));
    arrowTo(take);
    EXPECT_EQ(f->Command7->text(), QStringLiteral("合同收款处理"));
    f->Command7->click();
    EXPECT_EQ(receipt.number, QStringLiteral("WY-1"));
    EXPECT_TRUE(payment.number.isEmpty());
    arrowTo(pay);
    EXPECT_EQ(f->Command7->text(), QStringLiteral("合同付款处理"));
    f->Command7->click();
    EXPECT_EQ(payment.number, QStringLiteral("GC-1"));
    // Only the mouse click tells a contract's signing progress; arrowing past rows stays quiet.
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(ContractTest, RowButtonsDoNothingOnAnEmptyList)
{
    contract::contractHandovers().Frm合同信息 = [](const auto&) { FAIL(); };
    auto* f = openList();
    f->Command2->click();
    f->Command5->click();
    f->Command7->click();
    emit f->MSFlexGrid1->Click();
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(ContractTest, TheMainMenuOpensTheList)
{
    mainWindowHooks() = MainWindowHooks();
    contract::registerContractWindows();
    ASSERT_TRUE(mainWindowHooks().frmCorvane);
    Form* f = mainWindowHooks().frmCorvane();
    EXPECT_EQ(f, Forms::find<frmCorvane>());
    EXPECT_TRUE(contract::contractHandovers().Frm合同信息) << "新增 and 修改/查看 reach the record window";
    mainWindowHooks() = MainWindowHooks();
}

TEST_F(ContractTest, TheFilterPanelFollowsTheOption)
{
    auto* f = openList();
    EXPECT_FALSE(f->Text2->isEnabled());
    EXPECT_FALSE(f->Frame2->isEnabled());
    f->Option3[2]->setChecked(true);
    EXPECT_TRUE(f->Text2->isEnabled());
    EXPECT_EQ(f->Text2->y(), f->Option3[2]->y() + 2);
    f->Option1[0]->setChecked(true);
    EXPECT_TRUE(f->Frame2->isEnabled());
    f->Option4->setChecked(true);
    EXPECT_FALSE(f->Frame2->isEnabled());
    f->Command6->click();
    EXPECT_TRUE(f->Picture2->isVisibleTo(f));
    listAgain(*f);
    EXPECT_FALSE(f->Picture2->isVisibleTo(f));
}

TEST_F(ContractTest, ThePanelsShowEveryCaptionWhole)
{
    // The program's own face, which is wider than the test default.
    const QFont before = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC")));
    auto* f = openList();
    for (QWidget* panel : {static_cast<QWidget*>(f->Picture2), static_cast<QWidget*>(f->Picture3)}) {
        for (QLabel* l : panel->findChildren<QLabel*>())
            EXPECT_LE(l->sizeHint().width(), l->width()) << l->text().toStdString();
        for (QAbstractButton* b : panel->findChildren<QAbstractButton*>())
            EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
    }
    // The days box sits beside each option that uses it, clear of its caption.
    for (int i = 1; i < 4; ++i) {
        f->Option3[size_t(i)]->setChecked(true);
        EXPECT_LT(f->Option3[size_t(i)]->x() + f->Option3[size_t(i)]->sizeHint().width(), f->Label1[3]->x());
        EXPECT_LT(f->Label1[3]->geometry().right(), f->Text2->x());
        EXPECT_LE(f->Text2->geometry().right(), f->Frame1->width());
    }
    QApplication::setFont(before);
}

namespace {
// Another child window of the main window, as the expiry reminder is.
class OtherChild : public Form {
public:
    OtherChild()
    {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("box"));
        resize(300, 200);
    }
};
}  // namespace

// Closing a panel of the list or opening another keeps the list in front:
// the focus leaving a hidden panel must not wander into the next child
// window and bring that one forward.
TEST_F(ContractTest, TheListsPanelsKeepTheListInFront)
{
    addContract("S", "D01", "T2", "签约中",
                {{"合同名称", "名"}, {"对方单位", "乙公司"}, {"流转结束日期", QDateTime(kToday, QTime(0, 0))}});
    QMdiArea area;
    area.resize(1000, 700);
    FormRegistry::instance().setMdiArea(&area);
    area.show();
    QApplication::setActiveWindow(&area);
    Forms::get<OtherChild>()->Show();
    auto* f = openList();
    listAgain(*f);
    const auto listInFront = [&] { return area.activeSubWindow() == f->subWindow(); };
    ASSERT_TRUE(listInFront());

    // A quick search whose found row tells the approval outcome.
    f->Command13->click();
    EXPECT_TRUE(listInFront());
    typeSearch(*f, QStringLiteral("乙"));
    ASSERT_EQ(f->List1->count(), 1);
    f->List1->setCurrentRow(0);
    f->Command14->click();
    ASSERT_FALSE(boxes().isEmpty());
    EXPECT_EQ(boxes().last().text, QStringLiteral("S 名会签通过，你可以修改合同状态。"));
    f->Command15->setFocus();
    f->Command15->click();
    EXPECT_TRUE(listInFront());
    EXPECT_TRUE(f->isAncestorOf(QApplication::focusWidget()));

    f->Command6->click();
    EXPECT_TRUE(listInFront());
    EXPECT_TRUE(f->Picture2->isVisible());
    f->Command11->setFocus();
    f->Command11->click();
    EXPECT_TRUE(listInFront());

    // Even when the other window was brought forward meanwhile.
    Forms::get<OtherChild>()->ZOrder();
    ASSERT_FALSE(listInFront());
    f->Command6->click();
    EXPECT_TRUE(listInFront());
    EXPECT_TRUE(f->Picture2->isVisible());

    FormRegistry::instance().unloadAll();
    FormRegistry::instance().setMdiArea(nullptr);
}

namespace {
// The main window's work area as after the login: another child window (the
// reminder's stand-in) open in it before the list.
void workAreaWithAnotherChild(QMdiArea& area)
{
    contract::registerContractRecordWindow();
    area.resize(1000, 700);
    FormRegistry::instance().setMdiArea(&area);
    area.show();
    QApplication::setActiveWindow(&area);
    Forms::get<OtherChild>()->Show();
}
}  // namespace

// The reminder open since the login, the list, and a contract opened from it
// with 修改/查看: 退出 gives the list back in front, not the reminder.
TEST_F(ContractTest, LeavingARecordGivesTheListBack)
{
    addContract("S", "D01", "T2", "履行中", {{"合同名称", "名"}});
    QMdiArea area;
    workAreaWithAnotherChild(area);
    auto* f = openList();
    pressKeys(*f->Command2, {Qt::Key_Space});
    auto* record = Forms::find<Frm合同信息>();
    ASSERT_TRUE(record);
    EXPECT_EQ(area.activeSubWindow(), record->subWindow());
    pressKeys(*record->Command6, {Qt::Key_Space});
    EXPECT_FALSE(Forms::isLoaded<Frm合同信息>());
    EXPECT_EQ(area.activeSubWindow(), f->subWindow());

    FormRegistry::instance().unloadAll();
    FormRegistry::instance().setMdiArea(nullptr);
}

// 修改/查看 on a row whose contract another workstation deleted says so,
// opens no record and lets the row leave the list; before, an empty record
// opened without a word.
TEST_F(ContractTest, ARowDeletedElsewhereOpensNoRecordAndLeavesTheList)
{
    addContract("A", "D01", "T1", "未提交", {{"合同名称", "甲"}});
    addContract("B", "D01", "T1", "未提交", {{"合同名称", "乙"}});
    QMdiArea area;
    workAreaWithAnotherChild(area);
    auto* f = openList();
    clickRow(*f, rowOf(*f, "A"));
    exec("DELETE FROM 合同信息 WHERE 合同编号 = 'A'");
    boxes().clear();
    f->Command2->click();
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("该合同已被删除。"));
    EXPECT_FALSE(Forms::isLoaded<Frm合同信息>());
    EXPECT_EQ(listed(*f), QSet<QString>{QStringLiteral("B")});

    FormRegistry::instance().unloadAll();
    FormRegistry::instance().setMdiArea(nullptr);
}

// Tab walks the button bar in the order it is drawn: from 删除, 新增, then
// 修改/查看 and 输出EXCEL, 关闭 last; before, 关闭 came between 新增 and
// 修改/查看, so a clerk stopping one Tab short closed the list.
TEST_F(ContractTest, TabWalksTheButtonBarInTheOrderItIsDrawn)
{
    QMdiArea area;
    workAreaWithAnotherChild(area);
    auto* f = openList();
    f->Command5->setFocus(Qt::TabFocusReason);
    QList<QWidget*> reached;
    for (int i = 0; i < 4; ++i) {
        pressKeysAtFocus(*f, {Qt::Key_Tab});
        reached << keyboardAt(*f);
    }
    EXPECT_EQ(reached, (QList<QWidget*>{f->Command3, f->Command2, f->Command10, f->Command4}));
    for (int i = 1; i < reached.size(); ++i)
        EXPECT_LT(reached[i - 1]->x(), reached[i]->x()) << reached[i]->objectName().toStdString();

    FormRegistry::instance().unloadAll();
    FormRegistry::instance().setMdiArea(nullptr);
}

// The filter panel is walked as it stands: the department and its tree,
// the criteria, then 确定 and 关闭 last; before, Tab went from the tree to
// 确定 and 关闭 before any criterion, so a clerk tabbing to a criterion
// applied the filter unchanged.
TEST_F(ContractTest, TabWalksTheFilterPanelsCriteriaBeforeItsButtons)
{
    addContract("A", "D01", "T2", "履行中");
    QMdiArea area;
    workAreaWithAnotherChild(area);
    auto* f = openList();
    f->Command6->click();
    // The panel's round from the department box to 关闭, with the criteria a
    // choice enables (a date box counted once, however many parts Tab walks).
    const auto round = [f] {
        f->Text1->setFocus(Qt::TabFocusReason);
        QStringList reached;
        for (int i = 0; i < 30 && reached.value(reached.size() - 1) != QStringLiteral("Command11"); ++i) {
            pressKeysAtFocus(*f, {Qt::Key_Tab});
            const QString at = keyboardAt(*f)->objectName();
            if (reached.value(reached.size() - 1) != at) reached << at;
        }
        return reached.join(' ').toStdString();
    };
    EXPECT_EQ(round(), "TreeView1 Option3_0 Command1 Command11");
    f->Option3[1]->click();  // 应付到期合同: its days beside it
    EXPECT_EQ(round(), "TreeView1 Option3_1 Text2 Command1 Command11");
    f->Option1[0]->click();  // 已终止履行合同: the date range
    EXPECT_EQ(round(), "TreeView1 Text2 Option1_0 Option5_0 DTPicker1 DTPicker2 Command1 Command11");

    FormRegistry::instance().unloadAll();
    FormRegistry::instance().setMdiArea(nullptr);
}

// ↓ on the filter's options chooses 应付到期合同 and puts the keyboard in its
// 天数范围 with the days selected, so the days typed replace them; before,
// "60" stood unselected and 7 typed gave 607.
TEST_F(ContractTest, TheDaysTheOptionMovesToAreTypedOver)
{
    QMdiArea area;
    workAreaWithAnotherChild(area);
    auto* f = openList();
    f->Command6->click();
    f->Text1->setFocus(Qt::TabFocusReason);
    pressKeysAtFocus(*f, {Qt::Key_Tab, Qt::Key_Tab});
    ASSERT_EQ(keyboardAt(*f), f->Option3[0]);
    pressKeysAtFocus(*f, {Qt::Key_Down});
    EXPECT_TRUE(f->Option3[1]->isChecked());
    ASSERT_EQ(keyboardAt(*f), f->Text2);
    typeAtFocus(*f, "7");
    EXPECT_EQ(f->Text2->text(), "7");
    // Tab round and back: entered again, the days are typed over again.
    pressKeysAtFocus(*f, {Qt::Key_Tab});
    pressKeysAtFocus(*f, {(Qt::SHIFT | Qt::Key_Backtab).toCombined()});
    ASSERT_EQ(keyboardAt(*f), f->Text2);
    typeAtFocus(*f, "30");
    EXPECT_EQ(f->Text2->text(), "30");

    FormRegistry::instance().unloadAll();
    FormRegistry::instance().setMdiArea(nullptr);
}

namespace {
// A box as a window system shows it: while it is up the main window has lost
// the keyboard, and the window system gives it back a moment after the box
// has gone, to whichever control the window holds for it then.
class BoxOverTheWindow : public ScriptedMessageBox {
public:
    explicit BoxOverTheWindow(QWidget* main) : m_main(main) {}
    int show(const QString& text, int style, const QString& title) override
    {
        QApplication::setActiveWindow(nullptr);
        QTimer::singleShot(0, m_main, [m = m_main] { QApplication::setActiveWindow(m); });
        return ScriptedMessageBox::show(text, style, title);
    }

private:
    QWidget* m_main;
};
}  // namespace

// The record window's panels from the keyboard, the reminder open beside it:
// 补充 puts the keyboard in the panel's first box, and the panel closing
// (its 确定 and the box after it, 取消 or Esc) keeps the record in front with
// the keyboard in it, not in the reminder.
TEST_F(ContractTest, TheRecordsPanelsKeepTheKeyboardAndTheRecordInFront)
{
    addContract("S", "D01", "T2", "履行中",
                {{"合同名称", "名"},
                 {"合同金额", "1200"},
                 {"合同起始日期", QDate(2026, 1, 1)},
                 {"合同终止日期", QDate(2026, 12, 31)},
                 {"对方单位", "乙公司"}});
    QMdiArea area;
    workAreaWithAnotherChild(area);
    auto* list = openList();
    pressKeys(*list->Command2, {Qt::Key_Space});
    auto* record = Forms::find<Frm合同信息>();
    ASSERT_TRUE(record);
    QWidget& w = *record;
    auto box = std::make_unique<BoxOverTheWindow>(&area);
    doubles().boxes = box.get();
    Services::setMessageBox(std::move(box));
    const auto recordInFront = [&] {
        QCoreApplication::processEvents();
        return area.activeSubWindow() == record->subWindow() && record->isAncestorOf(QApplication::focusWidget());
    };

    record->Command31->setFocus(Qt::TabFocusReason);
    pressKeysAtFocus(w, {Qt::Key_Return});  // 补充
    ASSERT_TRUE(record->Picture6->isVisible());
    EXPECT_EQ(keyboardAt(w), record->Text5[0]);
    typeAtFocus(w, QStringLiteral("补充协议"));
    EXPECT_EQ(record->Text5[0]->text(), QStringLiteral("补充协议"));
    record->Text5[0]->setText(QStringLiteral("补充协议"));
    record->Text5[2]->setText(QStringLiteral("2026-03-01"));
    record->Text5[3]->setText(QStringLiteral("2026-12-31"));
    record->Text5[4]->setText(QStringLiteral("100"));
    record->Text5[5]->setText(QStringLiteral("T2 物业服务合同"));
    record->Command28->setFocus(Qt::TabFocusReason);
    pressKeysAtFocus(w, {Qt::Key_Return});  // 确定, then the box that says to go on
    EXPECT_EQ(doubles().boxes->texts(),
              QStringList{QStringLiteral("请继续补充收付款计划等补充合同的相关信息，并按[确定]保存补充的信息")});
    EXPECT_FALSE(record->Picture6->isVisible());
    EXPECT_EQ(record->Text1[0]->text(), QStringLiteral("补充协议"));
    EXPECT_TRUE(recordInFront());

    // 取消 of the panel, and Esc, leave the record in front too.
    record->takeHandover(
        {contract::RecordMode::修改, QString(), QString(), QStringLiteral("S"),
         selectFirst(QStringLiteral("SELECT id FROM 合同信息 WHERE 合同编号 = 'S'"))->value(0).toLongLong()});
    record->Form_Activate();
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        record->Command31->setFocus(Qt::TabFocusReason);
        pressKeysAtFocus(w, {Qt::Key_Return});
        ASSERT_TRUE(record->Picture6->isVisible());
        if (key == Qt::Key_Return) record->Command30->setFocus(Qt::TabFocusReason);
        pressKeysAtFocus(w, {key});
        EXPECT_FALSE(record->Picture6->isVisible());
        EXPECT_TRUE(recordInFront()) << key;
    }

    FormRegistry::instance().unloadAll();
    FormRegistry::instance().setMdiArea(nullptr);
}

// 新增 puts the keyboard in 合同名称, so a name typed at once is the
// contract's, as 新增 on a record window already open on another contract
// does; a panel of the sheet that closes (Esc, its 关闭 or its 确定) gives the
// keyboard back to the button that opened it, never to the read-only 部门
// at the bottom.
TEST_F(ContractTest, ANewContractStartsInItsNameAndItsPanelsGiveTheKeyboardBack)
{
    addContract("S", "D01", "T2", "履行中", {{"合同名称", "名"}});
    QMdiArea area;
    workAreaWithAnotherChild(area);
    area.resize(1024, 680);
    auto* list = openList();
    QWidget& main = area;
    for (const bool openOnAnother : {false, true}) {
        SCOPED_TRACE(openOnAnother ? "open on another contract" : "a fresh window");
        if (openOnAnother) {
            list->ZOrder();
            list->MSFlexGrid1->setRow(1);
            // The name typed before goes.
            doubles().boxes->answers.push_back(vbYes);
            pressKeys(*list->Command2, {Qt::Key_Space});  // 修改/查看
            auto* record = Forms::find<Frm合同信息>();
            ASSERT_TRUE(record);
            record->Command6->setFocus(Qt::TabFocusReason);
            list->ZOrder();
        }
        pressKeys(*list->Command3, {Qt::Key_Space});  // 新增
        QCoreApplication::processEvents();
        auto* record = Forms::find<Frm合同信息>();
        ASSERT_TRUE(record);
        EXPECT_EQ(keyboardAt(main), record->Text1[0]);
        typeAtFocus(main, QStringLiteral("办公楼维修"));
        EXPECT_EQ(record->Text1[0]->text(), QStringLiteral("办公楼维修"));
        record->Text1[0]->setText(QString());
    }
    auto* record = Forms::find<Frm合同信息>();

    // The counterparty panel: Esc, 关闭 and 确定 each give the keyboard back to
    // 输入对方资料.
    for (QPushButton* closing : {static_cast<QPushButton*>(nullptr), record->Command22, record->Command21}) {
        SCOPED_TRACE(closing ? closing->text().toStdString() : "Esc");
        record->Command4->setFocus(Qt::TabFocusReason);
        pressKeysAtFocus(main, {Qt::Key_Return});
        ASSERT_TRUE(record->Picture8->isVisible());
        ASSERT_EQ(keyboardAt(main), record->Text4[0]);
        typeAtFocus(main, QStringLiteral("甲公司"));
        if (closing) closing->setFocus(Qt::TabFocusReason);
        pressKeysAtFocus(main, {closing ? Qt::Key_Return : Qt::Key_Escape});
        EXPECT_FALSE(record->Picture8->isVisible());
        EXPECT_EQ(keyboardAt(main), record->Command4);
    }
    EXPECT_EQ(record->Text1[2]->text(), QStringLiteral("甲公司"));
    // The supplier picker the same, from 选择合格供方.
    record->Command1->setFocus(Qt::TabFocusReason);
    pressKeysAtFocus(main, {Qt::Key_Return});
    ASSERT_TRUE(record->Picture9->isVisible());
    EXPECT_EQ(keyboardAt(main), record->Text2);
    pressKeysAtFocus(main, {Qt::Key_Escape});
    EXPECT_FALSE(record->Picture9->isVisible());
    EXPECT_EQ(keyboardAt(main), record->Command1);

    FormRegistry::instance().unloadAll();
    FormRegistry::instance().setMdiArea(nullptr);
}

// On a 1024x768 screen the work area under the menus is about 1024x680. The
// list and the record window fill it, and however the clerk restores or
// activates them they fill it again, their grid and buttons in view: never a
// bare title bar left where the window was.
TEST_F(ContractTest, TheListAndTheRecordStayMaximisedHoweverRestoredOrActivated)
{
    addContract("S", "D01", "T2", "履行中", {{"合同名称", "名"}});
    contract::registerContractRecordWindow();
    QMdiArea area;
    area.resize(1024, 680);
    FormRegistry::instance().setMdiArea(&area);
    area.show();
    QApplication::setActiveWindow(&area);
    Forms::get<OtherChild>()->Show();
    auto* list = openList();
    list->MSFlexGrid1->setRow(1);
    pressKeys(*list->Command2, {Qt::Key_Space});
    auto* record = Forms::find<Frm合同信息>();
    ASSERT_TRUE(record);
    const auto shown = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    const auto pressOnTitle = [](QWidget* sub) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 5), sub->mapToGlobal(QPointF(20, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sub, &press);
    };
    struct Case {
        const char* how;
        std::function<void(Form&)> act;
    };
    const Case cases[] = {
        {"the restore box", [](Form& f) { f.subWindow()->showNormal(); }},
        {"shelved, then restored",
         [](Form& f) {
             f.subWindow()->showMinimized();
             QApplication::processEvents();
             f.subWindow()->showNormal();
         }},
        {"shelved, then its title bar clicked",
         [&](Form& f) {
             f.subWindow()->showMinimized();
             QApplication::processEvents();
             pressOnTitle(f.subWindow());
         }},
        {"another window made active, then this one again",
         [](Form& f) {
             Forms::get<OtherChild>()->ZOrder();
             QApplication::processEvents();
             f.ZOrder();
         }},
    };
    for (Form* f : {static_cast<Form*>(record), static_cast<Form*>(list)}) {
        f->ZOrder();
        QApplication::processEvents();
        for (const Case& c : cases) {
            c.act(*f);
            QApplication::processEvents();
            QApplication::processEvents();
            SCOPED_TRACE(f->objectName().toStdString() + ": " + c.how);
            EXPECT_EQ(area.activeSubWindow(), f->subWindow());
            EXPECT_TRUE(f->subWindow()->isMaximized());
            EXPECT_FALSE(f->subWindow()->isMinimized());
            EXPECT_EQ(shown(f->subWindow()->geometry()), shown(area.viewport()->rect()));
        }
    }
    // The record left from the keyboard gives the list back, filling the area.
    list->subWindow()->showMinimized();
    record->ZOrder();
    QApplication::processEvents();
    pressKeys(*record->Command6, {Qt::Key_Space});
    QApplication::processEvents();
    EXPECT_EQ(area.activeSubWindow(), list->subWindow());
    EXPECT_TRUE(list->subWindow()->isMaximized() && !list->subWindow()->isMinimized());
    EXPECT_EQ(shown(list->subWindow()->geometry()), shown(area.viewport()->rect()));
    EXPECT_GT(list->MSFlexGrid1->height(), 300);
    EXPECT_TRUE(list->Command2->isVisible());

    FormRegistry::instance().unloadAll();
    FormRegistry::instance().setMdiArea(nullptr);
}

// The export the list opens stays open beside it: the list may be refreshed
// or closed meanwhile, and the export writes the rows the list showed when
// the export was opened.
TEST_F(ContractTest, TheExportWritesTheListAsItStoodWhenOpened)
{
    addContract("GC-1", "D01", "T1", "履行中", {{"合同名称", "维修"}});
    auto* f = openList();
    f->Command10->click();
    auto* excel = Forms::find<frmToExcel>();
    ASSERT_TRUE(excel);
    addContract("GC-2", "D01", "T1", "履行中", {{"合同名称", "保洁"}});
    listAgain(*f);  // the list refreshed: two rows now
    ASSERT_EQ(f->MSFlexGrid1->Rows(), 3);

    const QString file = QDir(programFolder()).filePath(QStringLiteral("列表.xlsx"));
    excel->Text1[0]->setText(file);
    excel->Check1->setChecked(false);
    excel->Command2->click();
    EXPECT_FALSE(Forms::isLoaded<frmToExcel>());
    xlsx::WorkbookReader book;
    ASSERT_TRUE(book.open(file));
    const auto sheet = book.sheet(QStringLiteral("合同列表"));
    ASSERT_TRUE(sheet);
    QStringList firstRow, secondRow;
    for (int c = 0; c < 4; ++c) {
        firstRow << sheet->text(4, c);
        secondRow << sheet->text(5, c);
    }
    EXPECT_TRUE(firstRow.contains(QStringLiteral("GC-1"))) << firstRow.join(u'|').toStdString();
    EXPECT_EQ(secondRow.join(QString()), QString()) << secondRow.join(u'|').toStdString();
}
