#pragma once
// Opening the contract record window from the contract list, and the windows
// of later work that the record window opens. Until such a window registers
// itself here, its button says that it is not available yet.

#include <QDate>
#include <QFont>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Amounts.h"

namespace corvane::contract {

// Sets contractHandovers().Frm合同信息 to open the record window.
void registerContractRecordWindow();

// Which plan frm合同收付款计划设置 sets, by the category of the contract's type.
enum class InstalmentSide { 收款, 付款 };

// frm合同收付款计划设置, shown modally; nothing is read back.
struct InstalmentPlanHandover {
    qint64 id = 0;   // the contract's id, what the plan is saved under; 0 before its first save
    QString number;  // the contract's number as typed, blanks around it dropped
    QString name;    // the contract's name, as number
    // The amount typed on the sheet; none when the box is empty or holds no amount.
    std::optional<Decimal> amount;
    QDate start;  // the term; invalid when its box holds no date
    QDate end;
    InstalmentSide side = InstalmentSide::付款;
};

// frm合同履行计划 to add, change and delete the contract's nodes, shown
// modally; nothing is read back.
struct PerformancePlanEditHandover {
    qint64 id = 0;  // the contract's id, what the nodes are written under; 0 before its first save
    QString number;
    QString name;
};

// The contract shown, as 提交 and 流转情况 take it: the sheet as typed.
struct ApprovalHandover {
    QString number;
    std::optional<qint64> id;  // none before the contract is first saved
    QString name;
    QString typeEntry;  // the type as its box shows it, "code name", as the sign-off document prints it
    // The type's code, before the entry's first blank (none when it has no
    // blank: no code can be taken), and its name after it (the whole entry
    // without a blank).
    std::optional<QString> typeCode;
    QString typeName;
    // 合同类别 of the type chosen in the type list; none while no type is chosen.
    std::optional<QString> category;
    QString departmentText;  // the contract's department, "code name"
    QString counterparty;
    bool qualified = false;  // the counterparty is a qualified supplier
    // The amount and the term typed on the sheet; none (or an invalid date)
    // where the box is empty or holds no amount (no date).
    std::optional<Decimal> amount;
    QDate start, end;
    QString mainTerms;
    QString administrativeNumber;  // 行政审批编号 once submitted; empty on the own route
    // How the circulation list measures a reply: the window's font and the
    // reply column's width in twips.
    QFont font;
    int replyColumnWidth = 0;
};

// The approval circulation as the record window's panel lists it.
struct CirculationList {
    std::vector<std::vector<QString>> rows;   // every cell, the row number first
    std::vector<std::optional<int>> heights;  // per row, the height its reply needs in twips
    std::vector<int> leftAligned;             // columns shown from the left
};

// What a submission keeps for the next one from the same record window:
// whether the route's steps run one after another (多级流转), which a type
// without settings leaves as the last submission set it.
struct SubmissionMemory {
    bool 多级流转 = false;
};

struct RecordWindowSeams {
    // Command9 captioned "提交": submits the contract to its route, with the
    // window's memory of its last submission; a contract that moved on is
    // announced (changes().contractProgressed).
    std::function<void(const ApprovalHandover&, SubmissionMemory&)> 提交;
    // Command9 with any other caption: the approval circulation of the
    // contract, or none after an error (shown).
    std::function<std::optional<CirculationList>(const ApprovalHandover&)> 流转情况;
    std::function<void(const InstalmentPlanHandover&)> frm合同收付款计划设置;
    std::function<void(const PerformancePlanEditHandover&)> frm合同履行计划;
};

RecordWindowSeams& recordWindowSeams();

}  // namespace corvane::contract
