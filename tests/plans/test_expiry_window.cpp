/*
 * Drives the contract expiry window, frm合同到期处理 (Expiry here), through the ExpiryTest fixture.
 * addContract and addInstalment seed rows, openExpiry opens the window on a contract number and
 * runs the given checks while it is shown, and answer sets the replies to its questions.
 * shownTexts and doubles().boxes record the messages shown. Command1 confirms the end, Command3
 * makes a renewal and Command2 closes. The tests cover loading, refusals that write nothing, what
 * an end and a write-off store, the main list following them, and changes made meanwhile from
 * other connections.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <atomic>
#include <thread>

#include "ExpiryFixture.h"
#include "contracts/ContractStore.h"
#include "contracts/frmCorvane.h"
#include "plans/ExpiryRules.h"
#include "plans/ExpiryStore.h"
#include "platform/Amounts.h"
#include "receipts/ReceiptStore.h"
#include "testsupport/HostileInput.h"
#include "testsupport/InputCheck.h"
#include "testsupport/KeyboardDrive.h"
#include "testsupport/LayoutCheck.h"

using namespace corvane;
using namespace corvane::test;

using Expiry = frm合同到期处理;

namespace {

// The contract number most tests seed and open; tests needing more contracts name the others
// directly.
const QString kNumber = QStringLiteral("HT-1");


}  // namespace

// On a 1024x768 screen the window fits and Esc closes it as its 退出 does.
TEST_F(ExpiryTest, OnTheSmallScreenEveryControlIsInReachAndEscCloses)
{
    addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"));
    bool ran = false;
    // ran shows that openExpiry did run the checks on an opened window.
    openExpiry(kNumber, [&](Expiry& f) {
        ran = true;
        // The keyboard starts on the ending's first box, not on the contract's read-only number.
        QApplication::setActiveWindow(f.window());  // as the window system makes it active
        EXPECT_FALSE(keyboardOnReadOnlyBox(f)) << keyboardAt(f)->objectName().toStdString();
        EXPECT_EQ(screenProblems(f), QStringList());
        // escapeProblems compares what Esc does with pressing Command2.
        EXPECT_EQ(escapeProblems(f, f.Command2), QStringList());
    });
    EXPECT_TRUE(ran);
}

TEST_F(ExpiryTest, LoadingShowsWhatIsStored)
{
    // Stored values come back into the boxes: the penalty 1200 shows as 1200.00, and both flags of
    // 1 tick Check1 and Check2. With no 合同期限 stored, Text1[3] shows 长期.
    addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"),
                {{"合同金额", "10000"},
                 {"合同生效日期", QDate(2024, 1, 1)},
                 {"中止类别", "对方违约"},
                 {"合同中止日期", QDate(2026, 11, 30)},
                 {"中止原因", "拖欠"},
                 {"违约金处理方式", "收取违约金"},
                 {"违约金", "1200"},
                 {"违约金收付日期", QDate(2026, 12, 1)},
                 {"余款勾销", 1},
                 {"合同续签", 1}});
    // Two payment instalments with 余额 1000 and 2000: Text1[4] shows their sum, 3000.00, and
    // Text1[5] shows 7000.00 beside the 合同金额 of 10000.
    addPaymentInstalment(kNumber, QStringLiteral("5000"), QStringLiteral("1000"));
    addPaymentInstalment(kNumber, QStringLiteral("2000"), QStringLiteral("2000"));
    openExpiry(kNumber, [&](Expiry& f) {
        EXPECT_EQ(f.Caption(), QStringLiteral("合同到期/中止处理"));
        EXPECT_EQ(f.Text1[0]->text(), kNumber);
        EXPECT_EQ(f.Text1[2]->text(), QStringLiteral("2024-01-01"));
        EXPECT_EQ(f.Text1[3]->text(), QStringLiteral("长期"));
        EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("对方违约"));
        EXPECT_EQ(f.DTPicker1->date(), QDate(2026, 11, 30));
        EXPECT_EQ(f.Text2->text(), QStringLiteral("拖欠"));
        EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("收取违约金"));
        EXPECT_EQ(f.Text3->text(), QStringLiteral("1200.00"));
        EXPECT_EQ(f.DTPicker2->date(), QDate(2026, 12, 1));
        EXPECT_TRUE(f.Check1->isChecked());
        EXPECT_TRUE(f.Check2->isChecked());
        // Ticked and renewed by nobody: the renewal may be made.
        EXPECT_TRUE(f.Command3->isEnabled());
        EXPECT_EQ(f.Text1[4]->text(), QStringLiteral("3000.00"));
        EXPECT_EQ(f.Text1[5]->text(), QStringLiteral("7000.00"));
        EXPECT_TRUE(f.Check1->isEnabled());
        EXPECT_TRUE(f.Command1->isEnabled());
        EXPECT_TRUE(layoutProblems(&f).isEmpty()) << layoutProblems(&f).join(u'\n').toStdString();
        // No control of a frame lies over another.
        for (const char* frame : {"Frame1", "Frame2"}) {
            const auto* box = f.findChild<QWidget*>(QString::fromUtf8(frame));
            ASSERT_TRUE(box);
            QList<QWidget*> controls;
            for (QObject* o : box->children())
                if (auto* w = qobject_cast<QWidget*>(o); w && !w->objectName().isEmpty()) controls << w;
            for (int i = 0; i < controls.size(); ++i)
                for (int j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                        << controls[i]->objectName().toStdString() << " " << controls[j]->objectName().toStdString();
        }
    });
}

TEST_F(ExpiryTest, LoadingEmptyValues)
{
    // A stored category or penalty handling missing from its list leaves its combo with no choice.
    // A 余款勾销 of 2 does not tick Check1. With nothing stored, both pickers show 1001-01-01.
    const struct {
        const char* name;
        std::map<QString, QVariant> stored;
        const char* category;  // the choice after loading ("" none)
        const char* penalty;
        bool writeOffTicked;
    } cases[] = {
        {"nothing stored", {}, "", "无", false},
        {"flags 0, 无", {{"余款勾销", 0}, {"合同续签", 0}, {"违约金处理方式", "无"}}, "", "无", false},
        {"a category not in the list", {{"中止类别", "别的"}, {"违约金处理方式", "别的"}}, "", "", false},
        {"flag 2 is not true", {{"余款勾销", 2}, {"中止类别", "其他原因"}}, "其他原因", "无", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each time so the one kNumber contract is seeded afresh with the case's columns.
        exec(QStringLiteral("DELETE FROM 合同信息"));
        addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T2"), QStringLiteral("履行中"), c.stored);
        openExpiry(kNumber, [&](Expiry& f) {
            EXPECT_EQ(f.Text1[2]->text(), QString());
            EXPECT_EQ(f.Text1[3]->text(), QStringLiteral("长期"));
            EXPECT_EQ(f.Combo1->currentText(), QString::fromUtf8(c.category));
            EXPECT_EQ(f.Combo2->currentText(), QString::fromUtf8(c.penalty));
            EXPECT_EQ(f.DTPicker1->date(), QDate(1001, 1, 1));
            EXPECT_EQ(f.DTPicker2->date(), QDate(1001, 1, 1));
            EXPECT_EQ(f.Text3->text(), QString());
            EXPECT_EQ(f.Check1->isChecked(), c.writeOffTicked);
            EXPECT_FALSE(f.Check2->isChecked());
            // Command3 stays off while Check2 is unticked.
            EXPECT_FALSE(f.Command3->isEnabled());
            // No payment instalments: no balance, nothing to write off.
            EXPECT_EQ(f.Text1[4]->text(), QString());
            EXPECT_EQ(f.Text1[5]->text(), QStringLiteral("0"));
            EXPECT_FALSE(f.Check1->isEnabled());
        });
    }
}

TEST_F(ExpiryTest, AContractNotFoundLoadsNothing)
{
    // onModal sets the checks to run when the window is next shown modally; the handover call
    // below opens it.
    onModal<Expiry>([](Expiry& f) {
        EXPECT_FALSE(f.Command1->isEnabled());
        EXPECT_EQ(f.Text1[3]->text(), QString());
    });
    // HT-404 matches no contract, so the window opens with Command1 off and Text1[3] empty.
    contract::contractHandovers().frm合同到期处理({QStringLiteral("HT-404"), QStringLiteral("无"), 999});
}

TEST_F(ExpiryTest, RefusalsWriteNothing)
{
    // One instalment is seeded so the end can show that no refused confirm deleted it.
    addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"),
                {{"合同金额", "10000"}});
    addPaymentInstalment(kNumber, QStringLiteral("5000"), QStringLiteral("5000"));
    // Every case answers the confirm question first. No ends with that question alone; Yes goes on
    // to the checks, whose message comes second. A category index of -1 is no choice. 1977-12-31
    // and the unset 1001-01-01 are refused as dates. A penalty too long to keep is refused like
    // one that is no amount.
    const struct {
        const char* name;
        int answer;
        int category;
        QDate date;
        const char* penalty;
        const char* message;  // "" no message after the question
    } cases[] = {
        {"No", vbNo, 0, QDate(2026, 12, 1), "", ""},
        {"no category", vbYes, -1, QDate(2026, 12, 1), "", "请确定合同中止类型"},
        {"1977-12-31", vbYes, 0, QDate(1977, 12, 31), "", "请输入合法的中止日期"},
        {"date left at 1001-01-01", vbYes, 0, QDate(1001, 1, 1), "", "请输入合法的中止日期"},
        {"a penalty that is no amount", vbYes, 0, QDate(2026, 12, 1), "12a", "请输入正确的违约金金额！"},
        {"a penalty too large to keep", vbYes, 0, QDate(2026, 12, 1), "12345678901234", "请输入正确的违约金金额！"},
    };
    openExpiry(kNumber, [&](Expiry& f) {
        // Write-off is ticked for every case, so a refusal that still wrote would delete the
        // instalment.
        f.Check1->setChecked(true);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Cleared per case so first() is this click's question.
            doubles().boxes->shown.clear();
            answer({c.answer});
            f.Combo1->setCurrentIndex(c.category);
            f.DTPicker1->setDate(c.date);
            f.Text3->setText(QString::fromUtf8(c.penalty));
            f.Command1->click();
            EXPECT_EQ(doubles().boxes->shown.first().text, QStringLiteral("是否确认要中止合同"));
            const QString message = QString::fromUtf8(c.message);
            EXPECT_EQ(shownTexts().size(), message.isEmpty() ? 1 : 2);
            if (!message.isEmpty()) {
                EXPECT_EQ(shownTexts().last(), message);
            }
        }
    });
    // After every case the state is as loaded and the instalment remains.
    EXPECT_EQ(contractRow(kNumber).text("合同状态"), QStringLiteral("履行中"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同付款计划表")), 1);
}

TEST_F(ExpiryTest, ConfirmWritesTheRowAndTheListRow)
{
    // Category index 0 ends the contract as 履行完成; the other indices here give 中止. An empty reason
    // or penalty is stored as NULL. Penalty dates of 1001-01-01 and 1978-01-01 are not stored,
    // while 1978-01-02 is.
    const struct {
        int category;
        const char* state;
        QDate penaltyDate;
        bool penaltyDateStored;
        const char* reason;
        const char* penalty;
    } cases[] = {
        {0, "履行完成", QDate(1001, 1, 1), false, "", ""},
        {7, "中止", QDate(1978, 1, 1), false, "双方同意", "1200"},
        {4, "中止", QDate(1978, 1, 2), true, "", "0.5"},
        {1, "中止", QDate(2026, 12, 1), true, "", ""},
    };
    addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"),
                {{"合同金额", "10000"}});
    const qint64 id = idOf(kNumber);
    // The list shows the contract in its current row; listed whole, it
    // keeps it whatever its end.
    auto* list = Forms::get<frmCorvane>();
    list->Show();
    list->Option2->setChecked(true);
    list->Command1->click();
    ASSERT_EQ(list->MSFlexGrid1->Rows(), 2);
    list->MSFlexGrid1->setRow(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        openExpiry(kNumber, [&](Expiry& f) {
            answer({vbYes});
            f.Combo1->setCurrentIndex(c.category);
            f.DTPicker1->setDate(QDate(2026, 12, 5));
            f.Text2->setText(QString::fromUtf8(c.reason));
            // Index 1 of Combo2 is stored as 收取违约金.
            f.Combo2->setCurrentIndex(1);
            f.Text3->setText(QString::fromUtf8(c.penalty));
            f.DTPicker2->setDate(c.penaltyDate);
            // Check2 is ticked and Check1 is not, so each case stores 合同续签 1 and 余款勾销 0.
            f.Check2->setChecked(true);
            f.Command1->click();
            // The window stays open with its inputs.
            EXPECT_TRUE(f.isLoaded());
            EXPECT_EQ(f.Combo1->currentIndex(), c.category);
        });
        const Row r = contractRow(kNumber);
        EXPECT_EQ(r.text("合同状态"), QString::fromUtf8(c.state));
        EXPECT_EQ(r.text("中止类别"), plans::terminationCategories()[c.category]);
        EXPECT_EQ(toDate(r.value("合同中止日期")), QDate(2026, 12, 5));
        EXPECT_EQ(r.isNull("中止原因"), QString::fromUtf8(c.reason).isEmpty());
        EXPECT_EQ(r.isNull("违约金"), QString::fromUtf8(c.penalty).isEmpty());
        EXPECT_EQ(r.isNull("违约金收付日期"), !c.penaltyDateStored);
        EXPECT_EQ(r.text("违约金处理方式"), QStringLiteral("收取违约金"));
        EXPECT_EQ(r.value("余款勾销").toInt(), 0);
        EXPECT_EQ(r.value("合同续签").toInt(), 1);
        // The list row shows the new date and state without the list being read again.
        EXPECT_EQ(list->MSFlexGrid1->TextMatrix(1, frmCorvane::Col::合同中止日期), QStringLiteral("2026-12-05"));
        EXPECT_EQ(list->MSFlexGrid1->TextMatrix(1, frmCorvane::Col::合同状态), QString::fromUtf8(c.state));
    }
    // 1200 typed comes back as 1200.00.
    exec(QStringLiteral("UPDATE 合同信息 SET 违约金 = ? WHERE id = ?"), {QStringLiteral("1200"), id});
    openExpiry(kNumber, [](Expiry& f) { EXPECT_EQ(f.Text3->text(), QStringLiteral("1200.00")); });
}

// After an end and a renewal at expiry the list shows what listing it again
// would, without being listed again: the contract ended leaves the contracts
// in performance, its renewal comes in.
TEST_F(ExpiryTest, TheListFollowsAnEndAndARenewalAtExpiry)
{
    // The list opens on D01's contracts in performance, with the two contracts in rows 1 and 2.
    addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"),
                {{"合同名称", "甲"}, {"合同期限", 12}, {"合同终止日期", QDate(2026, 12, 31)}});
    addContract(QStringLiteral("OTHER"), QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"),
                {{"合同名称", "旧"}});
    auto* list = Forms::get<frmCorvane>();
    list->Show();  // 全部履行中合同 of D01
    const FlexGrid& g = *list->MSFlexGrid1;
    ASSERT_EQ(g.Rows(), 3);
    // Behind the list's back: a list read again whole would show it.
    exec(QStringLiteral("UPDATE 合同信息 SET 合同名称 = '改' WHERE 合同编号 = 'OTHER'"));
    list->MSFlexGrid1->setRow(1);
    // These checks run when the list's Command9 opens the window on its current row, below.
    onModal<frm合同到期处理>([&](frm合同到期处理& f) {
        answer({vbYes});
        f.Combo1->setCurrentIndex(0);
        f.DTPicker1->setDate(QDate(2026, 12, 5));
        f.Check2->setChecked(true);
        f.Command1->click();
        EXPECT_EQ(g.Rows(), 2) << "the ended contract stays listed";
        answer({vbYes});
        f.Command3->click();
    });
    // After the end and the renewal, the grid holds OTHER with the name 旧, which shows the list
    // was not read again. It also holds the renewal 甲(续) in 签约中, numbered 2 in 序, and the count
    // label follows.
    list->Command9->click();
    ASSERT_EQ(contractRow(kNumber).text("合同状态"), QStringLiteral("履行完成"));
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(1, frmCorvane::Col::合同编号), QStringLiteral("OTHER"));
    EXPECT_EQ(g.TextMatrix(1, frmCorvane::Col::合同名称), QStringLiteral("旧"));
    EXPECT_EQ(g.TextMatrix(2, frmCorvane::Col::合同名称), QStringLiteral("甲(续)"));
    EXPECT_EQ(g.TextMatrix(2, frmCorvane::Col::合同状态), QStringLiteral("签约中"));
    EXPECT_EQ(g.TextMatrix(2, frmCorvane::Col::序), QStringLiteral("2"));
    EXPECT_EQ(list->Label1[2]->text(), QStringLiteral("共有 2 份合同"));
}

// The penalty typed or pasted is stored only when its box holds wholly an
// amount; anything else is refused in the window's words and nothing changes.
TEST_F(ExpiryTest, ThePenaltyIsTakenOnlyWhenWhollyAnAmountTypedOrPasted)
{
    // kMoneyBoxTexts pairs each text with its cents when the text is wholly an amount, and with
    // none otherwise. Each text is tried both typed and pasted over the selected old text.
    addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"),
                {{"合同金额", "10000"}});
    for (const bool pasted : {false, true})
        for (const auto& c : kMoneyBoxTexts) {
            const auto trace = ::testing::Message() << (pasted ? "pasted " : "typed ") << c.text;
            // Each try starts with no penalty and the contract in performance, so a refusal shows
            // as nothing changed.
            exec(QStringLiteral("UPDATE 合同信息 SET 违约金 = NULL, 合同状态 = '履行中'"));
            openExpiry(kNumber, [&](Expiry& f) {
                doubles().boxes->shown.clear();
                answer({vbYes});
                f.Combo1->setCurrentIndex(7);
                f.DTPicker1->setDate(QDate(2026, 12, 5));
                QApplication::setActiveWindow(&f);
                f.Text3->setFocus();
                f.Text3->selectAll();
                if (pasted) pasteInto(*f.Text3, QString::fromUtf8(c.text));
                else typeAtFocus(f, QString::fromUtf8(c.text));
                f.Command1->click();
                // A text that is taken shows only the question; a refused one shows the penalty
                // refusal as the second message.
                if (c.cents) {
                    EXPECT_EQ(shownTexts().size(), 1) << trace;
                } else {
                    EXPECT_EQ(shownTexts().value(1), QStringLiteral("请输入正确的违约金金额！")) << trace;
                }
            });
            const Row r = contractRow(kNumber);
            if (c.cents) {
                EXPECT_EQ(centsOf(r.value("违约金")), c.cents) << trace;
            } else {
                EXPECT_TRUE(r.isNull("违约金")) << trace;
                EXPECT_EQ(r.text("合同状态"), QStringLiteral("履行中")) << trace;
            }
        }
}

TEST_F(ExpiryTest, WriteOffDeletesOnlyWhollyUnpaidInstalmentsAndOnlyWithTheUpdate)
{
    addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"),
                {{"合同金额", "10000"}});
    // One instalment is wholly unpaid and one has 2000 of 5000 left, a balance of 7000. A
    // write-off deletes only the first.
    const qint64 unpaid = addPaymentInstalment(kNumber, QStringLiteral("5000"), QStringLiteral("5000"));
    const qint64 partly = addPaymentInstalment(kNumber, QStringLiteral("5000"), QStringLiteral("2000"));
    const auto confirm = [&](Expiry& f) {
        EXPECT_TRUE(f.Check1->isEnabled());
        f.Check1->setChecked(true);
        f.Combo1->setCurrentIndex(0);
        f.DTPicker1->setDate(QDate(2026, 12, 5));
        answer({vbYes});
        f.Command1->click();
    };

    // The update fails after the deletion: the deletion goes back with it.
    failEvery(QStringLiteral("UPDATE"), QStringLiteral("合同信息"));
    openExpiry(kNumber, confirm);
    EXPECT_EQ(doubles().boxes->shown.last().title, QStringLiteral("提示"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同付款计划表")), 2);
    EXPECT_EQ(contractRow(kNumber).text("合同状态"), QStringLiteral("履行中"));
    // PostgreSQL's DROP TRIGGER needs the table named; the other engine is given the trigger's
    // name alone.
    exec(QStringLiteral("DROP TRIGGER injected") + (testingOnPostgres() ? QStringLiteral(" ON 合同信息") : QString()));

    openExpiry(kNumber, [&](Expiry& f) {
        EXPECT_EQ(f.Text1[4]->text(), QStringLiteral("7000.00"));
        confirm(f);
        // The window stays open: it shows the balance that is left, not the one it opened with.
        EXPECT_EQ(f.Text1[4]->text(), QStringLiteral("2000.00"));
        EXPECT_EQ(f.Text1[5]->text(), QStringLiteral("8000.00"));
    });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同付款计划表 WHERE ID = ?"), {unpaid}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同付款计划表 WHERE ID = ?"), {partly}), 1);
    EXPECT_EQ(contractRow(kNumber).value("余款勾销").toInt(), 1);
}

// The window shows and writes off the plan of the contract's category. A
// receipt never lowers its instalment's 余额, so what is left of a receipt
// instalment is its 余额 less what its receipts hold. The write-off takes
// the instalments nothing settled; one stays once any money refers to it,
// even 0.00. Rows of the other plan under the same number neither count nor go.
TEST_F(ExpiryTest, TheBalanceAndTheWriteOffAreOfTheContractsOwnPlan)
{
    using plans::PlanKind;
    // T1 contracts work on the payment plan and T2 on the receipt plan. Each case also seeds an
    // instalment of the other plan that must neither count nor go.
    const struct {
        const char* type;
        PlanKind own, other;
    } cases[] = {{"T1", PlanKind::Payment, PlanKind::Receipt}, {"T2", PlanKind::Receipt, PlanKind::Payment}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const QString number = QStringLiteral("HT-%1").arg(++n);
        addContract(number, QStringLiteral("D01"), QString::fromUtf8(c.type), QStringLiteral("履行中"),
                    {{"合同金额", "10000"}});
        const bool receipts = c.own == PlanKind::Receipt;
        // The balance seen is the unsettled 4000, plus 2000 left of the partly settled 5000, plus
        // the 1000 of the instalment with a 0 record, 7000 in all. The write-off takes only the
        // unsettled one, leaving 3000.
        const qint64 unsettled = addInstalment(c.own, number, QStringLiteral("4000"), QStringLiteral("4000"));
        // 3000 of 5000 settled: a payment lowers the 余额, receipts are recorded against it.
        const qint64 partly = addInstalment(c.own, number, QStringLiteral("5000"),
                                            receipts ? QStringLiteral("5000") : QStringLiteral("2000"));
        // For receipts the 余额 stays 5000 and two receipts hold the 3000; for payments the 余额 is
        // already 2000 and one payment of 3000 is recorded.
        if (receipts) {
            addMoney(c.own, partly, QStringLiteral("1000"));
            addMoney(c.own, partly, QStringLiteral("2000"));
        } else {
            addMoney(c.own, partly, QStringLiteral("3000"));
        }
        const qint64 zero = addInstalment(c.own, number, QStringLiteral("1000"), QStringLiteral("1000"));
        // A record of 0 keeps this instalment from the write-off, though its 1000 still counts in
        // the balance.
        addMoney(c.own, zero, QStringLiteral("0"));
        const qint64 foreign = addInstalment(c.other, number, QStringLiteral("900"), QStringLiteral("900"));
        bool ran = false;
        openExpiry(number, [&](Expiry& f) {
            ran = true;
            EXPECT_EQ(f.Text1[4]->text(), QStringLiteral("7000.00"));
            EXPECT_EQ(f.Text1[5]->text(), QStringLiteral("3000.00"));
            ASSERT_TRUE(f.Check1->isEnabled());
            f.Check1->setChecked(true);
            f.Combo1->setCurrentIndex(0);
            f.DTPicker1->setDate(QDate(2026, 12, 5));
            answer({vbYes});
            f.Command1->click();
            EXPECT_EQ(f.Text1[4]->text(), QStringLiteral("3000.00"));
            EXPECT_EQ(f.Text1[5]->text(), QStringLiteral("7000.00"));
        });
        EXPECT_TRUE(ran);
        // planTable gives the table each plan kind is kept in.
        const QString own = plans::planTable(c.own).table, other = plans::planTable(c.other).table;
        const auto stays = [&](const QString& table, qint64 id) {
            return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = ?").arg(table), {id}) == 1;
        };
        EXPECT_FALSE(stays(own, unsettled));
        EXPECT_TRUE(stays(own, partly));
        EXPECT_TRUE(stays(own, zero));
        EXPECT_TRUE(stays(other, foreign));
        EXPECT_EQ(contractRow(number).value("余款勾销").toInt(), 1);
    }

    // A receipt plan wholly collected leaves no balance to write off.
    addContract(QStringLiteral("HT-9"), QStringLiteral("D01"), QStringLiteral("T2"), QStringLiteral("履行中"),
                {{"合同金额", "1000"}});
    const qint64 collected =
        addInstalment(PlanKind::Receipt, QStringLiteral("HT-9"), QStringLiteral("1000"), QStringLiteral("1000"));
    addMoney(PlanKind::Receipt, collected, QStringLiteral("600"));
    addMoney(PlanKind::Receipt, collected, QStringLiteral("400"));
    // 1000 received in two receipts against a 余额 of 1000 leaves 0.00, so Check1 is off.
    openExpiry(QStringLiteral("HT-9"), [&](Expiry& f) {
        EXPECT_EQ(f.Text1[4]->text(), QStringLiteral("0.00"));
        EXPECT_EQ(f.Text1[5]->text(), QStringLiteral("0"));
        EXPECT_FALSE(f.Check1->isEnabled());
    });
}

TEST_F(ExpiryTest, AContractDeletedMeanwhileIsReportedNotConfirmed)
{
    // The row is deleted while the window is open, so the confirm finds no contract and says so in
    // a 提示 box.
    addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"));
    openExpiry(kNumber, [&](Expiry& f) {
        exec(QStringLiteral("DELETE FROM 合同信息"));
        f.Combo1->setCurrentIndex(0);
        f.DTPicker1->setDate(QDate(2026, 12, 5));
        answer({vbYes});
        f.Command1->click();
        EXPECT_EQ(doubles().boxes->shown.last().title, QStringLiteral("提示"));
        EXPECT_TRUE(doubles().boxes->shown.last().text.contains(QStringLiteral("该合同已被删除")));
    });
}

// Another workstation ends the contract after the window loaded it: this
// 确定 writes nothing (its write-off neither) and says so; a second 确定 of
// the window's own is held to what it wrote itself.
TEST_F(ExpiryTest, AContractEndedMeanwhileIsNotOverwritten)
{
    // The other connection ends the contract inside a block, so it goes out of scope before this
    // window confirms.
    addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"),
                {{"合同金额", "10000"}});
    const qint64 unpaid = addPaymentInstalment(kNumber, QStringLiteral("5000"), QStringLiteral("5000"));
    openExpiry(kNumber, [&](Expiry& f) {
        {
            const auto workstation = openSecondConnection(QStringLiteral("other"));
            ASSERT_TRUE(
                executeQuiet(workstation->db(),
                             QStringLiteral("UPDATE 合同信息 SET 合同状态 = '中止', 中止类别 = '其他原因', "
                                            "中止原因 = '双方同意', 合同中止日期 = '2026-11-30' WHERE 合同编号 = ?"),
                             {kNumber}));
        }
        // Write-off is ticked, so the refusal must also leave the unpaid instalment.
        f.Check1->setChecked(true);
        f.Combo1->setCurrentIndex(0);
        f.DTPicker1->setDate(QDate(2026, 12, 5));
        answer({vbYes});
        f.Command1->click();
        EXPECT_TRUE(
            doubles().boxes->shown.last().text.contains(QStringLiteral("该合同已被他人修改，请重新打开本窗口！")));
    });
    const Row r = contractRow(kNumber);
    EXPECT_EQ(r.text("中止原因"), QStringLiteral("双方同意"));
    EXPECT_EQ(toDate(r.value("合同中止日期")), QDate(2026, 11, 30));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同付款计划表 WHERE ID = ?"), {unpaid}), 1);

    doubles().boxes->shown.clear();
    // A fresh window loads the ended state. Two confirms in a row both pass, and the second is not
    // taken for another's change.
    openExpiry(kNumber, [&](Expiry& f) {
        f.Text2->setText(QStringLiteral("提前结束"));
        for (int i = 0; i < 2; ++i) {
            answer({vbYes});
            f.Command1->click();
        }
    });
    EXPECT_EQ(contractRow(kNumber).text("中止原因"), QStringLiteral("提前结束"));
    EXPECT_FALSE(shownTexts().join(QString()).contains(QStringLiteral("该合同已被他人修改")));
}

// Another workstation renews the contract while this window is open: ending
// it as not renewed is refused and writes nothing; with the box ticked it
// is ended. And when the renewal is being stored at the moment of 确定, the
// end waits for it rather than storing 合同续签 = 0 beside it.
TEST_F(ExpiryTest, AnEndSeesARenewalMadeMeanwhile)
{
    addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"));
    const qint64 id = idOf(kNumber);
    // The renewal is made on a second connection after the window loaded, with Check2 unticked.
    openExpiry(kNumber, [&](Expiry& f) {
        {
            const auto workstation = openSecondConnection(QStringLiteral("renewing"));
            ASSERT_EQ(
                plans::renewContract(workstation->db(), id, QDate(2026, 12, 31), kExpiryToday, QStringLiteral("E002"))
                    .kind,
                plans::RenewalOutcome::Done);
        }
        f.Combo1->setCurrentIndex(0);
        f.DTPicker1->setDate(QDate(2026, 12, 31));
        answer({vbYes});
        f.Command1->click();
        EXPECT_EQ(shownTexts().last(), QStringLiteral("该合同已经续签，请勾选合同续签后再确定！"));
        EXPECT_EQ(contractRow(kNumber).text("合同状态"), QStringLiteral("履行中"));
        // The refusal leaves 合同续签 NULL and the state as loaded.
        EXPECT_TRUE(contractRow(kNumber).isNull("合同续签"));
        // Ticked, the same window's confirm ends the contract as renewed.
        f.Check2->setChecked(true);
        answer({vbYes});
        f.Command1->click();
    });
    EXPECT_EQ(contractRow(kNumber).text("合同状态"), QStringLiteral("履行完成"));
    EXPECT_EQ(contractRow(kNumber).text("合同续签"), QStringLiteral("1"));

    const QString racing = QStringLiteral("HT-2");
    addContract(racing, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"));
    // This workstation, kept waiting, gives up soon; the renewing one's
    // statements take the time they need.
    const auto workstation = openSecondConnection(QStringLiteral("renewing"));
    // ReopenInPlace applies the 500 ms command timeout to this connection; the assert expects no
    // valid error back.
    SetCommandTimeoutMs(500);
    ASSERT_FALSE(ReopenInPlace().isValid());
    doubles().boxes->shown.clear();
    openExpiry(racing, [&](Expiry& f) {
        f.Combo1->setCurrentIndex(0);
        f.DTPicker1->setDate(QDate(2026, 12, 31));
        bool ended = false;
        // The hook fires as the renewing connection is about to insert the renewal row. The
        // confirm is pressed then, once, so it meets a renewal still being stored.
        setStatementFaultHook([&](const QString& sql) -> std::optional<DriverFault> {
            if (!ended && sql.startsWith(QStringLiteral("INSERT INTO 合同信息"))) {
                ended = true;
                answer({vbYes});
                f.Command1->click();
            }
            return std::nullopt;
        });
        const auto renewal = plans::renewContract(workstation->db(), idOf(racing), QDate(2026, 12, 31), kExpiryToday,
                                                  QStringLiteral("E002"));
        setStatementFaultHook(nullptr);
        EXPECT_TRUE(ended);
        EXPECT_EQ(renewal.kind, plans::RenewalOutcome::Done) << renewal.error.description.toStdString();
    });
    // The end does not store 合同续签 0 beside the renewal, and the contract stays in performance.
    const Row r = contractRow(racing);
    EXPECT_FALSE(!r.isNull("合同续签") && r.text("合同续签") == QStringLiteral("0"))
        << "ended as not renewed beside its renewal";
    EXPECT_EQ(r.text("合同状态"), QStringLiteral("履行中"));
}

// ---------------------------------------------------------------- renewal

TEST_F(ExpiryTest, RenewalButtonFollowsTheBoxAndTheLink)
{
    // Command3 follows Check2 and is off once any contract names this one in 对应续约合同编号. The link is
    // looked at again on ticking.
    addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"));
    openExpiry(kNumber, [&](Expiry& f) {
        EXPECT_FALSE(f.Command3->isEnabled());
        f.Check2->setChecked(true);
        EXPECT_TRUE(f.Command3->isEnabled());
        f.Check2->setChecked(false);
        EXPECT_FALSE(f.Command3->isEnabled());
        addContract(QStringLiteral("2026-0000001"), QStringLiteral("D01"), QStringLiteral("T1"),
                    QStringLiteral("签约中"), {{"对应续约合同编号", kNumber}});
        f.Check2->setChecked(true);
        EXPECT_FALSE(f.Command3->isEnabled());
    });
}

TEST_F(ExpiryTest, RenewalMakesTheNewContract)
{
    // The old contract's term is 6 months with 字 月. The renewal runs from the termination date,
    // 2024-03-31, to 2024-09-30 and is numbered in that date's year.
    addContract(QStringLiteral("2023-0000007"), QStringLiteral("D02"), QStringLiteral("T1"), QStringLiteral("履行中"),
                {{"合同名称", "A"},
                 {"对方单位", "恒达"},
                 {"对方开户行", "工行"},
                 {"对方帐号", "6222"},
                 {"是否是合格供方", 1},
                 {"合格供方代码", "S001"},
                 {"合同期限", 6},
                 {"字", "月"},
                 {"主要条款", "条款"},
                 {"合同金额", "12345.67"},
                 {"签约人", "张伟"},
                 {"对方签约人", "李四"},
                 {"合同终止日期", QDate(2024, 3, 1)}});
    // Highest serial of 2024 is 41; 42 is taken by a number typed by hand.
    addContract(QStringLiteral("GC-00000041"), QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"),
                {{"年份", 2024}, {"流水号", 41}});
    // Serial 41 is the highest 流水号 of 2024, and 2024-0000042 exists without one, so the renewal
    // takes 43.
    addContract(QStringLiteral("2024-0000042"), QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"));
    // A later year's serials do not count.
    addContract(QStringLiteral("2025-0000100"), QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"),
                {{"年份", 2025}, {"流水号", 100}});

    openExpiry(
        QStringLiteral("2023-0000007"),
        [&](Expiry& f) {
            f.Check2->setChecked(true);
            // No, then a date not entered.
            answer({vbNo});
            f.Command3->click();
            EXPECT_EQ(shownTexts(), (QStringList{"请确认：\n续签2023-0000007 A合同"}));
            answer({vbYes});
            f.DTPicker1->setDate(QDate(1001, 1, 1));
            f.Command3->click();
            EXPECT_EQ(shownTexts().last(), QStringLiteral("请输入原合同的中止日期"));
            // The refused renewal adds no row; the four seeded contracts remain.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同信息")), 4);

            answer({vbYes});
            f.DTPicker1->setDate(QDate(2024, 3, 31));
            f.Command3->click();
            EXPECT_EQ(shownTexts().last(),
                      QStringLiteral("续签合同已经生成，处于签订中状态，你可以从签订中合同中搜索出来"));
            // The cursor double is back to depth 0 once the renewal is done.
            EXPECT_EQ(doubles().cursor->depth, 0);
            // Renewed now: the button does not offer it again.
            EXPECT_FALSE(f.Command3->isEnabled());
        },
        QStringLiteral("A"));

    const Row r = contractRow(QStringLiteral("2024-0000043"));
    ASSERT_EQ(r.text("合同编号"), QStringLiteral("2024-0000043"));
    EXPECT_EQ(r.text("合同名称"), QStringLiteral("A(续)"));
    EXPECT_EQ(r.value("年份").toInt(), 2024);
    EXPECT_EQ(r.value("流水号").toInt(), 43);
    EXPECT_EQ(r.text("合同状态"), QStringLiteral("签约中"));
    EXPECT_EQ(r.text("对应续约合同编号"), QStringLiteral("2023-0000007"));
    // It starts on the termination date; signing and taking effect are
    // the signing steps', once it is approved.
    EXPECT_EQ(toDate(r.value("合同起始日期")), QDate(2024, 3, 31));
    EXPECT_TRUE(r.isNull("合同签订日期"));
    EXPECT_TRUE(r.isNull("合同生效日期"));
    EXPECT_EQ(toDate(r.value("合同终止日期")), QDate(2024, 9, 30));
    // Counterparty, terms, department and signer columns are copied from the old row as stored.
    for (const char* copied : {"对方单位", "对方开户行", "对方帐号", "合格供方代码", "合同类型", "字", "主要条款",
                               "对应部门", "签约人", "对方签约人"})
        EXPECT_EQ(r.text(QString::fromUtf8(copied)),
                  contractRow(QStringLiteral("2023-0000007")).text(QString::fromUtf8(copied)))
            << copied;
    EXPECT_EQ(r.value("是否是合格供方").toInt(), 1);
    EXPECT_EQ(r.value("合同期限").toInt(), 6);
    EXPECT_EQ(r.text("合同金额").toDouble(), 12345.67);
    // CzyDH and updatedate take the fixture's E001 and kExpiryToday.
    EXPECT_EQ(r.text("CzyDH"), QStringLiteral("E001"));
    EXPECT_EQ(toDate(r.value("updatedate")), kExpiryToday);
    EXPECT_TRUE(r.isNull("提交日期"));
    // The old contract is unchanged.
    EXPECT_EQ(contractRow(QStringLiteral("2023-0000007")).text("合同状态"), QStringLiteral("履行中"));
}

TEST_F(ExpiryTest, RenewalIsRefusedOnceRenewedAndPastTheLastSerial)
{
    addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"));
    // Serial 9999999 of 2026 is taken, so a renewal dated in 2026 has no number left and adds no
    // row.
    addContract(QStringLiteral("X-1"), QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"),
                {{"年份", 2026}, {"流水号", 9999999}});
    openExpiry(kNumber, [&](Expiry& f) {
        f.Check2->setChecked(true);
        f.DTPicker1->setDate(QDate(2026, 12, 1));
        answer({vbYes});
        f.Command3->click();
        EXPECT_EQ(shownTexts().last(), QStringLiteral("续签合同编号已用完，请与系统管理员联系"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同信息")), 2);

        // Another clerk renews it while the button is on offer.
        f.DTPicker1->setDate(QDate(2025, 12, 1));
        addContract(QStringLiteral("2025-0000001"), QStringLiteral("D01"), QStringLiteral("T1"),
                    QStringLiteral("签约中"), {{"对应续约合同编号", kNumber}});
        // The new link is not yet seen by the button; it stays on until clicked, and the click
        // refuses and turns it off.
        EXPECT_TRUE(f.Command3->isEnabled());
        answer({vbYes});
        f.Command3->click();
        EXPECT_EQ(shownTexts().last(), QStringLiteral("该合同已经续签，不能重复续签！"));
        EXPECT_FALSE(f.Command3->isEnabled());
    });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同信息")), 3);
}

// A renewal made in the record window links the other way, on the old row;
// it counts here as much as one made here, while it is stored.
TEST_F(ExpiryTest, ARenewalMadeInTheRecordWindowCountsWhileItIsStored)
{
    // Here the old row names its renewal in 对应续约合同编号, the reverse of a renewal made here. Both the
    // button and renewContract treat the contract as renewed.
    addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"));
    const qint64 renewal = addContract(QStringLiteral("GC-00000007"), QStringLiteral("D01"), QStringLiteral("T1"),
                                       QStringLiteral("履行中"));
    exec(QStringLiteral("UPDATE 合同信息 SET 对应续约合同编号 = ? WHERE 合同编号 = ?"),
         {QStringLiteral("GC-00000007"), kNumber});
    openExpiry(kNumber, [&](Expiry& f) {
        f.Check2->setChecked(true);
        EXPECT_FALSE(f.Command3->isEnabled());
        EXPECT_EQ(plans::renewContract(idOf(kNumber), QDate(2026, 12, 31), kExpiryToday, QStringLiteral("E001")).kind,
                  plans::RenewalOutcome::AlreadyRenewed);
        // Ended as not renewed beside its renewal: refused.
        f.Check2->setChecked(false);
        f.Combo1->setCurrentIndex(0);
        f.DTPicker1->setDate(QDate(2026, 12, 31));
        answer({vbYes});
        f.Command1->click();
        EXPECT_EQ(shownTexts().last(), QStringLiteral("该合同已经续签，请勾选合同续签后再确定！"));
    });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同信息")), 2);

    // The renewal itself is not renewed: the link naming it is its predecessor's.
    openExpiry(QStringLiteral("GC-00000007"), [&](Expiry& f) {
        f.Check2->setChecked(true);
        EXPECT_TRUE(f.Command3->isEnabled());
    });

    // Deleted, the renewal no longer holds the contract back.
    exec(QStringLiteral("DELETE FROM 合同信息 WHERE id = ?"), {renewal});
    openExpiry(kNumber, [&](Expiry& f) {
        f.Check2->setChecked(true);
        EXPECT_TRUE(f.Command3->isEnabled());
        f.DTPicker1->setDate(QDate(2026, 12, 31));
        answer({vbYes});
        f.Command3->click();
        EXPECT_EQ(shownTexts().last(),
                  QStringLiteral("续签合同已经生成，处于签订中状态，你可以从签订中合同中搜索出来"));
    });
    // The renewal made here links back to kNumber in the usual direction.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同信息 WHERE 对应续约合同编号 = ?"), {kNumber}), 1);
}

// Workstations renewing one contract at the same moment, some in the record
// window and some at expiry, make one renewal between them.
TEST_F(ExpiryTest, OneContractRenewedAtOnceBothWaysIsRenewedOnce)
{
    // Four connections at once: even ones renew through insertFollowUp, as the record window does,
    // and odd ones through renewContract. Exactly one renewal is inserted and the other three are
    // refused as already renewed.
    const qint64 old = addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"),
                                   {{"合同名称", "保洁"}});
    std::atomic<int> renewed{0}, refused{0};
    atOnce(4, [&](const QSqlDatabase& db, int t) {
        if (t % 2 == 0) {
            contract::FollowUp f;
            f.renewal = true;
            f.fromId = old;
            f.contract.automatic = true;
            f.contract.prefix = QStringLiteral("GC");
            f.contract.columns = {{QStringLiteral("合同名称"), QStringLiteral("保洁")},
                                  {QStringLiteral("合同类型"), QStringLiteral("T1")},
                                  {QStringLiteral("对应部门"), QStringLiteral("D01")}};
            const auto out = contract::insertFollowUp(db, f);
            if (out.kind == contract::FollowUpOutcome::Inserted) ++renewed;
            else if (out.kind == contract::FollowUpOutcome::AlreadyRenewed) ++refused;
        } else {
            const auto out = plans::renewContract(db, old, QDate(2026, 12, 31), kExpiryToday, QStringLiteral("E"));
            if (out.kind == plans::RenewalOutcome::Done) ++renewed;
            else if (out.kind == plans::RenewalOutcome::AlreadyRenewed) ++refused;
        }
    });
    EXPECT_EQ(renewed.load(), 1);
    EXPECT_EQ(refused.load(), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同信息")), 2);
}

// A renewal whose term from the termination date would end past the last
// date every engine keeps is refused, not stored without its end.
TEST_F(ExpiryTest, ARenewalEndingPastTheLastDateKeptIsRefused)
{
    // A one-month term from 9999-12-31 would end past the last kept date and is refused. From
    // 9999-11-30 it ends on 9999-12-30 and is stored as 9999-0000001.
    addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"),
                {{"合同期限", 1}, {"字", "月"}});
    openExpiry(kNumber, [&](Expiry& f) {
        f.Check2->setChecked(true);
        f.DTPicker1->setDate(QDate(9999, 12, 31));
        answer({vbYes});
        f.Command3->click();
        EXPECT_EQ(shownTexts().last(),
                  QStringLiteral("续签合同的终止日期超出系统能保存的日期，请核对中止日期和原合同的合同期限"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同信息")), 1);
        f.DTPicker1->setDate(QDate(9999, 11, 30));
        answer({vbYes});
        f.Command3->click();
    });
    const Row r = contractRow(QStringLiteral("9999-0000001"));
    EXPECT_EQ(toDate(r.value("合同起始日期")), QDate(9999, 11, 30));
    EXPECT_EQ(toDate(r.value("合同终止日期")), QDate(9999, 12, 30));
}

// Clerks renewing contracts of one year at the same moment on several
// workstations get distinct numbers.
TEST_F(ExpiryTest, RenewalsAtOnceGetDistinctNumbers)
{
    // Sixteen contracts, renewed four per connection into 2026, must get serials 1 to 16 without
    // gap or repeat, each numbered as renewalNumber gives.
    constexpr int kThreads = 4, kEach = 4;
    std::vector<qint64> ids;
    for (int i = 0; i < kThreads * kEach; ++i)
        ids.push_back(addContract(QStringLiteral("OLD-%1").arg(i), QStringLiteral("D01"), QStringLiteral("T1"),
                                  QStringLiteral("履行中")));
    std::atomic<int> failures{0};
    atOnce(kThreads, [&](const QSqlDatabase& db, int t) {
        for (int i = 0; i < kEach; ++i)
            if (plans::renewContract(db, ids[size_t(t * kEach + i)], QDate(2026, 6, 30), kExpiryToday,
                                     QStringLiteral("E"))
                    .kind != plans::RenewalOutcome::Done)
                ++failures;
    });
    EXPECT_EQ(failures.load(), 0);
    const auto rows =
        selectRows(QStringLiteral("SELECT 合同编号, 流水号 FROM 合同信息 WHERE 年份 = ? ORDER BY 流水号"), {2026});
    ASSERT_TRUE(rows);
    ASSERT_EQ(int(rows->size()), kThreads * kEach);
    for (int i = 0; i < int(rows->size()); ++i) {
        EXPECT_EQ((*rows)[size_t(i)].value(1).toInt(), i + 1);
        EXPECT_EQ((*rows)[size_t(i)].text(0), plans::renewalNumber(2026, i + 1));
    }
}

// Left empty, 中止原因, 违约金 and an early penalty date are stored as NULL,
// while an unchosen penalty handling is an empty text; boxes never typed
// into included.
TEST_F(ExpiryTest, EmptyTerminationValuesAreStoredColumnByColumn)
{
    // Every termination column starts filled, so the checks show endContract writing each one.
    exec(
        QStringLiteral("INSERT INTO 合同信息 (合同编号, 合同状态, 中止原因, 违约金处理方式, 违约金, 违约金收付日期) "
                       "VALUES ('HT-Z', '履行中', 'x', 'x', 1, '2020-01-01')"));
    const qint64 id =
        selectFirst(QStringLiteral("SELECT id FROM 合同信息 WHERE 合同编号 = 'HT-Z'"))->value(0).toLongLong();
    // Only state, category and date are set; the rest of Termination stays as constructed.
    plans::Termination t;
    t.state = QStringLiteral("履行完成");
    t.category = QStringLiteral("合同到期");
    t.terminationDate = QDate(2026, 12, 10);
    ASSERT_EQ(plans::endContract(id, t).kind, plans::TerminationOutcome::Done);
    const struct {
        const char* column;
        const char* value;
    } columns[] = {
        {"中止原因", nullptr},       {"违约金处理方式", ""}, {"违约金", nullptr},
        {"违约金收付日期", nullptr}, {"余款勾销", "0"},      {"合同续签", "0"},
    };
    // stored(nullptr) stands for NULL and stored("") for an empty text.
    for (const auto& c : columns) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(
            storedText(QStringLiteral("SELECT %1 FROM 合同信息 WHERE id = ?").arg(QString::fromUtf8(c.column)), {id}),
            stored(c.value));
    }
}

TEST_F(ExpiryTest, EveryBoxTakesNoMoreThanItsColumnHolds)
{
    addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"));
    openExpiry(kNumber, [&](Expiry& f) {
        // An empty join means no box takes more than its column holds.
        EXPECT_EQ(inputProblems(&f, {{"Text2", "合同信息.中止原因"}}, {"Text3"}).join(u'\n').toStdString(), "");
    });
}

// The window from the keyboard: 中止日期 typed whole over its text is the
// date written, text that is no date is refused in the window's words, and
// Enter on 确定 and 退出 presses them.
TEST_F(ExpiryTest, TheEndDateIsTypedWholeAndTheButtonsTakeEnter)
{
    // 合同中止日期 is stored as 1001-11-27, so a refused typed date can be seen to leave it in place.
    addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"),
                {{"合同金额", "10000"}, {"合同中止日期", QDate(1001, 11, 27)}});
    bool ran = false;
    openExpiry(kNumber, [&](Expiry& f) {
        ran = true;
        QApplication::setActiveWindow(f.window());
        f.Combo1->setCurrentIndex(1);
        f.DTPicker1->setFocus(Qt::TabFocusReason);
        f.DTPicker1->selectAll();
        // Month 13 is refused on Tab in the window's words; the date is kept and the keyboard
        // stays on the picker.
        typeAtFocus(f, QStringLiteral("2026-13-27"));
        pressKeysAtFocus(f, {Qt::Key_Tab});
        EXPECT_EQ(doubles().boxes->texts(), QStringList{QStringLiteral("请输入正确的中止日期")});
        EXPECT_EQ(f.DTPicker1->date(), QDate(1001, 11, 27));
        EXPECT_EQ(keyboardAt(f), f.DTPicker1);
        f.DTPicker1->selectAll();
        typeAtFocus(f, QStringLiteral("2026-11-27"));
        pressKeysAtFocus(f, {Qt::Key_Tab});
        EXPECT_EQ(f.DTPicker1->date(), QDate(2026, 11, 27));
        answer({vbYes});
        f.Command1->setFocus(Qt::TabFocusReason);
        // Enter on the focused Command1 confirms and writes the typed date; Enter on Command2 then
        // closes the window.
        pressKeysAtFocus(f, {Qt::Key_Return});
        EXPECT_EQ(toDate(contractRow(kNumber).value("合同中止日期")), QDate(2026, 11, 27));
        f.Command2->setFocus(Qt::TabFocusReason);
        pressKeysAtFocus(f, {Qt::Key_Return});
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(Forms::isLoaded<Expiry>());
}

// A renewal is numbered past a number that a deleted contract's instalments
// still name: the renewal never shows them as its own.
TEST_F(ExpiryTest, ARenewalIsNumberedPastANumberLeftRowsStillName)
{
    // An instalment still names 2026-0000001 with no contract of that number, so the renewal dated
    // in 2026 skips to 0000002.
    const qint64 id = addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"));
    exec(QStringLiteral("INSERT INTO 合同付款计划表 (合同编号, 付款金额, 余额) VALUES ('2026-0000001', 100, 100)"));
    const auto renewal = plans::renewContract(id, QDate(2026, 12, 31), kExpiryToday, QStringLiteral("E001"));
    ASSERT_EQ(renewal.kind, plans::RenewalOutcome::Done) << renewal.error.description.toStdString();
    EXPECT_EQ(renewal.number, QStringLiteral("2026-0000002"));
}

// An instalment whose only payment was voided keeps its void record, which
// the payment history lists: the write-off leaves it, as the plan window's
// delete and clear do, rather than leave the record on no instalment.
TEST_F(ExpiryTest, WriteOffKeepsAnInstalmentWithAVoidPayment)
{
    addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("履行中"),
                {{"合同金额", "10000"}});
    // This instalment's only payment record is void. It stays with its record while the unpaid one
    // is written off, and the join finds the record still on an instalment.
    const qint64 voided = addPaymentInstalment(kNumber, QStringLiteral("5000"), QStringLiteral("5000"));
    exec(QStringLiteral("INSERT INTO 合同付款记录 (合同付款计划ID, 付款金额, 作废) VALUES (?, 5000, 1)"), {voided});
    const qint64 unpaid = addPaymentInstalment(kNumber, QStringLiteral("5000"), QStringLiteral("5000"));
    openExpiry(kNumber, [&](Expiry& f) {
        f.Check1->setChecked(true);
        f.Combo1->setCurrentIndex(0);
        f.DTPicker1->setDate(QDate(2026, 12, 5));
        answer({vbYes});
        f.Command1->click();
    });
    EXPECT_EQ(contractRow(kNumber).value("余款勾销").toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同付款计划表 WHERE ID = ?"), {voided}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同付款计划表 WHERE ID = ?"), {unpaid}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同付款记录 r INNER JOIN 合同付款计划表 p ON "
                                   "r.合同付款计划ID = p.ID")),
              1);
}

// Another workstation has recorded a receipt on an instalment and not yet
// committed when this one ends the contract writing off what nothing
// settled: the end waits for the receipt and then keeps that instalment, as
// it keeps one received before.
TEST_F(ExpiryTest, AWriteOffThatWaitsForAReceiptKeepsItsInstalment)
{
    using plans::PlanKind;
    // A T2 contract with two receipt instalments of 100. A second connection records 100 on the
    // first inside an open write transaction.
    const qint64 id = addContract(kNumber, QStringLiteral("D01"), QStringLiteral("T2"), QStringLiteral("履行中"),
                                  {{"合同金额", "200"}});
    const qint64 received = addInstalment(PlanKind::Receipt, kNumber, QStringLiteral("100"), QStringLiteral("100"));
    const qint64 unsettled = addInstalment(PlanKind::Receipt, kNumber, QStringLiteral("100"), QStringLiteral("100"));
    std::atomic<bool> written{false}, committed{false};
    std::thread collecting([&] {
        const auto workstation = openSecondConnection(QStringLiteral("collecting"));
        // The transaction stays open past the insert. written lets the main thread start, and the
        // commit follows only after pauseUntilAnotherWaits returns.
        Transaction tx(workstation->db(), Transaction::Write);
        int records = 0;
        DbError error;
        const bool ok = tx.isActive() &&
                        receipts::insertReceiptRecords(workstation->db(), QStringLiteral("B1"), QStringLiteral("0001"),
                                                       {{received, *plainDecimal(QStringLiteral("100"))}},
                                                       QDateTime(kExpiryToday, QTime(10, 0)), records, error);
        written = true;
        if (ok) pauseUntilAnotherWaits(workstation->db());
        committed = ok && tx.commit();
    });
    while (!written) std::this_thread::yield();
    plans::Termination t;
    t.category = plans::terminationCategories().first();
    t.state = plans::stateAfterEnding(t.category);
    t.terminationDate = QDate(2026, 12, 5);
    t.writeOff = true;
    // endContract starts once the receipt is written but not committed, and the test expects it to
    // wait for the commit.
    const plans::TerminationOutcome ended = plans::endContract(id, t);
    collecting.join();
    ASSERT_TRUE(committed);
    EXPECT_EQ(ended.kind, plans::TerminationOutcome::Done) << ended.error.description.toStdString();
    // Only the unsettled instalment is written off; the received one is kept, as the committed
    // receipt requires.
    EXPECT_EQ(ended.writtenOff, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同收款计划表 WHERE ID = ?"), {received}), 1)
        << "a receipt left on a deleted instalment";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同收款计划表 WHERE ID = ?"), {unsettled}), 0);
}
