#pragma once
// The receipt window as the contract list opens it, with the bill windows it
// hands on to: the 管理处 GL01 of D01, fee item WY01 (物业服务费 at 6 %) and
// contract HT-1 with instalments a (300.00) and b (500.00). Each test set adds
// its own payment methods, bill types and books.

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
        w->takeHandover({number, number + QStringLiteral("合同"), QStringLiteral("D01 第一管理处"), 0});
        w->Form_Activate();
        return w;
    }
    static void clickPlan(frm合同收款* w, int row, int column)
    {
        w->MSFlexGrid1->setRow(row);
        w->MSFlexGrid1->setCol(column);
        w->MSFlexGrid1_Click();
    }
    // Clicks the fee item whose node has that key in the item tree.
    static void pick(frm合同收款* w, const QString& key)
    {
        for (QTreeWidgetItemIterator it(w->TreeView3); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key) return w->TreeView3_NodeClick(*it);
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
        w->Check6_Click();
        w->Combo5->setCurrentIndex(0);
        w->Combo5_Click();
        return w;
    }
    void prepareBill(frm合同收款* w)
    {
        clickPlan(w, 1, 1);
        clickPlan(w, 2, 1);
        w->Command5_Click();
        w->MSFlexGrid2->setRow(1);
        pick(w, QStringLiteral("XWY01"));
        w->Combo1->setCurrentIndex(0);
        w->Combo1_Click();
    }
    QStringList boxTexts() const { return doubles().boxes->texts(); }

    qint64 a = 0, b = 0;
};

}  // namespace corvane::test
