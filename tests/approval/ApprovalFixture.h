/*
 * Builds a fixture on the record test that registers the approval windows and seeds two staff,
 * three posts with their holders and one unsubmitted contract HT-1 of type T1. The shared
 * administrative road is reset both before and after each test, so nothing carries over between
 * tests. Helpers let a test set a contract type's flags, add template steps, and open HT-1's
 * record window with a chosen type entry. Other helpers check layout under a fixed CJK font and
 * read back grid rows and the route and circulation rows a submission stored.
 */
#pragma once
// The record window with contract approval registered, on the contract
// register's small organisation: D01 财务部 (head post P01 held by 张伟),
// D02 工程部 under it, posts P02, P03.

#include "../contracts/RecordFixture.h"
#include "approval/ContractSubmission.h"
#include "approval/Registration.h"
#include "approval/frm合同会签提交处理.h"
#include "testsupport/LayoutCheck.h"

#include <QApplication>

namespace corvane::test {

class ApprovalTest : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        // Stops here when the base setup failed fatally, so the seeding below never runs on a
        // half-built fixture.
        if (HasFatalFailure()) return;
        approval::registerApprovalWindows();
        // administrativeRoad() is assignable, so it hands back a shared object; a
        // default-constructed one replaces whatever an earlier test left there.
        approval::administrativeRoad() = approval::AdministrativeRoad();
        addStaff(QStringLiteral("E001"), QStringLiteral("张伟"), QStringLiteral("1"));
        addStaff(QStringLiteral("E002"), QStringLiteral("王芳"), QStringLiteral("1"));
        addPost(QStringLiteral("P01"), QStringLiteral("财务经理"), QStringLiteral("D01"), QStringLiteral("G1"), true);
        addPost(QStringLiteral("P02"), QStringLiteral("会计"), QStringLiteral("D01"), QStringLiteral("G1"));
        addPost(QStringLiteral("P03"), QStringLiteral("工程师"), QStringLiteral("D02"), QStringLiteral("G1"));
        // Posts are added without holders, so holders are set here: P01 gets E001 and P02 gets
        // E002.
        exec(QStringLiteral("UPDATE 岗位信息new SET 工号 = 'E001' WHERE 岗位代号 = 'P01'"));
        exec(QStringLiteral("UPDATE 岗位信息new SET 工号 = 'E002' WHERE 岗位代号 = 'P02'"));
        // P03 is set to NULL outright, so the D02 post stays vacant and its steps show no holder.
        exec(QStringLiteral("UPDATE 岗位信息new SET 工号 = NULL WHERE 岗位代号 = 'P03'"));
        addContract(QStringLiteral("HT-1"), QStringLiteral("D01"), QStringLiteral("T1"), QStringLiteral("未提交"),
                    {{QStringLiteral("合同名称"), QStringLiteral("办公楼维修")}});
    }
    void TearDown() override
    {
        approval::administrativeRoad() = approval::AdministrativeRoad();
        RecordTest::TearDown();
    }

    // Stores each flag as 1 or 0: single goes to 单级流转 and head to 部门主管审批, for the given type code.
    void setType(const QString& code, bool single, bool head)
    {
        exec(QStringLiteral("UPDATE 合同类型 SET 单级流转 = ?, 部门主管审批 = ? WHERE 合同类型编号 = ?"),
             {single ? 1 : 0, head ? 1 : 0, code});
    }
    // decides becomes 决策权 1 or 0 and order becomes 环节序号; template rows always get 单级流转 0.
    void addTemplateStep(const QString& type, const QString& dept, const QString& post, bool decides, int order)
    {
        exec(QStringLiteral(
                 "INSERT INTO 合同类型流转路径设置 (合同类型编号, 部门编号, 岗位编号, 决策权, 环节序号, 单级流转)"
                 " VALUES (?, ?, ?, ?, ?, 0)"),
             {type, dept, post, decides ? 1 : 0, order});
    }
    // Three template steps for T1: D01/P02 (decides), D02/P03, D01/P01.
    void threeSteps(const QString& type = QStringLiteral("T1"))
    {
        addTemplateStep(type, QStringLiteral("D01"), QStringLiteral("P02"), true, 1);
        addTemplateStep(type, QStringLiteral("D02"), QStringLiteral("P03"), false, 2);
        addTemplateStep(type, QStringLiteral("D01"), QStringLiteral("P01"), false, 3);
    }

    // The record window showing HT-1, its type box set to the type entry.
    Frm合同信息* record(const QString& typeEntry = QStringLiteral("T1 工程合同"))
    {
        // The list must be open first, because the record is opened through it with the 修改 action.
        openList();
        Frm合同信息* w = openRecord(QStringLiteral("修改"), QStringLiteral("HT-1"));
        // Text1[3] holds the type entry; only its text changes, and nothing is saved here.
        w->Text1[3]->setText(typeEntry);
        return w;
    }

    // What a clerk would see cut off or misplaced, in the program's own face.
    static QStringList problemsOf(QWidget* w)
    {
        // The application font is swapped only while the window lays out and is checked, then
        // restored, so later tests measure with their usual font.
        const QFont before = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC")));
        w->show();
        // Lets the show and the font change take effect before the geometry is read.
        QApplication::processEvents();
        const QStringList problems = layoutProblems(w);
        QApplication::setFont(before);
        return problems;
    }

    static QStringList gridRow(const FlexGrid& g, int r)
    {
        QStringList out;
        for (int c = 0; c < g.Cols(); ++c) out << g.TextMatrix(r, c);
        return out;
    }
    static QList<QStringList> gridRows(const FlexGrid& g)
    {
        QList<QStringList> out;
        // Starts at row 1 because row 0 is the heading, so a grid holding only its heading yields
        // an empty list.
        for (int r = 1; r < g.Rows(); ++r) out << gridRow(g, r);
        return out;
    }
    // Route rows of a contract as "部门/岗位/决策权/环节序号/单级流转".
    static QStringList storedRoute(const QString& number = QStringLiteral("HT-1"))
    {
        QStringList out;
        // Ordered by ID, so the list follows the rows' ID order rather than their 环节序号.
        const Rows rows = *selectRows(QStringLiteral("SELECT 部门编号, 岗位编号, 决策权, 环节序号, 单级流转 FROM "
                                                     "合同实际流转路径设置 WHERE 合同编号 = ? ORDER BY ID"),
                                      {number});
        for (const Row& r : rows)
            out << QStringLiteral("%1/%2/%3/%4/%5").arg(r.text(0), r.text(1), r.text(2), r.text(3), r.text(4));
        return out;
    }
    // Same shape as storedRoute but read from 合同流转信息表 without 单级流转, e.g. D01/P02/1/1.
    static QStringList storedCirculation(const QString& number = QStringLiteral("HT-1"))
    {
        QStringList out;
        const Rows rows = *selectRows(QStringLiteral("SELECT 部门编号, 岗位编号, 决策权, 环节序号 FROM 合同流转信息表"
                                                     " WHERE 合同编号 = ? ORDER BY ID"),
                                      {number});
        for (const Row& r : rows) out << QStringLiteral("%1/%2/%3/%4").arg(r.text(0), r.text(1), r.text(2), r.text(3));
        return out;
    }
};

}  // namespace corvane::test
