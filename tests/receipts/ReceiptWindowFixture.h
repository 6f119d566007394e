#pragma once
// The receipt window as the contract list opens it, with the bill windows it
// hands on to: the 管理处 GL01 of D01, fee item WY01 (物业服务费 at 6 %) and
// contract HT-1 with instalments a (300.00) and b (500.00). Each test set adds
// its own payment methods, bill types and books.

#include <QAbstractButton>
#include <QComboBox>
#include <QTreeWidgetItemIterator>

#include "ReceiptFixture.h"
#include "bills/Registration.h"
#include "contracts/ContractHandovers.h"
#include "platform/Forms.h"
#include "receipts/BillWindowSeams.h"
#include "receipts/Registration.h"
#include "receipts/frm合同收款.h"
#include "testsupport/TestEnvironment.h"

namespace corvane::test {

using Plan = frm合同收款::PlanCol;

class ReceiptWindowTest : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        if (HasFatalFailure()) return;
        contract::contractHandovers() = contract::ContractHandovers();
        receipts::billWindowSeams() = receipts::BillWindowSeams();
        receipts::registerReceiptWindows();
        receipts::registerBillWindows();
        addOffice();
        addFeeItem(QStringLiteral("WY01"), QStringLiteral("物业服务费"), QStringLiteral("物业服务"), 6);
        addContract(QStringLiteral("HT-1"), QStringLiteral("O'Brien 物业"));
        a = addInstalment(QStringLiteral("HT-1"), QDate(2026, 1, 10), QStringLiteral("300.00"));
        b = addInstalment(QStringLiteral("HT-1"), QDate(2026, 2, 10), QStringLiteral("500.00"));
    }
    void TearDown() override
    {
        FormRegistry::instance().unloadAll();
        contract::contractHandovers() = contract::ContractHandovers();
        receipts::billWindowSeams() = receipts::BillWindowSeams();
        ReceiptTest::TearDown();
    }

    // The window loaded and activated for contract `number`.
    frm合同收款* open(const QString& number = QStringLiteral("HT-1"))
    {
        auto* w = Forms::get<frm合同收款>();
        const qint64 id =
            selectFirst(QStringLiteral("SELECT id FROM 合同信息 WHERE 合同编号 = ?"), {number})->value(0).toLongLong();
        w->takeHandover(
            {number, number + QStringLiteral("合同"), QStringLiteral("D01 第一管理处"), id, QStringLiteral("D01")});
        w->Form_Activate();
        return w;
    }
    static void clickPlan(frm合同收款* w, int row, int column)
    {
        w->MSFlexGrid1->setRow(row);
        w->MSFlexGrid1->setCol(column);
        emit w->MSFlexGrid1->Click();
    }
    // The clerk's choice of a list's current entry.
    static void chosen(QComboBox* list) { emit list->activated(list->currentIndex()); }
    // The clerk's click on a box or an option that leaves it as it is now set.
    static void clickedAsSet(QAbstractButton* box) { emit box->clicked(box->isChecked()); }
    // Clicks the fee item whose node has that key in the item tree.
    static void pick(frm合同收款* w, const QString& key)
    {
        for (QTreeWidgetItemIterator it(w->TreeView3); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key) {
                emit w->TreeView3->itemClicked(*it, 0);
                return;
            }
        FAIL() << qPrintable(key);
    }
    // Ticks instalments a and b, opens the bill panel, picks WY01 for line 1
    // and the first payment method.
    frm合同收款* preparedBill()
    {
        auto* w = open();
        prepareBill(w);
        return w;
    }
    // preparedBill on the road without printing, the first book's first free bill chosen.
    frm合同收款* preparedNoPrintBill()
    {
        auto* w = preparedBill();
        w->Check6->setChecked(true);
        clickedAsSet(w->Check6);
        w->Combo5->setCurrentIndex(0);
        chosen(w->Combo5);
        return w;
    }
    void prepareBill(frm合同收款* w)
    {
        clickPlan(w, 1, Plan::选择);
        clickPlan(w, 2, Plan::选择);
        w->Command5->click();
        w->MSFlexGrid2->setRow(1);
        pick(w, QStringLiteral("XWY01"));
        w->Combo1->setCurrentIndex(0);
        chosen(w->Combo1);
    }
    // 票据打印 as the clerk reaches it: 收款确定 asks "是否要开始打印票据？" and
    // Yes, before any answer the test has queued, prints. The question is
    // checked and taken off the boxes shown, so that the test reads what the
    // printing itself said.
    static void print(frm合同收款* w)
    {
        auto& boxes = *doubles().boxes;
        const qsizetype before = boxes.shown.size();
        boxes.answers.push_front(vbYes);
        w->Command1->click();
        ASSERT_GT(boxes.shown.size(), before);
        EXPECT_EQ(boxes.shown[before].text, QStringLiteral("是否要开始打印票据？"));
        boxes.shown.removeAt(before);
    }
    // Types `text` into cell (row, column) of the line grid and presses Enter.
    static void typeIntoLine(frm合同收款* w, int row, int column, const QString& text)
    {
        w->MSFlexGrid2->setRow(row);
        w->MSFlexGrid2->setCol(column);
        emit w->MSFlexGrid2->Click();
        ASSERT_TRUE(w->Text4->isVisibleTo(w)) << column;
        w->Text4->setText(text);
        emit w->Text4->returnPressed();
    }
    QStringList boxTexts() const { return doubles().boxes->texts(); }

    qint64 a = 0, b = 0;
};

}  // namespace corvane::test
