// The receipt window on both engines: what it loads and reloads, the
// instalment grid, the invoice lines, the confirmation's roads and the print
// hand-over with the hand-back recorded before the window reloads.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>

#include "ReceiptWindowFixture.h"
#include "bills/Registration.h"
#include "bills/frm增值税发票打印.h"
#include "bills/frm开票项目设置.h"
#include "platform/Amounts.h"
#include "platform/Dates.h"
#include "platform/TextFile.h"
#include "platform/Widgets.h"
#include "receipts/BillPanel.h"
#include "receipts/BillStore.h"
#include "receipts/BillWindowSeams.h"
#include "receipts/Registration.h"
#include "receipts/frm合同收款.h"
#include "testsupport/InputCheck.h"
#include "testsupport/KeyboardDrive.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/Waits.h"

namespace corvane::test {
namespace {

using namespace corvane::receipts;

// Whether the instalment's 选择 cell shows the tick, as the clerk sees it.
bool tickShown(const frm合同收款& w, int row)
{
    const QModelIndex cell = w.MSFlexGrid1->model()->index(row, Plan::选择);
    return !qvariant_cast<QPixmap>(cell.data(Qt::DecorationRole)).isNull();
}

// A modal window in the place of a bill print window, so that the test
// chooses the book and number handed back.
class FakePrintWindow : public Form {};

class ReceiptWindow : public ReceiptWindowTest {
protected:
    void SetUp() override
    {
        ReceiptWindowTest::SetUp();
        if (HasFatalFailure()) return;
        addFeeItem(QStringLiteral("WY02"), QStringLiteral("公共能耗费"), QStringLiteral("物业服务"), 1.5);
        addFeeItem(QStringLiteral("JY01"), QStringLiteral("场地租金"), QStringLiteral("经营收入"));
        exec(QStringLiteral("INSERT INTO 收款方式列表 (收款方式) VALUES ('现金'), ('微信支付'), ('银行转账')"));
        exec(
            QStringLiteral("INSERT INTO 票据类型 (票据类型代号, 票据类型, 无票据编号, 定额) VALUES "
                           "('02', '收款收据', 1, 0), ('01', '增值税普通发票', 0, 0), ('09', '定额发票', 0, 1), "
                           "('03', '电子发票', NULL, 0)"));
        exec(QStringLiteral(
            "INSERT INTO 票据自定义格式 (部门编号, 格式名称, 编号字, 票据管理) VALUES "
            "('D01', '物业收费单', 'ZD', 0), ('D02', '管理处收据', 'ZG', 1), ('D02', '别人的', 'ZX', 0)"));
        addLentBook(QStringLiteral("B1"), QStringLiteral("01"), QStringLiteral("D01"), 11, 5);
        c = addInstalment(QStringLiteral("HT-1"), QDate(2026, 3, 10), QStringLiteral("400.00"));
    }

    static void chooseKind(frm合同收款* w, const QString& text)
    {
        w->Combo2->setCurrentIndex(w->Combo2->findText(text));
        chosen(w->Combo2);
    }
    // The bill panel opened on what is ticked, WY01 on its line, recorded
    // without printing on the first free bill of the first book.
    static void recordNoPrint(frm合同收款* w)
    {
        w->Command5->click();
        w->MSFlexGrid2->setRow(1);
        pick(w, QStringLiteral("XWY01"));
        w->Combo1->setCurrentIndex(0);
        chosen(w->Combo1);
        w->Check6->setChecked(true);
        clickedAsSet(w->Check6);
        w->Combo5->setCurrentIndex(0);
        chosen(w->Combo5);
        w->Command1->click();
    }
    static QStringList itemTexts(const QComboBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
        return out;
    }
    // plan id / time / cents / number / book of every receipt record
    QStringList receipts() const
    {
        QStringList out;
        const auto rows = selectRows(QStringLiteral(
            "SELECT 合同收款计划ID, 收款日期, 收款金额, 票据编号, 入库单编号 FROM 合同收款记录 ORDER BY ID"));
        for (const Row& r : *rows)
            out << QStringList{r.text(0), storedDateTimeText(toDateTime(r.value(1))),
                               QString::number(centsOf(r.value(2)).value_or(-1)), r.text(3), r.text(4)}
                       .join(QLatin1Char('/'));
        return out;
    }
    QString receipt(qint64 plan, const char* cents, const char* number, const char* book) const
    {
        return QStringLiteral("%1/2026-12-10 09:30:15/%2/%3/%4")
            .arg(plan)
            .arg(QString::fromUtf8(cents), QString::fromUtf8(number), QString::fromUtf8(book));
    }
    qint64 c = 0;
};

TEST_F(ReceiptWindow, LoadingFillsTheListsOfTheBillPanel)
{
    exec(QStringLiteral("INSERT INTO 系统设置表 (名称, 值) VALUES ('电子发票接口URL', NULL)"));
    addPost(QStringLiteral("P03"), QStringLiteral("会计"), QStringLiteral("D01"), QStringLiteral("02"));
    exec(QStringLiteral("UPDATE 岗位信息new SET 工号 = '1001' WHERE 岗位代号 = 'P03'"));
    auto* w = open();
    EXPECT_EQ(itemTexts(w->Combo1), (QStringList{"现金", "微信支付", "银行转账"}));
    EXPECT_EQ(w->Combo1->currentIndex(), -1);
    EXPECT_EQ(w->Combo1->itemData(1).toLongLong(),
              count(QStringLiteral("SELECT id FROM 收款方式列表 WHERE 收款方式 = '微信支付'")));
    EXPECT_EQ(itemTexts(w->Combo6), (QStringList{"王芳", "刘洋", "王芳"}));
    EXPECT_EQ(w->Combo6->currentIndex(), 0);  // the user's trimmed name
    EXPECT_EQ(w->Combo7->currentIndex(), 0);
    EXPECT_EQ(itemTexts(w->Combo2),
              (QStringList{"01 增值税普通发票", "02 收款收据", "03 电子发票", "ZG 管理处收据", "ZD 物业收费单"}));
    std::vector<int> kinds;
    for (int i = 0; i < w->Combo2->count(); ++i) kinds.push_back(w->Combo2->itemData(i).toInt());
    EXPECT_EQ(kinds, (std::vector<int>{1, 4, 1, 3, 2}));
    EXPECT_EQ(w->Combo2->currentIndex(), 0);  // no ZPDYPJLX.INI
    EXPECT_TRUE(w->Option2[0]->isEnabled());  // the row is there, its value empty
    EXPECT_TRUE(w->Option2[1]->isChecked());
    EXPECT_EQ(w->panels[1]->text(), "第一管理处 ");
    EXPECT_EQ(w->panels[3]->text(), "收费员 ");
    EXPECT_FALSE(w->Command16->isEnabled());
    EXPECT_FALSE(w->Combo5->isEnabled());
    EXPECT_EQ(w->MSFlexGrid2->Rows(), 1);
    EXPECT_EQ(w->MSFlexGrid2->ColWidth(8), 45);
    EXPECT_EQ(w->MSFlexGrid2->CellBackColor(0, 8), QColor(255, 0, 0));
    for (int col = 10; col < 16; ++col) EXPECT_EQ(w->MSFlexGrid2->ColWidth(col), 0);
    EXPECT_EQ(w->MSFlexGrid1->ColWidth(7), 0);
}

TEST_F(ReceiptWindow, TheBillTypeFileChoosesTheType)
{
    struct Case {
        const char* line;
        int chosen;
    };
    for (const Case& c : {Case{"ZD 物业收费单,x", 4}, Case{"\"02 收款收据\"", 1}, Case{"99 没有", -1}}) {
        ASSERT_TRUE(writeGbkLines(programFolder() + QStringLiteral("/ZPDYPJLX.INI"), {QString::fromUtf8(c.line)}));
        auto* w = open();
        EXPECT_EQ(w->Combo2->currentIndex(), c.chosen) << c.line;
        FormRegistry::instance().unloadAll();
    }
    QFile::remove(programFolder() + QStringLiteral("/ZPDYPJLX.INI"));
}

TEST_F(ReceiptWindow, ActivationReadsOfficeFeeItemsPayerAndInstalments)
{
    exec(QStringLiteral("INSERT INTO SETUPSFXM (DH, XM, 收费类别, 终止日期) VALUES ('OLD', '停用项目', '物业服务', ?)"),
         {kReceiptToday});
    exec(QStringLiteral("INSERT INTO SETUPSFXM (DH, XM) VALUES ('NOCAT', '无类别')"));
    addReceipt(a, QStringLiteral("100.00"));
    addReceipt(a, QStringLiteral("50.00"));
    addReceipt(c, QStringLiteral("450.00"));
    auto* w = open();
    EXPECT_EQ(itemTexts(w->Combo3), QStringList{"GL01 翠湖管理处"});
    EXPECT_EQ(w->Combo3->currentIndex(), 0);
    EXPECT_EQ(w->Text5[0]->text(), "O'Brien 物业");
    EXPECT_EQ(w->Text5[3]->text(), "建设银行 6217");
    EXPECT_EQ(w->TreeView3->topLevelItemCount(), 2);
    EXPECT_EQ(w->TreeView3->topLevelItem(0)->data(0, Qt::UserRole).toString(), "L物业服务");
    EXPECT_EQ(w->TreeView3->topLevelItem(0)->childCount(), 2);
    // JY01's entry, after NOCAT on every engine: an empty category sorts first.
    EXPECT_EQ(w->TreeView3->topLevelItem(1)->child(0)->data(0, Qt::UserRole + 1).toInt(), 3);
    QList<QStringList> rows;
    for (int r = 1; r < w->MSFlexGrid1->Rows(); ++r)
        rows << QStringList{w->MSFlexGrid1->TextMatrix(r, Plan::序), w->MSFlexGrid1->TextMatrix(r, Plan::收款日期),
                            w->MSFlexGrid1->TextMatrix(r, Plan::计划金额),
                            w->MSFlexGrid1->TextMatrix(r, Plan::已收金额), w->MSFlexGrid1->TextMatrix(r, Plan::余额)};
    EXPECT_EQ(rows, (QList<QStringList>{{"1", "2026-01-10", "300.00", "150.00", "150.00"},
                                        {"2", "2026-02-10", "500.00", "0.00", "500.00"},
                                        {"3", "2026-03-10", "400.00", "450.00", "-50.00"}}));

    // Activated again with no bill open: the payer is read again, and a
    // 合计收款 typed for 分摊 stays.
    w->Text5[0]->setText(QStringLiteral("改过的"));
    w->Text3[2]->setText(QStringLiteral("12"));
    w->Form_Activate();
    EXPECT_EQ(w->Text5[0]->text(), "O'Brien 物业");
    EXPECT_EQ(w->Text3[2]->text(), "12");
}

TEST_F(ReceiptWindow, MergedSupplementsShareTheMainContractsInstalments)
{
    addContract(QStringLiteral("HT-1-B1"), QStringLiteral("x"), QStringLiteral("HT-1"), true);
    addContract(QStringLiteral("HT-1-B2"), QStringLiteral("x"), QStringLiteral("HT-1"), false);
    addInstalment(QStringLiteral("HT-1-B1"), QDate(2026, 1, 20), QStringLiteral("70.00"));
    addInstalment(QStringLiteral("HT-1-B2"), QDate(2026, 1, 25), QStringLiteral("80.00"));
    const auto planned = [&](const QString& number) {
        auto* w = open(number);
        QStringList out;
        for (int r = 1; r < w->MSFlexGrid1->Rows(); ++r) out << w->MSFlexGrid1->TextMatrix(r, Plan::计划金额);
        FormRegistry::instance().unloadAll();
        return out;
    };
    EXPECT_EQ(planned(QStringLiteral("HT-1")), (QStringList{"300.00", "70.00", "500.00", "400.00"}));
    EXPECT_EQ(planned(QStringLiteral("HT-1-B1")), (QStringList{"300.00", "70.00", "500.00", "400.00"}));
    EXPECT_EQ(planned(QStringLiteral("HT-1-B2")), QStringList{"80.00"});
}

TEST_F(ReceiptWindow, TickingAndTypingAmounts)
{
    addReceipt(c, QStringLiteral("400.00"));  // settled
    auto* w = open();
    clickPlan(w, 3, Plan::选择);  // a settled instalment cannot be ticked
    EXPECT_FALSE(tickShown(*w, 3));
    clickPlan(w, 2, Plan::本次收款);  // an unticked row opens nothing
    EXPECT_FALSE(w->Text2->isVisibleTo(w));
    EXPECT_EQ(w->MSFlexGrid1->Col(), Plan::选择);

    clickPlan(w, 1, Plan::选择);
    EXPECT_TRUE(tickShown(*w, 1));
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, Plan::本次收款), "300.00");
    EXPECT_TRUE(w->Text2->isVisibleTo(w));
    EXPECT_EQ(w->Text3[2]->text(), "300.00");
    w->Text2->setText(QStringLiteral("120.5"));
    emit w->Text2->returnPressed();
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, Plan::本次收款), "120.5");
    EXPECT_EQ(w->Text3[2]->text(), "120.50");
    EXPECT_EQ(w->Text1[1]->text(), "120.50");
    clickPlan(w, 1, Plan::选择);  // untick
    EXPECT_FALSE(tickShown(*w, 1));
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, Plan::本次收款), "");
    EXPECT_EQ(w->Text3[2]->text(), "0.00");
}

// An instalment's id travels with its row as a number: one past 32 bits
// (SQLite's row ids are 64-bit; PostgreSQL's identity column cannot hold
// one) is recorded against that very instalment.
TEST_F(ReceiptWindow, AnInstalmentIdPastThirtyTwoBitsIsRecordedAgainstItself)
{
    if (testingOnPostgres()) GTEST_SKIP() << "PostgreSQL's instalment ids are 32-bit";
    const qint64 big = (qint64(1) << 32) + 5;
    exec(QStringLiteral("INSERT INTO 合同收款计划表 (ID, 合同编号, 收款日期, 收款金额, 余额) VALUES (?, 'HT-1', ?, "
                        "'70.00', '70.00')"),
         {big, QDate(2026, 4, 10)});
    auto* w = open();
    ASSERT_EQ(w->MSFlexGrid1->TextMatrix(4, Plan::计划金额), "70.00");
    clickPlan(w, 4, Plan::选择);
    emit w->Text2->returnPressed();
    recordNoPrint(w);
    EXPECT_EQ(boxTexts(), QStringList{"收款记录处理完成！"});
    EXPECT_EQ(receipts(), QStringList{receipt(big, "7000", "00000011", "B1")});
}

// The editor over a ticked instalment opens on its balance selected: what
// the clerk types replaces it, and Enter alone takes the balance.
TEST_F(ReceiptWindow, TypingIntoTheInstalmentEditorReplacesTheBalance)
{
    auto* w = open();
    w->show();
    QApplication::setActiveWindow(w);
    w->MSFlexGrid1->setFocus(Qt::TabFocusReason);
    pressKeysAtFocus(*w, {Qt::Key_Space});
    ASSERT_EQ(keyboardAt(*w), w->Text2);
    EXPECT_EQ(w->Text2->selectedText(), "300.00");
    typeAtFocus(*w, QStringLiteral("100"));
    pressKeysAtFocus(*w, {Qt::Key_Return});
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, Plan::本次收款), "100");

    clickPlan(w, 2, Plan::选择);  // a click opens it the same way
    ASSERT_EQ(keyboardAt(*w), w->Text2);
    EXPECT_EQ(w->Text2->selectedText(), "500.00");
    pressKeysAtFocus(*w, {Qt::Key_Return});
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(2, Plan::本次收款), "500.00");
    clickPlan(w, 1, Plan::本次收款);  // and so does the amount's own cell, on what it holds
    ASSERT_EQ(keyboardAt(*w), w->Text2);
    EXPECT_EQ(w->Text2->selectedText(), "100");
    typeAtFocus(*w, QStringLiteral("250"));
    pressKeysAtFocus(*w, {Qt::Key_Return});
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, Plan::本次收款), "250");
    EXPECT_EQ(w->Text3[2]->text(), "750.00");
    EXPECT_EQ(boxTexts(), QStringList());
}

// An amount collected is money as it will be stored: past the cent it is
// refused where it is typed, in the editor and in 合计收款 that 分摊 spreads
// and 收款处理 bills, so the bill and its receipt records come to the same
// cents.
TEST_F(ReceiptWindow, AmountsPastTheCentAreRefusedWhereTheyAreTyped)
{
    const QString refusal = QStringLiteral("请输入正确的收款金额（数字，最多两位小数）");
    auto* w = open();
    const auto typeAmount = [&](int row, const char* text) {
        if (!tickShown(*w, row)) clickPlan(w, row, Plan::选择);
        else clickPlan(w, row, Plan::本次收款);
        ASSERT_TRUE(w->Text2->isVisibleTo(w));
        w->Text2->setText(QString::fromUtf8(text));
        emit w->Text2->returnPressed();
    };
    typeAmount(1, "0.005");
    EXPECT_EQ(boxTexts(), QStringList{refusal});
    EXPECT_TRUE(w->Text2->isVisibleTo(w));
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, Plan::本次收款), "300.00");
    typeAmount(1, "0.010");  // a decimal more than the column keeps
    EXPECT_EQ(boxTexts(), (QStringList{refusal, refusal}));
    typeAmount(1, "0.01");
    EXPECT_FALSE(w->Text2->isVisibleTo(w));
    typeAmount(2, "10.005");
    EXPECT_EQ(boxTexts(), (QStringList{refusal, refusal, refusal}));
    typeAmount(2, "10.01");
    EXPECT_EQ(w->Text3[2]->text(), "10.02");

    w->Text3[2]->setText(QStringLiteral("10.015"));
    w->Command2->click();
    EXPECT_EQ(boxTexts().value(3), refusal);
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(2, Plan::本次收款), "10.01");
    w->Command5->click();
    EXPECT_EQ(boxTexts().value(4), refusal);
    EXPECT_FALSE(w->Picture4->isVisibleTo(w));

    w->Text3[2]->setText(QStringLiteral("10.02"));
    recordNoPrint(w);
    EXPECT_EQ(boxTexts().value(5), "收款记录处理完成！");
    EXPECT_EQ(centsOf(selectFirst(QStringLiteral("SELECT 金额 FROM 票据 WHERE 开票日期 IS NOT NULL"))->value(0)), 1002);
    EXPECT_EQ(centsOf(selectFirst(QStringLiteral("SELECT SUM(收款金额) FROM 合同收款记录"))->value(0)), 1002);
    EXPECT_EQ(receipts(), (QStringList{receipt(a, "1", "00000011", "B1"), receipt(b, "1001", "00000011", "B1")}));
}

// The receipt records refuse a figure the column would round, whoever calls
// them: the bill, its records and the balances they lower stay the same
// cents. The printed bill's road, the no-print road and the finishing all
// record through here.
TEST_F(ReceiptWindow, ReceiptRecordsRefuseAmountsTheColumnWouldRound)
{
    const QDateTime now(QDate(2026, 12, 10), QTime(9, 30, 15));
    for (const qint64 raw : {qint64(50), qint64(10'0150), qint64(12345678901234'0000)}) {
        const auto done = recordReceipts(QStringLiteral("B1"), QStringLiteral("00000011"),
                                         {{a, Decimal::fromCents(1000)}, {b, Decimal::fromRaw(raw)}}, now);
        EXPECT_FALSE(done.has_value()) << raw;
        EXPECT_TRUE(done.error().amountNotKept) << raw;
    }
    EXPECT_EQ(receipts(), QStringList());
    EXPECT_TRUE(recordReceipts(QStringLiteral("B1"), QStringLiteral("00000011"), {{b, Decimal::fromCents(1001)}}, now)
                    .has_value());
    EXPECT_EQ(receipts(), QStringList{receipt(b, "1001", "00000011", "B1")});
}

// A text typed or pasted into either amount box is read only when it is
// wholly an amount: a thousands separator and full-width digits read as what
// they are, an exponent or a text after the number is refused in the
// window's words, and the same whichever way it came in.
TEST_F(ReceiptWindow, AmountBoxesTakeOnlyWholeAmountsTypedOrPasted)
{
    const QString refusal = QStringLiteral("请输入正确的收款金额（数字，最多两位小数）");
    const struct {
        const char* text;
        const char* editorTotal;  // 合计收款 after the editor takes it on the first instalment; "" refused
        const char* spreadTotal;  // 合计收款 after 分摊 gives it out; "" refused
    } cases[] = {
        {"1,000.00", "1000.00", "1000.00"},
        {"\uFF19\uFF19", "99.00", "99.00"},
        {"\uFF11\uFF12\uFF0E\uFF15", "12.50", "12.50"},
        {"1e309", "", ""},
        {"1e5", "", ""},
        {"12abc", "", ""},
        {"5 6", "", ""},
    };
    for (const bool pasted : {false, true})
        for (const auto& c : cases) {
            const QString text = QString::fromUtf8(c.text);
            const auto enter = [&](QLineEdit& box) {
                box.setFocus();
                box.selectAll();
                if (pasted) pasteInto(box, text);
                else typeAtFocus(*box.window(), text);
            };
            const auto trace = ::testing::Message() << (pasted ? "pasted " : "typed ") << c.text;
            auto* w = open();
            w->show();
            QApplication::setActiveWindow(w);
            doubles().boxes->shown.clear();
            clickPlan(w, 1, Plan::选择);
            ASSERT_TRUE(w->Text2->isVisibleTo(w)) << trace;
            enter(*w->Text2);
            pressKeysAtFocus(*w, {Qt::Key_Return});
            if (*c.editorTotal) {
                EXPECT_EQ(boxTexts(), QStringList()) << trace;
                EXPECT_EQ(w->Text3[2]->text(), QString::fromUtf8(c.editorTotal)) << trace;
            } else {
                EXPECT_EQ(boxTexts(), QStringList{refusal}) << trace;
                EXPECT_TRUE(w->Text2->isVisibleTo(w)) << trace;
                EXPECT_EQ(w->Text3[2]->text(), "300.00") << trace;
            }
            if (w->Text2->isVisibleTo(w)) pressKeysAtFocus(*w, {Qt::Key_Escape});

            doubles().boxes->shown.clear();
            enter(*w->Text3[2]);
            w->Command2->click();
            if (*c.spreadTotal) {
                EXPECT_EQ(boxTexts(), QStringList()) << trace;
                EXPECT_EQ(w->Text3[2]->text(), QString::fromUtf8(c.spreadTotal)) << trace;
            } else {
                EXPECT_EQ(boxTexts(), QStringList{refusal}) << trace;
                // 收款处理 bills nothing from it either.
                w->Command5->click();
                EXPECT_EQ(boxTexts(), (QStringList{refusal, refusal})) << trace;
                EXPECT_FALSE(w->Picture4->isVisibleTo(w)) << trace;
            }
            FormRegistry::instance().unloadAll();
        }
    EXPECT_EQ(receipts(), QStringList());
}

// Refused by 分摊 or 收款处理, 合计收款 takes the keyboard with its text
// selected, as the payment window's amount does: the correction typed
// replaces it. Before, the keyboard stayed on the button, and the
// instalment's amount refused on Enter kept the cursor after its text.
TEST_F(ReceiptWindow, ARefusedAmountTakesTheKeyboardToBeTypedOver)
{
    for (const bool processing : {false, true}) {
        SCOPED_TRACE(processing ? "收款处理" : "分摊");
        auto* w = open();
        w->show();
        QApplication::setActiveWindow(w);
        w->Text3[2]->setText(QStringLiteral("12abc"));
        QPushButton* pressed = processing ? w->Command5 : w->Command2;
        pressed->setFocus();
        doubles().boxes->shown.clear();
        pressed->click();
        ASSERT_EQ(boxTexts(), QStringList{QStringLiteral("请输入正确的收款金额（数字，最多两位小数）")});
        EXPECT_TRUE(w->Text3[2]->hasFocus());
        typeAtFocus(*w, "120");
        EXPECT_EQ(w->Text3[2]->text(), "120");
        FormRegistry::instance().unloadAll();
    }

    // The instalment's amount refused on Enter is typed over as well.
    auto* w = open();
    w->show();
    QApplication::setActiveWindow(w);
    doubles().boxes->shown.clear();
    clickPlan(w, 1, Plan::选择);
    ASSERT_TRUE(w->Text2->hasFocus());
    typeAtFocus(*w, "12abc");
    pressKeysAtFocus(*w, {Qt::Key_Return});
    ASSERT_EQ(boxTexts().size(), 1);
    ASSERT_TRUE(w->Text2->hasFocus());
    typeAtFocus(*w, "120");
    EXPECT_EQ(w->Text2->text(), "120");
}

// Tabbed into, the instalment grid shows its first instalment as the current
// one, as every list does, so the first Space ticks it as a click on 选择
// does; before, the first key went to the heading row and did nothing. The
// bill panel then takes the keyboard from the button it covers.
TEST_F(ReceiptWindow, TheInstalmentGridTabbedIntoTakesTheFirstSpace)
{
    auto* w = open();
    w->show();
    QApplication::setActiveWindow(w);
    w->MSFlexGrid1->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(keyboardAt(*w), w->MSFlexGrid1);
    EXPECT_EQ(w->MSFlexGrid1->Row(), 1);
    EXPECT_EQ(w->MSFlexGrid1->Col(), Plan::选择);
    pressKeysAtFocus(*w, {Qt::Key_Space});
    EXPECT_TRUE(tickShown(*w, 1));
    EXPECT_TRUE(w->Text2->isVisibleTo(w));
    pressKeysAtFocus(*w, {Qt::Key_Return});

    // 收款处理 from the keyboard: the bill panel it opens over the button
    // takes the keyboard, which would stay on the button beneath it.
    w->Command5->setFocus(Qt::TabFocusReason);
    pressKeysAtFocus(*w, {Qt::Key_Return});
    ASSERT_TRUE(w->Picture4->isVisible());
    EXPECT_TRUE(w->Picture4->isAncestorOf(keyboardAt(*w)));
    EXPECT_NE(keyboardAt(*w), w->Image4);
}

TEST_F(ReceiptWindow, SpreadingSetsTheTotalsToWhatWasGivenOut)
{
    auto* w = open();
    struct Case {
        const char* total;
        QStringList amounts;
        const char* after;
    };
    for (const Case& c :
         {Case{"1000", {"300.00", "500.00", "200.00"}, "1000.00"},
          Case{"5000", {"300.00", "500.00", "400.00"}, "1200.00"}, Case{"200", {"200.00", "", ""}, "200.00"}}) {
        w->Text3[2]->setText(QString::fromUtf8(c.total));
        w->Command2->click();
        QStringList got;
        for (int r = 1; r <= 3; ++r) got << w->MSFlexGrid1->TextMatrix(r, Plan::本次收款);
        EXPECT_EQ(got, c.amounts) << c.total;
        EXPECT_EQ(tickShown(*w, 3), !c.amounts[2].isEmpty()) << c.total;
        EXPECT_EQ(w->Text3[2]->text(), c.after) << c.total;
        EXPECT_EQ(w->Text1[1]->text(), c.after) << c.total;
    }
}

TEST_F(ReceiptWindow, ReceiptHandlingOpensThePanelWithOneLine)
{
    auto* w = open();
    w->Command5->click();
    ASSERT_EQ(boxTexts(), QStringList{"请选择收款金额!"});
    EXPECT_EQ(doubles().boxes->shown[0].title, "系统提示");
    EXPECT_FALSE(w->Picture4->isVisibleTo(w));

    clickPlan(w, 2, Plan::选择);
    w->Command5->click();
    EXPECT_TRUE(w->Picture4->isVisibleTo(w));
    EXPECT_EQ(w->Picture4->pos(), QPoint(px(45), w->MSFlexGrid1->y()));
    ASSERT_EQ(w->MSFlexGrid2->Rows(), 2);
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::数量), "1");
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::单价), "500.00");
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::金额), "500.00");
    EXPECT_EQ(w->Command8->geometry().right() + 1,
              w->MSFlexGrid2->x() + px(w->MSFlexGrid2->CellLeft() + w->MSFlexGrid2->CellWidth()));
}

TEST_F(ReceiptWindow, TheItemPickerChoosesFromTheKeyboard)
{
    auto* w = open();
    w->Text3[2]->setText(QStringLiteral("100.00"));
    auto press = [&](QTreeWidgetItem* at, Qt::Key key) {
        w->TreeView3->setCurrentItem(at);
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QApplication::sendEvent(w->TreeView3, &e);
    };
    auto node = [&](const QString& key) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(w->TreeView3); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key) return *it;
        return nullptr;
    };
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(int(key));
        // A fresh line, without an item.
        w->Command5->click();
        w->MSFlexGrid2->setRow(1);
        w->Command8->click();
        ASSERT_TRUE(w->TreeView3->isVisibleTo(w));
        // A category opens or closes and keeps the picker open.
        QTreeWidgetItem* category = node(QStringLiteral("L物业服务"));
        ASSERT_TRUE(category);
        const bool expanded = category->isExpanded();
        press(category, key);
        EXPECT_NE(category->isExpanded(), expanded);
        EXPECT_TRUE(w->TreeView3->isVisibleTo(w));
        EXPECT_TRUE(w->MSFlexGrid2->TextMatrix(1, col::项目).isEmpty());
        // An item is chosen as a click chooses it.
        press(node(QStringLiteral("XWY01")), key);
        EXPECT_FALSE(w->TreeView3->isVisibleTo(w));
        EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::项目), "物业服务费");
        EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::税额), "5.66");
        EXPECT_EQ(w->Text1[3]->text(), "5.66");
    }
}

// The tree its button drops takes the keyboard: a clerk on the button with
// Space opens it, the arrows and Enter choose, and the keyboard goes back.
TEST_F(ReceiptWindow, TheItemTreeItsButtonDropsTakesTheKeyboard)
{
    auto* w = open();
    clickPlan(w, 1, Plan::选择);
    clickPlan(w, 2, Plan::选择);
    w->Command5->click();
    ASSERT_TRUE(w->MSFlexGrid2->TextMatrix(1, col::项目).isEmpty());
    w->Show();
    QApplication::setActiveWindow(w->window());
    w->MSFlexGrid2->setRow(1);
    w->Command8->setFocus(Qt::TabFocusReason);
    pressKeysAtFocus(*w, {Qt::Key_Space});
    ASSERT_TRUE(w->TreeView3->isVisible());
    EXPECT_EQ(keyboardAt(*w), w->TreeView3);
    QTreeWidgetItem* first = w->TreeView3->topLevelItem(0);
    ASSERT_EQ(w->TreeView3->currentItem(), first);
    EXPECT_TRUE(first->isSelected());
    // The category opens on Enter; Down goes to its first item, Enter takes it.
    if (first->isExpanded()) pressKeysAtFocus(*w, {Qt::Key_Return});
    pressKeysAtFocus(*w, {Qt::Key_Return, Qt::Key_Down, Qt::Key_Return});
    EXPECT_FALSE(w->TreeView3->isVisible());
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::项目), first->child(0)->text(0));
    EXPECT_EQ(keyboardAt(*w), w->Command8);
}

TEST_F(ReceiptWindow, PickingAndEditingALine)
{
    auto* w = open();
    w->Text3[2]->setText(QStringLiteral("100.00"));
    w->Command5->click();
    w->MSFlexGrid2->setRow(1);
    w->Command8->click();
    EXPECT_TRUE(w->TreeView3->isVisibleTo(w));
    pick(w, QStringLiteral("L物业服务"));  // a category does nothing
    EXPECT_TRUE(w->TreeView3->isVisibleTo(w));
    pick(w, QStringLiteral("XWY01"));
    EXPECT_FALSE(w->TreeView3->isVisibleTo(w));
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::项目), "物业服务费");
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::不含税单价), "94.339623");
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::不含税金额), "94.34");
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::税额), "5.66");
    EXPECT_EQ(w->MSFlexGrid2->RowData(1), 1);
    EXPECT_EQ(w->MSFlexGrid2->CellBackColor(1, 8), QColor(255, 0, 0));
    EXPECT_EQ(w->MSFlexGrid2->Col(), col::单位);
    EXPECT_EQ(w->Text1[3]->text(), "5.66");
    EXPECT_EQ(w->Text1[2]->text(), "94.34");

    // 金额 typed with 数量 emptied: the worked example.
    typeIntoLine(w, 1, col::数量, QString());
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::数量), QString());
    EXPECT_EQ(w->MSFlexGrid2->Col(), col::单价);
    typeIntoLine(w, 1, col::金额, QStringLiteral("100.00"));
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::数量), "1");
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::单价), "100.000000");
    EXPECT_EQ(w->Text1[1]->text(), "100.00");
    EXPECT_FALSE(w->Text4->isVisibleTo(w));  // the last line

    // 数量 with 单价 empty: nothing computed, on to 单价.
    typeIntoLine(w, 1, col::单价, QString());
    const QString amount = w->MSFlexGrid2->TextMatrix(1, col::金额);
    typeIntoLine(w, 1, col::数量, QStringLiteral("2"));
    EXPECT_EQ(w->MSFlexGrid2->Col(), col::单价);
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::金额), amount);
    w->Text4->setText(QStringLiteral("53"));
    emit w->Text4->returnPressed();
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::金额), "106.00");
    EXPECT_EQ(w->Text1[3]->text(), "6.00");
    EXPECT_EQ(w->MSFlexGrid2->Col(), col::金额);

    // Columns that cannot be edited, and a line without an item.
    for (int col : {0, 6, 7}) {
        w->MSFlexGrid2->setCol(col);
        emit w->MSFlexGrid2->Click();
        EXPECT_FALSE(w->Text4->isVisibleTo(w)) << col;
    }
    w->Image4->click();
    EXPECT_FALSE(w->Picture4->isVisibleTo(w));
}

// What the clerk types into a line stays as typed in its cell, and the line
// and the totals count it only when it is wholly a number of its column, as
// a money box reads it: "1,000.00" is a thousand; a unit, an exponent, a
// third decimal in 金额 or a comma group after a leading 0 add nothing.
TEST_F(ReceiptWindow, ATypedCellShowsAsTypedAndCountsOnlyWhenWhollyANumber)
{
    auto* w = preparedBill();
    const struct {
        const char* typed;
        const char* price;   // 单价 computed from it, 数量 1
        const char* totals;  // 合计 合计收入 合计税额
    } amounts[] = {
        {"1,000.00", "1000.000000", "1000.00 943.40 56.60"},
        {"\uFF11\uFF0C\uFF10\uFF10\uFF10", "1000.000000", "1000.00 943.40 56.60"},
        {" 1000 ", "1000.000000", "1000.00 943.40 56.60"},
        {"1000元", "0.000000", "0.00 0.00 0.00"},
        {"12abc", "0.000000", "0.00 0.00 0.00"},
        {"1e3", "0.000000", "0.00 0.00 0.00"},
        {"800.005", "0.000000", "0.00 0.00 0.00"},
        {"0,125", "0.000000", "0.00 0.00 0.00"},
    };
    const auto totals = [w] { return w->Text1[1]->text() + ' ' + w->Text1[2]->text() + ' ' + w->Text1[3]->text(); };
    for (const auto& c : amounts) {
        const QString typed = QString::fromUtf8(c.typed);
        typeIntoLine(w, 1, col::金额, typed);
        EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::金额), typed);
        EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::数量), "1") << c.typed;
        EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::单价), c.price) << c.typed;
        EXPECT_EQ(totals(), c.totals) << c.typed;
    }

    // A quantity with a unit counts 0: nothing is computed from it.
    typeIntoLine(w, 1, col::金额, QStringLiteral("800.00"));
    typeIntoLine(w, 1, col::数量, QStringLiteral("2.5件"));
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::数量), "2.5件");
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::金额), "800.00");
    EXPECT_EQ(totals(), "800.00 754.72 45.28");
    EXPECT_EQ(w->MSFlexGrid2->Col(), col::单价);
    // The editor opens on what the cell shows.
    w->MSFlexGrid2->setRow(1);
    w->MSFlexGrid2->setCol(col::数量);
    emit w->MSFlexGrid2->Click();
    EXPECT_EQ(w->Text4->text(), "2.5件");
    typeIntoLine(w, 1, col::数量, QStringLiteral("2.5"));
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::金额), "2000.00");
    EXPECT_EQ(totals(), "2000.00 1886.79 113.21");
}

// While a typed cell is no number, 收款确定 (on every road: without printing,
// printing, the electronic invoice) and 票据打印 refuse in the window's words,
// naming its line and column, and open the line editor on it with its text
// selected, so that what the clerk types replaces it. Nothing is written,
// printed or sent.
TEST_F(ReceiptWindow, ACellThatIsNoNumberStopsTheBillOnThatCell)
{
    exec(QStringLiteral("INSERT INTO 系统设置表 (名称, 值) VALUES ('电子发票接口URL', 'http://e')"));
    int handedOn = 0;
    billWindowSeams().frm增值税发票打印 = [&](const VatInvoiceHandover&) {
        ++handedOn;
        return std::optional<BillHandBack>();
    };
    billWindowSeams().电子发票处理 = [&](const EInvoiceOrder&) {
        ++handedOn;
        return BillOutcome();
    };
    enum Road { NoPrint, Print, PrintButton, Electronic };
    const struct {
        Road road;
        int column;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {NoPrint, col::金额, "1000元", "请输入正确的第1行金额（数字，最多两位小数）"},
        {NoPrint, col::金额, "800.005", "请输入正确的第1行金额（数字，最多两位小数）"},
        {Print, col::数量, "2.5件", "请输入正确的第1行数量（数字，最多六位小数）"},
        {PrintButton, col::单价, "1e3", "请输入正确的第1行单价（数字，最多六位小数）"},
        {Electronic, col::金额, "12abc", "请输入正确的第1行金额（数字，最多两位小数）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Forms::unload<frm合同收款>();
        doubles().boxes->shown.clear();
        auto* w = c.road == NoPrint ? preparedNoPrintBill() : preparedBill();
        if (c.road == PrintButton) {
            w->Check6->setChecked(true);
            clickedAsSet(w->Check6);
            w->Check6->setChecked(false);
            clickedAsSet(w->Check6);
        } else if (c.road == Electronic) {
            w->Option2[0]->setChecked(true);
            clickedAsSet(w->Option2[0]);
        }
        const QString typed = QString::fromUtf8(c.typed);
        typeIntoLine(w, 1, c.column, typed);
        w->Text4->hide();
        (c.road == PrintButton ? w->Command16 : w->Command1)->click();
        EXPECT_EQ(boxTexts(), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_EQ(doubles().boxes->shown.last().title, "系统提示");
        EXPECT_EQ(keyboardAt(*w), w->Text4);
        EXPECT_EQ(w->MSFlexGrid2->Row(), 1);
        EXPECT_EQ(w->MSFlexGrid2->Col(), c.column);
        EXPECT_EQ(w->Text4->text(), typed);
        EXPECT_EQ(w->Text4->selectedText(), typed);
        EXPECT_EQ(handedOn, 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据开票数据")), 0);
        EXPECT_TRUE(receipts().isEmpty());
        EXPECT_TRUE(w->Picture4->isVisibleTo(w));
    }

    // The correction typed over the refused text, and the bill goes through.
    Forms::unload<frm合同收款>();
    doubles().boxes->shown.clear();
    auto* w = preparedNoPrintBill();
    typeIntoLine(w, 1, col::金额, QStringLiteral("800元"));
    w->Command1->click();
    typeAtFocus(*w, QStringLiteral("800"));
    pressKeysAtFocus(*w, {Qt::Key_Return});
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::金额), "800");
    w->Command1->click();
    EXPECT_EQ(boxTexts().last(), "收款记录处理完成！");
    EXPECT_EQ(centsOf(selectFirst(QStringLiteral("SELECT 金额 FROM 票据开票数据"))->value(0)), 80000);
}

// 金额 typed with thousands separators is a thousand wherever the bill goes:
// stored without printing, in the bill's totals, handed to the VAT window.
TEST_F(ReceiptWindow, AnAmountTypedWithSeparatorsIsStoredAndHandedOnAsItsValue)
{
    VatInvoiceHandover vat;
    billWindowSeams().frm增值税发票打印 = [&](const VatInvoiceHandover& h) {
        vat = h;
        return std::optional<BillHandBack>();
    };
    auto* w = preparedBill();
    typeIntoLine(w, 1, col::数量, QStringLiteral("\uFF12"));
    typeIntoLine(w, 1, col::金额, QStringLiteral("1,000.00"));
    print(w);
    ASSERT_EQ(vat.lines.size(), 1u);
    EXPECT_EQ(vat.lines[0][3], "2");  // the quantity as the number its cell holds
    EXPECT_EQ(vat.lines[0][5], "943.40");
    EXPECT_EQ(vat.amountTotal.fixed(2), "1000.00");
    EXPECT_EQ(vat.taxTotal.fixed(2), "56.60");

    Forms::unload<frm合同收款>();
    w = preparedNoPrintBill();
    typeIntoLine(w, 1, col::金额, QStringLiteral("1,000.00"));
    w->Command1->click();
    ASSERT_EQ(boxTexts().last(), "收款记录处理完成！");
    const Row line = *selectFirst(QStringLiteral("SELECT 数量, 单价, 金额, 税额, 不含税金额 FROM 票据开票数据"));
    EXPECT_EQ(centsOf(line.value(0)), 100);
    EXPECT_EQ(centsOf(line.value(1)), 100000);
    EXPECT_EQ(centsOf(line.value(2)), 100000);
    EXPECT_EQ(centsOf(line.value(3)), 5660);
    EXPECT_EQ(centsOf(line.value(4)), 94340);
    const auto bill = selectFirst(QStringLiteral("SELECT 金额, 税额 FROM 票据 WHERE 开票日期 IS NOT NULL"));
    EXPECT_EQ(centsOf(bill->value(0)), 100000);
    EXPECT_EQ(centsOf(bill->value(1)), 5660);
}

TEST_F(ReceiptWindow, BillTypeNoPrintPaperAndMethodSwitches)
{
    exec(QStringLiteral(
        "INSERT INTO 系统设置表 (名称, 值) VALUES ('扫码支付接口URL', 'http://pay'), ('电子发票接口URL', 'http://e')"));
    auto* w = open();
    w->Check6->setChecked(true);
    clickedAsSet(w->Check6);
    EXPECT_EQ(itemTexts(w->Combo5), QStringList{"B1 增值税普通发票"});
    EXPECT_EQ(w->Combo5->currentIndex(), -1);
    EXPECT_FALSE(w->Command16->isEnabled());
    for (const auto& [text, note] : {std::pair{"ZD 物业收费单", "部门自定义票据格式，将采用打印票据模式处理。"},
                                     std::pair{"ZG 管理处收据", "自定义票据格式，将采用打印票据模式处理。"},
                                     std::pair{"02 收款收据", "【注】采用打印文件导出方式打印票据。"}}) {
        w->Check6->setChecked(true);
        chooseKind(w, QString::fromUtf8(text));
        EXPECT_EQ(w->panels[4]->text(), QString::fromUtf8(note));
        EXPECT_FALSE(w->Check6->isChecked());
        EXPECT_TRUE(w->Command16->isEnabled());
        EXPECT_FALSE(w->Combo5->isEnabled());
    }
    chooseKind(w, QStringLiteral("ZD 物业收费单"));
    w->Check6->setChecked(true);
    clickedAsSet(w->Check6);
    EXPECT_EQ(w->Combo5->count(), 0);

    w->Option2[0]->setChecked(true);
    clickedAsSet(w->Option2[0]);
    EXPECT_FALSE(w->Check6->isChecked());
    EXPECT_FALSE(w->Check6->isEnabled());
    EXPECT_FALSE(w->Check2->isEnabled());
    w->Option2[1]->setChecked(true);
    clickedAsSet(w->Option2[1]);
    EXPECT_TRUE(w->Check6->isEnabled());
    EXPECT_FALSE(w->Check6->isChecked());

    w->Combo1->setCurrentIndex(1);  // 微信支付
    chosen(w->Combo1);
    EXPECT_TRUE(w->Command26->isEnabled());
    EXPECT_FALSE(w->Command1->isEnabled());
    w->Text1[1]->setText(QStringLiteral("88.00"));
    w->Command26->click();
    EXPECT_TRUE(w->Picture7->isVisibleTo(w));
    EXPECT_EQ(w->Text12[1]->text(), "88.00");
    w->Combo1->setCurrentIndex(0);
    chosen(w->Combo1);
    EXPECT_FALSE(w->Command26->isEnabled());
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_FALSE(w->Picture7->isVisibleTo(w));
}

TEST_F(ReceiptWindow, LocatingABillByItsNumber)
{
    auto* w = open();
    w->Check6->setChecked(true);
    clickedAsSet(w->Check6);
    exec(QStringLiteral("UPDATE 票据 SET 开票日期 = ? WHERE 票据编号 = '00000012'"),
         {QDateTime(kReceiptToday, QTime(8, 0))});
    w->Text10->setText(QStringLiteral(" 00000013 "));
    emit w->Text10->returnPressed();
    EXPECT_EQ(w->Combo5->currentText(), "B1 增值税普通发票");
    EXPECT_EQ(w->Combo8->currentText(), "00000013");
    EXPECT_TRUE(boxTexts().isEmpty());
    for (const char* missing : {"00000012", "99999999"}) {
        w->Text10->setText(QString::fromUtf8(missing));
        emit w->Text10->returnPressed();
        EXPECT_EQ(boxTexts().last(), "未找到匹配的票据本和票据，请核对！");
        EXPECT_EQ(doubles().boxes->shown.last().title, "提醒");
    }
}

// Each refusal names what is missing and puts the keyboard there, so a
// clerk without a mouse goes on from the message. Before, the keyboard
// stayed where it was.
TEST_F(ReceiptWindow, ConfirmationChecks)
{
    auto* w = open();
    clickPlan(w, 1, Plan::选择);
    w->Command5->click();
    w->Command1->click();
    EXPECT_EQ(boxTexts().last(), "请确定收费项目!");
    EXPECT_EQ(keyboardAt(*w), w->MSFlexGrid2);
    w->MSFlexGrid2->setRow(1);
    pick(w, QStringLiteral("XWY01"));
    w->Command1->click();
    EXPECT_EQ(boxTexts().last(), "请选择收款方式!");
    EXPECT_EQ(doubles().boxes->shown.last().title, ExeName());
    EXPECT_EQ(keyboardAt(*w), w->Combo1);
    w->Combo1->setCurrentIndex(0);
    w->Check6->setChecked(true);
    clickedAsSet(w->Check6);
    w->Command1->click();  // no book or number chosen
    EXPECT_EQ(boxTexts().last(), "请选择票据簿和票据号码！");
    EXPECT_EQ(keyboardAt(*w), w->Combo5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同收款记录")), 0);
}

TEST_F(ReceiptWindow, NoPrintRoadRecordsLinesBillAndReceiptsTogether)
{
    auto* w = preparedBill();
    // An instalment ticked with 0 gets no record.
    clickPlan(w, 3, Plan::选择);
    w->Text2->setText(QStringLiteral("0"));
    emit w->Text2->returnPressed();  // the totals follow the amounts: 800.00 again
    ASSERT_EQ(w->Text1[1]->text(), "800.00");
    w->Text5[1]->setText(QString());
    w->Text5[4]->setText(QStringLiteral("备'注"));
    w->Check6->setChecked(true);
    clickedAsSet(w->Check6);
    w->Combo5->setCurrentIndex(0);
    chosen(w->Combo5);
    ASSERT_EQ(w->Combo8->currentText(), "00000011");
    const qint64 billId = w->Combo8->currentData().toLongLong();
    w->Command1->click();

    EXPECT_EQ(boxTexts(), QStringList{"收款记录处理完成！"});
    EXPECT_EQ(doubles().boxes->shown.last().title, ExeName());
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据开票数据")), 1);
    const Row stored = *selectFirst(QStringLiteral("SELECT * FROM 票据开票数据"));
    EXPECT_EQ(stored.text("票据编号"), "00000011");
    EXPECT_EQ(stored.text("入库单编号"), "B1");
    EXPECT_EQ(stored.value("票据ID").toLongLong(), billId);
    EXPECT_EQ(stored.text("项目"), "物业服务费");
    EXPECT_TRUE(stored.isNull("摘要"));
    EXPECT_EQ(centsOf(stored.value("数量")), 100);
    EXPECT_EQ(centsOf(stored.value("金额")), 80000);
    EXPECT_EQ(centsOf(stored.value("税率")), 6);
    EXPECT_EQ(centsOf(stored.value("税额")), 4528);
    EXPECT_EQ(centsOf(stored.value("不含税金额")), 75472);
    EXPECT_EQ(stored.text("科目代号"), "51WY01");
    EXPECT_EQ(stored.text("收费项目代号"), "WY01");
    EXPECT_EQ(stored.value("非日常").toInt(), 1);
    const Row bill = *selectFirst(QStringLiteral("SELECT * FROM 票据 WHERE ID = ?"), {billId});
    EXPECT_EQ(bill.text("开票部门编号"), "D01");
    EXPECT_EQ(toDateTime(bill.value("开票日期")), QDateTime(kReceiptToday, QTime(0, 0)));
    EXPECT_EQ(centsOf(bill.value("金额")), 80000);
    EXPECT_EQ(centsOf(bill.value("税额")), 4528);
    EXPECT_EQ(bill.text("付款人"), "O'Brien 物业");
    EXPECT_EQ(bill.text("开票人"), "王芳");
    EXPECT_EQ(bill.text("收款人"), "王芳");
    EXPECT_EQ(bill.text("收款方式"), "现金");
    EXPECT_EQ(bill.value("预开").toInt(), 0);
    EXPECT_EQ(bill.text("管理处"), "GL01");
    EXPECT_EQ(bill.text("合同编号"), "HT-1");
    EXPECT_TRUE(bill.isNull("税号"));
    EXPECT_EQ(bill.text("备注"), "备'注");
    EXPECT_EQ(bill.value("无需打印票据").toInt(), 1);
    EXPECT_EQ(receipts(), (QStringList{receipt(a, "30000", "00000011", "B1"), receipt(b, "50000", "00000011", "B1")}));
    // The number left the list, the panel is reset and the grid shows the receipts.
    EXPECT_EQ(w->Combo8->currentText(), "00000012");
    EXPECT_FALSE(w->Picture4->isVisibleTo(w));
    EXPECT_EQ(w->MSFlexGrid2->Rows(), 1);
    EXPECT_EQ(w->Text1[1]->text(), "0");
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, Plan::已收金额), "300.00");
    EXPECT_FALSE(tickShown(*w, 1));
}

TEST_F(ReceiptWindow, PreIssuedWithoutMethodKeepsTheReceiptColumns)
{
    auto* w = preparedBill();
    w->Combo1->setCurrentIndex(-1);
    w->Check2->setChecked(true);
    w->Check6->setChecked(true);
    clickedAsSet(w->Check6);
    w->Combo5->setCurrentIndex(0);
    chosen(w->Combo5);
    w->Command1->click();
    const Row bill = *selectFirst(QStringLiteral("SELECT * FROM 票据 WHERE 票据编号 = '00000011'"));
    EXPECT_EQ(bill.value("预开").toInt(), 1);
    EXPECT_TRUE(bill.isNull("收款日期"));
    EXPECT_TRUE(bill.isNull("收款人"));
    EXPECT_TRUE(bill.isNull("收款方式"));
    EXPECT_EQ(receipts().size(), 2);
}

TEST_F(ReceiptWindow, OwnLayoutGeneratesTheNumberInTheSameTransaction)
{
    auto* w = preparedBill();
    chooseKind(w, QStringLiteral("ZD 物业收费单"));
    w->Check6->setChecked(true);
    clickedAsSet(w->Check6);
    exec(QStringLiteral("INSERT INTO 票据 (入库单编号, 票据编号) VALUES ('ZD', '00000001')"));
    w->Command1->click();
    EXPECT_EQ(column(QStringLiteral("SELECT 入库单编号, 票据编号, 开票部门编号, 无需打印票据, 流水号 FROM 票据 WHERE "
                                    "入库单编号 = 'ZD' ORDER BY ID")),
              (QStringList{"ZD/00000001///", "ZD/00000002/D01/1/"}));  // no serial: the numbering steps over it
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT 入库单编号, 票据编号 FROM 合同收款记录")),
              QStringList{"ZD/00000002"});
    EXPECT_EQ(column(QStringLiteral("SELECT 入库单编号, 票据编号 FROM 票据开票数据")), QStringList{"ZD/00000002"});
    EXPECT_EQ(itemTexts(w->Combo5), QStringList{"ZD 自定义票据"});
}

// The tax behind a line is finer than the cent: the totals are rounded where
// they are shown, and the bill stored, handed to the print windows and to the
// finishing carries those cents, never the finer number behind them.
TEST_F(ReceiptWindow, TheBillCarriesTheTotalsAtTheCentsTheBoxesShow)
{
    const auto cents = [](LineNumber n) { return n.raw() == LineNumber::of(n.fixed(2)).raw(); };
    VatInvoiceHandover vat;
    BillPanel panel;
    billWindowSeams().frm增值税发票打印 = [&](const VatInvoiceHandover& h) {
        vat = h;
        return std::optional(BillHandBack{QStringLiteral("B1"), QStringLiteral("00000011"), 7});
    };
    billWindowSeams().票据最终处理 = [&](const BillHandBack&, const BillPanel& p) {
        panel = p;
        return BillOutcome();
    };
    auto* w = preparedBill();
    typeIntoLine(w, 1, col::金额, QStringLiteral("800.01"));
    const QStringList shown{w->Text1[1]->text(), w->Text1[2]->text(), w->Text1[3]->text()};
    EXPECT_EQ(shown, (QStringList{"800.01", "754.73", "45.28"}));
    print(w);
    EXPECT_EQ((QStringList{panel.total.fixed(2), panel.income.fixed(2), panel.taxTotal.fixed(2)}), shown);
    EXPECT_TRUE(cents(panel.total) && cents(panel.income) && cents(panel.taxTotal));
    // The VAT window's caption sums the cells, and shows the sum to the cent.
    EXPECT_EQ(vat.amountTotal.fixed(6), "800.010000");
    EXPECT_EQ(vat.taxTotal.fixed(2), "45.28");

    // The road without printing stores what the boxes show.
    Forms::unload<frm合同收款>();
    w = preparedNoPrintBill();
    typeIntoLine(w, 1, col::金额, QStringLiteral("800.01"));
    w->Command1->click();
    ASSERT_EQ(boxTexts(), QStringList{"收款记录处理完成！"});
    const auto bill = selectFirst(QStringLiteral("SELECT 金额, 税额 FROM 票据 WHERE 开票日期 IS NOT NULL"));
    EXPECT_EQ(centsOf(bill->value(0)), 80001);
    EXPECT_EQ(centsOf(bill->value(1)), 4528);
}

TEST_F(ReceiptWindow, ABillTakenByAnotherWorkstationIsRefusedAndNothingWritten)
{
    auto* w = preparedNoPrintBill();
    ASSERT_EQ(w->Combo8->currentText(), "00000011");
    {
        const auto other = openSecondConnection(QStringLiteral("other"));
        ASSERT_TRUE(executeQuiet(other->db(),
                                 QStringLiteral("UPDATE 票据 SET 开票日期 = ? WHERE 票据编号 = '00000011'"),
                                 {dateTimeValue(QDateTime(kReceiptToday, QTime(9, 0)))}));
    }
    w->Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{"该票据已被使用，请重新选择票据！"});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同收款记录")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据开票数据")), 0);
    EXPECT_EQ(w->Combo8->currentText(), "00000012");
    EXPECT_TRUE(w->Picture4->isVisibleTo(w));
}

// Another workstation deletes the contract while its receipt is being
// made: no money is recorded on its instalments, no bill issued for it.
TEST_F(ReceiptWindow, NoReceiptIsRecordedForAContractDeletedMeanwhile)
{
    auto* w = preparedNoPrintBill();
    ASSERT_EQ(w->Combo8->currentText(), "00000011");
    {
        const auto other = openSecondConnection(QStringLiteral("deleting"));
        ASSERT_TRUE(executeQuiet(other->db(), QStringLiteral("DELETE FROM 合同信息 WHERE 合同编号 = 'HT-1'")));
    }
    w->Command1->click();
    // A sentence alone, not an error report with number 0.
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("该合同已被删除，请重新打开本窗口！")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同收款记录")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据开票数据")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据 WHERE 开票日期 IS NOT NULL")), 0);
}

TEST_F(ReceiptWindow, AFailingReceiptRecordLeavesNoGeneratedBillLinesOrBillData)
{
    auto* w = preparedBill();
    chooseKind(w, QStringLiteral("ZD 物业收费单"));
    w->Check6->setChecked(true);
    clickedAsSet(w->Check6);
    if (testingOnPostgres()) {
        exec(
            QStringLiteral("CREATE OR REPLACE FUNCTION injected_failure() RETURNS trigger AS $$ "
                           "BEGIN RAISE EXCEPTION 'injected failure'; END $$ LANGUAGE plpgsql"));
        exec(QStringLiteral(
            "CREATE TRIGGER injected BEFORE INSERT ON 合同收款记录 FOR EACH ROW EXECUTE FUNCTION injected_failure()"));
    } else {
        exec(
            QStringLiteral("CREATE TRIGGER injected BEFORE INSERT ON 合同收款记录 BEGIN SELECT RAISE(ABORT, 'injected "
                           "failure'); END"));
    }
    w->Command1->click();
    ASSERT_EQ(doubles().boxes->shown.size(), 1);
    EXPECT_EQ(doubles().boxes->shown[0].title, "提示");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据 WHERE 入库单编号 = 'ZD'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据开票数据")), 0);
    EXPECT_TRUE(w->Picture4->isVisibleTo(w));  // ready for another attempt
}

TEST_F(ReceiptWindow, CustomPrintHandBackIsRecordedBeforeTheWindowReloads)
{
    // The custom bill window, shown modally, hands back a book and number.
    ReceiptBillContext seen;
    billWindowSeams().frm自定义票据打印 = [&](const ReceiptBillContext& ctx) {
        seen = ctx;
        std::optional<BillHandBack> printed;
        onModal<FakePrintWindow>([&printed](FakePrintWindow& f) {
            printed = BillHandBack{QStringLiteral("B1"), QStringLiteral("00000012"), std::nullopt};
            f.Hide();
        });
        Forms::get<FakePrintWindow>()->ShowModal();
        Forms::unload<FakePrintWindow>();
        return printed;
    };
    // The whole receipt inside the window's own modal run, so the print
    // window's closing activates it again.
    bool ran = false;
    onModal<frm合同收款>([&](frm合同收款& w) {
        clickPlan(&w, 1, Plan::选择);
        clickPlan(&w, 2, Plan::选择);
        w.Command5->click();
        w.MSFlexGrid2->setRow(1);
        pick(&w, QStringLiteral("XWY01"));
        w.Combo1->setCurrentIndex(0);
        chooseKind(&w, QStringLiteral("ZG 管理处收据"));
        w.Text5[0]->setText(QStringLiteral("临时付款人"));
        doubles().boxes->answers.push_back(vbYes);
        w.Command1->click();
        EXPECT_EQ(boxTexts(), QStringList{"是否要开始打印票据？"});
        EXPECT_EQ(seen.payer, "临时付款人");
        // Recorded with the ticks still in place, then the activation reloaded.
        EXPECT_EQ(receipts(),
                  (QStringList{receipt(a, "30000", "00000012", "B1"), receipt(b, "50000", "00000012", "B1")}));
        EXPECT_EQ(w.Text5[0]->text(), "O'Brien 物业");
        EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, Plan::已收金额), "300.00");
        EXPECT_FALSE(tickShown(w, 1));
        EXPECT_FALSE(w.Picture4->isVisibleTo(&w));
        ran = true;
    });
    contract::contractHandovers().frm合同收款({QStringLiteral("HT-1"), QStringLiteral("HT-1合同"),
                                               QStringLiteral("D01 第一管理处"), 0, QStringLiteral("D01")});
    ASSERT_TRUE(ran);
    EXPECT_EQ(seen.opener, BillOpener::前台收款);
    EXPECT_EQ(seen.statusPanel6, "ZG 管理处收据");
    EXPECT_TRUE(seen.chooseBillFirst);
    EXPECT_EQ(seen.layoutName, "管理处收据");
    EXPECT_EQ(seen.contract, "HT-1");
    ASSERT_EQ(seen.lines.size(), 1u);
    EXPECT_EQ(seen.lines[0].mark, 1);
}

// Opened as the contract list opens it, the window starts the keyboard on a
// control that takes it, not on the contract's read-only number.
TEST_F(ReceiptWindow, OpensWithTheKeyboardOffItsReadOnlyBoxes)
{
    bool ran = false;
    onModal<frm合同收款>([&](frm合同收款& w) {
        ran = true;
        QApplication::setActiveWindow(w.window());  // as the window system makes it active
        EXPECT_FALSE(keyboardOnReadOnlyBox(w)) << keyboardAt(w)->objectName().toStdString();
    });
    contract::contractHandovers().frm合同收款({QStringLiteral("HT-1"), QStringLiteral("HT-1合同"),
                                               QStringLiteral("D01 第一管理处"), 0, QStringLiteral("D01")});
    EXPECT_TRUE(ran);
}

TEST_F(ReceiptWindow, NothingPrintedRecordsNothing)
{
    const std::optional<BillHandBack> nothing[] = {std::nullopt, BillHandBack{"", "00000012", std::nullopt},
                                                   BillHandBack{"B1", "", std::nullopt}};
    for (const auto& back : nothing) {
        billWindowSeams().frm自定义票据打印 = [&](const ReceiptBillContext&) { return back; };
        auto* w = preparedBill();
        chooseKind(w, QStringLiteral("ZD 物业收费单"));
        print(w);
        EXPECT_TRUE(receipts().isEmpty())
            << (back ? back->book + u'/' + back->number : QStringLiteral("none")).toStdString();
        FormRegistry::instance().unloadAll();
    }
}

// What the bill panel and the status line show follows the lines and the
// choices of this receipt, never an earlier one.
TEST_F(ReceiptWindow, PanelsFollowTheirLines)
{
    // A print left without printing keeps the bill; closed and made again for
    // another instalment, it starts from its own line.
    billWindowSeams().frm自定义票据打印 = [](const ReceiptBillContext&) { return std::optional<BillHandBack>(); };
    auto* w = preparedBill();
    ASSERT_EQ(w->Text1[3]->text(), "45.28");
    chooseKind(w, QStringLiteral("ZD 物业收费单"));
    print(w);
    w->Form_Activate();
    EXPECT_TRUE(w->Picture4->isVisibleTo(w));
    EXPECT_EQ(w->Text1[3]->text(), "45.28");
    w->Image4->click();
    clickPlan(w, 1, Plan::选择);
    clickPlan(w, 2, Plan::选择);
    clickPlan(w, 3, Plan::选择);
    w->Command5->click();
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::项目), QString());
    EXPECT_EQ(QStringList({w->Text1[1]->text(), w->Text1[2]->text(), w->Text1[3]->text()}),
              QStringList({"400.00", "400.00", "0.00"}));

    // After a receipt nothing is ticked, so nothing is being collected.
    pick(w, QStringLiteral("XWY01"));
    w->Combo1->setCurrentIndex(0);
    chosen(w->Combo1);
    chooseKind(w, QStringLiteral("01 增值税普通发票"));
    w->Check6->setChecked(true);
    clickedAsSet(w->Check6);
    w->Combo5->setCurrentIndex(0);
    chosen(w->Combo5);
    w->Command1->click();
    ASSERT_EQ(boxTexts(), QStringList{"收款记录处理完成！"});
    EXPECT_FALSE(tickShown(*w, 3));
    EXPECT_EQ(w->Text3[2]->text(), QString());

    // The status line names the printing only while a bill is to be printed.
    const QString lent = QStringLiteral("自定义票据格式，将采用打印票据模式处理。");
    chooseKind(w, QStringLiteral("ZG 管理处收据"));
    EXPECT_EQ(w->panels[4]->text(), lent);
    w->Check6->setChecked(true);
    clickedAsSet(w->Check6);
    EXPECT_EQ(w->panels[4]->text(), QString());
    w->Check6->setChecked(false);
    clickedAsSet(w->Check6);
    EXPECT_EQ(w->panels[4]->text(), lent);
}

TEST_F(ReceiptWindow, VatInvoiceWindowReceivesEveryLine)
{
    VatInvoiceHandover seen;
    bool finished = false;
    billWindowSeams().frm增值税发票打印 = [&](const VatInvoiceHandover& h) {
        seen = h;
        return std::optional(BillHandBack{QStringLiteral("B1"), QStringLiteral("00000011"), 7});
    };
    billWindowSeams().票据最终处理 = [&](const BillHandBack& printed, const BillPanel&) {
        finished = printed == BillHandBack{QStringLiteral("B1"), QStringLiteral("00000011"), 7};
        return BillOutcome();
    };
    auto* w = preparedBill();
    typeIntoLine(w, 1, col::摘要, QStringLiteral("101,102,103,104,105,106,107,108,109,110,112"));
    print(w);
    EXPECT_TRUE(finished);
    EXPECT_EQ(seen.billType, "01 增值税普通发票");
    EXPECT_EQ(seen.officeCode, "GL01");
    EXPECT_EQ(seen.officeName, "翠湖管理处");
    EXPECT_EQ(seen.MSFlexGrid1Rows, 2);
    ASSERT_EQ(seen.lines.size(), 1u);
    EXPECT_EQ(seen.lines[0], (std::array<QString, 9>{"税控物业服务费", "101-10,112", "", "1", "754.716981", "754.72",
                                                     "0.06", "45.28", "SKWY01"}));
    EXPECT_EQ(seen.buyer[0], "O'Brien 物业");
    EXPECT_EQ(seen.amountTotal.fixed(2), "800.00");
    EXPECT_EQ(seen.taxTotal.fixed(2), "45.28");
    EXPECT_EQ(seen.opener, BillOpener::前台收款);
}

TEST_F(ReceiptWindow, WindowsWithoutASeamSayTheyAreNotAvailableAndKindFourDoesNothing)
{
    billWindowSeams().frm票据查询 = nullptr;
    billWindowSeams().frm增值税发票打印 = nullptr;
    billWindowSeams().frm开票项目设置 = nullptr;
    auto* w = preparedBill();
    print(w);  // kind 1, with no VAT window to open
    w->Command3->click();
    w->Command22->click();
    EXPECT_EQ(boxTexts(), (QStringList{contract::windowNotAvailableText("增值税发票打印"),
                                       contract::windowNotAvailableText("票据查询"),
                                       contract::windowNotAvailableText("开票项目设置")}));
    chooseKind(w, QStringLiteral("02 收款收据"));
    print(w);
    EXPECT_EQ(boxTexts().size(), 3);
    w->Combo2->setCurrentIndex(-1);
    print(w);
    EXPECT_EQ(boxTexts().last(), "请选择票据类型");
    EXPECT_TRUE(receipts().isEmpty());
}

// The real VAT invoice window, located by hand: its hand-back reaches the
// final processing of the printed bill.
TEST_F(ReceiptWindow, VatInvoiceHandBackReachesFinalProcessing)
{
    exec(QStringLiteral("UPDATE 设置管理处 SET 编号字 = 888, 起始编号 = 41 WHERE gyd_dh = 'GL01'"));
    BillHandBack handedBack;
    billWindowSeams().票据最终处理 = [&](const BillHandBack& printed, const BillPanel&) {
        handedBack = printed;
        return BillOutcome();
    };
    onModal<frm增值税发票打印>([](frm增值税发票打印& v) {
        v.Combo1->setCurrentIndex(v.Combo1->findText(QStringLiteral("01 增值税普通发票")));
        v.Text1->setText(QStringLiteral("00000013"));
        emit v.Text1->returnPressed();
        v.Command2->click();
    });
    auto* w = preparedBill();
    doubles().boxes->answers = {vbNo};  // do not remember the type
    print(w);
    const qint64 id =
        selectFirst(QStringLiteral("SELECT ID FROM 票据 WHERE 票据编号 = '00000013'"))->value(0).toLongLong();
    EXPECT_EQ(handedBack, (BillHandBack{QStringLiteral("B1"), QStringLiteral("00000013"), id}))
        << boxTexts().join(QLatin1Char('|')).toStdString();
    // Located by hand without an export in this run: the number is not lowered.
    EXPECT_EQ(count(QStringLiteral("SELECT 起始编号 FROM 设置管理处 WHERE gyd_dh = 'GL01'")), 41);
}

// Opened from a receipt, the settings window shows that receipt's 管理处.
TEST_F(ReceiptWindow, InvoicingSettingsOpenOnTheReceiptsOffice)
{
    QString shown;
    bool savable = false;
    onModal<frm开票项目设置>([&](frm开票项目设置& s) {
        shown = s.Combo1->currentText();
        savable = s.Command1->isEnabled();
        s.Command2->click();
    });
    auto* w = open();
    ASSERT_EQ(w->Combo3->currentText(), "GL01 翠湖管理处");
    w->Command22->click();
    EXPECT_EQ(shown, "GL01 翠湖管理处");
    EXPECT_TRUE(savable);
}

// Esc closes the settings window only: the bill being made stays as it was,
// its panel, lines and payer, the ticked instalments and their amounts, while
// the received sums are read again. Opened as the contract list opens it, so
// the settings' closing activates it again.
TEST_F(ReceiptWindow, EscInTheSettingsOverTheBillPanelClosesOneLevel)
{
    bool ran = false;
    onModal<frm合同收款>([&](frm合同收款& w) {
        ran = true;
        prepareBill(&w);
        w.Text5[0]->setText(QStringLiteral("改过的"));
        const QString total = w.Text1[1]->text(), collecting = w.Text3[2]->text();
        ASSERT_EQ(total, "800.00");
        onModal<frm开票项目设置>([&](frm开票项目设置& s) {
            addReceipt(b, QStringLiteral("20.00"));
            pressKeys(s, {Qt::Key_Escape});
        });
        w.Command22->click();
        EXPECT_FALSE(Forms::isLoaded<frm开票项目设置>());
        EXPECT_TRUE(w.Picture4->isVisibleTo(&w));
        EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, col::项目), "物业服务费");
        EXPECT_EQ(w.Text5[0]->text(), "改过的");
        EXPECT_EQ(w.Text1[1]->text(), total);
        EXPECT_EQ(w.Text3[2]->text(), collecting);
        EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, Plan::本次收款), "300.00");
        EXPECT_TRUE(tickShown(w, 1));
        EXPECT_TRUE(tickShown(w, 2));
        EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, Plan::已收金额), "20.00");
    });
    contract::contractHandovers().frm合同收款({QStringLiteral("HT-1"), QStringLiteral("HT-1合同"),
                                               QStringLiteral("D01 第一管理处"), 0, QStringLiteral("D01")});
    EXPECT_TRUE(ran);
}

// Esc in the fee-item tree or a line being edited closes that only, never
// the bill panel with its lines; in an amount being edited, never the window.
TEST_F(ReceiptWindow, EscInWhatFloatsOverTheGridsClosesThatOnly)
{
    auto* w = preparedBill();
    w->Show();
    w->Command8->click();
    ASSERT_TRUE(w->TreeView3->isVisible());
    pressKeys(*w->TreeView3, {Qt::Key_Escape});
    EXPECT_FALSE(w->TreeView3->isVisible());
    EXPECT_TRUE(w->Picture4->isVisible());
    w->MSFlexGrid2->setRow(1);
    w->MSFlexGrid2->setCol(col::摘要);
    emit w->MSFlexGrid2->Click();
    ASSERT_TRUE(w->Text4->isVisible());
    pressKeys(*w->Text4, {Qt::Key_Escape});
    EXPECT_FALSE(w->Text4->isVisible());
    EXPECT_TRUE(w->Picture4->isVisible());
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::项目), "物业服务费");
    pressKeys(*w->MSFlexGrid2, {Qt::Key_Escape});  // the next Esc closes the panel
    EXPECT_FALSE(w->Picture4->isVisible());
    clickPlan(w, 3, Plan::选择);
    ASSERT_TRUE(w->Text2->isVisible());
    pressKeys(*w->Text2, {Qt::Key_Escape});
    EXPECT_FALSE(w->Text2->isVisible());
    EXPECT_TRUE(Forms::isLoaded<frm合同收款>());
    EXPECT_TRUE(tickShown(*w, 3));
}

TEST_F(ReceiptWindow, InvoicingSettingsRecomputeEveryLine)
{
    billWindowSeams().frm开票项目设置 = [&](const QString&) {
        exec(QStringLiteral("UPDATE 税控盘收费项目设置 SET 税率 = 3, SKDH = 'NEW' WHERE DH = 'WY01'"));
    };
    auto* w = preparedBill();
    w->Command22->click();
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::税率), "0.03");
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::税额), "23.30");
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::税控编号), "NEW");
    EXPECT_EQ(w->Text1[3]->text(), "23.30");
    EXPECT_EQ(w->Text1[2]->text(), "776.70");
    EXPECT_EQ(w->Text1[1]->text(), "800.00");
}

TEST_F(ReceiptWindow, ADepartmentWithoutOfficeLeavesTheListEmpty)
{
    exec(QStringLiteral("DELETE FROM 设置管理处"));
    auto* w = open();
    EXPECT_EQ(w->Combo3->count(), 0);
    EXPECT_EQ(w->Combo3->currentIndex(), -1);
    EXPECT_EQ(w->TreeView3->topLevelItemCount(), 0);  // no fee item to pick
}

TEST_F(ReceiptWindow, TheContractListOpensItAndTheLayoutHoldsTogether)
{
    bool shown = false;
    onModal<frm合同收款>([&](frm合同收款& w) {
        shown = true;
        EXPECT_EQ(w.Caption(), "合同收款");
        EXPECT_EQ(w.Text3[0]->text(), "HT-1合同");
        EXPECT_EQ(w.MSFlexGrid1->Rows(), 4);  // HT-1's three instalments under the headings
        EXPECT_EQ(layoutProblems(&w), QStringList());
        w.Picture4->show();
        EXPECT_EQ(layoutProblems(&w), QStringList());
    });
    contract::contractHandovers().frm合同收款({QStringLiteral("HT-1"), QStringLiteral("HT-1合同"),
                                               QStringLiteral("D01 第一管理处"), 0, QStringLiteral("D01")});
    EXPECT_TRUE(shown);
    EXPECT_FALSE(Forms::isLoaded<frm合同收款>());
}

// Whatever is pasted, no box of the bill holds more than its column: a
// 10,000-character payer is refused at the box, never sent to the server.
TEST_F(ReceiptWindow, EveryBoxTakesNoMoreThanItsColumnHolds)
{
    auto* w = preparedBill();
    std::map<QString, QString> stored = {
        {"Text5_0", "票据.付款人"},   {"Text5_1", "票据.税号"},    {"Text5_2", "票据.地址"},
        {"Text5_3", "票据.账号"},     {"Text5_4", "票据.备注"},    {"Text1_4", "票据.手机号码"},
        {"Text1_5", "票据.邮箱地址"}, {"Text10", "票据.票据编号"}, {"Text4", "票据开票数据.摘要"},
    };
    // Amounts read as numbers, and the scanned payment code sent to the payment service.
    const QSet<QString> unstored = {"Text2", "Text3_2", "Text1_1", "Text1_2", "Text1_3", "Text12_0"};
    auto openLineEditor = [w](int column) {
        w->MSFlexGrid2->setRow(1);
        w->MSFlexGrid2->setCol(column);
        emit w->MSFlexGrid2->Click();
    };
    openLineEditor(col::摘要);
    EXPECT_EQ(inputProblems(w, stored, unstored).join(u'\n').toStdString(), "");
    // The line editor takes the limit of the cell it is opened on.
    openLineEditor(col::单位);
    stored["Text4"] = QStringLiteral("票据开票数据.单位");
    EXPECT_EQ(inputProblems(w, stored, unstored).join(u'\n').toStdString(), "");
    openLineEditor(col::数量);
    w->Text4->setText(QString());
    w->Text4->insert(QString(kNumberBoxLength + 1, QLatin1Char('9')));
    EXPECT_EQ(w->Text4->text(), QString());
    EXPECT_EQ(boxTexts().value(boxTexts().size() - 1), tooLongMessage(kNumberBoxLength));
}

// At 1024x768 the window is wider than the screen: it scrolls to every
// control, and Esc closes the panel on show, then the window, as their own
// buttons do.
TEST_F(ReceiptWindow, OnTheSmallScreenEveryControlIsInReachAndEscCloses)
{
    bool shown = false;
    onModal<frm合同收款>([&](frm合同收款& w) {
        shown = true;
        EXPECT_EQ(screenProblems(w), QStringList());
        EXPECT_EQ(panelProblems(w, w.Picture4, w.Image4), QStringList());
        EXPECT_EQ(panelProblems(w, w.Picture7, w.Command19), QStringList());
        EXPECT_EQ(escapeProblems(w, w.Command4), QStringList());
    });
    contract::contractHandovers().frm合同收款({QStringLiteral("HT-1"), QStringLiteral("HT-1合同"),
                                               QStringLiteral("D01 第一管理处"), 0, QStringLiteral("D01")});
    EXPECT_TRUE(shown);
    EXPECT_FALSE(Forms::isLoaded<frm合同收款>());
}

// 收款方式 dropped with Alt+↓ before any is chosen opens on 现金, so Enter
// takes the row the clerk sees; before, no row was highlighted, Enter took
// nothing and the first ↓ took the second row.
TEST_F(ReceiptWindow, ThePaymentMethodsListOpensOnItsFirstRow)
{
    auto* w = open();
    w->Show();
    clickPlan(w, 1, Plan::选择);
    w->Command5->click();
    QApplication::setActiveWindow(w->window());
    ASSERT_TRUE(w->Combo1->isVisible());
    ASSERT_EQ(w->Combo1->currentIndex(), -1);
    w->Combo1->setFocus(Qt::TabFocusReason);
    pressKeysAtFocus(*w, {(Qt::ALT | Qt::Key_Down).toCombined()});
    ASSERT_TRUE(processEventsUntil([w] { return w->Combo1->view()->isVisible(); }));
    pressKeys(*w->Combo1->view(), {Qt::Key_Return});
    EXPECT_EQ(w->Combo1->currentText(), "现金");
}

}  // namespace
}  // namespace corvane::test
