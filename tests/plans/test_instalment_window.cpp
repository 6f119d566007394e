#include <gtest/gtest.h>

#include <QApplication>

#include <atomic>
#include <functional>
#include <thread>
#include <tuple>

#include "PlanFixture.h"
#include "platform/Amounts.h"
#include "receipts/ReceiptStore.h"
#include "testsupport/HostileInput.h"
#include "testsupport/InputCheck.h"
#include "testsupport/KeyboardDrive.h"
#include "testsupport/LayoutCheck.h"

using namespace corvane;
using namespace corvane::test;

using Window = frm合同收付款计划设置;

namespace {

// Whether the window offers 取消新增, as it does while a new instalment is typed.
bool addingShown(const Window& f) { return f.Command2->text() == QStringLiteral("取消新增"); }

}  // namespace

// A control's own setting, whatever its frame's.
static bool ownEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

TEST_F(PlanTest, EachKindNamesItsTableHeadingsAndMessages)
{
    const struct {
        QString caption;
        const char* table;
        const char* heading;
        const char* frame;
        const char* refusal;
    } kinds[] = {
        {kReceipt, "合同收款计划表", "收款日期", "收款信息", "请输入收款金额！"},
        {kPayment, "合同付款计划表", "付款日期", "付款信息", "请输入付款金额！"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.table);
        doubles().boxes->shown.clear();
        openPlan(k.caption, [&](Window& f) {
            // No instalments: the add mode is on and the edit boxes empty.
            EXPECT_EQ(f.Command2->text(), QStringLiteral("取消新增"));
            EXPECT_TRUE(f.Text1->text().isEmpty());
            EXPECT_EQ(f.MSFlexGrid1->TextMatrix(0, Window::Col::日期).trimmed(), QString::fromUtf8(k.heading));
            EXPECT_EQ(f.MSFlexGrid1->TextMatrix(0, Window::Col::条件).trimmed(),
                      QString::fromUtf8(k.heading).left(2) + QStringLiteral("条件"));
            EXPECT_EQ(f.Frame1->title(), QString::fromUtf8(k.frame));
            EXPECT_EQ(f.MSFlexGrid1->ColWidth(Window::Col::ID), 0);
            EXPECT_EQ(f.Label13[1]->text(), QStringLiteral("10000.00"));
            f.Command1->click();
            ASSERT_EQ(doubles().boxes->shown.size(), 1);
            EXPECT_EQ(doubles().boxes->shown[0].text, QString::fromUtf8(k.refusal));
            EXPECT_EQ(doubles().boxes->shown[0].title, ExeName());
            EXPECT_EQ(f.MSFlexGrid1->Rows(), 1);

            // 1200 typed into the amount shows in the balance, which may change.
            f.DTPicker1->setDate(QDate(2009, 3, 5));
            f.Text1->setText(QStringLiteral("1200"));
            EXPECT_EQ(f.Text2->text(), QStringLiteral("1200"));
            f.Text2->setText(QStringLiteral("1000"));
            f.Text3->setText(QStringLiteral("验收合格后"));
            for (int i = 0; i < 3; ++i) f.Command1->click();
            ASSERT_EQ(f.MSFlexGrid1->Rows(), 4);
            EXPECT_EQ(row(*f.MSFlexGrid1, 3, 6),
                      (QStringList{"3", "HT-1", "2009-03-05", "1200", "1000", "验收合格后", ""}));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + k.table), 0);
            // Saving twice adds the rows once: the first save writes their IDs.
            f.Command8->click();
            f.Command8->click();
            EXPECT_FALSE(f.MSFlexGrid1->TextMatrix(1, Window::Col::ID).isEmpty());
        });
        EXPECT_EQ(shownTexts().count(QStringLiteral("计划保存完成")), 2);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + k.table + QStringLiteral(" WHERE 合同编号 = 'HT-1'")),
                  3);
    }
}

TEST_F(PlanTest, StoredValuesLoadAsPlainTextByDateAndSaveBackUnchanged)
{
    addInstalment(true, "HT-1", QDate(2009, 5, 1), "1000.50", QVariant(), QVariant());
    const qint64 b = addInstalment(true, "HT-1", QDate(2009, 1, 1), "1000", "1000", "首付");
    const qint64 c = addInstalment(true, "HT-1", QDate(2009, 1, 1), "0.50", "0.50", QVariant());
    addInstalment(true, "HT-2", QDate(2009, 1, 1), "7", "7");
    openPlan(kReceipt, [&](Window& f) {
        ASSERT_EQ(f.MSFlexGrid1->Rows(), 4);
        EXPECT_EQ(row(*f.MSFlexGrid1, 1, 6),
                  (QStringList{"1", "HT-1", "2009-01-01", "1000", "1000", "首付", QString::number(b)}));
        EXPECT_EQ(row(*f.MSFlexGrid1, 2, 6),
                  (QStringList{"2", "HT-1", "2009-01-01", "0.5", "0.5", "", QString::number(c)}));
        EXPECT_EQ(row(*f.MSFlexGrid1, 3, 5), (QStringList{"3", "HT-1", "2009-05-01", "1000.5", "", ""}));
        // The last row is current and the frame shows it, the amount "#.00".
        EXPECT_EQ(f.Command2->text(), QStringLiteral("新增计划"));
        EXPECT_EQ(f.Text1->text(), QStringLiteral("1000.50"));
        EXPECT_EQ(f.Text2->text(), QString());
        EXPECT_EQ(f.DTPicker1->date(), kPlanToday);  // activation ends with today
        f.MSFlexGrid1->setRow(2);
        emit f.MSFlexGrid1->Click();
        EXPECT_EQ(f.Text1->text(), QStringLiteral("0.5"));
        f.Command8->click();
    });
    const Row r = *selectFirst(QStringLiteral("SELECT 余额, 收款条件 FROM 合同收款计划表 WHERE 收款日期 = ?"),
                               {QDate(2009, 5, 1)});
    EXPECT_TRUE(r.value(0).isNull());
    EXPECT_TRUE(r.value(1).isNull());
    EXPECT_EQ(count("SELECT COUNT(*) FROM 合同收款计划表"), 4);
}

TEST_F(PlanTest, AddModeFollowsEveryTransition)
{
    addInstalment(false, "HT-1", QDate(2009, 1, 1), "10", "10");
    openPlan(kPayment, [&](Window& f) {
        EXPECT_FALSE(addingShown(f));
        f.Command2->click();  // 新增计划
        EXPECT_TRUE(addingShown(f));
        EXPECT_TRUE(f.Text1->text().isEmpty());
        f.Command2->click();  // 取消新增: the current row comes back
        EXPECT_FALSE(addingShown(f));
        EXPECT_EQ(f.Text1->text(), QStringLiteral("10"));
        f.Command2->click();
        emit f.MSFlexGrid1->Click();  // a click ends the add mode
        EXPECT_FALSE(addingShown(f));
        // Deleting the only row while off switches it on, while on switches it off.
        answer({vbYes});
        f.Command3->click();
        EXPECT_EQ(f.MSFlexGrid1->Rows(), 1);
        EXPECT_TRUE(addingShown(f));
        f.Text1->setText(QStringLiteral("5"));
        f.Command1->click();
        answer({vbYes});
        f.Command3->click();
        EXPECT_FALSE(addingShown(f));
        // Add mode off and no row: a confirm appends one, the heading untouched.
        f.Text1->setText(QStringLiteral("6"));
        f.Command1->click();
        EXPECT_EQ(f.MSFlexGrid1->Rows(), 2);
        EXPECT_EQ(f.MSFlexGrid1->TextMatrix(0, Window::Col::金额).trimmed(), QStringLiteral("付款金额"));
        EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, Window::Col::金额), QStringLiteral("6"));
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM 合同付款计划表"), 0);
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("确定要删除2009-01-01的收/付款计划吗？")));
}

TEST_F(PlanTest, DeletingKeepsInstalmentsThatMoneyRefersTo)
{
    const struct {
        bool receipt;
        const char* records;  // records table
        QVariant voided;      // 作废 of the payment record
        bool kept;
    } cases[] = {
        {true, "合同收款记录", QVariant(), true},
        {false, "合同付款记录", QVariant(), true},
        {false, "合同付款记录", 0, true},
        // A void payment is still listed by the payment history: it keeps
        // its instalment rather than be left on none.
        {false, "合同付款记录", 1, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        const QString number = QStringLiteral("HT-%1").arg(++n);
        const qint64 held = addInstalment(c.receipt, number, QDate(2009, 1, 1), "10", "10");
        addInstalment(c.receipt, number, QDate(2009, 2, 1), "20", "20");
        addInstalment(c.receipt, number, QDate(2009, 3, 1), "30", "30");
        if (c.receipt)
            exec(QStringLiteral("INSERT INTO 合同收款记录 (合同收款计划ID, 收款金额) VALUES (?, 5)"), {held});
        else
            exec(QStringLiteral("INSERT INTO 合同付款记录 (合同付款计划ID, 付款金额, 作废) VALUES (?, 5, ?)"),
                 {held, c.voided});
        const QString table = c.receipt ? QStringLiteral("合同收款计划表") : QStringLiteral("合同付款计划表");
        doubles().boxes->shown.clear();
        openPlan(
            c.receipt ? kReceipt : kPayment,
            [&](Window& f) {
                f.MSFlexGrid1->setRow(1);
                answer({vbYes});
                f.Command3->click();
                EXPECT_EQ(f.MSFlexGrid1->Rows(), c.kept ? 4 : 3);
                // 清空计划 deletes the others and shows what stays.
                answer({vbYes});
                f.Command9->click();
                EXPECT_EQ(f.MSFlexGrid1->Rows(), c.kept ? 2 : 1);
                EXPECT_FALSE(addingShown(f));
            },
            QStringLiteral("10000"), number);
        const QStringList shown = shownTexts();
        EXPECT_EQ(shown.contains(QStringLiteral("该计划已有收/付款记录，不能删除！")), c.kept);
        EXPECT_EQ(shown.contains(QStringLiteral("有1条计划已有收/付款记录，未删除。")), c.kept);
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE 合同编号 = ?"), {number}),
            c.kept ? 1 : 0);
    }
}

// The plan's amount and the generator's total, typed or pasted, are read
// only when the box holds wholly an amount; anything else is refused in the
// window's words, never read as the number it begins with.
TEST_F(PlanTest, AmountBoxesTakeOnlyWholeAmountsTypedOrPasted)
{
    for (const bool pasted : {false, true})
        for (const auto& c : kMoneyBoxTexts) {
            const auto trace = ::testing::Message() << (pasted ? "pasted " : "typed ") << c.text;
            const QString text = QString::fromUtf8(c.text);
            exec(QStringLiteral("DELETE FROM 合同付款计划表"));
            doubles().boxes->shown.clear();
            const auto enter = [&](Window& f, QLineEdit& box) {
                QApplication::setActiveWindow(&f);
                box.setFocus();
                box.selectAll();
                if (pasted) pasteInto(box, text);
                else typeAtFocus(f, text);
            };
            // The generator's total, on the empty grid.
            openPlan(kPayment, [&](Window& f) {
                f.Command5->click();
                f.Option4[1]->setChecked(true);
                f.Text7->setText(QStringLiteral("100[20090108]"));
                enter(f, *f.Text8);
                f.Command6->click();
                if (c.cents) {
                    EXPECT_EQ(shownTexts(), QStringList()) << trace;
                    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, Window::Col::金额), centsText(*c.cents)) << trace;
                } else {
                    EXPECT_EQ(shownTexts(), QStringList{"总金额不正确！"}) << trace;
                }
            });
            // The plan's amount (its balance follows it), confirmed and saved.
            doubles().boxes->shown.clear();
            openPlan(kPayment, [&](Window& f) {
                f.DTPicker1->setDate(QDate(2009, 3, 5));
                enter(f, *f.Text1);
                f.Command1->click();
                if (c.cents) {
                    EXPECT_EQ(shownTexts(), QStringList()) << trace;
                    ASSERT_EQ(f.MSFlexGrid1->Rows(), 2) << trace;
                    f.Command8->click();
                } else {
                    EXPECT_EQ(shownTexts(), QStringList{"付款金额不正确！"}) << trace;
                    EXPECT_EQ(f.MSFlexGrid1->Rows(), 1) << trace;
                }
            });
            const auto stored = selectFirst(QStringLiteral("SELECT 付款金额, 余额 FROM 合同付款计划表"));
            if (c.cents) {
                ASSERT_TRUE(stored && stored->count()) << trace;
                EXPECT_EQ(centsOf(stored->value(0)), c.cents) << trace;
                EXPECT_EQ(centsOf(stored->value(1)), c.cents) << trace;
            } else {
                EXPECT_EQ(count("SELECT COUNT(*) FROM 合同付款计划表"), 0) << trace;
            }
        }
}

// A total that is not an amount is refused naming 总金额 by each generator
// that reads it, and the keyboard is on 总金额 with its text selected, so
// the correction typed replaces it; before, 按比例 refused it in the ratios'
// words and 每次相同金额 sent the keyboard to 计划次数.
TEST_F(PlanTest, EachGeneratorRefusesABadTotalOnItsBox)
{
    const struct {
        const char* mode;
        std::function<void(Window&)> choose;
    } modes[] = {
        {"每次相同金额",
         [](Window& f) {
             f.Option4[0]->setChecked(true);
             f.Text4->setText(QStringLiteral("3"));
         }},
        {"按比例",
         [](Window& f) {
             f.Option4[1]->setChecked(true);
             f.Text7->setText(QStringLiteral("100[20090108]"));
         }},
        {"按周期", [](Window& f) { f.Option4[2]->setChecked(true); }},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        doubles().boxes->shown.clear();
        openPlan(kPayment, [&](Window& f) {
            QApplication::setActiveWindow(&f);
            f.Command5->click();
            m.choose(f);
            f.Text8->setText(QStringLiteral("12abc"));
            f.Command6->setFocus();
            f.Command6->click();
            EXPECT_EQ(shownTexts(), QStringList{"总金额不正确！"});
            EXPECT_TRUE(f.Text8->hasFocus());
            typeAtFocus(f, "300");
            EXPECT_EQ(f.Text8->text(), "300");
        });
    }
}

// A generated date or amount that reads as none (a due day typed "005", a
// share past what the database keeps) is shown as made and refused by the
// save, which writes nothing.
TEST_F(PlanTest, ASaveIsCheckedWholeAndWrittenWhole)
{
    const struct {
        bool equalShares;
        const char* total;
        const char* refusal;
    } cases[] = {
        {true, "300", "第1行的付款日期不正确！"},
        {false, "9999999999999", "第1行的付款金额不正确！"},  // a share ten times the total
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        doubles().boxes->shown.clear();
        openPlan(kPayment, [&](Window& f) {
            f.Command5->click();
            f.Text8->setText(QString::fromUtf8(c.total));
            if (c.equalShares) {
                f.Option4[0]->setChecked(true);
                f.Text4->setText(QStringLiteral("3"));
                f.Text10->setText(QStringLiteral("005"));
            } else {
                f.Option4[1]->setChecked(true);
                f.Text7->setText(QStringLiteral("1000[20090108]/90[20090408]"));
            }
            f.Command6->click();
            ASSERT_GT(f.MSFlexGrid1->Rows(), 2);
            if (c.equalShares)
                EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, Window::Col::日期), QStringLiteral("2009-01-005"));
            else EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, Window::Col::金额), QStringLiteral("99999999999990.00"));
            f.Command8->click();
            EXPECT_TRUE(f.MSFlexGrid1->TextMatrix(1, Window::Col::ID).isEmpty());
        });
        EXPECT_EQ(shownTexts(), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_EQ(count("SELECT COUNT(*) FROM 合同付款计划表"), 0);
    }

    // A saved row deleted meanwhile rolls the whole save back.
    const qint64 gone = addInstalment(false, "HT-1", QDate(2009, 6, 1), "10", "10");
    doubles().boxes->shown.clear();
    openPlan(kPayment, [&](Window& f) {
        f.Command2->click();
        f.DTPicker1->setDate(QDate(2009, 1, 1));
        f.Text1->setText(QStringLiteral("1"));
        f.Command1->click();  // a new row after the one that goes
        exec(QStringLiteral("DELETE FROM 合同付款计划表 WHERE ID = ?"), {gone});
        f.Command8->click();
        EXPECT_TRUE(f.MSFlexGrid1->TextMatrix(2, Window::Col::ID).isEmpty());
    });
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("第1行的计划已被删除，请重新打开本窗口！")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM 合同付款计划表"), 0);
}

// Another workstation deletes the contract while its plan window is open,
// and may make the next contract, which takes the deleted one's number (no
// row named it): the save writes no instalment under either and says so.
TEST_F(PlanTest, APlanIsNotSavedForAContractDeletedMeanwhile)
{
    for (const bool givenAgain : {false, true})
        for (const QString& caption : {kReceipt, kPayment}) {
            SCOPED_TRACE(caption.toStdString() + (givenAgain ? " number given again" : ""));
            exec(QStringLiteral("DELETE FROM 合同信息"));
            addContractRow({{QStringLiteral("合同编号"), QStringLiteral("HT-1")}});
            doubles().boxes->shown.clear();
            openPlan(caption, [&](Window& f) {
                f.Text1->setText(QStringLiteral("100"));
                f.Command1->click();
                {
                    const auto workstation = openSecondConnection(QStringLiteral("deleting"));
                    ASSERT_TRUE(executeQuiet(workstation->db(), QStringLiteral("DELETE FROM 合同信息")));
                    if (givenAgain) {
                        ASSERT_TRUE(executeQuiet(workstation->db(),
                                                 QStringLiteral("INSERT INTO 合同信息 (合同编号) VALUES ('HT-1')")));
                    }
                }
                f.Command8->click();
                EXPECT_TRUE(f.MSFlexGrid1->TextMatrix(1, Window::Col::ID).isEmpty());
            });
            EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("该合同已被删除，请重新打开本窗口！")});
            EXPECT_EQ(count("SELECT COUNT(*) FROM 合同收款计划表"), 0);
            EXPECT_EQ(count("SELECT COUNT(*) FROM 合同付款计划表"), 0);
        }
}

// A bad amount is refused where it is typed, not rows later at the save.
TEST_F(PlanTest, ConfirmRefusesAnAmountTheSaveWouldRefuse)
{
    openPlan(kPayment, [&](Window& f) {
        f.Text1->setText(QStringLiteral("100"));
        f.Command1->click();
        ASSERT_EQ(f.MSFlexGrid1->Rows(), 2);
        for (const auto& [amount, balance, refusal] :
             {std::tuple{"abc", "abc", "付款金额不正确！"}, std::tuple{"1e5", "1000", "付款金额不正确！"},
              std::tuple{"100", "x", "余额不正确！"}}) {
            doubles().boxes->shown.clear();
            f.Text1->setText(QString::fromUtf8(amount));
            f.Text2->setText(QString::fromUtf8(balance));
            f.Command1->click();
            EXPECT_EQ(shownTexts(), QStringList{QString::fromUtf8(refusal)});
            EXPECT_EQ(f.MSFlexGrid1->Rows(), 2) << amount;
            EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, Window::Col::金额), QStringLiteral("100"));
        }
        // Changing a row is held to the same rule.
        f.MSFlexGrid1->setRow(1);
        emit f.MSFlexGrid1->Click();
        doubles().boxes->shown.clear();
        f.Text1->setText(QStringLiteral("abc"));
        f.Command1->click();
        EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("付款金额不正确！")});
        EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, Window::Col::金额), QStringLiteral("100"));
    });
}

TEST_F(PlanTest, GeneratorPanelOpensDispatchesAndRefuses)
{
    addNodeRow("HT-1", QStringLiteral("进场"), QDate(2024, 1, 10));
    addNodeRow("HT-1", QStringLiteral("验收"), QDate(2024, 9, 30));
    addNodeRow("HT-1", QStringLiteral("中期"), QDate(2024, 5, 1));
    openPlan(kReceipt, [&](Window& f) {
        EXPECT_TRUE(f.Picture1->isHidden());
        ASSERT_EQ(f.List1->count(), 3);
        EXPECT_EQ(f.List1->item(1)->text(), QStringLiteral("中期"));
        EXPECT_TRUE(ownEnabled(f.Option1[3]));
        f.Command5->click();
        EXPECT_FALSE(f.Picture1->isHidden());
        EXPECT_EQ(f.Text8->text(), QStringLiteral("10000.00"));
        EXPECT_TRUE(f.Option4[0]->isEnabled());
        EXPECT_TRUE(f.Option4[1]->isChecked());

        // A refusal empties the grid and keeps the panel open.
        f.Text7->setText(QStringLiteral("30[20090108]]"));
        f.Command6->click();
        EXPECT_EQ(f.MSFlexGrid1->Rows(), 1);
        EXPECT_FALSE(f.Picture1->isHidden());

        f.Text7->setText(QStringLiteral("30[20090108]/40[20090408]/20[20091218]"));
        f.Command6->click();
        EXPECT_TRUE(f.Picture1->isHidden());
        ASSERT_EQ(f.MSFlexGrid1->Rows(), 4);
        EXPECT_EQ(row(*f.MSFlexGrid1, 3, 6), (QStringList{"3", "HT-1", "2009-12-18", "3000.00", "3000.00", "", ""}));

        // Rows in the grid: a long-term plan only after "本合同是否是长期合同" Yes.
        answer({vbNo});
        f.Command5->click();
        EXPECT_TRUE(f.Picture1->isHidden());
        answer({vbYes});
        f.Command5->click();
        EXPECT_FALSE(f.Picture1->isHidden());
        EXPECT_TRUE(f.Option4[3]->isChecked());
        EXPECT_FALSE(f.Option4[0]->isEnabled());
        EXPECT_TRUE(f.Frame5->isEnabled());
        EXPECT_FALSE(f.frame4->isEnabled());
        f.Text5->setText(QStringLiteral("-5"));
        f.Command6->click();
        EXPECT_EQ(f.MSFlexGrid1->Rows(), 1);
        EXPECT_EQ(doubles().boxes->shown.last().title, ExeName());

        // Nodes: the marked ones in list order.
        f.Option4[2]->setEnabled(true);
        f.Option4[2]->setChecked(true);
        f.Option1[3]->setChecked(true);
        EXPECT_TRUE(f.List1->isEnabled());
        f.List1->item(0)->setSelected(true);
        f.List1->item(2)->setSelected(true);
        f.Text9->setText(QStringLiteral("20/80"));
        f.Command6->click();
        ASSERT_EQ(f.MSFlexGrid1->Rows(), 3);
        EXPECT_EQ(row(*f.MSFlexGrid1, 2, 4), (QStringList{"2", "HT-1", "2024-09-30", "8000.00", "8000.00"}));
        f.Command8->click();
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM 合同收款计划表 WHERE 余额 = 收款金额"), 2);
    EXPECT_TRUE(
        shownTexts().contains(QStringLiteral("你已经设置了至少一条计划，如采用自动生成计划的功能可能会出现数据冲突。\n"
                                             "你可以先清除计划再生成新的计划")));
}

TEST_F(PlanTest, PanelOpeningRuleAndDateTest)
{
    const struct {
        const char* amount;
        bool allModes;
    } cases[] = {{"", false}, {"abc", false}, {"5000", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        openPlan(
            kPayment,
            [&](Window& f) {
                EXPECT_FALSE(ownEnabled(f.Option1[3]));  // no nodes
                f.Command5->click();
                EXPECT_EQ(f.Option4[0]->isEnabled(), c.allModes);
                EXPECT_EQ(f.Option4[3]->isChecked(), !c.allModes);
                if (!c.allModes) return;
                // No contract dates: 1900-01-01 fails the date test of modes 0 and 2.
                f.DTPicker2->setDate(Window::noDate());
                f.Option4[2]->setChecked(true);
                f.Command6->click();
                EXPECT_EQ(doubles().boxes->shown.last().text,
                          QStringLiteral("起始日期或终止日期非法，请输入正确的日期值"));
                EXPECT_FALSE(f.Picture1->isHidden());
            },
            QString::fromUtf8(c.amount));
    }
}

// The generator's modes are chosen with the arrows from the option the
// keyboard is on, checked or not, as a click chooses them; before, an arrow
// from an option that was not checked moved the keyboard and chose nothing.
TEST_F(PlanTest, TheArrowsChooseTheGeneratorsModes)
{
    openPlan(kPayment, [&](Window& f) {
        f.Command5->click();
        ASSERT_TRUE(f.Option4[1]->isEnabled());
        f.Option4[2]->setChecked(true);
        EXPECT_FALSE(f.frame4->isEnabled());
        f.Option4[0]->setFocus(Qt::TabFocusReason);
        pressKeysAtFocus(f, {Qt::Key_Right});
        EXPECT_EQ(keyboardAt(f), f.Option4[1]);
        EXPECT_TRUE(f.Option4[1]->isChecked());
        EXPECT_TRUE(f.frame4->isEnabled());  // the ratios of 按比例确定每次金额
        pressKeysAtFocus(f, {Qt::Key_Left});
        EXPECT_TRUE(f.Option4[0]->isChecked());
        EXPECT_FALSE(f.frame4->isEnabled());
    });
}

// The buttons beside the instalment's boxes stand two to a row and are read
// by their rows, as their captions are, 关闭 last: from 新增计划 Tab goes to
// 计划确定. Before, Tab went down the left column and then down the right.
TEST_F(PlanTest, TabReadsTheButtonsByTheirRows)
{
    openPlan(kPayment, [&](Window& f) {
        f.Show();
        QStringList expected, walked;
        for (QPushButton* b : {f.Command2, f.Command1, f.Command3, f.Command9, f.Command8, f.Command5, f.Command4})
            if (b->isEnabled()) expected << b->text();
        ASSERT_GT(expected.size(), 2);
        f.Command2->setFocus(Qt::TabFocusReason);
        walked << keyboardAt(f)->property("text").toString();
        for (qsizetype i = 1; i < expected.size(); ++i) {
            pressKeysAtFocus(f, {Qt::Key_Tab});
            walked << keyboardAt(f)->property("text").toString();
        }
        EXPECT_EQ(walked.join(u' ').toStdString(), expected.join(u' ').toStdString());
    });
}

// On a 1024x768 screen both windows fit, the generator panel lies inside its
// window and closes with Esc as with its 取消, and Esc closes each window as
// the button that closes its face does.
TEST_F(PlanTest, OnTheSmallScreenEveryControlIsInReachAndEscCloses)
{
    openPlan(kPayment, [&](Window& f) {
        EXPECT_EQ(screenProblems(f), QStringList());
        f.Command5->click();
        EXPECT_EQ(panelProblems(f, f.Picture1, f.Command7), QStringList());
        EXPECT_EQ(escapeProblems(f, f.Command4), QStringList());
    });
    openNodes(QStringLiteral("浏览"), [&](frm合同履行计划& f) {
        EXPECT_EQ(screenProblems(f), QStringList());
        EXPECT_EQ(escapeProblems(f, f.Command6), QStringList());
    });
    openNodes(kEditMode, [&](frm合同履行计划& f) {
        EXPECT_EQ(screenProblems(f), QStringList());
        EXPECT_EQ(escapeProblems(f, f.Command2), QStringList());
    });
}

TEST_F(PlanTest, WindowsAsLaidOut)
{
    openPlan(kPayment, [&](Window& f) {
        f.Command5->click();
        EXPECT_EQ(layoutProblems(&f), QStringList());
    });
    openNodes(QStringLiteral("浏览"), [&](frm合同履行计划& f) { EXPECT_EQ(layoutProblems(&f), QStringList()); });
    openNodes(kEditMode, [&](frm合同履行计划& f) { EXPECT_EQ(layoutProblems(&f), QStringList()); });
}

// Another workstation pays instalment 1 (its balance goes to 0.00) while the
// window is open. The window writes only the rows the user changed, each
// only while it is stored as it was loaded; a changed one rolls it all back.
TEST_F(PlanTest, ASaveKeepsWhatAnotherWorkstationWroteMeanwhile)
{
    const struct {
        int edited;  // the row the user changes (0: none)
        bool addsRow;
        const char* shown;
        const char* balance1;  // of the paid instalment afterwards
        const char* condition2;
        int rows;
    } cases[] = {
        {0, false, "计划保存完成", "0.00", "", 2},
        {2, true, "计划保存完成", "0.00", "验收后", 3},
        {1, true, "第1行的计划已被他人修改，请重新打开本窗口！", "0.00", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        exec(QStringLiteral("DELETE FROM 合同付款记录"));
        exec(QStringLiteral("DELETE FROM 合同付款计划表"));
        const qint64 paid = addInstalment(false, "HT-1", QDate(2009, 3, 1), "100", "100");
        const qint64 other = addInstalment(false, "HT-1", QDate(2009, 6, 1), "200", "200");
        doubles().boxes->shown.clear();
        openPlan(kPayment, [&](Window& f) {
            ASSERT_EQ(f.MSFlexGrid1->Rows(), 3);
            {
                const auto workstation = openSecondConnection(QStringLiteral("paying"));
                ASSERT_TRUE(
                    executeQuiet(workstation->db(),
                                 QStringLiteral("INSERT INTO 合同付款记录 (合同付款计划ID, 付款日期, 付款金额, 作废) "
                                                "VALUES (?, ?, ?, 0)"),
                                 {paid, QDate(2009, 3, 2), QStringLiteral("100.00")}));
                ASSERT_TRUE(executeQuiet(workstation->db(),
                                         QStringLiteral("UPDATE 合同付款计划表 SET 余额 = ? WHERE ID = ?"),
                                         {QStringLiteral("0.00"), paid}));
            }
            if (c.edited) {
                f.MSFlexGrid1->setRow(c.edited);
                emit f.MSFlexGrid1->Click();
                f.Text1->setText(QStringLiteral("150"));
                f.Text2->setText(f.MSFlexGrid1->TextMatrix(c.edited, Window::Col::余额));
                f.Text3->setText(QStringLiteral("验收后"));
                f.Command1->click();
            }
            if (c.addsRow) {
                f.Command2->click();
                f.Text1->setText(QStringLiteral("5"));
                f.Command1->click();
            }
            f.Command8->click();
        });
        EXPECT_EQ(shownTexts(), QStringList{QString::fromUtf8(c.shown)});
        const auto plan =
            selectRows(QStringLiteral("SELECT ID, 付款金额, 余额, 付款条件 FROM 合同付款计划表 ORDER BY ID"));
        ASSERT_TRUE(plan);
        ASSERT_EQ(int(plan->size()), c.rows);
        EXPECT_EQ((*plan)[0].value(0).toLongLong(), paid);
        EXPECT_EQ(centsText(centsOf((*plan)[0].value(2)).value_or(-1)), QString::fromUtf8(c.balance1));
        EXPECT_EQ((*plan)[1].value(0).toLongLong(), other);
        EXPECT_EQ((*plan)[1].text(3), QString::fromUtf8(c.condition2));
        EXPECT_EQ(centsText(centsOf((*plan)[1].value(1)).value_or(-1)),
                  c.edited == 2 ? QStringLiteral("150.00") : QStringLiteral("200.00"));
    }
}

// An instalment is not saved below what its receipts or payments already
// hold (receipts leave 余额 as it was, so the balance cannot tell); a void
// payment holds nothing. The refusal names the row and writes no row.
TEST_F(PlanTest, ASaveDoesNotSetAnInstalmentBelowItsRecords)
{
    const struct {
        bool receipt;
        QVariant voided;  // 作废 of the payment record
        const char* amount;
        const char* shown;
    } cases[] = {
        {true, QVariant(), "50", "第2行的收款金额不能少于已收金额80.00，请核对！"},
        {true, QVariant(), "80", "计划保存完成"},
        {false, 0, "50", "第2行的付款金额不能少于已付金额80.00，请核对！"},
        {false, 1, "50", "计划保存完成"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const QString number = QStringLiteral("HT-%1").arg(++n);
        addInstalment(c.receipt, number, QDate(2009, 1, 1), "10", "10");
        const qint64 held = addInstalment(c.receipt, number, QDate(2009, 2, 1), "100", "100");
        if (c.receipt)
            exec(QStringLiteral("INSERT INTO 合同收款记录 (合同收款计划ID, 收款金额) VALUES (?, 80)"), {held});
        else
            exec(QStringLiteral("INSERT INTO 合同付款记录 (合同付款计划ID, 付款金额, 作废) VALUES (?, 80, ?)"),
                 {held, c.voided});
        doubles().boxes->shown.clear();
        openPlan(
            c.receipt ? kReceipt : kPayment,
            [&](Window& f) {
                f.MSFlexGrid1->setRow(1);
                emit f.MSFlexGrid1->Click();
                f.Text1->setText(QStringLiteral("20"));  // a row before it, changed too
                f.Command1->click();
                f.MSFlexGrid1->setRow(2);
                emit f.MSFlexGrid1->Click();
                f.Text1->setText(QString::fromUtf8(c.amount));
                f.Command1->click();
                f.Command8->click();
            },
            QStringLiteral("10000"), number);
        EXPECT_EQ(shownTexts(), QStringList{QString::fromUtf8(c.shown)});
        const QString table = c.receipt ? QStringLiteral("合同收款计划表") : QStringLiteral("合同付款计划表");
        const QString amount = c.receipt ? QStringLiteral("收款金额") : QStringLiteral("付款金额");
        const bool saved = QString::fromUtf8(c.shown) == QStringLiteral("计划保存完成");
        const auto amounts = selectRows(QStringLiteral("SELECT ") + amount + QStringLiteral(" FROM ") + table +
                                            QStringLiteral(" WHERE 合同编号 = ? ORDER BY ID"),
                                        {number});
        ASSERT_TRUE(amounts);
        ASSERT_EQ(amounts->size(), 2u);
        EXPECT_EQ(centsText(centsOf((*amounts)[0].value(0)).value_or(-1)),
                  saved ? QStringLiteral("20.00") : QStringLiteral("10.00"));
        EXPECT_EQ(centsText(centsOf((*amounts)[1].value(0)).value_or(-1)),
                  saved ? QString::fromUtf8(c.amount) + QStringLiteral(".00") : QStringLiteral("100.00"));
    }
}

// A receipt recorded against an instalment while the plan that lowers it is
// being saved: the receipt waits for the plan and gives up, so the plan's
// check of what is received cannot miss it.
TEST_F(PlanTest, AReceiptRecordedDuringAPlanSaveWaitsForIt)
{
    const qint64 lowered = addInstalment(true, "HT-1", QDate(2009, 1, 1), "100", "100");
    addInstalment(true, "HT-1", QDate(2009, 2, 1), "100", "100");
    // The collecting workstation, kept waiting, gives up soon; this one's
    // statements take the time they need.
    SetCommandTimeoutMs(500);
    const auto collecting = openSecondConnection(QStringLiteral("collecting"));
    int updates = 0;
    std::optional<bool> recorded;
    DbError refusal;
    openPlan(kReceipt, [&](Window& f) {
        for (int r = 1; r <= 2; ++r) {
            f.MSFlexGrid1->setRow(r);
            emit f.MSFlexGrid1->Click();
            f.Text1->setText(QStringLiteral("50"));
            f.Command1->click();
        }
        // After the first row is written and checked, before the second.
        setStatementFaultHook([&](const QString& sql) -> std::optional<DriverFault> {
            if (sql.startsWith(QStringLiteral("UPDATE 合同收款计划表")) && ++updates == 2) {
                Transaction tx(collecting->db(), Transaction::Write);
                int written = 0;
                recorded =
                    tx.isActive() &&
                    receipts::insertReceiptRecords(collecting->db(), QStringLiteral("B1"), QStringLiteral("0001"),
                                                   {{lowered, *plainDecimal(QStringLiteral("80"))}},
                                                   QDateTime(kPlanToday, QTime(10, 0)), written, refusal) &&
                    tx.commit();
            }
            return std::nullopt;
        });
        f.Command8->click();
        setStatementFaultHook(nullptr);
    });
    ASSERT_TRUE(recorded);
    EXPECT_FALSE(*recorded) << "received 80 on an instalment being lowered to 50";
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("计划保存完成")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM 合同收款记录"), 0);
    EXPECT_EQ(
        centsText(
            centsOf(
                selectFirst(QStringLiteral("SELECT 收款金额 FROM 合同收款计划表 WHERE ID = ?"), {lowered})->value(0))
                .value_or(-1)),
        QStringLiteral("50.00"));
}

// Another workstation has written a receipt on the instalment and not yet
// committed when this one deletes it or clears the plan: the delete waits
// for the receipt and then keeps the instalment, as it keeps one received
// before.
TEST_F(PlanTest, ADeleteThatWaitsForAReceiptKeepsItsInstalment)
{
    const struct {
        bool clear;
        const char* shown;
    } cases[] = {
        {false, "该计划已有收/付款记录，不能删除！"},
        {true, "有1条计划已有收/付款记录，未删除。"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const QString number = QStringLiteral("HT-%1").arg(++n);
        const qint64 received = addInstalment(true, number, QDate(2009, 1, 1), "100", "100");
        addInstalment(true, number, QDate(2009, 2, 1), "100", "100");
        doubles().boxes->shown.clear();
        std::atomic<bool> written{false}, committed{false};
        openPlan(
            kReceipt,
            [&](Window& f) {
                std::thread collecting([&] {
                    const auto workstation = openSecondConnection(QStringLiteral("collecting"));
                    Transaction tx(workstation->db(), Transaction::Write);
                    int records = 0;
                    DbError error;
                    const bool ok =
                        tx.isActive() &&
                        receipts::insertReceiptRecords(workstation->db(), QStringLiteral("B1"), QStringLiteral("0001"),
                                                       {{received, *plainDecimal(QStringLiteral("100"))}},
                                                       QDateTime(kPlanToday, QTime(10, 0)), records, error);
                    written = true;
                    if (ok) pauseUntilAnotherWaits(workstation->db());
                    committed = ok && tx.commit();
                });
                while (!written) std::this_thread::yield();
                f.MSFlexGrid1->setRow(1);
                answer({vbYes});
                if (c.clear) f.Command9->click();
                else f.Command3->click();
                collecting.join();
            },
            QStringLiteral("10000"), number);
        ASSERT_TRUE(committed);
        EXPECT_TRUE(shownTexts().contains(QString::fromUtf8(c.shown))) << shownTexts().join(u'|').toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同收款计划表 WHERE ID = ?"), {received}), 1)
            << "a receipt left on a deleted instalment";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同收款计划表 WHERE 合同编号 = ?"), {number}),
                  c.clear ? 1 : 2);
    }
}

TEST_F(PlanTest, EveryBoxTakesNoMoreThanItsColumnHolds)
{
    // Amounts, counts, days and ratios are read as numbers; the conditions are
    // text without a bound.
    const QSet<QString> numbers = {"Text1", "Text2", "Text8", "Text4", "Text10", "Text7", "Text9", "Text5", "Text6"};
    for (const QString& kind : {kReceipt, kPayment}) {
        const QString condition =
            kind == kReceipt ? QStringLiteral("合同收款计划表.收款条件") : QStringLiteral("合同付款计划表.付款条件");
        openPlan(kind, [&](Window& f) {
            EXPECT_EQ(inputProblems(&f, {{"Text3", condition}}, numbers).join(u'\n').toStdString(), "")
                << kind.toStdString();
        });
    }
    openNodes(kEditMode, [&](frm合同履行计划& f) {
        EXPECT_EQ(inputProblems(&f,
                                {{"Text1", "合同履行计划表.阶段"},
                                 {"Text2", "合同履行计划表.要求"},
                                 {"Text5", "合同履行计划表.完成情况"},
                                 {"Text6", "合同履行计划表.检查人"}},
                                {"Text3"})
                      .join(u'\n')
                      .toStdString(),
                  "");
    });
}
