/*
 * Drives the contract performance-plan window through the fixture: each test opens it with
 * openNodes in an edit or a browse (浏览) mode and runs a callback that fills boxes, clicks buttons
 * and emits grid signals. Afterwards the test checks the grids, the message boxes recorded in
 * doubles().boxes and the rows in 合同履行计划表. Tests that stand for another workstation open a second
 * connection inside a nested block, so its handle is gone before the window acts, and then expect
 * the window to refuse its own write with its message. The database and the recorded boxes are
 * shared by all steps, so looping tests clear both at the start of each case.
 */
#include <gtest/gtest.h>

#include "PlanFixture.h"
#include "testsupport/KeyboardDrive.h"

using namespace corvane;
using namespace corvane::test;

using Nodes = frm合同履行计划;

namespace {

// Whether the window offers 取消新增, as it does while a new node is typed.
bool addingShown(const Nodes& f) { return f.Command3->text() == QStringLiteral("取消新增"); }

}  // namespace

// Starting with no nodes, the test checks the refusals, then adds three nodes, leaves and
// re-enters adding, and edits one node. After the window closes, it reads what was stored.
TEST_F(PlanTest, NodesAreAddedCheckedAndStored)
{
    openNodes(kEditMode, [&](Nodes& f) {
        // No nodes: the adding state, cursor in 阶段.
        EXPECT_TRUE(addingShown(f));
        // With nothing to delete, Command4 (删除) starts disabled.
        EXPECT_FALSE(f.Command4->isEnabled());
        EXPECT_TRUE(f.Picture1->isHidden());
        // The ID column is kept at zero width, so the node's key sits in the grid without being
        // shown.
        EXPECT_EQ(f.MSFlexGrid1->ColWidth(Nodes::NodeCol::ID), 0);

        // A stage of blanks alone counts as empty. An impossible day (30 February), a date with no
        // separators and an empty date are all refused with the same message.
        const struct {
            const char* stage;
            const char* date;
            const char* refusal;
        } refusals[] = {
            {"   ", "2024-01-10", "请输入阶段！"},
            {"进场", "2024-02-30", "请输入时间节点"},
            {"进场", "20240110", "请输入时间节点"},
            {"进场", "", "请输入时间节点"},
        };
        for (const auto& r : refusals) {
            f.Text1->setText(QString::fromUtf8(r.stage));
            f.Text3->setText(QString::fromUtf8(r.date));
            f.Command1->click();
            // The date is streamed with a failure because it tells the last three cases apart.
            EXPECT_EQ(doubles().boxes->shown.last().text, QString::fromUtf8(r.refusal)) << r.date;
            // A refusal leaves the stage box as typed, so the clerk can correct it.
            EXPECT_EQ(f.Text1->text(), QString::fromUtf8(r.stage));
        }
        // Every box shown so far carries the program's name (ExeName) as its title.
        EXPECT_EQ(doubles().boxes->shown[0].title, ExeName());
        EXPECT_EQ(count("SELECT COUNT(*) FROM 合同履行计划表"), 0);

        // Each entry holds the stage, the requirement and the date. The padded " 进场 " shows the
        // stage is trimmed. "2024-1-10" and "2024/05/01" come back in the grid as 2024-01-10 and
        // 2024-05-01.
        const char* nodes[][3] = {
            {" 进场 ", "", "2024-1-10"}, {"中期", "完成主体", "2024/05/01"}, {"验收", "", "2024-09-30"}};
        for (const auto& n : nodes) {
            f.Text1->setText(QString::fromUtf8(n[0]));
            f.Text2->setText(QString::fromUtf8(n[1]));
            f.Text3->setText(QString::fromUtf8(n[2]));
            f.Command1->click();
            // A save clears the stage and date boxes, and the window stays in the adding state for
            // the next node.
            EXPECT_TRUE(f.Text1->text().isEmpty());
            EXPECT_TRUE(f.Text3->text().isEmpty());
        }
        EXPECT_TRUE(addingShown(f));
        // Rows() counts the heading row, so 4 means three nodes.
        ASSERT_EQ(f.MSFlexGrid1->Rows(), 4);
        // The expected values are 序号, 阶段, 要求 and 时间节点. The empty requirement shows as an empty
        // cell.
        EXPECT_EQ(row(*f.MSFlexGrid1, 1, 3), (QStringList{"1", "进场", "", "2024-01-10"}));
        EXPECT_EQ(row(*f.MSFlexGrid1, 2, 3), (QStringList{"2", "中期", "完成主体", "2024-05-01"}));
        EXPECT_EQ(f.MSFlexGrid1->TextMatrix(3, Nodes::NodeCol::序号), QStringLiteral("3"));

        // 取消新增 leaves 删除 off, also after a click; 新增 and a click bring it back.
        f.Command3->click();
        // Command3 toggles its caption: after this click it no longer reads 取消新增.
        EXPECT_FALSE(addingShown(f));
        EXPECT_FALSE(f.Command4->isEnabled());
        f.MSFlexGrid1->setRow(2);
        emit f.MSFlexGrid1->Click();
        EXPECT_FALSE(f.Command4->isEnabled());
        // The second click on Command3 returns to adding, and a grid Click then loads row 2 into
        // the boxes. That leaves adding and enables 删除, so the next Command1 saves over the loaded
        // node instead of adding one.
        f.Command3->click();
        emit f.MSFlexGrid1->Click();
        EXPECT_FALSE(addingShown(f));
        EXPECT_TRUE(f.Command4->isEnabled());
        EXPECT_EQ(f.Text2->text(), QStringLiteral("完成主体"));
        f.Text1->setText(QStringLiteral("中期检查"));
        f.Command1->click();
        // The edit changes row 2 in place. No new row is appended.
        EXPECT_EQ(f.MSFlexGrid1->TextMatrix(2, Nodes::NodeCol::阶段), QStringLiteral("中期检查"));
    });
    // Read after the window has closed: the first node's stage was stored trimmed, its empty
    // requirement as NULL, and its date as a date.
    const Row first = *selectFirst(QStringLiteral("SELECT 阶段, 要求, 时间节点 FROM 合同履行计划表 ORDER BY ID"));
    EXPECT_EQ(first.text(0), QStringLiteral("进场"));
    EXPECT_TRUE(first.value(1).isNull());
    EXPECT_EQ(toDate(first.value(2)), QDate(2024, 1, 10));
    // Exactly one row holds the new stage, which shows the edit replaced 中期 instead of adding
    // beside it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM 合同履行计划表 WHERE 阶段 = '中期检查'"), 1);
}

TEST_F(PlanTest, DeletingAsksAboutTheNodeThatGoes)
{
    // Three nodes are seeded for HT-1 before the window opens. The last one's ID is kept to show,
    // at the end, that a re-added node gets a new key.
    addNodeRow("HT-1", QStringLiteral("进场"), QDate(2024, 1, 10));
    addNodeRow("HT-1", QStringLiteral("中期"), QDate(2024, 5, 1));
    const qint64 last = addNodeRow("HT-1", QStringLiteral("验收"), QDate(2024, 9, 30));
    openNodes(kEditMode, [&](Nodes& f) {
        EXPECT_FALSE(addingShown(f));
        EXPECT_TRUE(f.Command4->isEnabled());
        // Right after opening the boxes are empty and the last node is current.
        answer({vbNo});
        f.Command4->click();
        EXPECT_EQ(doubles().boxes->shown.last().text, QStringLiteral("是否确认删除验收信息？"));
        EXPECT_EQ(f.MSFlexGrid1->Rows(), 4);
        // The question names the row, whatever the box shows.
        f.MSFlexGrid1->setRow(2);
        emit f.MSFlexGrid1->Click();
        // The stage box now holds a different text, yet the question below still names 中期 from the
        // clicked row.
        f.Text1->setText(QStringLiteral("别的"));
        answer({vbYes});
        f.Command4->click();
        EXPECT_EQ(doubles().boxes->shown.last().text, QStringLiteral("是否确认删除中期信息？"));
        // After the delete the rows are renumbered: the former row 3 (验收) is now row 2 with 序号 2.
        ASSERT_EQ(f.MSFlexGrid1->Rows(), 3);
        EXPECT_EQ(row(*f.MSFlexGrid1, 2, 1), (QStringList{"2", "验收"}));
        // No Click follows here, yet the delete acts on row 1. Without it, the grid could not be
        // left with only the heading after the single delete below.
        f.MSFlexGrid1->setRow(1);
        answer({vbYes});
        f.Command4->click();
        // The only node: the grid empties, adding, the boxes keep their text.
        f.MSFlexGrid1->setRow(1);
        emit f.MSFlexGrid1->Click();
        answer({vbYes});
        f.Command4->click();
        // Rows() of 1 is the heading alone.
        EXPECT_EQ(f.MSFlexGrid1->Rows(), 1);
        EXPECT_TRUE(addingShown(f));
        EXPECT_EQ(f.Text1->text(), QStringLiteral("验收"));
        // Saving from the kept boxes adds the node again as new. Its ID differs from the deleted
        // one, and the table ends with that single row.
        f.Command1->click();
        EXPECT_NE(f.MSFlexGrid1->TextMatrix(1, Nodes::NodeCol::ID), QString::number(last));
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM 合同履行计划表"), 1);
}

TEST_F(PlanTest, ChecksAreRecordedUntrimmed)
{
    const qint64 id = addNodeRow("HT-1", QStringLiteral("进场"), QDate(2024, 1, 10));
    // The requirement is written directly with a line break, to check how the browse face shows
    // multi-line text.
    exec(QStringLiteral("UPDATE 合同履行计划表 SET 要求 = ? WHERE ID = ?"), {QStringLiteral("第一行\n第二行"), id});
    openNodes(QStringLiteral("浏览"), [&](Nodes& f) {
        EXPECT_EQ(f.Caption(), QStringLiteral("合同履行情况及检查记录"));
        // In browse mode Picture1 (the check face) is visible, and Command5 stays disabled until a
        // row is clicked.
        EXPECT_FALSE(f.Picture1->isHidden());
        EXPECT_FALSE(f.Command5->isEnabled());
        // With no row chosen, the date picker shows the fixture's kPlanToday.
        EXPECT_EQ(f.DTPicker1->date(), kPlanToday);
        EXPECT_EQ(f.MSFlexGrid2->ColWidth(Nodes::CheckCol::ID), 0);
        // Two lines raise the row.
        EXPECT_GT(f.MSFlexGrid2->RowHeight(1), f.MSFlexGrid2->RowHeight(0));
        f.MSFlexGrid2->setRow(1);
        emit f.MSFlexGrid2->Click();
        EXPECT_TRUE(f.Command5->isEnabled());
        EXPECT_EQ(f.DTPicker1->date(), kPlanToday);  // no 检查日期 yet

        const struct {
            const char* done;
            const char* inspector;
            const char* refusal;
        } cases[] = {{"", "王五", "请输入检查检查情况"}, {"完成", "", "请输入检查人"}};
        for (const auto& c : cases) {
            f.Text5->setText(QString::fromUtf8(c.done));
            f.Text6->setText(QString::fromUtf8(c.inspector));
            f.Command5->click();
            EXPECT_EQ(doubles().boxes->shown.last().text, QString::fromUtf8(c.refusal));
        }
        // A single blank counts as filled in for 完成情况, and the inspector's trailing blank is kept.
        // The grid row and the stored row below both show the values exactly as typed.
        f.Text5->setText(QStringLiteral(" "));
        f.Text6->setText(QStringLiteral("王五 "));
        f.DTPicker1->setDate(QDate(2024, 2, 1));
        f.Command5->click();
        EXPECT_EQ(row(*f.MSFlexGrid2, 1, 6),
                  (QStringList{"1", "进场", "第一行\n第二行", "2024-01-10", " ", "王五 ", "2024-02-01"}));
    });
    const Row r = *selectFirst(QStringLiteral("SELECT 完成情况, 检查人, 检查日期 FROM 合同履行计划表"));
    EXPECT_EQ(r.text(0), QStringLiteral(" "));
    EXPECT_EQ(r.text(1), QStringLiteral("王五 "));
    EXPECT_EQ(toDate(r.value(2)), QDate(2024, 2, 1));
}

// The check face lies over the editing face: Tab goes round the check face's
// controls only, never into the hidden boxes and buttons beneath it, where a
// Space would have deleted or changed a node unseen.
TEST_F(PlanTest, TabInTheCheckFaceStaysOnItsOwnControls)
{
    addNodeRow("HT-1", QStringLiteral("进场"), QDate(2024, 1, 10));
    openNodes(QStringLiteral("浏览"), [&](Nodes& f) {
        f.MSFlexGrid2->setRow(1);
        emit f.MSFlexGrid2->Click();
        // Text4[0] lies on the check face, so the walk starts there.
        f.Text4[0]->setFocus();
        QSet<QString> reached;
        // Forty presses go round the check face's few controls many times, and every control focus
        // lands on is collected by object name.
        for (int i = 0; i < 40; ++i) {
            pressKeys(*f.focusWidget(), {Qt::Key_Tab});
            reached << f.focusWidget()->objectName();
        }
        // None of the editing face's grid, boxes or buttons may be reached.
        for (const QWidget* beneath : std::initializer_list<const QWidget*>{
                 f.MSFlexGrid1, f.Text1, f.Text2, f.Text3, f.Command1, f.Command2, f.Command3, f.Command4})
            EXPECT_FALSE(reached.contains(beneath->objectName())) << beneath->objectName().toStdString();
        // Every control of the check face must be reached at least once.
        for (const QWidget* own :
             std::initializer_list<const QWidget*>{f.MSFlexGrid2, f.Text5, f.Text6, f.Command5, f.Command6})
            EXPECT_TRUE(reached.contains(own->objectName())) << own->objectName().toStdString();
    });
}

// A node changed on another workstation after the window loaded it is not
// overwritten: neither by a change of the node nor by a check.
TEST_F(PlanTest, ANodeChangedMeanwhileIsNotOverwritten)
{
    // In the first case the other side changes 要求 and the window's stage edit must leave it at
    // 完成主体. In the second it changes the date, and the stage must stay 进场. In the third the browse
    // face's check must leave 检查人 at 赵六.
    const struct {
        const char* mode;
        const char* otherWrites;  // what the other workstation sets
        const char* column;       // the column that must keep its value
        const char* kept;
    } cases[] = {
        {"编辑", "UPDATE 合同履行计划表 SET 要求 = '完成主体' WHERE ID = ?", "要求", "完成主体"},
        {"编辑", "UPDATE 合同履行计划表 SET 时间节点 = '2024-02-01' WHERE ID = ?", "阶段", "进场"},
        {"浏览", "UPDATE 合同履行计划表 SET 检查人 = '赵六' WHERE ID = ?", "检查人", "赵六"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.otherWrites);
        // Each case starts from one fresh node and an empty record of boxes, so shownTexts holds
        // only this case's messages.
        exec(QStringLiteral("DELETE FROM 合同履行计划表"));
        const qint64 id = addNodeRow("HT-1", QStringLiteral("进场"), QDate(2024, 1, 10));
        doubles().boxes->shown.clear();
        openNodes(QString::fromUtf8(c.mode), [&](Nodes& f) {
            {
                // The block ends before the window acts, so the second connection's handle is
                // already released.
                const auto workstation = openSecondConnection(QStringLiteral("other"));
                ASSERT_TRUE(executeQuiet(workstation->db(), QString::fromUtf8(c.otherWrites), {id}));
            }
            if (QString::fromUtf8(c.mode) == kEditMode) {
                f.MSFlexGrid1->setRow(1);
                emit f.MSFlexGrid1->Click();
                f.Text1->setText(QStringLiteral("入场"));
                f.Command1->click();
                // The refused change leaves the grid at the loaded stage.
                EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, Nodes::NodeCol::阶段), QStringLiteral("进场"));
            } else {
                f.MSFlexGrid2->setRow(1);
                emit f.MSFlexGrid2->Click();
                f.Text5->setText(QStringLiteral("完成"));
                f.Text6->setText(QStringLiteral("王五"));
                f.Command5->click();
                // The refused check leaves the grid cell blank, as loaded. Neither the window's
                // value nor the other side's is shown.
                EXPECT_EQ(f.MSFlexGrid2->TextMatrix(1, Nodes::CheckCol::检查人), QString());
            }
        });
        // One message only, naming row 1, whichever face made the write.
        EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("第1行的计划已被他人修改，请重新打开本窗口！")});
        const Row node = *selectFirst(QStringLiteral("SELECT 阶段, 要求, 完成情况, 检查人 FROM 合同履行计划表"));
        EXPECT_EQ(node.text(QString::fromUtf8(c.column)), QString::fromUtf8(c.kept));
        // The window's stage never reaches the table, and neither does its 完成情况.
        EXPECT_NE(node.text(0), QStringLiteral("入场"));
        EXPECT_TRUE(node.text(2).isEmpty());
    }
}

// Another workstation deletes the contract while its performance plan is
// open: neither face writes a node under it, and each says so. Added, the
// node goes under no contract that took the deleted one's number either.
TEST_F(PlanTest, NoNodeIsWrittenForAContractDeletedMeanwhile)
{
    const struct {
        const char* action;
        const char* mode;
        bool givenAgain;  // the next contract made took the deleted one's number
    } cases[] = {{"add", "编辑", false}, {"add", "编辑", true}, {"change", "编辑", false}, {"check", "浏览", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + (c.givenAgain ? " number given again" : ""));
        exec(QStringLiteral("DELETE FROM 合同履行计划表"));
        exec(QStringLiteral("DELETE FROM 合同信息"));
        addContractRow({{QStringLiteral("合同编号"), QStringLiteral("HT-1")}});
        const QString action = QString::fromUtf8(c.action);
        // Add cases start with no node. Change and check cases need one node to act on.
        if (action != QStringLiteral("add")) addNodeRow("HT-1", QStringLiteral("进场"), QDate(2024, 1, 10));
        doubles().boxes->shown.clear();
        openNodes(QString::fromUtf8(c.mode), [&](Nodes& f) {
            {
                const auto workstation = openSecondConnection(QStringLiteral("deleting"));
                // Every contract is deleted while the window holds its copy, and HT-1 is then
                // inserted again when the case asks for it.
                ASSERT_TRUE(executeQuiet(workstation->db(), QStringLiteral("DELETE FROM 合同信息")));
                if (c.givenAgain) {
                    ASSERT_TRUE(executeQuiet(workstation->db(),
                                             QStringLiteral("INSERT INTO 合同信息 (合同编号) VALUES ('HT-1')")));
                }
            }
            if (action == QStringLiteral("check")) {
                f.MSFlexGrid2->setRow(1);
                emit f.MSFlexGrid2->Click();
                f.Text5->setText(QStringLiteral("完成"));
                f.Text6->setText(QStringLiteral("王五"));
                f.Command5->click();
                // The check case ends after its save. The stage and date steps below belong to the
                // edit face.
                return;
            }
            if (action == QStringLiteral("change")) {
                f.MSFlexGrid1->setRow(1);
                emit f.MSFlexGrid1->Click();
            }
            // Add and change type the same stage and date. For a change, the earlier grid Click
            // loaded row 1, so Command1 saves over it.
            f.Text1->setText(QStringLiteral("入场"));
            f.Text3->setText(QStringLiteral("2024-02-01"));
            f.Command1->click();
        });
        // A sentence alone, not an error report.
        EXPECT_EQ(shownTexts().count(QStringLiteral("该合同已被删除，请重新打开本窗口！")), 1)
            << shownTexts().join(QStringLiteral(" | ")).toStdString();
        const auto nodes = selectRows(QStringLiteral("SELECT 阶段, 完成情况 FROM 合同履行计划表"));
        ASSERT_TRUE(nodes);
        // An add leaves the table empty. Change and check leave the one seeded node as it was,
        // which the loop confirms field by field.
        EXPECT_EQ(nodes->size(), action == QStringLiteral("add") ? 0U : 1U);
        for (const Row& n : *nodes) {
            EXPECT_EQ(n.text(0), QStringLiteral("进场"));
            EXPECT_TRUE(n.text(1).isEmpty());
        }
    }
}

// A check recorded on another workstation after this window loaded the node
// keeps the node: its delete is refused, not told as done while the check
// goes with it unseen.
TEST_F(PlanTest, ANodeCheckedMeanwhileIsNotDeleted)
{
    const qint64 id = addNodeRow("HT-1", QStringLiteral("进场"), QDate(2024, 1, 10));
    openNodes(kEditMode, [&](Nodes& f) {
        {
            const auto workstation = openSecondConnection(QStringLiteral("checking"));
            // The check is recorded after the window loaded the node, so the window's copy still
            // shows it unchecked.
            ASSERT_TRUE(executeQuiet(workstation->db(),
                                     QStringLiteral("UPDATE 合同履行计划表 SET 完成情况 = '已完成', 检查人 = '赵六', "
                                                    "检查日期 = '2024-01-12' WHERE ID = ?"),
                                     {id}));
        }
        f.MSFlexGrid1->setRow(1);
        emit f.MSFlexGrid1->Click();
        answer({vbYes});
        f.Command4->click();
        // Even after Yes the row stays: the grid still holds the heading and the node.
        EXPECT_EQ(f.MSFlexGrid1->Rows(), 2);
    });
    EXPECT_EQ(shownTexts().last(), QStringLiteral("第1行的计划已被他人修改，请重新打开本窗口！"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM 合同履行计划表 WHERE 检查人 = '赵六'"), 1);
}
