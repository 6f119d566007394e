// A window still open on a contract that was deleted, whose number a new
// contract then took (the newest contract deleted before anything named its
// number: numbering gives the highest serial + 1 again), writes nothing onto
// the new contract: every write under a contract holds it by the id its
// window was opened with. One case per store that writes under a contract.
#include <gtest/gtest.h>

#include <atomic>

#include "ContractData.h"
#include "approval/ApprovalStore.h"
#include "bills/BillIssueStore.h"
#include "bills/CustomBillStore.h"
#include "payments/PaymentStore.h"
#include "plans/ExpiryStore.h"
#include "plans/PlanStore.h"
#include "receipts/ReceiptStore.h"

namespace corvane::test {
namespace {

using contract::OpenedContract;

class HeldById : public ContractDataTest {
public:
    using DbTest::exec;

    // Rows of every table that names contracts by number naming `number`,
    // the contract's own row left out.
    static int rowsNaming(const QString& number)
    {
        int n = 0;
        for (const auto& [table, column] : contract::tablesNamingContracts()) {
            if (table == QStringLiteral("合同信息") && column == QStringLiteral("合同编号")) continue;
            n += (*selectFirst(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column), {number}))
                     .value(0)
                     .toInt();
        }
        return n;
    }

    // A bill of the receipt window's roads, on free bill `number` of book B1,
    // written for the contract `c`.
    template <typename Bill>
    Bill billOn(const QString& number, const OpenedContract& c)
    {
        exec(QStringLiteral("INSERT INTO 票据 (入库单编号, 票据编号) VALUES ('B1', ?)"), {number});
        Bill b;
        b.book = QStringLiteral("B1");
        b.number = number;
        b.billId =
            (*selectFirst(QStringLiteral("SELECT ID FROM 票据 WHERE 票据编号 = ?"), {number})).value(0).toLongLong();
        b.department = QStringLiteral("D01");
        b.issueDate = b.receiptDate = kToday;
        b.contract = c.number;
        b.contractId = c.id;
        b.now = QDateTime(kToday, QTime(10, 0));
        return b;
    }
};

TEST_F(HeldById, AWindowOnADeletedContractWritesNothingOntoTheOneGivenItsNumber)
{
    using W = std::function<bool(HeldById&, const OpenedContract&)>;  // true when the write was refused
    const struct Case {
        const char* name;
        W write;
        int seeded = 0;  // rows of the new contract's own, which must stay
    } cases[] = {
        {"instalment plan save",
         [](HeldById&, const OpenedContract& c) {
             plans::InstalmentToSave row;
             row.date = QDate(2026, 12, 1);
             row.amount = row.balance = 10000;
             return plans::savePlan(plans::PlanKind::Payment, c, {row}).kind == plans::PlanSaveOutcome::ContractGone;
         }},
        {"instalment plan clear",
         [](HeldById& t, const OpenedContract& c) {
             t.exec(QStringLiteral("INSERT INTO 合同付款计划表 (合同编号, 付款金额, 余额) VALUES (?, 1, 1)"),
                    {c.number});
             return plans::clearPlan(plans::PlanKind::Payment, c).contractGone;
         },
         1},
        {"performance node",
         [](HeldById&, const OpenedContract& c) {
             return plans::addNode(c, QStringLiteral("验收"), QString(), QDate(2026, 12, 1)).kind ==
                    plans::NodeWrite::ContractGone;
         }},
        {"route step",
         [](HeldById&, const OpenedContract& c) {
             return approval::addRouteStep(c, QStringLiteral("D01"), QStringLiteral("P01"), true, true).outcome.kind ==
                    approval::WriteOutcome::NoRow;
         }},
        {"countersign submission",
         [](HeldById&, const OpenedContract& c) {
             approval::CountersignSubmission s;
             s.contract.id = c.id;
             s.contract.number = c.number;
             s.steps = {{QStringLiteral("D01"), QStringLiteral("P01"), 1, 1}};
             s.now = QDateTime(kToday, QTime(10, 0));
             return approval::submitCountersign(s).kind == approval::WriteOutcome::Gone;
         }},
        {"payment",
         [](HeldById&, const OpenedContract& c) {
             payments::PaymentRequest q;
             q.contractId = c.id;
             q.contractNumber = c.number;
             q.amount = Decimal::fromCents(1000);
             q.userDepartment = q.department = QStringLiteral("D01");
             q.paymentDate = kToday;
             q.now = QDateTime(kToday, QTime(10, 0));
             q.rows = {
                 payments::GridInstalment{std::nullopt, Decimal::fromCents(1000), true, Decimal::fromCents(1000)}};
             q.steps = {payments::PathStep{0, QStringLiteral("D01"), QStringLiteral("P01")}};
             return payments::保存报销单(q).kind == payments::FormSaveOutcome::ContractGone;
         }},
        {"receipt without printing",
         [](HeldById& t, const OpenedContract& c) {
             const auto out = receipts::recordWithoutPrinting(t.billOn<receipts::NoPrintReceipt>("00000001", c));
             return out.kind == receipts::RecordOutcome::Failed && out.error.description == contract::kContractGone;
         }},
        {"printed bill",
         [](HeldById& t, const OpenedContract& c) {
             const auto out = receipts::finishPrintedBill(t.billOn<receipts::PrintedBill>("00000002", c));
             return out.kind == receipts::IssueOutcome::Failed && out.error.description == contract::kContractGone;
         }},
        {"electronic invoice",
         [](HeldById&, const OpenedContract& c) {
             receipts::ElectronicBill b;
             b.code = QStringLiteral("E1");
             b.number = QStringLiteral("00000001");
             b.department = QStringLiteral("D01");
             b.contract = c.number;
             b.contractId = c.id;
             b.now = QDateTime(kToday, QTime(10, 0));
             const auto out = receipts::storeElectronicInvoice(b);
             return out.kind == receipts::IssueOutcome::Failed && out.error.description == contract::kContractGone;
         }},
        {"custom bill",
         [](HeldById&, const OpenedContract& c) {
             receipts::CustomBillSave s;
             s.bill.开票日期 = s.bill.收款日期 = kToday;
             s.bill.合同编号 = c.number;
             s.bill.contractId = c.id;
             s.department = QStringLiteral("D01");
             const auto out = receipts::saveSelfNumberedBill(QStringLiteral("ZD"), s);
             return out.status == receipts::SaveStatus::Failed && out.error.description == contract::kContractGone;
         }},
        {"supplement",
         [](HeldById&, const OpenedContract& c) {
             contract::FollowUp f{numberedContract(QStringLiteral("GC"), contract::PrefixForm::DigitsAloneWhenNoPrefix),
                                  false, c.id};
             contract::addSupplementColumns(f.contract.columns, c.number, true);
             return contract::insertFollowUp(f).kind == contract::FollowUpOutcome::OldGone;
         }},
        {"renewal",
         [](HeldById&, const OpenedContract& c) {
             return plans::renewContract(c.id, kToday, kToday, QStringLiteral("E001")).kind ==
                    plans::RenewalOutcome::NoRow;
         }},
        {"expiry",
         [](HeldById&, const OpenedContract& c) {
             plans::Termination t;
             t.writeOff = true;
             return plans::endContract(c.id, t).kind == plans::TerminationOutcome::NoRow;
         }},
        {"attachment",
         [](HeldById&, const OpenedContract& c) {
             return contract::addAttachment(c.id, QStringLiteral("a.txt"), QByteArray("x"), nullptr).kind ==
                    contract::WriteOutcome::NoRow;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reproduction: the newest contract deleted before anything
        // names its number, and the next one given the same number.
        const auto deleted = contract::insertContract(numberedContract(QStringLiteral("NS")));
        ASSERT_EQ(deleted.outcome, contract::InsertedContract::Inserted);
        ASSERT_EQ(contract::deleteContract(deleted.id, contract::DeletableWhile::NeverSubmitted).kind,
                  contract::WriteOutcome::Done);
        const auto next = contract::insertContract(numberedContract(QStringLiteral("NS")));
        ASSERT_EQ(next.outcome, contract::InsertedContract::Inserted);
        ASSERT_EQ(next.number, deleted.number);
        ASSERT_NE(next.id, deleted.id);

        EXPECT_TRUE(c.write(*this, {deleted.id, deleted.number}));
        EXPECT_EQ(rowsNaming(next.number), c.seeded) << "rows written under " << next.number.toStdString();
        const auto after =
            selectFirst(QStringLiteral("SELECT 提交日期, 合同状态 FROM 合同信息 WHERE id = ?"), {next.id});
        EXPECT_TRUE(after->value(0).isNull()) << "the new contract was submitted";
        // The next case starts from a new newest contract.
        exec(QStringLiteral("DELETE FROM 合同信息"));
        for (const auto& [table, column] : contract::tablesNamingContracts())
            exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, column), {next.number});
    }
}

// Sixteen workstations at once, each making a contract and deleting it
// before anything names its number, then making the next one, which takes
// that number when no other workstation made one in between, and saving a
// plan for it and one from a window still open on the deleted contract: no
// instalment lands under another contract than the one its window was
// opened on (the instalment's condition names that contract's id).
TEST_F(HeldById, SixteenWorkstationsLeaveNoInstalmentUnderAnotherContract)
{
    constexpr int kWorkstations = 16, kRounds = 6;
    std::atomic<int> failures{0}, reused{0};
    atOnce(kWorkstations, [&](const QSqlDatabase& db, int) {
        const auto save = [&](const OpenedContract& c) {
            plans::InstalmentToSave row;
            row.date = QDate(2026, 12, 1);
            row.amount = row.balance = 100;
            row.condition = QString::number(c.id);
            return plans::savePlan(db, plans::PlanKind::Payment, c, {row}).kind;
        };
        for (int round = 0; round < kRounds; ++round) {
            const auto deleted = contract::insertContract(db, numberedContract(QStringLiteral("NS")));
            const bool gone = deleted.outcome == contract::InsertedContract::Inserted &&
                              executeQuiet(db, QStringLiteral("DELETE FROM 合同信息 WHERE id = ?"), {deleted.id});
            const auto next = contract::insertContract(db, numberedContract(QStringLiteral("NS")));
            if (!gone || next.outcome != contract::InsertedContract::Inserted) {
                ++failures;
                continue;
            }
            if (next.number == deleted.number) ++reused;
            if (save({next.id, next.number}) != plans::PlanSaveOutcome::Saved) ++failures;
            if (save({deleted.id, deleted.number}) != plans::PlanSaveOutcome::ContractGone) ++failures;
        }
    });
    EXPECT_EQ(failures, 0);
    const auto rows = selectRows(QStringLiteral(
        "SELECT p.付款条件, c.id FROM 合同付款计划表 p INNER JOIN 合同信息 c ON c.合同编号 = p.合同编号"));
    ASSERT_TRUE(rows);
    int misplaced = 0;
    for (const Row& r : *rows)
        if (r.text(0) != r.text(1)) ++misplaced;
    EXPECT_EQ(misplaced, 0) << "of " << rows->size() << " instalments; " << reused.load()
                            << " numbers given again at once";
    RecordProperty("numbers_given_again", reused.load());
}

}  // namespace
}  // namespace corvane::test
