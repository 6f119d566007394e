/*
 * Tests submitting a contract from the record window's Command9 button. Each test sets the
 * contract type, opens the record window, presses the button with scripted message-box answers,
 * then checks the dialogs, the stored rows and what was captured. watchSubmissions and
 * watchCountersign must be called before the press, since they install the hooks that capture
 * state. Each returns a pointer to static storage that the next call resets. Other tests call the
 * approval functions directly, on two connections, to check that only one write claims a contract.
 */
#include <QThread>

#include "platform/Widgets.h"

#include "ApprovalFixture.h"
#include "approval/ApprovalStore.h"
#include "approval/ContractSubmission.h"
#include "contracts/ContractRecordWindow.h"
#include "plans/ExpiryStore.h"

namespace corvane::test {
namespace {

class Submission : public ApprovalTest {};

// What the countersign window was opened with, and its first proposal.
struct Opened {
    bool opened = false;
    QString mode, number, id, typeName, typeCode;
    QList<QStringList> rows;
    QStringList tree;  // each node as its key "<" its parent's key, in order
};
// Builds node text, '|', the node's UserRole key, '<', then its parent's key; a top-level node has
// no parent, so text "A" with key "K" gives "A|K<".
QString shapeOf(const QTreeWidgetItem* node)
{
    const auto key = [](const QTreeWidgetItem* n) { return n ? n->data(0, Qt::UserRole).toString() : QString(); };
    return node->text(0) + QLatin1Char('|') + key(node) + QLatin1Char('<') + key(node->parent());
}
Opened* watchCountersign()
{
    // Static so the modal callback can fill it after this function returns; reassigning it clears
    // what an earlier test captured.
    static Opened seen;
    seen = Opened();
    // The callback runs when the countersign form is shown modally, so the values are read while
    // the form is still open.
    onModal<frm合同会签提交处理>([](frm合同会签提交处理& f) {
        seen.opened = true;
        // Set to "合同信息" only when the record window opened the form; any other opener leaves it
        // empty.
        seen.mode = f.opener() == CountersignHandover::Opener::RecordWindow ? QStringLiteral("合同信息") : QString();
        seen.number = f.Text1[0]->text();
        seen.id = f.contractId() ? QString::number(*f.contractId()) : QString();
        seen.typeName = f.Text1[2]->text();
        seen.typeCode = f.typeCode();
        // Row 0 is the grid's header, so reading starts at 1; only the first five columns are
        // kept.
        for (int r = 1; r < f.MSFlexGrid1->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < 5; ++c) cells << f.MSFlexGrid1->TextMatrix(r, c);
            seen.rows << cells;
        }
        for (QTreeWidgetItemIterator it(f.TreeView1); *it; ++it) seen.tree << shapeOf(*it);
    });
    return &seen;
}

// What each submission from the record window built, in order.
const std::vector<approval::SubmissionState>* watchSubmissions()
{
    static std::vector<approval::SubmissionState> built;
    built.clear();
    // Replaces the record window's 提交 seam with one that still calls approval::提交合同, so the
    // submission behaves as before while each built state is kept in order.
    contract::recordWindowSeams().提交 = [](const contract::ApprovalHandover& c, contract::SubmissionMemory& memory) {
        built.push_back(approval::提交合同(c, memory));
    };
    return &built;
}

TEST_F(Submission, HeadAloneGoesToTheCountersignWindowWithTheHandOver)
{
    setType(QStringLiteral("T1"), false, true);
    auto* w = record();
    const auto* built = watchSubmissions();
    const Opened* seen = watchCountersign();
    press(w->Command9);
    ASSERT_TRUE(seen->opened);
    // An empty list means no message box was shown before the countersign window opened.
    EXPECT_EQ(texts(), QStringList());  // no 未设置处理 question
    EXPECT_EQ(seen->mode, "合同信息");
    EXPECT_EQ(seen->number, "HT-1");
    EXPECT_EQ(seen->id, QString::number(idOf("HT-1")));
    EXPECT_EQ(seen->typeName, "工程合同");
    EXPECT_EQ(seen->typeCode, "T1");
    // The department tree is the list's.
    QStringList listTree;
    for (QTreeWidgetItemIterator it(Forms::get<frmCorvane>()->TreeView1); *it; ++it) listTree << shapeOf(*it);
    EXPECT_EQ(listTree.size(), 3);
    EXPECT_EQ(seen->tree, listTree);
    ASSERT_EQ(seen->rows.size(), 1);
    EXPECT_EQ(seen->rows[0], (QStringList{"1", "D01 部门D01", "P01 财务经理", "张伟[主管]", "有"}));
    ASSERT_EQ(built->size(), 1u);
    // With only the head's step, the route holds one step, numbered 1.
    EXPECT_EQ(built->at(0).会签路径, (std::vector<approval::RouteStep>{{1, "D01", "P01", 1}}));
}

TEST_F(Submission, TemplateStepsFollowTheHeadStep)
{
    setType(QStringLiteral("T1"), false, true);
    threeSteps();
    auto* w = record();
    const auto* built = watchSubmissions();
    watchCountersign();
    press(w->Command9);
    ASSERT_EQ(built->size(), 1u);
    std::vector<int> numbers;
    for (const auto& s : built->at(0).会签路径) numbers.push_back(s.环节序号);
    // threeSteps adds three template steps, which are numbered after the head's step 1.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(built->at(0).多级流转);
}

// A type without settings leaves 多级流转 as the window's last submission
// set it; a window opened afresh starts without it.
TEST_F(Submission, ATypeWithoutSettingsKeepsTheWindowsLastStepOrder)
{
    setType(QStringLiteral("T1"), false, false);
    threeSteps();
    auto* w = record();
    const auto* built = watchSubmissions();
    watchCountersign();
    press(w->Command9);
    // Retyping the type in the same window makes the second press use the type without settings.
    w->Text1[3]->setText(QStringLiteral("T9 无设置类型"));
    doubles().boxes->answers = {vbNo, vbNo};  // not approved; no route by hand
    press(w->Command9);
    Forms::unload<Frm合同信息>();
    w = record(QStringLiteral("T9 无设置类型"));
    doubles().boxes->answers = {vbNo, vbNo};
    press(w->Command9);
    // The first press uses T1; the second uses T9 in the same window, keeping 多级流转 with an empty
    // route; the third is a fresh window, where 多级流转 starts false.
    ASSERT_EQ(built->size(), 3u);
    EXPECT_TRUE(built->at(0).多级流转);
    EXPECT_TRUE(built->at(1).多级流转);
    EXPECT_TRUE(built->at(1).会签路径.empty());
    EXPECT_FALSE(built->at(2).多级流转);
}

TEST_F(Submission, MissingHeadAsksAndAnEmptyRouteAsksWhetherApproved)
{
    setType(QStringLiteral("T1"), false, true);
    // Zeroing 部门主管 for every post leaves department D01 without a head.
    exec(QStringLiteral("UPDATE 岗位信息new SET 部门主管 = 0"));
    auto* w = record();
    // Go on without a head; not approved; no route by hand.
    doubles().boxes->answers = {vbYes, vbNo, vbNo};
    press(w->Command9);
    EXPECT_EQ(texts(), (QStringList{"该合同类别设置了部门主管审批，但是[部门D01]部门主管不存在，是否继续提交？",
                                    "相应的合同流转路径未设置，是否为审批通过？", "是否采用自定义审批路径？"}));
    EXPECT_EQ(boxes()[0].icon(), vbInformation);
    EXPECT_EQ(boxes()[1].icon(), 0);
    // The answers were Yes, No, No, so the contract is neither submitted nor approved, and the
    // countersign runner never ran.
    EXPECT_TRUE(contractRow("HT-1").isNull("提交日期"));
    EXPECT_TRUE(doubles().runner->ran.isEmpty());

    // No: nothing is read further, nothing written.
    doubles().boxes->shown.clear();
    doubles().boxes->answers = {vbNo};
    press(w->Command9);
    // A No to the first question ends the submission, so only that one text is shown.
    EXPECT_EQ(texts().size(), 1);
}

TEST_F(Submission, DirectApprovalWritesTheDayWithoutTimeAndReloads)
{
    auto* w = record();
    auto* list = Forms::find<frmCorvane>();
    listAgain(*list);
    const int row = rowOf(*list, "HT-1");
    ASSERT_GT(row, 0);
    doubles().boxes->answers = {vbYes};
    press(w->Command9);
    const Row r = contractRow("HT-1");
    EXPECT_EQ(r.text("合同状态"), "审批通过");
    EXPECT_EQ(r.value("流转通过").toInt(), 1);
    // Both stored dates carry kToday with the time at midnight, not the time of the press.
    EXPECT_EQ(toDateTime(r.value("提交日期")), QDateTime(kToday, QTime(0, 0)));
    EXPECT_EQ(toDateTime(r.value("流转结束日期")), QDateTime(kToday, QTime(0, 0)));
    EXPECT_EQ(w->Command9->text(), "流转情况");
    // The list shows the approval at once, as after a countersign
    // submission: approved, the contract is no longer one in performance.
    EXPECT_EQ(rowOf(*list, "HT-1"), -1);
    // The count label is recomputed from the grid; Rows() minus 1 leaves out the header row.
    EXPECT_EQ(list->Label1[2]->text(), QStringLiteral("共有 %1 份合同").arg(list->MSFlexGrid1->Rows() - 1));
}

// A contract renewed at expiry takes the road of any contract: submitted,
// approved, signed and in force, from the record window.
TEST_F(Submission, ARenewalAtExpiryIsSubmittedApprovedSignedAndTakesEffect)
{
    // A one-year term gives the renewal an end date one year after its start.
    exec(QStringLiteral("UPDATE 合同信息 SET 合同状态 = ?, 合同期限 = 1, 字 = ? WHERE 合同编号 = ?"),
         {QStringLiteral("履行中"), QStringLiteral("年"), QStringLiteral("HT-1")});
    const auto renewed =
        plans::renewContract(idOf(QStringLiteral("HT-1")), QDate(2026, 12, 31), kToday, QStringLiteral("E001"));
    ASSERT_EQ(renewed.kind, plans::RenewalOutcome::Done) << renewed.error.description.toStdString();
    // The renewed contract starts in 签约中 before it is ever submitted.
    EXPECT_EQ(contractRow(renewed.number).text("合同状态"), "签约中");

    // No route for its type: approved at once on submission.
    openList();
    Frm合同信息* w = openRecord(QStringLiteral("修改"), renewed.number);
    w->Text1[3]->setText(QStringLiteral("T1 工程合同"));
    doubles().boxes->answers = {vbYes};
    press(w->Command9);
    ASSERT_EQ(contractRow(renewed.number).text("合同状态"), "审批通过") << texts().join(u'|').toStdString();

    // Form_Activate refreshes the buttons from the stored state, so Command18 now offers signing.
    w->Form_Activate();
    ASSERT_EQ(w->Command18->text(), "合同签订");
    ASSERT_TRUE(w->Command18->isEnabled());
    w->Check2->setChecked(true);
    w->Text1[10]->setText(QStringLiteral("2027-01-05"));
    doubles().boxes->answers = {vbYes};
    press(w->Command18);
    const Row r = contractRow(renewed.number);
    EXPECT_EQ(r.text("合同状态"), "履行中");
    EXPECT_EQ(toDate(r.value("合同起始日期")), QDate(2026, 12, 31));
    // The end date is the start, 2026-12-31, plus the one-year term: 2027-12-31.
    EXPECT_EQ(toDate(r.value("合同终止日期")), QDate(2027, 12, 31));
    EXPECT_EQ(toDate(r.value("合同签订日期")), QDate(2027, 1, 5));
    EXPECT_EQ(toDate(r.value("合同生效日期")), QDate(2027, 1, 5));
}

TEST_F(Submission, DirectApprovalOfAContractSubmittedMeanwhileIsRefused)
{
    auto* w = record();
    // This simulates another workstation submitting the contract after the record window was
    // opened.
    exec(QStringLiteral("UPDATE 合同信息 SET 提交日期 = ?, 合同状态 = '审批中'"), {QDateTime(kToday, QTime(8, 0))});
    doubles().boxes->answers = {vbYes};
    press(w->Command9);
    EXPECT_EQ(lastText(), "该合同已经提交，不能重复提交！");
    EXPECT_EQ(contractRow("HT-1").text("合同状态"), "审批中");
    // Even though the approval is refused, the button switches to 流转情况 because the row now shows a
    // submission.
    EXPECT_EQ(w->Command9->text(), "流转情况");
}

TEST_F(Submission, DirectApprovalOfAContractDeletedMeanwhileSaysSo)
{
    auto* w = record();
    exec(QStringLiteral("DELETE FROM 合同信息"));
    doubles().boxes->answers = {vbYes};
    press(w->Command9);
    EXPECT_EQ(lastText(), "该合同已被删除，请重新打开本窗口！");
}

TEST_F(Submission, TheSignOffSettingChoosesTheRoad)
{
    setType(QStringLiteral("T1"), false, true);
    struct Case {
        bool row;
        QVariant value;
        bool countersign;
    };
    // A missing row, a null value and an empty string all send the contract to the countersign
    // runner; only a non-empty template chooses the administrative road.
    const Case cases[] = {{false, QVariant(), true},
                          {true, QVariant(QMetaType::fromType<QString>()), true},
                          {true, QStringLiteral(""), true},
                          {true, QStringLiteral("<html>《合同名称》</html>"), false}};
    for (const Case& c : cases) {
        exec(QStringLiteral("DELETE FROM SystemSetup WHERE Code = '合同会签单模板'"));
        if (c.row)
            exec(QStringLiteral("INSERT INTO SystemSetup (Code, Value) VALUES ('合同会签单模板', ?)"), {c.value});
        // Cleared on every pass so each check sees only this case's runs and boxes.
        doubles().runner->ran.clear();
        doubles().boxes->shown.clear();
        auto* w = record();
        press(w->Command9);
        EXPECT_EQ(!doubles().runner->ran.isEmpty(), c.countersign) << c.value.toString().toStdString();
        if (!c.countersign) {
            EXPECT_EQ(lastText(), contract::windowNotAvailableText("行政办公审批"));
        }
        // Neither road writes a submission date when the press alone is made.
        EXPECT_TRUE(contractRow("HT-1").isNull("提交日期"));
    }
}

TEST_F(Submission, ATypeTextWithoutBlankStopsBeforeAnything)
{
    auto* w = record(QStringLiteral("T1"));
    press(w->Command9);
    // A type text without its blank is rejected with this error text and icon 0, and nothing else
    // is shown.
    EXPECT_EQ(lastText(), "5|无效的过程调用或参数");
    EXPECT_EQ(boxes().last().icon(), 0);
}

TEST_F(Submission, TwoWorkstationsClaimTheContractOnce)
{
    const auto second = openSecondConnection(QStringLiteral("second"));
    approval::CountersignSubmission s;
    s.contract.number = QStringLiteral("HT-1");
    s.contract.id = idOf("HT-1");
    s.now = QDateTime(kToday, QTime(10, 0));
    s.steps = {{"D01", "P02", 1, 1}, {"D02", "P03", 0, 2}};
    // The second connection claims the contract first; after that, both a countersign submission
    // and a direct approval on the default connection find no row to claim.
    EXPECT_EQ(approval::submitCountersign(second->db(), s).kind, approval::WriteOutcome::Done);
    EXPECT_EQ(approval::submitCountersign(DbConnection(), s).kind, approval::WriteOutcome::NoRow);
    EXPECT_EQ(approval::approveDirectly(DbConnection(), s.contract, kToday).kind, approval::WriteOutcome::NoRow);
    // Only the first submission's route and circulation are stored; the refused one adds nothing.
    EXPECT_EQ(storedRoute(), (QStringList{"D01/P02/1/1/0", "D02/P03/0/2/0"}));
    EXPECT_EQ(storedCirculation(), QStringList{"D01/P02/1/1"});
}

TEST_F(Submission, ProgressButtonShowsTheListOfItsRoadAndPlacesThePanel)
{
    // Sets the contract as submitted, with a two-step route and a document whose third circulation
    // entry holds a dated, two-line reply.
    exec(QStringLiteral("UPDATE 合同信息 SET 提交日期 = ?, 合同状态 = '审批中'"), {QDateTime(kToday, QTime(8, 0))});
    exec(
        QStringLiteral("INSERT INTO 合同流转信息表 (合同编号, 环节序号, 部门编号, 岗位编号, 决策权, 同意) VALUES "
                       "('HT-1', 1, 'D01', 'P02', 1, 1), ('HT-1', 2, 'D02', 'P03', 0, NULL)"));
    exec(QStringLiteral("INSERT INTO XZ文件记录 (编号, 对应合同编号) VALUES ('HTHQ-00000001', 'HT-1')"));
    const qint64 doc = selectFirst(QStringLiteral("SELECT UniqueID FROM XZ文件记录"))->value(0).toLongLong();
    exec(QStringLiteral("INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 公开, 回复内容, 回复日期, "
                        "是否同意) VALUES "
                        "(?, 'D01', 'P02', 1, NULL, NULL, NULL, NULL, NULL),"
                        "(?, 'D02', 'P03', 2, 1, 0, NULL, NULL, NULL),"
                        "(?, 'D02', 'P03', 3, NULL, NULL, ?, ?, 1)"),
         {doc, doc, doc, QStringLiteral("同意\r\n请办理"), QDateTime(kToday, QTime(11, 0))});

    auto* w = record();
    // A submitted contract's button reads 流转情况 when the window opens.
    ASSERT_EQ(w->Command9->text(), "流转情况");
    press(w->Command9);
    // Without 行政审批编号, the grid lists the route's steps with no replies taken from the document.
    EXPECT_EQ(gridRows(*w->MSFlexGrid1),
              (QList<QStringList>{{"1", "财务部 会计", "王芳", "", "", ""}, {"2", "工程部 工程师", "", "", "", ""}}));
    EXPECT_EQ(w->MSFlexGrid1->ColAlignment(3), flexAlignLeftCenter);
    EXPECT_FALSE(w->Picture10->isHidden());
    EXPECT_EQ(w->Picture10->x(), px(30));
    // The panel's top equals Picture3's content height less its own height less 45. Both sides are
    // compared after converting to twips, so the pixel rounding of px does not decide the
    // comparison.
    EXPECT_EQ(pixelsToTwips(w->Picture10->y()), pixelsToTwips(px(pixelsToTwips(w->Picture3->contentsRect().height()) -
                                                                 pixelsToTwips(w->Picture10->height()) - 45)));

    // The contract is on the administrative route once its row says so.
    exec(QStringLiteral("UPDATE 合同信息 SET 行政审批编号 = 'HTHQ-00000001'"));
    w->Form_Activate();
    press(w->Command9);
    // Once the row names the document, step 2 shows the reply's date, its text and 同意.
    EXPECT_EQ(gridRows(*w->MSFlexGrid1),
              (QList<QStringList>{{"1", "财务部 会计", "王芳", "", "", ""},
                                  {"2", "工程部 工程师", "空", "2026-12-10 11:00:00", "同意\r\n请办理", "同意"}}));
    // The two-line reply makes row 2 taller than row 1.
    EXPECT_GT(w->MSFlexGrid1->RowHeight(2), w->MSFlexGrid1->RowHeight(1));
}

}  // namespace
}  // namespace corvane::test
