// The record window's pickers: the contract types, the qualified-supplier
// picker and the counterparty panel.

#include "contracts/Frm合同信息.h"

#include "app/LoginContext.h"
#include "contracts/ContractLookups.h"
#include "contracts/ContractStore.h"
#include "contracts/Frm合同信息Texts.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace corvane {

using namespace contract;
using namespace contract::record;

// ---------------------------------------------------------------- contract types

bool Frm合同信息::合同类型列表()
{
    const auto company = hasCompanyScope(Login().当前部门编号, Login().当前岗位代号);
    if (!company) {
        ShowDescriptionError(company.error().description);
        return false;
    }
    const auto types = contractTypesFor(*company, Login().当前部门编号);
    List1->clear();
    List2->clear();
    类型类别.clear();
    // The lists are emptied before this check, so a failed type query leaves them empty, while a
    // failed scope check above leaves them as they were.
    if (!types) {
        ShowDescriptionError(types.error().description);
        return false;
    }
    for (const ContractType& t : *types) {
        // Each row of both lists reads the code, one blank, then the name, and its category goes
        // in 类型类别 at the same index, so List1_Click and List2_Click can look up the category by
        // row.
        const QString entry = t.code + QLatin1Char(' ') + t.name;
        List1->addItem(entry);
        List2->addItem(entry);
        // A type without a category still belongs in the list.
        类型类别.append(t.category);
    }
    return true;
}

void Frm合同信息::Command5_Click()
{
    const QFrame* frame = Shape1[3];
    List1->move(frame->x(), frame->y() + frame->height() + px(30));
    // Each click toggles the list, so a second click hides it.
    List1->setVisible(List1->isHidden());
    bringInside(List1);
}

void Frm合同信息::List1_Click()
{
    const int index = List1->currentRow();
    if (index < 0) return;
    Text1[3]->setText(List1->item(index)->text());
    List1->hide();
    // A row with no stored category, or one past the end of 类型类别, gets the 收款计划 caption.
    const QString category = index < 类型类别.size() ? 类型类别[index] : QString();
    Command7->setText(category == 付款合同 ? QStringLiteral("付款计划") : QStringLiteral("收款计划"));
    // In 新增 mode the button keeps whatever enabled state it had.
    if (m_mode != RecordMode::新增) Command7->setEnabled(true);
}

// ---------------------------------------------------------------- supplier picker

bool Frm合同信息::供方列表(bool byName)
{
    const auto suppliers = activeSuppliers(byName);
    // The grid falls back to its header row and the row ties are cleared before the error check,
    // so a failed query leaves an empty grid.
    MSFlexGrid3->setRows(1);
    m_suppliers->clear();
    if (!suppliers) {
        ShowDescriptionError(suppliers.error().description);
        return false;
    }
    std::vector<std::vector<QString>> cells;
    cells.reserve(suppliers->size());
    for (const Supplier& sp : *suppliers)
        cells.push_back({QString::number(cells.size() + 1), sp.code, sp.name,
                         sp.qualified ? QStringLiteral("1") : QStringLiteral("0")});
    MSFlexGrid3->setRowsData(std::move(cells));
    // Grid row 0 is the header, so supplier i is tied to row i + 1.
    for (size_t i = 0; i < suppliers->size(); ++i) m_suppliers->tie(int(i) + 1, (*suppliers)[i]);
    return true;
}

void Frm合同信息::Command1_Click()
{
    Picture9->move(Text1[2]->x(), px(1560));
    Picture9->show();
    bringInside(Picture9);
    Text2->setFocus();
}

void Frm合同信息::Option1_Click(int index) { 供方列表(index == 1); }

void Frm合同信息::Text2_Change()
{
    // The setText below raises this handler again, and the flag keeps that call from searching a
    // second time.
    if (m_searching) return;
    const QString typed = Text2->text();
    const int n = int(typed.size());
    FlexGrid& g = *MSFlexGrid3;
    int match = -1;
    const Supplier* found = nullptr;
    // This takes the first row whose name starts with what was typed; an empty box matches row 1.
    for (int r = 1; r < g.Rows() && !found; ++r) {
        found = m_suppliers->find(r);
        if (found && found->name.left(n) == typed) match = r;
        else found = nullptr;
    }
    if (!found) return;
    g.setRow(match);
    g.setCol(0);
    g.setColSel(g.Cols() - 1);
    const int rowHeight = std::max(1, g.RowHeight(1));
    // The visible row count is the viewport height in twips divided by the row height, less one
    // for the header.
    const int visible = std::max(1, pixelsToTwips(g.viewport()->height()) / rowHeight - 1);
    // A match that is off screen is brought in with up to ten rows above it: match 25 sets the top
    // row to 15.
    if (match < g.TopRow() || match >= g.TopRow() + visible) g.setTopRow(std::max(1, match - 10));

    m_searching = true;
    Text2->setText(found->name);
    m_searching = false;
    // Only the completed tail is selected, so the next keystroke replaces it: with 3 characters
    // typed and an 8-character name, 5 characters are selected from index 3.
    Text2->setSelection(n, int(Text2->text().size()) - n);
}

void Frm合同信息::MSFlexGrid3_Click()
{
    FlexGrid& g = *MSFlexGrid3;
    // The row clicked is the row taken, even when a name above it begins the same way.
    const int r = std::max(1, g.Row());
    const Supplier* clicked = m_suppliers->find(r);
    if (!clicked) return;
    m_searching = true;
    Text2->setText(clicked->name);
    m_searching = false;
    g.setRow(r);
    g.setCol(0);
    g.setColSel(g.Cols() - 1);
}

void Frm合同信息::Command24_Click()
{
    const FlexGrid& g = *MSFlexGrid3;
    const QString name = Text2->text();
    // The row chosen first, then the first of that name.
    const Supplier* found = m_suppliers->find(g.Row());
    // The selected row is used only if its name matches the box exactly.
    if (found && found->name != name) found = nullptr;
    for (int r = 1; !found && r < g.Rows(); ++r) {
        found = m_suppliers->find(r);
        if (found && found->name != name) found = nullptr;
    }
    if (!found) {
        MsgBox(QStringLiteral("未找到您所选择的供方单位，请核对输入或选择的供方单位名称是否正确"), vbOKOnly);
        return;
    }
    // A name that matches no row leaves the bank data of the last pick in place.
    供方开户行.clear();
    供方帐号.clear();
    供方税号.clear();
    // A copy is taken before the bank lookup.
    const Supplier chosen = *found;
    const QString& supplier = chosen.code;
    Text1[2]->setText(name);
    m_supplierCode = supplier;
    const auto bank = supplierBank(supplier);
    // If the bank lookup fails, the bank fields stay empty, the panel stays open and the qualified
    // mark is not updated, but the name and code are already taken.
    if (!bank) return ShowStandardError(bank.error().number, bank.error().description);
    供方开户行 = bank->bank;
    供方帐号 = bank->account;
    供方税号 = bank->taxNumber;
    // 显示合同信息 clears this again when it loads a record.
    m_supplierPicked = true;
    Picture9->hide();
    Label1[16]->setVisible(chosen.qualified);
    m_qualified = chosen.qualified;
}

void Frm合同信息::Command25_Click() { Picture9->hide(); }

// ---------------------------------------------------------------- counterparty panel

void Frm合同信息::Command4_Click()
{
    // The panel's right edge lines up with the button's right edge, 345 units below the button's
    // top.
    Picture8->move(Command4->x() + Command4->width() - Picture8->width(), Command4->y() + px(345));
    Picture8->show();
    bringInside(Picture8);
    Text4[0]->setFocus();
}

void Frm合同信息::Command21_Click()
{
    Text1[2]->setText(Text4[0]->text());
    // The name is copied first, so it stays even if the save fails and the panel stays open; with
    // no id, nothing is saved and the panel simply closes.
    if (contractId() && !保存对方资料()) return;
    Picture8->hide();
    Label1[16]->hide();
}

bool Frm合同信息::保存对方资料()
{
    const auto id = contractId();
    if (!id) return false;
    // Held, like the sheet's save, to the counterparty as this window read it.
    const ContractSaveOutcome out =
        saveCounterparty(*id, Text4[0]->text(), Text4[1]->text(), Text4[2]->text(), Text4[3]->text(), m_version);
    // On a refusal or error, m_version is left unchanged.
    if (!savedAsHeld(out, ShowStandardError)) return false;
    // What the panel wrote is what the next save finds stored.
    m_version = out.version;
    announceWritten({*id});
    return true;
}

void Frm合同信息::Command22_Click() { Picture8->hide(); }

}  // namespace corvane
