// The invoicing item settings window on both engines: the 管理处 list, the
// grid and its editor, saving and applying in one transaction each, the
// subject tree, the numbering panel and the folder panels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <atomic>
#include <thread>

#include "VatFixture.h"
#include "bills/VatStore.h"
#include "bills/frm开票项目设置.h"
#include "db/Schema.h"
#include "testsupport/InputCheck.h"
#include "testsupport/KeyboardDrive.h"
#include "testsupport/LayoutCheck.h"

namespace corvane::test {
namespace {

using namespace corvane::receipts;
using Items = frm开票项目设置;

class InvoicingItems : public VatTest {
protected:
    void SetUp() override
    {
        VatTest::SetUp();
        if (HasFatalFailure()) return;
        addOffice(QStringLiteral("D01"), QStringLiteral("GL02"), QStringLiteral("二期 管理处"));
        addOffice(QStringLiteral("D02"), QStringLiteral("GL03"), QStringLiteral("总部管理处"));
        exec(
            QStringLiteral("INSERT INTO 财务科目 (科目代号, 科目名称, 上级科目代号) VALUES "
                           "('222101', '应交增值税', '2221'), ('2221', '应交税费', NULL), "
                           "('22210101', '销项税额', '222101'), ('9901', '孤儿科目', '99')"));
        exec(
            QStringLiteral("INSERT INTO SETUPSFXM (DH, XM, 显示名称, 应税科目) VALUES "
                           "('WY02', '公共能耗费', NULL, '22210101'), ('WY01', '物业服务费', '物业费', '2221'), "
                           "('JY01', '场地租金', NULL, NULL)"));
        exec(QStringLiteral("INSERT INTO SETUPSFXM (DH, XM, 终止日期) VALUES ('OLD', '停用项目', '2026-01-01')"));
        exec(
            QStringLiteral("INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率, 应税科目) VALUES "
                           "('GL01', 'WY01', '304', '物业管理服务', 6, '222101'), "
                           "('GL01', 'OLD', '999', '旧项目', 3, NULL), "
                           "('GL02', 'JY01', '305', '租金', 9, NULL)"));
    }
    void TearDown() override
    {
        FormRegistry::instance().unloadAll();
        VatTest::TearDown();
    }
    frm开票项目设置* open(const QString& office = QStringLiteral("GL01 翠湖管理处"))
    {
        auto* w = Forms::get<frm开票项目设置>();
        if (!office.isEmpty()) w->Combo1->setCurrentIndex(w->Combo1->findText(office));
        return w;
    }
    static QStringList row(const frm开票项目设置* w, int r)
    {
        QStringList out;
        for (int c = Items::序; c <= Items::ID; ++c) out << w->MSFlexGrid1->TextMatrix(r, c);
        return out;
    }
    static void click(frm开票项目设置* w, int r, int c)
    {
        w->MSFlexGrid1->setRow(r);
        w->MSFlexGrid1->setCol(c);
        emit w->MSFlexGrid1->Click();
    }
    static void enter(QLineEdit* box) { emit box->returnPressed(); }
    static void type(frm开票项目设置* w, const QString& text)
    {
        w->Text1->setText(text);
        enter(w->Text1);
    }
    // A cell typed into through the editor, as the clerk types it.
    static void edit(frm开票项目设置* w, int r, int c, const QString& text)
    {
        click(w, r, c);
        ASSERT_TRUE(w->Text1->isVisibleTo(w));
        type(w, text);
    }
    // A link along the top pressed with the mouse.
    static void pressLink(frm开票项目设置* w, int index)
    {
        ASSERT_TRUE(clickAt(*w, w->Label2[size_t(index)]->geometry().center()));
    }
    // The folder chooser walked to `path` by clicks on its folder list, from
    // the root down.
    static void openFolder(frm开票项目设置* w, const QString& path)
    {
        for (int step = 0; step < 64; ++step) {
            QListWidgetItem* nearest = nullptr;
            qsizetype reach = -1;
            for (int i = 0; i < w->Dir1->count(); ++i) {
                const QString p = w->Dir1->item(i)->data(Qt::UserRole).toString();
                const bool above = path == p || path.startsWith(p.endsWith(u'/') ? p : p + u'/');
                if (above && p.size() > reach) {
                    nearest = w->Dir1->item(i);
                    reach = p.size();
                }
            }
            ASSERT_NE(nearest, nullptr) << path.toStdString();
            const bool reached = nearest->data(Qt::UserRole).toString() == path;
            emit w->Dir1->itemClicked(nearest);  // relists the folder: the item is gone
            if (reached) return;
        }
        FAIL() << "never reached " << path.toStdString();
    }
    QStringList settings(const QString& office)
    {
        return column(QStringLiteral("SELECT DH, SKDH, SKXM, CAST(税率 AS INTEGER), 应税科目 FROM 税控盘收费项目设置 "
                                     "WHERE 管理处 = ? ORDER BY DH"),
                      {office});
    }
};

TEST_F(InvoicingItems, EveryColumnTheStoreNamesIsInTheSchema)
{
    EXPECT_EQ(schema::columnsNotInSchema(columnsNamedByVatStore()).join(QStringLiteral(", ")).toStdString(), "");
}

TEST_F(InvoicingItems, LoadShowsTheUsersOfficesAndTheItemsInUse)
{
    auto* w = open(QString());
    QStringList offices;
    for (int i = 0; i < w->Combo1->count(); ++i) offices << w->Combo1->itemText(i);
    EXPECT_EQ(offices, (QStringList{"GL01 翠湖管理处", "GL02 二期 管理处"}));
    EXPECT_EQ(w->Combo1->currentIndex(), -1);
    EXPECT_FALSE(w->Command1->isEnabled());
    EXPECT_FALSE(w->Label2[0]->isEnabled());
    ASSERT_EQ(w->MSFlexGrid1->Rows(), 4);
    EXPECT_EQ(row(w, 1), (QStringList{"1", "JY01 场地租金", "", "", "", "", "", ""}));
    EXPECT_EQ(row(w, 2), (QStringList{"2", "WY01 物业服务费", "物业费", "2221 应交税费", "", "", "", ""}));
    EXPECT_EQ(w->MSFlexGrid1->ColWidth(Items::ID), 0);

    // The subject tree nests by superior; an orphan stays at the top.
    ASSERT_EQ(w->TreeView1->topLevelItemCount(), 2);
    EXPECT_EQ(w->TreeView1->topLevelItem(0)->text(0), "2221 应交税费");
    EXPECT_EQ(w->TreeView1->topLevelItem(0)->child(0)->child(0)->text(0), "22210101 销项税额");
    EXPECT_EQ(w->TreeView1->topLevelItem(1)->text(0), "9901 孤儿科目");
    EXPECT_TRUE(layoutProblems(w).isEmpty()) << layoutProblems(w).join(QLatin1Char('\n')).toStdString();
}

// On a 1024x768 screen the window fits; each of its panels lies inside it
// and closes with Esc as with its ×, the folder chooser over the folder
// settings first; Esc then closes the window as 退出 does.
TEST_F(InvoicingItems, OnTheSmallScreenEveryPanelAndTheWindowCloseWithEsc)
{
    auto* w = open();
    EXPECT_EQ(screenProblems(*w), QStringList());
    pressLink(w, 0);
    EXPECT_EQ(panelProblems(*w, w->Picture1, w->Image1), QStringList());
    EXPECT_TRUE(w->MSFlexGrid1->isEnabled());
    pressLink(w, 1);
    w->Command6[0]->click();
    ASSERT_FALSE(w->Picture3->isHidden());
    EXPECT_EQ(panelProblems(*w, w->Picture3, w->Command8), QStringList());
    EXPECT_FALSE(w->Picture2->isHidden());
    EXPECT_EQ(panelProblems(*w, w->Picture2, w->Image2), QStringList());
    pressLink(w, 2);
    EXPECT_EQ(panelProblems(*w, w->Picture4, w->Image4), QStringList());
    EXPECT_EQ(panelProblems(*w, w->Picture5, w->Image5), QStringList());
    EXPECT_EQ(escapeProblems(*w, w->Command2), QStringList());
}

TEST_F(InvoicingItems, AUserWithoutPostsGetsNoOffice)
{
    Login().当前工号 = QStringLiteral("超级用户");
    auto* w = open(QString());
    EXPECT_EQ(w->Combo1->count(), 0);
    EXPECT_FALSE(w->Command1->isEnabled());
}

TEST_F(InvoicingItems, ChoosingAnOfficeShowsItsSettingsAndKeepsTheSubjectColumn)
{
    auto* w = open();
    const QString id = selectFirst(QStringLiteral("SELECT ID FROM 税控盘收费项目设置 WHERE DH = 'WY01'"))->text(0);
    EXPECT_EQ(row(w, 2),
              (QStringList{"2", "WY01 物业服务费", "物业费", "222101 应交增值税", "304", "物业管理服务", "6", id}));
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_TRUE(w->Label2[2]->isEnabled());
    ASSERT_EQ(w->List1->count(), 1);
    EXPECT_EQ(w->List1->item(0)->text(), "GL02 二期 管理处");

    // GL02 has no row for WY01: its subject stays what GL01 showed.
    w->Combo1->setCurrentIndex(1);
    EXPECT_EQ(row(w, 2).mid(3), (QStringList{"222101 应交增值税", "", "", "", ""}));
    EXPECT_EQ(row(w, 1).mid(4, 3), (QStringList{"305", "租金", "9"}));
}

TEST_F(InvoicingItems, EditorMovesRightAndProposesTheItemName)
{
    auto* w = open();
    click(w, 1, Items::SKDH);
    EXPECT_TRUE(w->Text1->isVisibleTo(w));
    type(w, QStringLiteral("3040502"));
    EXPECT_EQ(w->MSFlexGrid1->Col(), Items::SKXM);
    EXPECT_EQ(w->Text1->text(), "场地租金");  // proposed, not yet stored
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, Items::SKXM), "");
    EXPECT_FALSE(w->Label2[0]->isEnabled());
    enter(w->Text1);
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, Items::SKXM), "场地租金");
    type(w, QStringLiteral("9"));
    EXPECT_FALSE(w->Text1->isVisibleTo(w));

    // A click into an empty column 5 proposes nothing.
    click(w, 3, Items::SKXM);
    EXPECT_EQ(w->Text1->text(), "");

    // The subject column is locked; "…" offers the tree, 确定 stores and moves on.
    click(w, 3, Items::应税科目);
    EXPECT_TRUE(w->Text1->isReadOnly());
    EXPECT_TRUE(w->Command3->isVisibleTo(w));
    w->Command3->click();
    EXPECT_TRUE(w->Picture5->isVisibleTo(w));
    EXPECT_EQ(w->Text6->text(), "22210101 销项税额");
    EXPECT_EQ(w->TreeView1->currentItem()->text(0), "22210101 销项税额");
    emit w->TreeView1->itemClicked(w->TreeView1->topLevelItem(0), 0);
    w->Command11->click();
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(3, Items::应税科目), "2221 应交税费");
    EXPECT_EQ(w->MSFlexGrid1->Col(), Items::SKDH);
    EXPECT_FALSE(w->Picture5->isVisibleTo(w));

    // Esc in the editor drops that edit only, with its "…", never the window.
    click(w, 3, Items::应税科目);
    pressKeys(*w->Text1, {Qt::Key_Escape});
    EXPECT_FALSE(w->Text1->isVisibleTo(w));
    EXPECT_FALSE(w->Command3->isVisibleTo(w));
    EXPECT_TRUE(Forms::isLoaded<frm开票项目设置>());
}

// Settings belong to a 管理处: none chosen, nothing to edit; edits not saved
// are never dropped without the clerk's word.
TEST_F(InvoicingItems, EditsBelongToTheChosenOfficeAndAreNotDroppedSilently)
{
    auto* w = open(QString());
    click(w, 1, Items::SKDH);
    EXPECT_FALSE(w->Text1->isVisibleTo(w));

    w->Combo1->setCurrentIndex(0);  // GL01
    click(w, 1, Items::SKDH);
    ASSERT_TRUE(w->Text1->isVisibleTo(w));
    type(w, QStringLiteral("3040502"));

    // No: the grid keeps the edit and the 管理处 it belongs to.
    doubles().boxes->answers = {vbNo};
    w->Combo1->setCurrentIndex(1);
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_EQ(boxTexts()[0], "当前管理处的设置已修改但尚未保存，切换后修改将丢失。\r\n是否放弃修改并切换？");
    EXPECT_EQ(w->Combo1->currentText(), "GL01 翠湖管理处");
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, Items::SKDH), "3040502");
    // Enter answers with the default, 否, and keeps the edit too.
    w->Combo1->setCurrentIndex(1);
    ASSERT_EQ(boxTexts().size(), 2);
    EXPECT_EQ(w->Combo1->currentText(), "GL01 翠湖管理处");
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, Items::SKDH), "3040502");

    // Yes: GL02's settings replace it.
    doubles().boxes->answers = {vbYes};
    w->Combo1->setCurrentIndex(1);
    EXPECT_EQ(w->Combo1->currentText(), "GL02 二期 管理处");
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, Items::SKDH), "305");

    // Once shown afresh, switching back asks nothing.
    doubles().boxes->shown.clear();
    w->Combo1->setCurrentIndex(0);
    EXPECT_TRUE(boxTexts().isEmpty());

    // The receipt's 管理处 is chosen by its code; an unknown one chooses nothing.
    Forms::unload<frm开票项目设置>();
    w = open(QString());
    w->chooseOffice(QStringLiteral("GL09"));
    EXPECT_EQ(w->Combo1->currentIndex(), -1);
    w->chooseOffice(QStringLiteral("GL02"));
    EXPECT_EQ(w->Combo1->currentText(), "GL02 二期 管理处");
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, Items::SKDH), "305");
}

TEST_F(InvoicingItems, SaveChecksEveryRowThenUpdatesOrInsertsInOneGo)
{
    auto* w = open();
    edit(w, 1, Items::税率, QStringLiteral("9"));  // only the rate
    edit(w, 3, Items::SKDH, QStringLiteral("306"));
    edit(w, 3, Items::SKXM, QStringLiteral("能耗"));
    edit(w, 3, Items::税率, QStringLiteral("13"));
    const QStringList before = settings(QStringLiteral("GL01"));
    w->Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{"第1行，数据不完整，请核对：缺少税控盘对应项目编号、税控盘对应项目名称"});
    EXPECT_EQ(settings(QStringLiteral("GL01")), before);

    // A rate that does not read as a number is incomplete too.
    edit(w, 1, Items::税率, QString());
    edit(w, 3, Items::税率, QStringLiteral("."));
    w->Command1->click();
    EXPECT_EQ(boxTexts().last(), "第3行，数据不完整，请核对：税率（%）不是数字");

    edit(w, 3, Items::税率, QStringLiteral("13"));
    edit(w, 2, Items::SKXM, QStringLiteral("物业服务"));
    w->Command1->click();
    EXPECT_EQ(boxTexts().size(), 2);  // no message confirms the save
    EXPECT_EQ(settings(QStringLiteral("GL01")),
              (QStringList{"OLD/999/旧项目/3/", "WY01/304/物业服务/6/222101", "WY02/306/能耗/13/22210101"}));
    EXPECT_FALSE(w->MSFlexGrid1->TextMatrix(3, Items::ID).isEmpty());  // reloaded with the new ID
    EXPECT_TRUE(w->Label2[0]->isEnabled());

    // Clearing a stored row's cells leaves the stored row as it was.
    for (int c = Items::SKDH; c <= Items::税率; ++c) edit(w, 2, c, QString());
    w->Command1->click();
    EXPECT_EQ(row(w, 2)[Items::SKDH], "304");
}

// A fee item's code may hold a blank: the row keeps the code whole, not the
// first word of the cell that shows the code and the name.
TEST_F(InvoicingItems, AnItemCodeWithABlankKeepsItsSettingsWhole)
{
    exec(QStringLiteral("INSERT INTO SETUPSFXM (DH, XM) VALUES ('TC 01', '停车费'), ('TC 02', '月租车位')"));
    exec(
        QStringLiteral("INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES "
                       "('GL01', 'TC 01', '307', '停车', 9)"));
    auto* w = open();
    const auto rowOf = [w](const QString& item) {
        for (int r = 1; r < w->MSFlexGrid1->Rows(); ++r)
            if (w->MSFlexGrid1->TextMatrix(r, Items::收费项目) == item) return r;
        return -1;
    };
    const int stored = rowOf(QStringLiteral("TC 01 停车费")), fresh = rowOf(QStringLiteral("TC 02 月租车位"));
    ASSERT_GT(stored, 0);
    ASSERT_GT(fresh, 0);
    EXPECT_EQ(row(w, stored).mid(Items::SKDH, 3), (QStringList{"307", "停车", "9"}));

    edit(w, stored, Items::税率, QStringLiteral("13"));
    edit(w, fresh, Items::SKDH, QStringLiteral("308"));
    EXPECT_EQ(w->Text1->text(), "月租车位");  // the item's name proposed
    enter(w->Text1);
    type(w, QStringLiteral("9"));
    w->Command1->click();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'\n').toStdString();
    EXPECT_EQ(settings(QStringLiteral("GL01")),
              (QStringList{"OLD/999/旧项目/3/", "TC 01/307/停车/13/", "TC 02/308/月租车位/9/",
                           "WY01/304/物业管理服务/6/222101"}));
}

// A row refused late in the save rolls back the update before it.
TEST_F(InvoicingItems, SaveIsAllOrNothing)
{
    auto* w = open();
    edit(w, 2, Items::SKXM, QStringLiteral("改过"));
    edit(w, 3, Items::SKDH, QStringLiteral("306"));
    edit(w, 3, Items::SKXM, QStringLiteral("能耗"));
    edit(w, 3, Items::税率, QStringLiteral("13"));
    // Another workstation stored WY02 for GL01 meanwhile: the pair is unique.
    exec(QStringLiteral(
        "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('GL01', 'WY02', '1', 'x', 1)"));
    w->Command1->click();
    EXPECT_EQ(boxTexts().last(), "第3行的设置已被他人修改，请重新选择管理处！");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 税控盘收费项目设置 WHERE SKXM = '改过'")), 0);
}

// Two workstations keep one 管理处's settings: a save writes what its user
// changed, only while the stored value is still the one shown, and never
// brings back a row the other deleted.
TEST_F(InvoicingItems, ASaveKeepsWhatAnotherWorkstationChangedMeanwhile)
{
    exec(
        QStringLiteral("INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率, 应税科目) "
                       "VALUES ('GL01', 'WY02', '306', '能耗', 13, '22210101')"));
    auto* w = open();
    auto other = [&](const char* sql) {
        const auto workstation = openSecondConnection(QStringLiteral("other"));
        ASSERT_TRUE(executeQuiet(workstation->db(), QString::fromUtf8(sql)));
    };
    other("UPDATE 税控盘收费项目设置 SET 税率 = 9 WHERE DH = 'WY01' AND 管理处 = 'GL01'");
    other("DELETE FROM 税控盘收费项目设置 WHERE DH = 'WY02' AND 管理处 = 'GL01'");
    edit(w, 2, Items::SKXM, QStringLiteral("物业服务"));
    w->Command1->click();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'\n').toStdString();
    EXPECT_EQ(settings(QStringLiteral("GL01")), (QStringList{"OLD/999/旧项目/3/", "WY01/304/物业服务/9/222101"}));

    other("UPDATE 税控盘收费项目设置 SET SKXM = '物业' WHERE DH = 'WY01' AND 管理处 = 'GL01'");
    edit(w, 2, Items::SKXM, QStringLiteral("物业管理"));
    w->Command1->click();
    EXPECT_EQ(boxTexts().last(), "第2行的设置已被他人修改，请重新选择管理处！");
    EXPECT_EQ(settings(QStringLiteral("GL01")), (QStringList{"OLD/999/旧项目/3/", "WY01/304/物业/9/222101"}));
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(2, Items::SKXM), "物业管理");
}

// Another workstation stores an item for the 管理处, by its own save or by
// applying another's settings, at the moment this one's save adds that item:
// the workstation that comes second waits for the first and gives up, and
// no clerk meets the table's unique key in the database's words.
TEST_F(InvoicingItems, AnItemAddedOnTwoWorkstationsAtOnceMeetsNoUniqueKey)
{
    // The other workstation, kept waiting, gives up soon; this one's
    // statements take the time they need.
    SetCommandTimeoutMs(500);
    const auto other = openSecondConnection(QStringLiteral("other"));
    const SettingRow theirs{
        0, QStringLiteral("WY02"), QString(), QStringLiteral("1"), QStringLiteral("他们的"), QStringLiteral("1")};
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "applied" : "saved");
        exec(QStringLiteral("DELETE FROM 税控盘收费项目设置 WHERE 管理处 = 'GL01' AND DH = 'WY02'"));
        doubles().boxes->shown.clear();
        auto* w = open();
        edit(w, 3, Items::SKDH, QStringLiteral("306"));
        edit(w, 3, Items::SKXM, QStringLiteral("能耗"));
        edit(w, 3, Items::税率, QStringLiteral("13"));
        std::optional<bool> stored;
        setStatementFaultHook([&](const QString& sql) -> std::optional<DriverFault> {
            if (!stored && sql.startsWith(QStringLiteral("INSERT INTO 税控盘收费项目设置"))) {
                stored = false;
                stored = apply ? applySettings(other->db(), QStringLiteral("GL01"), {theirs}).has_value()
                               : saveSettings(other->db(), QStringLiteral("GL01"), {theirs}, {std::nullopt}).kind ==
                                     SettingsSaveOutcome::Saved;
            }
            return std::nullopt;
        });
        w->Command1->click();
        setStatementFaultHook(nullptr);
        FormRegistry::instance().unloadAll();
        ASSERT_TRUE(stored);
        EXPECT_FALSE(*stored) << "stored under the other's feet";
        EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'\n').toStdString();
        EXPECT_EQ(settings(QStringLiteral("GL01")).filter(QStringLiteral("WY02/")),
                  QStringList{"WY02/306/能耗/13/22210101"});
    }
}

TEST_F(InvoicingItems, ApplyReplacesEveryTargetSetting)
{
    auto* w = open();
    pressLink(w, 0);
    EXPECT_TRUE(w->Picture1->isVisibleTo(w));
    EXPECT_FALSE(w->MSFlexGrid1->isEnabled());
    w->Command4->click();
    EXPECT_EQ(boxTexts().last(), "您没有选择要应用的项目，请选择项目后再应用");

    w->List1->item(0)->setSelected(true);
    doubles().boxes->answers = {vbNo};
    w->Command4->click();
    EXPECT_EQ(boxTexts().last(), "一旦应用到所选项目，将会覆盖所选项目原有设置\r\n是否要继续应用？");
    EXPECT_EQ(settings(QStringLiteral("GL02")), QStringList{"JY01/305/租金/9/"});

    doubles().boxes->answers = {vbYes};
    w->Command4->click();
    EXPECT_EQ(boxTexts().last(), "应用到其他项目完成！");
    // JY01 is gone; the inactive item's setting is not copied.
    EXPECT_EQ(settings(QStringLiteral("GL02")), QStringList{"WY01/304/物业管理服务/6/222101"});
    EXPECT_FALSE(w->Picture1->isVisibleTo(w));
    EXPECT_FALSE(w->MSFlexGrid1->isEnabled());

    // Nothing stored for the chosen office: targets stay, the message still comes.
    w->Combo1->setCurrentIndex(1);
    exec(QStringLiteral("DELETE FROM 税控盘收费项目设置 WHERE 管理处 = 'GL02'"));
    w->Combo1->setCurrentIndex(0);
    exec(QStringLiteral("DELETE FROM 税控盘收费项目设置 WHERE 管理处 = 'GL01'"));
    exec(QStringLiteral(
        "INSERT INTO 税控盘收费项目设置 (管理处, DH, SKDH, SKXM, 税率) VALUES ('GL02', 'JY01', '1', 'y', 1)"));
    w->Combo1->setCurrentIndex(1);
    w->Combo1->setCurrentIndex(0);
    pressLink(w, 0);
    w->List1->item(0)->setSelected(true);
    doubles().boxes->answers = {vbYes};
    w->Command4->click();
    EXPECT_EQ(boxTexts().last(), "应用到其他项目完成！");
    EXPECT_EQ(settings(QStringLiteral("GL02")), QStringList{"JY01/1/y/1/"});
}

TEST_F(InvoicingItems, NumberingPanel)
{
    exec(QStringLiteral("UPDATE 设置管理处 SET 编号字 = NULL, 起始编号 = NULL WHERE gyd_dh = 'GL01'"));
    exec(QStringLiteral("UPDATE 设置管理处 SET 编号字 = 777, 起始编号 = 5 WHERE gyd_dh = 'GL02'"));
    auto* w = open();
    pressLink(w, 2);
    EXPECT_TRUE(w->Picture4->isVisibleTo(w));
    EXPECT_EQ(w->Text5[0]->text(), "888");
    EXPECT_EQ(w->Text5[1]->text(), "1");
    EXPECT_EQ(w->Label1[11]->text(), "【说明】导出文件的编号将从88800000001开始");

    // Typed and pasted text alike: digits only, no leading 0, three at most.
    w->Text5[0]->clear();
    w->Text5[0]->setFocus();
    for (const QChar c : QStringLiteral("0a70")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w->Text5[0], &press);
    }
    EXPECT_EQ(w->Text5[0]->text(), "70");
    w->Text5[0]->selectAll();
    w->Text5[0]->insert(QStringLiteral("0777x9"));
    EXPECT_EQ(w->Text5[0]->text(), "777");
    w->Command10->click();
    EXPECT_EQ(boxTexts().last(), "[777]已经被其他项目使用，请设置另外的编号字");

    w->Text5[0]->setText(QStringLiteral("888"));
    w->Text5[1]->setText(QString());
    w->Command10->click();
    EXPECT_EQ(boxTexts().last(), "编号字和起始编号不能为空");

    w->Text5[1]->setText(QStringLiteral("20"));
    w->Command10->click();
    EXPECT_FALSE(w->Picture4->isVisibleTo(w));
    EXPECT_EQ(column(QStringLiteral("SELECT 编号字, 起始编号 FROM 设置管理处 WHERE gyd_dh = 'GL01'")),
              QStringList{"888/20"});

    // Not lower with the same prefix; any number with a new one.
    pressLink(w, 2);
    w->Text5[1]->setText(QStringLiteral("19"));
    w->Command10->click();
    EXPECT_EQ(boxTexts().last(), "起始编号必须大于等于20");
    w->Text5[0]->setText(QStringLiteral("123"));
    w->Command10->click();
    EXPECT_EQ(column(QStringLiteral("SELECT 编号字, 起始编号 FROM 设置管理处 WHERE gyd_dh = 'GL01'")),
              QStringList{"123/19"});
    pressLink(w, 2);
    w->Text5[1]->setText(QStringLiteral("123456789"));
    EXPECT_EQ(w->Label1[11]->text(), "【说明】导出文件的编号将从123123456789开始");
}

// Two workstations storing the same new prefix: only one gets it.
TEST_F(InvoicingItems, APrefixIsTakenByOneOfficeOnly)
{
    exec(QStringLiteral("UPDATE 设置管理处 SET 编号字 = NULL, 起始编号 = NULL"));
    std::atomic<bool> held{false};
    std::thread t([&] {
        auto second = openSecondConnection(QStringLiteral("other"));
        Transaction tx(second->db(), Transaction::Write);
        DbError error;
        EXPECT_TRUE(takeNumberingLock(second->db(), QStringLiteral("设置管理处.编号字"), &error))
            << error.description.toStdString();
        const DbResult<int> stored = executeQuiet(
            second->db(), QStringLiteral("UPDATE 设置管理处 SET 编号字 = 555, 起始编号 = 1 WHERE gyd_dh = 'GL02'"));
        EXPECT_TRUE(stored && *stored == 1) << (stored ? "" : stored.error().description.toStdString());
        held = true;
        // This workstation's store has come to wait for the numbering lock.
        pauseUntilAnotherWaits(second->db());
        EXPECT_TRUE(tx.commit()) << tx.error().description.toStdString();
    });
    while (!held) std::this_thread::yield();
    const NumberingOutcome mine = storeExportNumbering(QStringLiteral("GL01"), 555, 1);
    t.join();
    EXPECT_EQ(mine.kind, NumberingOutcome::PrefixUsed) << mine.error.description.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 设置管理处 WHERE 编号字 = 555")), 1);
}

// The links along the top from the keyboard: Tab reaches each, Enter opens its
// panel as a click does, and the panel takes the keyboard; before, the links
// took no keyboard and Tab went past them to the grid.
TEST_F(InvoicingItems, TheLinksArePressedFromTheKeyboardAndTheirPanelsTakeIt)
{
    auto* w = open();
    w->show();
    QApplication::setActiveWindow(w);
    for (QLabel* link : w->Label2) EXPECT_TRUE(link->focusPolicy() & Qt::TabFocus) << link->objectName().toStdString();
    w->Label2[2]->setFocus(Qt::TabFocusReason);
    pressKeysAtFocus(*w, {Qt::Key_Return});
    ASSERT_TRUE(w->Picture4->isVisibleTo(w));
    EXPECT_EQ(keyboardAt(*w), w->Text5[0]);
    EXPECT_EQ(w->Text5[0]->text(), "888");
}

TEST_F(InvoicingItems, FolderPanelWritesTheConfigFileAndMakesMissingFolders)
{
    const QString cfg = QDir(programFolder()).filePath(QStringLiteral("二期.Cfg"));
    auto* w = open(QStringLiteral("GL02 二期 管理处"));
    pressLink(w, 1);
    EXPECT_TRUE(w->Picture2->isVisibleTo(w));
    for (QLineEdit* box : w->Text2) EXPECT_EQ(box->text(), "");

    w->Text2[0]->setText(folder("export"));
    w->Text2[1]->setText(folder("新,回写"));
    w->Text2[3]->setText(folder("手动"));
    w->Command5->click();
    EXPECT_FALSE(w->Picture2->isVisibleTo(w));
    EXPECT_TRUE(QFileInfo(folder("新,回写")).isDir());
    EXPECT_TRUE(QFileInfo(folder("手动")).isDir());
    QFile f(cfg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(fromGbk(f.readAll()),
              folder("export") + "\r\n\"" + folder("新,回写") + "\"\r\n\r\n" + folder("手动") + "\r\n");

    pressLink(w, 1);
    EXPECT_EQ(w->Text2[1]->text(), folder("新,回写"));  // read back whole
}

TEST_F(InvoicingItems, FolderChooser)
{
    auto* w = open();
    pressLink(w, 1);
    w->Text2[0]->setText(folder("export"));
    w->Text2[1]->setText(folder("writeback"));
    w->Command6[2]->click();
    EXPECT_TRUE(w->Picture3->isVisibleTo(w));
    EXPECT_EQ(w->Label1[7]->text(), "备份文件目录");
    openFolder(w, folder("export"));
    EXPECT_EQ(w->Text3->text(), QDir::toNativeSeparators(folder("export")));
    w->Command7->click();
    EXPECT_EQ(boxTexts().last(), "不能与其他两个目录中任何目录相同，请重新选择");
    EXPECT_TRUE(w->Picture3->isVisibleTo(w));

    w->Command6[3]->click();  // hides it
    w->Command6[3]->click();
    openFolder(w, folder("export"));
    w->Command7->click();
    EXPECT_EQ(w->Text2[3]->text(), folder("export"));
    EXPECT_FALSE(w->Picture3->isVisibleTo(w));

    // 新建文件夹 twice, then the second renamed by Enter.
    w->Command6[2]->click();
    openFolder(w, folder("backup"));
    w->Command9->click();
    w->Command9->click();
    EXPECT_TRUE(QFileInfo(folder("backup") + "/新建文件夹").isDir());
    EXPECT_TRUE(w->Text4->isVisibleTo(w));
    EXPECT_EQ(w->Text4->text(), "新建文件夹1");
    w->Text4->setText(QStringLiteral("备份二"));
    enter(w->Text4);
    EXPECT_TRUE(QFileInfo(folder("backup") + "/备份二").isDir());
    EXPECT_FALSE(QFileInfo(folder("backup") + "/新建文件夹1").exists());
    EXPECT_FALSE(w->Text4->isVisibleTo(w));
    EXPECT_EQ(w->Dir1->currentItem()->data(Qt::UserRole).toString(), folder("backup") + "/备份二");
}

// A folder's "…" is no Tab stop: folders typed box after box, Tab between,
// land in their boxes, and Shift+Tab comes back over the same stops. F4 or
// Alt+Down in a box opens the folder chooser for it with the keyboard in
// the chooser, and closed, the chooser gives the keyboard back to the box. Before, Tab from a box went to its
// "…", and the next folder typed was lost.
TEST_F(InvoicingItems, FoldersTypedBoxAfterBoxLandInTheirBoxes)
{
    auto* w = open();
    w->show();
    QApplication::setActiveWindow(w);
    pressLink(w, 1);
    ASSERT_TRUE(w->Picture2->isVisibleTo(w));
    for (QLineEdit* box : w->Text2) box->clear();
    const QString typed[] = {folder("导出"), folder("回写"), folder("backup"), folder("手动")};
    w->Text2[0]->setFocus(Qt::TabFocusReason);
    for (const QString& path : typed) {
        typeAtFocus(*w, path);
        pressKeysAtFocus(*w, {Qt::Key_Tab});
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w->Text2[size_t(i)]->text(), typed[i]) << i;
    EXPECT_EQ(keyboardAt(*w), w->Command5);
    EXPECT_EQ(boxTabProblems(*w, {w->Text2.begin(), w->Text2.end()}).join(u'\n').toStdString(), "");

    // The key opens the chooser for its own box and puts the keyboard in it;
    // closed, by 确定 or by Esc, the chooser gives it back to the box.
    const struct {
        int box;
        int key;
        const char* title;
        bool take;
    } keys[] = {{2, Qt::Key_F4, "备份文件目录", true},
                {1, (Qt::ALT | Qt::Key_Down).toCombined(), "回写文件目录", false}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.title);
        QLineEdit* box = w->Text2[size_t(k.box)];
        EXPECT_TRUE(box->toolTip().contains("F4")) << box->toolTip().toStdString();
        box->setFocus(Qt::TabFocusReason);
        pressKeysAtFocus(*w, {k.key});
        ASSERT_TRUE(w->Picture3->isVisibleTo(w));
        EXPECT_EQ(w->Label1[7]->text(), QString::fromUtf8(k.title));
        EXPECT_TRUE(w->Picture3->isAncestorOf(keyboardAt(*w))) << keyboardAt(*w)->objectName().toStdString();
        openFolder(w, folder("export"));
        if (k.take) w->Command7->click();
        else pressKeysAtFocus(*w, {Qt::Key_Escape});
        EXPECT_FALSE(w->Picture3->isVisibleTo(w));
        EXPECT_EQ(keyboardAt(*w), box);
    }
    EXPECT_EQ(w->Text2[2]->text(), QDir::toNativeSeparators(folder("export")));
    EXPECT_EQ(w->Text2[1]->text(), typed[1]);
    // A click on a "…" from another box puts the keyboard in the "…"'s box.
    w->Text2[0]->setFocus(Qt::TabFocusReason);
    clickOn(*w->Command6[3]);
    ASSERT_TRUE(w->Picture3->isVisibleTo(w));
    EXPECT_EQ(w->Label1[7]->text(), "手动导出目录");
    pressKeysAtFocus(*w, {Qt::Key_Escape});
    EXPECT_EQ(keyboardAt(*w), w->Text2[3]);
}

TEST_F(InvoicingItems, EveryBoxTakesNoMoreThanItsColumnHolds)
{
    auto* w = open();
    // Folders and file names, the subject chosen from the tree, and the
    // numbering's figures.
    const QSet<QString> unstored = {"Text6", "Text2_0", "Text2_1", "Text2_2", "Text2_3",
                                    "Text3", "Text4",   "Text5_0", "Text5_1"};
    // The cell editor takes the limit of the cell it is opened on.
    const struct {
        int column;
        const char* stored;
    } cells[] = {{Items::SKDH, "税控盘收费项目设置.SKDH"}, {Items::SKXM, "税控盘收费项目设置.SKXM"}};
    for (const auto& c : cells) {
        click(w, 1, c.column);
        EXPECT_EQ(inputProblems(w, {{"Text1", c.stored}}, unstored).join(u'\n').toStdString(), "") << c.stored;
    }
    click(w, 1, Items::税率);
    EXPECT_EQ(inputProblems(w, {}, unstored + QSet<QString>{"Text1"}).join(u'\n').toStdString(), "");
    w->Text1->setText(QString());
    w->Text1->insert(QString(kNumberBoxLength + 1, QLatin1Char('9')));
    EXPECT_EQ(w->Text1->text(), QString());
}

}  // namespace
}  // namespace corvane::test
