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

namespace corvane::contract {

// Sets contractHandovers().Frm合同信息 to open the record window.
void registerContractRecordWindow();

// frm合同收付款计划设置, shown modally; nothing is read back.
struct InstalmentPlanHandover {
    QString Label1;     // number, one blank, name
    QString Label13_1;  // the amount as shown
    QDate DTPicker2;    // start; invalid when the box is empty
    QDate DTPicker3;    // end; invalid when the box is empty
    QString caption;    // "合同收款计划设置" or "合同付款计划设置"
};

// frm合同履行计划 in node editing, shown modally; nothing is read back.
struct PerformancePlanEditHandover {
    QString Text4_0;  // contract number
    QString Text4_1;  // contract name
    QString mode;     // window Tag, "编辑"
};

// The contract shown, as 提交 and 流转情况 take it: the sheet as typed.
struct ApprovalHandover {
    QString number;     // Text1(1)
    QString id;         // Text1(1)'s tag
    QString name;       // Text1(0)
    QString typeEntry;  // Text1(3), "code name"
    // 合同类别 of the type chosen in the type list; none while no type is chosen.
    std::optional<QString> category;
    QString departmentText;        // Text3
    QString counterparty;          // Text1(2)
    bool qualified = false;        // Label1(16)'s tag is "1"
    QString amount;                // Text1(4), as shown
    QString start, end;            // Text1(5), Text1(6), as shown
    QString mainTerms;             // Text1(7)
    QString administrativeNumber;  // Command9's tag: 行政审批编号, empty on the own route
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
