// The bill store on both engines: which books a department may use, which
// numbers are free, and the numbers a self-numbering layout gives out, also
// to workstations asking at once.
#include <gtest/gtest.h>

#include <QSet>
#include <QtGlobal>
#include <functional>
#include <mutex>

#include "../../receipts/ReceiptFixture.h"
#include "bills/BillIssueStore.h"
#include "bills/CustomBillStore.h"
#include "db/Schema.h"
#include "receipts/BillStore.h"
#include "receipts/ReceiptStore.h"

namespace corvane::test {
namespace {

using namespace corvane::receipts;

// Adds nothing to ReceiptTest, so every test here starts from the receipt database with no books
// or bills of its own.
class BillStore : public ReceiptTest {};

// Renders each lent book as its code, with ":count" appended only when freeBills is nonzero: B2
// with two free bills gives "B2:2". A plain call leaves freeBills at zero, so codes appear bare.
QStringList booksOf(const DbResult<std::vector<LentBook>>& books)
{
    QStringList out;
    for (const LentBook& b : *books)
        out << (b.freeBills ? b.book + QLatin1Char(':') + QString::number(b.freeBills) : b.book);
    return out;
}

TEST_F(BillStore, EveryColumnTheStoresNameIsInTheSchema)
{
    // columnsNotInSchema returns the names it cannot find, so an empty joined string means every
    // column the store uses exists.
    EXPECT_EQ(schema::columnsNotInSchema(columnsNamedByStore()).join(QStringLiteral(", ")).toStdString(), "");
}

TEST_F(BillStore, LentBooksAreOwnThenSharedWithDuplicatesKept)
{
    addLentBook(QStringLiteral("B2"), QStringLiteral("01"), QStringLiteral("D01"), 1, 2);
    // B1 is added after B2 but is expected first below, so own books come back ordered by book
    // code rather than by insertion.
    addLentBook(QStringLiteral("B1"), QStringLiteral("01"), QStringLiteral("D01"), 1, 1);
    addLentBook(QStringLiteral("B9"), QStringLiteral("02"), QStringLiteral("D01"));  // another type
    // B3 is written off and B4 carries a date in the next position; the expectations below show
    // neither is listed, and neither is B9 of type 02.
    addLentBook(QStringLiteral("B3"), QStringLiteral("01"), QStringLiteral("D01"), 1, 0, kReceiptToday);  // written off
    addLentBook(QStringLiteral("B4"), QStringLiteral("01"), QStringLiteral("D01"), 1, 0, QVariant(), kReceiptToday);
    addLentBook(QStringLiteral("S1"), QStringLiteral("01"), QStringLiteral("D02"), 1, 3);
    // B1 is lent to D02 as well, which D01 shares (its code stored with blanks).
    exec(QStringLiteral("INSERT INTO 票据领用记录 (票据领用记录编号, 领用部门代号) VALUES ('LY-X', 'D02')"));
    exec(QStringLiteral("INSERT INTO 票据领用清单 (领用记录编号, 入库单编号) VALUES ('LY-X', 'B1')"));
    exec(QStringLiteral("INSERT INTO 票据共用设置 (共用部门编号, 领用部门编号) VALUES ('D01', ' D02 ')"));
    // Every bill of B1 is marked issued, so B1 has no free bill left and drops out of the
    // free-only list while staying in the plain one.
    exec(QStringLiteral("UPDATE 票据 SET 开票日期 = ? WHERE 入库单编号 = 'B1'"),
         {QDateTime(kReceiptToday, QTime(8, 0))});

    // Own books B1 and B2 come first, then the shared D02 books B1 and S1; B1 appears twice
    // because duplicates are kept.
    EXPECT_EQ(booksOf(lentBooks(QStringLiteral("D01"), QStringLiteral("01"))), (QStringList{"B1", "B2", "B1", "S1"}));
    // The export lists only books with free bills, with their count.
    EXPECT_EQ(booksOf(lentBooks(QStringLiteral("D01"), QStringLiteral("01"), true)), (QStringList{"B2:2", "S1:3"}));
    // A department with no books gives an empty list, not a failure.
    EXPECT_TRUE(lentBooks(QStringLiteral("D09"), QStringLiteral("01"))->empty());
}

TEST_F(BillStore, FreeBillsAreNeitherIssuedNorVoidedInNumberOrder)
{
    // B1 gets 00000003 before 00000001 and 00000002, so the order checked below comes from the
    // numbers, not from the insert order. B2 00000001 checks that only B1 is read.
    addBills(QStringLiteral("B1"), 3, 1);
    addBills(QStringLiteral("B1"), 1, 2);
    addBills(QStringLiteral("B2"), 1, 1);
    // Voiding 00000001 leaves 00000002 and 00000003 as B1's free bills.
    exec(QStringLiteral("UPDATE 票据 SET 作废日期 = ? WHERE 入库单编号 = 'B1' AND 票据编号 = '00000001'"),
         {QDateTime(kReceiptToday, QTime(8, 0))});
    const auto free = freeBills(QStringLiteral("B1"));
    ASSERT_TRUE(free);
    ASSERT_EQ(free->size(), 2u);
    EXPECT_EQ((*free)[0].number, "00000002");
    EXPECT_EQ((*free)[1].number, "00000003");
    // count is used here to read the single ID the query returns, checking that each free bill
    // carries its row ID.
    EXPECT_EQ((*free)[0].id,
              count(QStringLiteral("SELECT ID FROM 票据 WHERE 入库单编号 = 'B1' AND 票据编号 = '00000002'")));
    // Once every B1 bill has an issue date, none is free.
    exec(QStringLiteral("UPDATE 票据 SET 开票日期 = ? WHERE 入库单编号 = 'B1'"),
         {QDateTime(kReceiptToday, QTime(8, 0))});
    EXPECT_TRUE(freeBills(QStringLiteral("B1"))->empty());
}

TEST_F(BillStore, SelfNumbersStepOverTakenNumbers)
{
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QVariant>> existing;  // number, 流水号
        QString expected;
    };
    // The next number is one above the highest 流水号, stepped past any number already taken. Numbers
    // without a serial block a step only. "Serial then taken numbers" starts at 6, steps over 6
    // and 7, and gives 00000008, with 0000009X ignored. "A gap above the serial stays" gives
    // 00000002 though 00000003 is taken. Past 99999999 the number grows to nine digits rather than
    // wrapping.
    const std::vector<Case> cases = {
        {"first bill of a code", {}, "00000001"},
        {"taken without serial", {{"00000001", {}}, {"00000002", {}}, {"00000003", {}}}, "00000004"},
        {"above the highest serial", {{"00000007", 7}, {"00000002", 2}}, "00000008"},
        {"serial then taken numbers",
         {{"00000005", 5}, {"00000006", {}}, {"00000007", {}}, {"0000009X", {}}},
         "00000008"},
        {"a gap above the serial stays", {{"00000001", 1}, {"00000003", {}}}, "00000002"},
        {"nine digits in full", {{"99999999", 99999999}}, "100000000"},
        {"nine digits stepped", {{"99999998", 99999998}, {"99999999", {}}, {"100000000", {}}}, "100000001"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty table, so earlier cases leave no numbers behind.
        exec(QStringLiteral("DELETE FROM 票据"));
        for (const auto& [number, serial] : c.existing)
            exec(QStringLiteral("INSERT INTO 票据 (入库单编号, 票据编号, 流水号) VALUES ('001', ?, ?)"),
                 {number, serial});
        // The add runs inside the test's write transaction and is committed before the row is read
        // back.
        Transaction tx(DbConnection(), Transaction::Write);
        const auto bill = addSelfNumberedBill(DbConnection(), QStringLiteral("001"), QStringLiteral("D01"));
        ASSERT_TRUE(bill) << c.name << qPrintable(bill.error().description);
        EXPECT_EQ(bill->number, c.expected) << c.name;
        ASSERT_TRUE(tx.commit());
        // The expected text ends in an empty third field, so this call leaves 流水号 NULL and writes
        // D01 as 开票部门编号.
        EXPECT_EQ(column(QStringLiteral("SELECT 票据编号, 开票部门编号, 流水号 FROM 票据 WHERE ID = ?"), {bill->id}),
                  QStringList{c.expected + QStringLiteral("/D01/")})
            << c.name;
    }
}

TEST_F(BillStore, TheCustomWindowsVariantWritesSerialAndData)
{
    Transaction tx(DbConnection(), Transaction::Write);
    SelfNumberedExtras extras;
    // With writeSerial the two bills get 流水号 1 and 2. The extra column's value holds a quote and
    // must reach 付款人 unchanged on both bills.
    extras.writeSerial = true;
    extras.columns = {{QStringLiteral("付款人"), QStringLiteral("O'Brien")}};
    const auto first = addSelfNumberedBill(DbConnection(), QStringLiteral("ZD"), QStringLiteral("D01"), extras);
    const auto second = addSelfNumberedBill(DbConnection(), QStringLiteral("ZD"), QStringLiteral("D01"), extras);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(tx.commit());
    EXPECT_EQ(column(QStringLiteral("SELECT 票据编号, 流水号, 付款人 FROM 票据 ORDER BY ID")),
              (QStringList{"00000001/1/O'Brien", "00000002/2/O'Brien"}));
}

TEST_F(BillStore, ACallerThatFailsLaterLeavesNoReservedBill)
{
    {
        Transaction tx(DbConnection(), Transaction::Write);
        // The transaction leaves scope without commit, so the reserved bill is rolled back, and
        // the count of zero shows the number is not kept.
        ASSERT_TRUE(addSelfNumberedBill(DbConnection(), QStringLiteral("ZD"), QStringLiteral("D01")));
        // the caller's next statement fails: no commit
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据")), 0);
}

TEST_F(BillStore, WorkstationsAskingAtOnceGetDistinctNumbers)
{
    // Four workstations each take five numbers, one transaction per number.
    constexpr int kThreads = 4, kEach = 5;
    std::mutex m;
    QStringList numbers, failures;
    atOnce(kThreads, [&](const QSqlDatabase& db, int) {
        for (int i = 0; i < kEach; ++i) {
            Transaction tx(db, Transaction::Write);
            const auto bill = addSelfNumberedBill(db, QStringLiteral("ZD"), QStringLiteral("D01"));
            // A bill counts only when both the add and the commit succeed. A failure records the
            // commit's error if the add worked, otherwise the add's.
            const bool ok = bill && tx.commit();
            // The lock guards the two lists shared by the threads.
            std::lock_guard lock(m);
            if (ok) numbers << bill->number;
            else failures << (bill ? tx.error().description : bill.error().description);
        }
    });
    EXPECT_EQ(failures, QStringList());
    // Twenty distinct numbers, with a highest of 00000020, means the numbers are 00000001 to
    // 00000020 with no gap and no repeat.
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), kThreads * kEach);
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(票据编号) FROM 票据")), kThreads * kEach);
}

TEST_F(BillStore, TheBillKeyIsUnique)
{
    addBills(QStringLiteral("B1"), 1, 1);
    // A second bill with book B1 and number 00000001 is refused by the database itself.
    EXPECT_FALSE(executeQuiet(QStringLiteral("INSERT INTO 票据 (入库单编号, 票据编号) VALUES ('B1', '00000001')")));
}

// ---- What a recorded bill stores for boxes left empty: the payer as an
// empty text, the other payer values as the road names them. The values come
// as a box never typed into gives them.

struct StoredColumn {
    // A nullptr value expects NULL, while "" expects an empty text; that difference is what the
    // empty-value tests check.
    const char* column;
    const char* value;  // nullptr: NULL
};

// Reads each named column of one bill and compares it with stored(value). SCOPED_TRACE names the
// failing column in the report.
void expectBillColumns(qint64 billId, std::initializer_list<StoredColumn> columns)
{
    for (const StoredColumn& c : columns) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(
            storedText(QStringLiteral("SELECT %1 FROM 票据 WHERE ID = ?").arg(QString::fromUtf8(c.column)), {billId}),
            stored(c.value));
    }
}

qint64 billIdOf(const QString& book, const QString& number)
{
    return selectFirst(QStringLiteral("SELECT ID FROM 票据 WHERE 入库单编号 = ? AND 票据编号 = ?"), {book, number})
        ->value(0)
        .toLongLong();
}

class EmptyValues : public BillStore {
protected:
    // Free bill B1 00000001 recorded by D01 on 2026-12-10 for 10.00 without
    // tax; every payer value left as a box never typed into gives it.
    template <class Bill>
    void freeBillOfTen(Bill& b)
    {
        // The free bill B1 00000001 is added first and its ID looked up, so the recorded bill
        // points at an existing row. Both NoPrintReceipt and PrintedBill carry the fields set
        // here.
        addBills(QStringLiteral("B1"), 1, 1);
        b.book = QStringLiteral("B1");
        b.number = QStringLiteral("00000001");
        b.billId = billIdOf(b.book, b.number);
        b.department = QStringLiteral("D01");
        b.issueDate = b.receiptDate = QDate(2026, 12, 10);
        b.total = LineNumber::of(QStringLiteral("10.00"));
        b.taxTotal = LineNumber();
        b.now = QDateTime(QDate(2026, 12, 10), QTime(9, 0));
    }
};

TEST_F(EmptyValues, ARecordWithoutPrintingStoresEmptyPayerValuesAsNamed)
{
    NoPrintReceipt r;
    freeBillOfTen(r);
    InvoiceLine line;
    line.项目 = QStringLiteral("物业服务费");
    r.lines = {storedLine(line)};
    const RecordOutcome out = recordWithoutPrinting(r);
    ASSERT_EQ(out.kind, RecordOutcome::Done) << out.error.description.toStdString();
    // Payer, issuer, receiver, method and contract are stored as empty texts, while office, tax
    // number, address, account and remark stay NULL. 预开 is 0 and 无需打印票据 is 1 because nothing was
    // printed.
    expectBillColumns(r.billId, {{"付款人", ""},
                                 {"开票人", ""},
                                 {"收款人", ""},
                                 {"收款方式", ""},
                                 {"合同编号", ""},
                                 {"管理处", nullptr},
                                 {"税号", nullptr},
                                 {"地址", nullptr},
                                 {"账号", nullptr},
                                 {"备注", nullptr},
                                 {"预开", "0"},
                                 {"无需打印票据", "1"}});
    // Line fields the window never filled stay NULL in 票据开票数据.
    for (const char* column : {"摘要", "单位", "科目代号", "收费项目代号", "应税科目"}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(storedText(QStringLiteral("SELECT %1 FROM 票据开票数据").arg(QString::fromUtf8(column))),
                  stored(nullptr));
    }
}

TEST_F(EmptyValues, FinishingAndElectronicInvoicesStoreEmptyPayerValuesAsNamed)
{
    PrintedBill printed;
    freeBillOfTen(printed);
    const IssueOutcome finished = finishPrintedBill(printed);
    ASSERT_EQ(finished.kind, IssueOutcome::Done) << finished.error.description.toStdString();
    expectBillColumns(printed.billId, {{"付款人", ""},
                                       {"开票人", ""},
                                       {"合同编号", ""},
                                       {"税号", nullptr},
                                       {"地址", nullptr},
                                       {"账号", nullptr},
                                       {"备注", nullptr}});

    // The electronic invoice uses its code as the book, which is why its bill is looked up by code
    // and number. Unlike the printed road, this road stores 税号, 地址, 账号 and 管理处 as empty texts.
    ElectronicBill e;
    e.code = QStringLiteral("044031900111");
    e.number = QStringLiteral("12345678");
    e.department = QStringLiteral("D01");
    e.total = LineNumber::of(QStringLiteral("10.00"));
    e.taxTotal = LineNumber();
    e.now = QDateTime(QDate(2026, 12, 10), QTime(9, 0));
    const IssueOutcome issued = storeElectronicInvoice(e);
    ASSERT_EQ(issued.kind, IssueOutcome::Done) << issued.error.description.toStdString();
    expectBillColumns(billIdOf(e.code, e.number), {{"付款人", ""},
                                                   {"税号", ""},
                                                   {"地址", ""},
                                                   {"账号", ""},
                                                   {"管理处", ""},
                                                   {"手机号码", nullptr},
                                                   {"邮箱地址", nullptr},
                                                   {"备注", nullptr},
                                                   {"DJ_ID", nullptr},
                                                   {"ZH_ID", nullptr},
                                                   {"CW_ID", nullptr},
                                                   {"预开", "0"},
                                                   {"无需打印票据", "0"}});
    // Storing the invoice also creates a 票据入库单 row for the code, whose 票据类型编号 is an empty text.
    EXPECT_EQ(storedText(QStringLiteral("SELECT 票据类型编号 FROM 票据入库单 WHERE 入库单编号 = ?"), {e.code}),
              stored(""));
}

TEST_F(EmptyValues, CustomBillsStoreEmptyFieldsAsNamed)
{
    CustomBillSave save;
    save.bill.开票日期 = save.bill.收款日期 = QDate(2026, 12, 10);
    save.department = QStringLiteral("D01");
    save.payer = save.address = save.remark = QString();
    // A new bill of the department's own layout: empty fields are NULL.
    const SaveOutcome own = saveSelfNumberedBill(QStringLiteral("ZD"), save);
    ASSERT_EQ(own.status, SaveStatus::Done) << own.error.description.toStdString();
    expectBillColumns(own.id, {{"付款人", nullptr},
                               {"地址", nullptr},
                               {"合同编号", nullptr},
                               {"开票人", ""},
                               {"收款方式", ""},
                               {"DJ_ID", nullptr},
                               {"ZH_ID", nullptr},
                               {"CW_ID", nullptr}});
    // A paper bill completed: the page's empty fields stay empty texts.
    addBills(QStringLiteral("B1"), 1, 1);
    const qint64 paper = billIdOf(QStringLiteral("B1"), QStringLiteral("00000001"));
    // The same empty fields on a paper bill give empty texts for payer, address and remark, while
    // 合同编号 stays NULL.
    const SaveOutcome managed = saveManagedBill(paper, QStringLiteral("B1"), QStringLiteral("00000001"), save, {});
    ASSERT_EQ(managed.status, SaveStatus::Done) << managed.error.description.toStdString();
    expectBillColumns(paper, {{"付款人", ""}, {"地址", ""}, {"备注", ""}, {"合同编号", nullptr}, {"开票人", ""}});
}

// A line's 金额 past the cent is refused on every road that writes a bill's
// lines, never rounded, and nothing of the bill is written; the figures the
// rules computed (税额, 不含税金额) are still written at their decimals.
TEST_F(EmptyValues, EveryRoadRefusesALineAmountPastTheCent)
{
    InvoiceLine line;
    line.项目 = QStringLiteral("物业服务费");
    // 金额 has three places, one past the cent. 税额 and 不含税金额 carry four and six places, which must
    // be kept.
    line.金额 = LineValue::at(LineNumber::of(QStringLiteral("100.005")), 3);  // past what the window reads
    line.税额 = LineValue::at(LineNumber::of(QStringLiteral("5.6604")), 4);
    line.不含税金额 = LineValue::at(LineNumber::of(QStringLiteral("94.339623")), 6);
    // A refusal is recognised by the amountNotKept flag, not by the text of the message.
    const auto refused = [](const DbError& error) { return error.amountNotKept; };

    NoPrintReceipt r;
    freeBillOfTen(r);
    r.lines = {storedLine(line)};
    const RecordOutcome recorded = recordWithoutPrinting(r);
    EXPECT_EQ(recorded.kind, RecordOutcome::Failed);
    EXPECT_TRUE(refused(recorded.error));

    PrintedBill printed;
    // The printed road reuses B1 00000001, which is still free because the first road wrote
    // nothing.
    printed.book = r.book;
    printed.number = r.number;
    printed.billId = r.billId;
    printed.lines = {line};
    const IssueOutcome finished = finishPrintedBill(printed);
    EXPECT_EQ(finished.kind, IssueOutcome::Failed);
    EXPECT_TRUE(refused(finished.error));

    ElectronicBill e;
    e.code = QStringLiteral("044031900111");
    e.number = QStringLiteral("12345678");
    e.lines = {line};
    const IssueOutcome issued = storeElectronicInvoice(e);
    EXPECT_EQ(issued.kind, IssueOutcome::Failed);
    EXPECT_TRUE(refused(issued.error));

    CustomBillSave save;
    save.lines = {storedLine(line)};
    const SaveOutcome own = saveSelfNumberedBill(QStringLiteral("ZD"), save);
    EXPECT_EQ(own.status, SaveStatus::Failed);
    EXPECT_TRUE(refused(own.error));
    // The managed road tries the same free bill once more.
    const SaveOutcome managed = saveManagedBill(r.billId, r.book, r.number, save, {});
    EXPECT_EQ(managed.status, SaveStatus::Failed);
    EXPECT_TRUE(refused(managed.error));

    // After every refusal there are no line rows, no issued bill, no bill outside B1, and no 票据入库单
    // row for the electronic code.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据开票数据")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据 WHERE 开票日期 IS NOT NULL OR 入库单编号 <> 'B1'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据入库单 WHERE 入库单编号 = '044031900111'")), 0);

    // To the cent it is written, and the computed figures at theirs.
    r.lines[0].金额 = LineNumber::of(QStringLiteral("100.01"));
    const RecordOutcome done = recordWithoutPrinting(r);
    ASSERT_EQ(done.kind, RecordOutcome::Done) << done.error.description.toStdString();
    const Row stored = *selectFirst(QStringLiteral("SELECT 金额, 税额, 不含税金额 FROM 票据开票数据"));
    EXPECT_EQ(centsOf(stored.value(0)), 10001);
    EXPECT_EQ(centsOf(stored.value(1)), 566);
    EXPECT_EQ(centsOf(stored.value(2)), 9434);
}

// The messages Qt writes while `work` runs, from any thread.
QStringList messagesWhile(const std::function<void()>& work)
{
    // These are static because the handler must be a capture-less lambda to convert to
    // QtMessageHandler. The mutex orders appends arriving from other threads.
    static std::mutex m;
    static QStringList* sink = nullptr;
    QStringList seen;
    sink = &seen;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            std::lock_guard lock(m);
            if (sink) sink->append(text);
        });
    work();
    // The previous handler is restored before the sink is cleared, and clearing takes the lock, so
    // no handler call can write into the local list after it is returned.
    qInstallMessageHandler(previous);
    std::lock_guard lock(m);
    sink = nullptr;
    return seen;
}

// A store handed another workstation's connection, in the thread that made
// it, writes its dates through that connection: the login connection
// belongs to another thread, and asking it for its engine there is refused
// with a warning and an answer for no engine at all.
TEST_F(BillStore, StoresHandedAConnectionWriteTheirDatesThroughIt)
{
    addBills(QStringLiteral("B1"), 1, 2);
    addContractRow({{QStringLiteral("合同编号"), QStringLiteral("HT-1")}});
    const qint64 plan = addInstalment(QStringLiteral("HT-1"), QDate(2026, 1, 10), QStringLiteral("300.00"));
    const QDateTime at(QDate(2026, 12, 10), QTime(9, 30, 15));
    const qint64 paper = billIdOf(QStringLiteral("B1"), QStringLiteral("00000002"));
    QStringList failures;
    const QStringList messages = messagesWhile([&] {
        // atOnce with one thread runs the work on a thread of its own with its own connection db.
        // Every store call below is handed that connection.
        atOnce(1, [&](const QSqlDatabase& db, int) {
            {
                Transaction tx(db, Transaction::Write);
                int written = 0;
                DbError error;
                // Records 1000 cents against the plan for B1 00000001 at the full time 09:30:15.
                if (!insertReceiptRecords(db, QStringLiteral("B1"), QStringLiteral("00000001"),
                                          {{plan, Decimal::fromCents(1000)}}, at, written, error) ||
                    !tx.commit())
                    failures << QStringLiteral("records: ") + error.description;
            }
            PrintedBill printed;
            printed.book = QStringLiteral("B1");
            printed.number = QStringLiteral("00000002");
            printed.billId = paper;
            printed.issueDate = printed.receiptDate = at.date();
            printed.now = at;
            const IssueOutcome finished = finishPrintedBill(db, printed);
            if (finished.kind != IssueOutcome::Done)
                failures << QStringLiteral("finished: ") + finished.error.description;
            CustomBillSave save;
            save.bill.开票日期 = save.bill.收款日期 = at.date();
            const SaveOutcome own = saveSelfNumberedBill(db, QStringLiteral("ZD"), save);
            if (own.status != SaveStatus::Done) failures << QStringLiteral("own: ") + own.error.description;
        });
    });
    EXPECT_EQ(failures, QStringList());
    // No Qt message mentions a thread, so no store asked the login connection from the worker
    // thread.
    EXPECT_EQ(messages.filter(QStringLiteral("thread")), QStringList());
    // The receipt record keeps the full time, while both bills' 开票日期 are stored as the day at
    // midnight.
    EXPECT_EQ(toDateTime(selectFirst(QStringLiteral("SELECT 收款日期 FROM 合同收款记录"))->value(0)), at);
    EXPECT_EQ(
        toDateTime(selectFirst(QStringLiteral("SELECT 开票日期 FROM 票据 WHERE 票据编号 = '00000002'"))->value(0)),
        QDateTime(at.date(), QTime(0, 0)));
    EXPECT_EQ(toDateTime(selectFirst(QStringLiteral("SELECT 开票日期 FROM 票据 WHERE 入库单编号 = 'ZD'"))->value(0)),
              QDateTime(at.date(), QTime(0, 0)));
}

// After a bill has printed, the hand-back waits for a server that answers.
TEST_F(BillStore, TheServerProbeSaysWhenTheServerIsGone)
{
    // An invalid error means the server answered.
    EXPECT_FALSE(serverAnswers().isValid());
    // The hook faults every statement with a fault the expectation below reads as a lost
    // connection. It is cleared at once, before the checks, so later statements run normally.
    setStatementFaultHook([](const QString&) -> std::optional<DriverFault> {
        return DriverFault{QStringLiteral("server gone"), {}, true};
    });
    const DbError lost = serverAnswers();
    setStatementFaultHook({});
    EXPECT_TRUE(lost.isValid());
    EXPECT_TRUE(lost.connectionLost) << lost.description.toStdString();
}

}  // namespace
}  // namespace corvane::test
