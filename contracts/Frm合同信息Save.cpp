// The record window's 确定: the sheet checked and saved, a new contract
// numbered, a stored one held to what the window loaded.

#include "contracts/Frm合同信息.h"

#include "app/LoginContext.h"
#include "contracts/ContractFormats.h"
#include "contracts/ContractLookups.h"
#include "contracts/ContractNumbering.h"
#include "contracts/ContractRecordRules.h"
#include "contracts/ContractStore.h"
#include "contracts/Frm合同信息Texts.h"
#include "platform/Amounts.h"
#include "platform/KeyboardEntry.h"
#include "platform/Services.h"

namespace corvane {

using namespace contract;
using namespace contract::record;

namespace {

// Shown in the number box while Check1 is checked on a new contract; the real number only comes
// back from insertContract and replaces it in insertSheet.
const QString kAutoNumber = QStringLiteral("<保存时自动生成编号>");
const QString kAskName = QStringLiteral("<请输入合同名称>");
const QString kNoRow = QStringLiteral("该合同已被删除，或其状态已被他人改变，本次操作没有执行。请重新打开该合同。");
const QString kUnreadVersion =
    QStringLiteral("未能读取该合同保存前的内容，本次保存没有执行，您输入的内容仍在窗口中。请重新打开该合同再修改。");

}  // namespace

// Looks up the numbering prefix for a type name; a failed lookup is reported and yields an empty
// string, so an empty result here does not tell failure from an empty prefix.
QString Frm合同信息::获取字(const QString& typeName)
{
    const auto prefix = typePrefix(typeName);
    if (!prefix) reportDbError(prefix.error());
    return prefix.value_or(QString());
}

// Unlike 获取字, a failed lookup returns nullopt, so insertSheet can stop before writing. The type
// box holds "code name", and only the name part is looked up: "03 采购合同" gives "采购合同".
std::optional<QString> Frm合同信息::numberingPrefix()
{
    const auto prefix = typePrefix(nameOf(Text1[3]->text()));
    if (!prefix) {
        reportDbError(prefix.error());
        return std::nullopt;
    }
    return *prefix;
}

// Only name, type entry, amount and dates arrive already checked by sheetToSave; the other fields
// are read straight from the boxes. The type is stored by its code, the text before the first
// blank of the entry.
RecordSheet Frm合同信息::sheet(const QString& name, const QString& typeEntry, std::optional<qint64> amount,
                               const QDate& start, const QDate& end) const
{
    const Counterparty cp = counterparty();
    RecordSheet s;
    s.name = name;
    s.counterparty = Text1[2]->text();
    s.bank = cp.bank;
    s.account = cp.account;
    s.taxNumber = cp.taxNumber;
    s.qualified = cp.qualified;
    s.supplierCode = m_supplierCode;
    s.typeCode = codeOf(typeEntry);
    s.amount = amount;
    s.start = start;
    s.end = end;
    s.mainTerms = Text1[7]->text();
    s.counterpartySignatory = Text1[8]->text();
    s.ownSignatory = Text1[9]->text();
    return s;
}

Frm合同信息::Counterparty Frm合同信息::counterparty() const
{
    Counterparty c;
    // A qualified supplier is one whose Label1[16] is showing; only then, and only after a pick,
    // are the picked bank data used instead of the panel's boxes.
    c.qualified = !Label1[16]->isHidden();
    if (c.qualified && m_supplierPicked) {
        c.bank = 供方开户行;
        c.account = 供方帐号;
        c.taxNumber = 供方税号;
    } else {
        // Without a pick since the load, the panel holds the stored bank data.
        c.bank = Text4[1]->text();
        c.account = Text4[2]->text();
        c.taxNumber = Text4[3]->text();
    }
    return c;
}

void Frm合同信息::reportNoRow() { MsgBox(kNoRow, vbExclamation); }

// Returns true only when the lookup succeeded and found no row; a failed lookup returns false, so
// the caller still shows its own message for the outcome.
bool Frm合同信息::saidGone(qint64 id, const QString& sentence)
{
    const auto found = contractById(id);
    if (!found || *found) return false;
    MsgBox(sentence, vbExclamation);
    announceWritten({id});
    return true;
}

// Returns true only for Done, and shows exactly one message for every other outcome; showError is
// passed in so the caller picks how a store error is shown.
bool Frm合同信息::savedAsHeld(const ContractSaveOutcome& out, void (*showError)(qint64, const QString&))
{
    // Nothing written: a contract deleted meanwhile is said to be, whatever
    // else the save could not hold to.
    const bool unheld = out.kind == ContractSaveOutcome::NoRow || out.kind == ContractSaveOutcome::NoVersion;
    // Checked first so that a vanished contract is reported as deleted rather than as an
    // unreadable version or a missing row.
    if (unheld && m_contractId && saidGone(*m_contractId, kDeletedNotSaved)) return false;
    switch (out.kind) {
    case ContractSaveOutcome::Done: return true;
    case ContractSaveOutcome::Failed: showError(out.error.number, out.error.description); break;
    case ContractSaveOutcome::NoRow: reportNoRow(); break;
    case ContractSaveOutcome::Changed: MsgBox(kChangedMeanwhile, vbExclamation); break;
    case ContractSaveOutcome::NoVersion: MsgBox(kUnreadVersion, vbExclamation); break;
    }
    return false;
}

// Order matters: validate, build the columns with the operator, then insert or update; showSaved
// runs only after a successful write, so a refusal leaves the window and its typed text untouched.
void Frm合同信息::Command2_Click()
{
    const bool adding = m_mode == RecordMode::新增;
    const auto typed = sheetToSave(adding);
    if (!typed) return;
    const ColumnValues columns =
        savedColumns(sheet(typed->name, Text1[3]->text(), typed->amount, typed->start, typed->end), Login().当前工号);
    if (!(adding ? insertSheet(columns, typed->number) : updateSheet(columns))) return;
    showSaved(adding);
}

// The checks run in a fixed order and the first failure ends the save with nullopt; a blank amount
// box is allowed and leaves the amount empty, stored as Null.
std::optional<Frm合同信息::SheetToSave> Frm合同信息::sheetToSave(bool adding)
{
    const QString name = Text1[0]->text();
    if (name.isEmpty() || name == kAskName) {
        refuseAt(*Text1[0], QStringLiteral("合同名称不能为空，请填写合同名称!"));
        return std::nullopt;
    }
    // A blank typed after the number would make a second contract that
    // looks like the first.
    const QString number = Text1[1]->text().trimmed();
    if (number.isEmpty() || number == kAskNumber) {
        refuseAt(*Text1[1], QStringLiteral("请输入合同编号"));
        return std::nullopt;
    }
    // Only a hand-typed number on a new contract is checked here; with automatic numbering the
    // placeholder stands in the box, and an edited contract's number is not checked again.
    if (adding && !Check1->isChecked()) {
        if (const auto problem = typedNumberProblem(number)) {
            refuseAt(*Text1[1], *problem);
            return std::nullopt;
        }
    }
    if (Text1[3]->text().isEmpty()) {
        refuseAt(*Command5, kChooseType);
        return std::nullopt;
    }
    if (adding && m_departmentCode.isEmpty()) {
        MsgBox(kNoDepartment);
        return std::nullopt;
    }
    const auto start = parseDateText(Text1[5]->text());
    const auto end = parseDateText(Text1[6]->text());
    if (!start || !end) {
        // Points at the first box that did not parse: if the start parsed, the end is the bad one
        // (box 6), otherwise box 5.
        refuseAt(*Text1[start ? 6 : 5], kBadTerm);
        return std::nullopt;
    }
    // Equal start and end dates pass; only an end strictly before the start is refused.
    if (*end < *start) {
        refuseAt(*Text1[6], kEndBeforeStart);
        return std::nullopt;
    }
    SheetToSave typed{name, number, *start, *end, std::nullopt};
    if (!Text1[4]->text().trimmed().isEmpty()) {
        // The typed amount becomes whole hundredths; unparseable text refuses the save rather than
        // storing Null.
        typed.amount = parseTypedCents(Text1[4]->text());
        if (!typed.amount) {
            refuseAt(*Text1[4], kBadAmount);
            return std::nullopt;
        }
    }
    return typed;
}

bool Frm合同信息::insertSheet(const ColumnValues& columns, const QString& number)
{
    NewContract c;
    c.automatic = Check1->isChecked();
    if (c.automatic) {
        const auto prefix = numberingPrefix();
        if (!prefix) return false;
        c.prefix = *prefix;
    }
    c.form = PrefixForm::DashAlways;
    c.typedNumber = number;
    c.columns = columns;
    // The department is written only on insert; updateSheet's columns leave it as stored.
    c.columns.emplace_back(QStringLiteral("对应部门"), m_departmentCode);
    const InsertedContract saved = insertContract(c);
    // saved.number is the number that collided, put in front of the message.
    if (saved.outcome == InsertedContract::NumberTaken) {
        MsgBox(saved.number + kNumberTaken);
        return false;
    }
    if (saved.outcome != InsertedContract::Inserted) {
        ShowNumberedError(saved.error.number, saved.error.description);
        return false;
    }
    // The next save is held to the row as it was stored now.
    m_version = saved.version;
    announceWritten({saved.id});
    // On success the box shows the stored number, which replaces the placeholder when it was
    // generated, and m_contractId makes later saves go through updateSheet.
    Label1[18]->setText(未提交);
    Text1[1]->setText(saved.number);
    m_contractId = saved.id;
    return true;
}

bool Frm合同信息::updateSheet(const ColumnValues& columns)
{
    // A 修改 window without a contract id is reported like a row that vanished.
    if (!m_contractId) {
        reportNoRow();
        return false;
    }
    const ContractSaveOutcome out = updateEditableContract(*m_contractId, columns, m_version);
    if (!savedAsHeld(out, ShowNumberedError)) return false;
    // The version moves on only after a successful save, so a failed one keeps comparing against
    // what the window loaded.
    m_version = out.version;
    announceWritten({*m_contractId});
    return true;
}

void Frm合同信息::showSaved(bool added)
{
    // The contract exists now: later saves address it by id, never by a
    // number typed into the box.
    Text1[1]->setLocked(true);
    Frame3->setEnabled(true);
    for (QPushButton* b : {Command11, Command7, Command16, Command5, Command3, Command10, Command9})
        b->setEnabled(true);
    // After an add the window becomes a 修改 window, so the next 确定 updates and Check1_Click no
    // longer touches the number box.
    if (added) m_mode = RecordMode::修改;
    m_edited = false;
}

void Frm合同信息::Check1_Click()
{
    // Numbering can only be switched while adding a contract.
    if (m_mode != RecordMode::新增) return;
    if (Check1->isChecked()) {
        Text1[1]->setText(kAutoNumber);
        Text1[1]->setLocked(true);
    } else {
        Text1[1]->setText(kAskNumber);
        Text1[1]->setLocked(false);
    }
}

}  // namespace corvane
