#pragma once
// The contract register's fixture with the list window's helpers.

#include <QAbstractItemModel>
#include <QSet>
#include <QTreeWidgetItemIterator>

#include "contracts/frmCorvane.h"
#include "core/ContractData.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/Waits.h"

namespace corvane::test {

class ContractTest : public ContractDataTest {
protected:
    void TearDown() override
    {
        FormRegistry::instance().unloadAll();
        ContractDataTest::TearDown();
    }

    // The list window after its first activation.
    static frmCorvane* openList()
    {
        auto* f = Forms::get<frmCorvane>();
        f->Show();
        return f;
    }

    // Lists again as the clerk does: 确定 of the filter panel, opened with
    // 合同筛选 when it is not on show.
    static void listAgain(frmCorvane& f)
    {
        if (!f.Picture2->isVisible()) f.Command6->click();
        f.Command1->click();
    }
    // A click on the grid's row `row`.
    static void clickRow(frmCorvane& f, int row)
    {
        f.MSFlexGrid1->setRow(row);
        emit f.MSFlexGrid1->Click();
    }
    // The department tree's node of `code` ("code name"), nullptr when none.
    static QTreeWidgetItem* departmentNode(const frmCorvane& f, const QString& code)
    {
        for (QTreeWidgetItemIterator it(f.TreeView1); *it; ++it)
            if ((*it)->text(0).section(QLatin1Char(' '), 0, 0) == code) return *it;
        return nullptr;
    }
    // Types into the quick search and waits until the pause after typing has
    // passed and the counterparties are listed anew.
    static void typeSearch(frmCorvane& f, const QString& text)
    {
        bool listedAnew = false;
        const QObject watch;
        QObject::connect(f.List1->model(), &QAbstractItemModel::modelReset, &watch, [&] { listedAnew = true; });
        f.Text3->setText(text);
        ASSERT_TRUE(processEventsUntil([&] { return listedAnew; })) << "no search after the pause";
    }

    static QStringList column(const frmCorvane& f, int col)
    {
        QStringList out;
        for (int r = 1; r < f.MSFlexGrid1->Rows(); ++r) out << f.MSFlexGrid1->TextMatrix(r, col);
        return out;
    }
    static QSet<QString> listed(const frmCorvane& f)
    {
        const QStringList numbers = column(f, 1);
        return QSet<QString>(numbers.begin(), numbers.end());
    }
    static int rowOf(const frmCorvane& f, const QString& number)
    {
        for (int r = 1; r < f.MSFlexGrid1->Rows(); ++r)
            if (f.MSFlexGrid1->TextMatrix(r, frmCorvane::Col::合同编号) == number) return r;
        return -1;
    }
};

}  // namespace corvane::test
