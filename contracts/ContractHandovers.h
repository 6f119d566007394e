#pragma once
// The windows the contract list hands a contract to are built by later work
// (the record window, receipts, payments, performance plan, expiry). Each one
// registers its opener here; until it does, the list says the window is not
// available yet. An opener hands the values to its window's takeHandover,
// which shows them (an amount or a date formatted then), and shows the
// window (the record window modeless, the others modally).

#include <QString>
#include <functional>
#include <optional>

#include "platform/Amounts.h"

namespace corvane::contract {

// What the record window lets the clerk do with the contract it shows.
enum class RecordMode {
    新增,  // a new contract typed into an empty sheet
    修改,  // a stored contract, editable as its state allows
    查看,  // a stored contract opened from a report, to read
};

// Frm合同信息
struct RecordWindowHandover {
    RecordMode mode = RecordMode::新增;
    QString departmentCode;    // the department a new contract belongs to
    QString departmentText;    // that department as shown, "code name"
    QString number;            // the contract's number; empty when adding
    std::optional<qint64> id;  // the contract's id; none when adding
};

// frm合同付款处理
struct PaymentHandover {
    qint64 id = 0;  // the contract's id
    QString number;
    QString name;
    std::optional<Decimal> amount;  // 合同金额; none when the contract has none
    QString ownerDepartment;        // the contract's department, "code name"; empty when not in the tree
    QString ownerDepartmentCode;    // its code, whose budget pays; empty as above
    QString budgetSubject;          // 对应科目
    QString userDepartmentCode;     // the clerk's department
    QString userDepartmentText;     // that department as shown, "code name"
    QString counterparty;
    QString bank;
    QString account;
};

// frm合同收款
struct ReceiptHandover {
    QString number;
    QString name;
    QString ownerDepartment;      // the contract's department, "code name"; empty when not in the tree
    qint64 id = 0;                // the contract's id: what the window acts on
    QString ownerDepartmentCode;  // its code, whose 管理处 take the money; empty as above
};

// frm合同履行计划, to read the nodes and record their checks
struct PerformancePlanHandover {
    QString number;
    QString name;
    qint64 id = 0;  // the contract's id: what the window acts on
};

// frm合同到期处理
struct ExpiryHandover {
    QString number;
    QString name;
    qint64 id = 0;  // the contract's id: what the window acts on
};

struct ContractHandovers {
    std::function<void(const RecordWindowHandover&)> Frm合同信息;
    std::function<void(const PaymentHandover&)> frm合同付款处理;
    std::function<void(const ReceiptHandover&)> frm合同收款;
    std::function<void(const PerformancePlanHandover&)> frm合同履行计划;
    std::function<void(const ExpiryHandover&)> frm合同到期处理;
};

ContractHandovers& contractHandovers();

// The message shown by a button whose window is not registered yet.
QString windowNotAvailableText(const QString& windowCaption);
// That message in an information box.
void showMissing(const QString& windowCaption);

}  // namespace corvane::contract
