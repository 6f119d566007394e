// The contract store against both engines: the column names it writes, what
// a failure half-way through an action leaves, and workstations acting on
// the same contracts at once.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <functional>
#include <thread>

#include "ContractData.h"
#include "contracts/ContractStore.h"
#include "contracts/RecordSheet.h"
#include "db/Schema.h"
#include "db/StatementTrace.h"

using namespace corvane;
using namespace corvane::contract;
using namespace corvane::test;

namespace {

// Adds two lookups over the fixture's selectFirst, used by the tests below. Each reads column 0 of
// the first row it returns and dereferences the result unchecked, so the query must produce a row.
class StoreTest : public ContractDataTest {
public:
    // Finds a contract's row id by its number, bound as a parameter. If the number is absent, it
    // fails on the dereference rather than returning 0, so callers pass only numbers they have
    // just added.
    qint64 idOf(const QString& number) const
    {
        return selectFirst(QStringLiteral("SELECT id FROM 合同信息 WHERE 合同编号 = ?"), {number})
            ->value(0)
            .toLongLong();
    }
    // Meant for aggregate queries such as COUNT(*), which give exactly one row even on an empty
    // table.
    int count(const QString& sql) const { return selectFirst(sql)->value(0).toInt(); }
};

}  // namespace

// A misspelt column fails here, not at a customer's.
TEST_F(StoreTest, EveryColumnTheStoreAndTheSheetNameIsInTheSchema)
{
    // Starts from every table and column the store's statements name. The columns written by the
    // record sheet and by a supplement are then appended, all attributed to 合同信息.
    schema::NamedColumns named = columnsNamedByStore();
    RecordSheet full;
    // qualified is set so the sheet yields the columns it writes in that case, as well as the ones
    // it always writes.
    full.qualified = true;
    ColumnValues written = sheetColumns(full);
    // Passing true adds the columns a supplement writes, so those columns are checked against the
    // schema too.
    addSupplementColumns(written, QStringLiteral("X"), true);
    for (const auto& [column, value] : written) named.emplace_back(QStringLiteral("合同信息"), column);
    // Joining the unknown names gives an empty string when all exist. Otherwise the failure
    // message lists each missing table and column.
    EXPECT_EQ(schema::columnsNotInSchema(named).join(QStringLiteral(", ")).toStdString(), "");
}

// An action that writes several statements leaves the database as it was
// when a later statement fails.
TEST_F(StoreTest, AFailureHalfWayLeavesTheDatabaseAsItWas)
{
    // name labels the trace. event and table choose where failEvery's trigger makes statements
    // fail. act runs the multi-statement action.
    struct Case {
        const char* name;
        const char* event;
        const char* table;
        std::function<bool(StoreTest&)> act;  // true when the action reported success
    };
    const std::vector<Case> cases = {
        {"renewal: the link on the old row fails", "UPDATE", "合同信息",
         [](StoreTest& t) {
             // A renewal of OLD with an automatic GC number. The new row is inserted first, then
             // the failing UPDATE writes the link onto OLD, so the new row must be undone as well.
             return insertFollowUp({numberedContract("GC"), true, t.idOf(QStringLiteral("OLD"))}).kind ==
                    FollowUpOutcome::Inserted;
         }},
        {"delete: the units fail", "DELETE", "合同单元信息",
         [](StoreTest& t) {
             // Both deletion gates accept OLD because it was added as 未提交. The DELETE on its units
             // then fails after the action has started, so the contract row must survive.
             return deleteContract(t.idOf(QStringLiteral("OLD")), DeletableWhile::NeverSubmitted).done();
         }},
        {"delete from the record window: the units fail", "DELETE", "合同单元信息",
         [](StoreTest& t) {
             return deleteContract(t.idOf(QStringLiteral("OLD")), DeletableWhile::NotSignedNorInApproval).done();
         }},
    };
    // Each case starts from the same single contract with one unit, so one case cannot affect the
    // counts of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Units are cleared before contracts because they point at contracts by 合同ID.
        exec(QStringLiteral("DELETE FROM 合同单元信息"));
        exec(QStringLiteral("DELETE FROM 合同信息"));
        addContract(QStringLiteral("OLD"), QStringLiteral("D01"), QStringLiteral("T1"), 未提交);
        // One unit row is tied to OLD so the delete has a unit row to remove. Without it, the
        // injected DELETE trigger would have no row to fire on.
        exec(QStringLiteral("INSERT INTO 合同单元信息 (合同ID) SELECT id FROM 合同信息 WHERE 合同编号 = 'OLD'"));
        // Installs a trigger named injected that makes every such statement on that table fail,
        // until it is dropped below.
        failEvery(QString::fromUtf8(c.event), QString::fromUtf8(c.table));

        EXPECT_FALSE(c.act(*this));
        // The trigger is dropped before the checks so they read normally. PostgreSQL's DROP
        // TRIGGER needs the table after ON; SQLite's does not accept it.
        exec(QStringLiteral("DROP TRIGGER injected") +
             (testingOnPostgres() ? QStringLiteral(" ON ") + QString::fromUtf8(c.table) : QString()));
        // The checks expect one contract, one unit and no renewal link on OLD, exactly as set up,
        // so no statement of the failed action persisted.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同信息")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同单元信息")), 1);
        EXPECT_EQ(storedText(QStringLiteral("SELECT 对应续约合同编号 FROM 合同信息 WHERE 合同编号 = 'OLD'")),
                  std::nullopt);
    }
}

// Several workstations number contracts at the same moment, through every
// entry point that allocates: every number differs and serials run from 1
// without a gap.
TEST_F(StoreTest, WorkstationsNumberingAtOnceGetDistinctGaplessNumbers)
{
    // Four connections each allocate eight times, so the table must end with 32 rows holding
    // serials 1 to 32.
    constexpr int kThreads = 4, kEach = 8;
    struct Case {
        const char* name;
        // Returns false on any failed step. The per-case counter then catches lost allocations
        // that the row count alone would also show.
        std::function<bool(const QSqlDatabase&, int thread, int i)> allocate;
    };
    const std::vector<Case> cases = {
        {"the numbering lock alone",
         [](const QSqlDatabase& db, int, int) {
             // Allocates by hand inside one write transaction: take the lock, read the top serial,
             // insert, commit. This shows the lock alone serializes numbering.
             Transaction tx(db, Transaction::Write);
             // Without the lock, two connections could read the same MAX and insert the same
             // serial.
             if (!tx.isActive() || !takeNumberingLock(db, kContractNumberingKey)) return false;
             Statement top(db, QStringLiteral("SELECT MAX(流水号) FROM 合同信息"));
             if (!top.exec() || !top.next()) return false;
             // On an empty table MAX gives NULL, toInt turns it into 0, and the first serial is 1.
             const int serial = top.value(0).toInt() + 1;
             Statement insert(db, QStringLiteral("INSERT INTO 合同信息 (合同编号, 流水号) VALUES (?, ?)"),
                              {contractNumber(QStringLiteral("GC"), serial, PrefixForm::DashAlways), serial});
             return insert.exec() && tx.commit();
         }},
        {"new contracts of two types, which share one run of serials",
         [](const QSqlDatabase& db, int t, int) {
             // Odd threads number GC contracts and even threads WY ones. Both prefixes draw from
             // one serial run, so serial 7 exists once, under either GC or WY.
             return insertContract(db, numberedContract(t % 2 ? QStringLiteral("GC") : QStringLiteral("WY"))).outcome ==
                    InsertedContract::Inserted;
         }},
        {"new contracts and supplements mixed",
         [](const QSqlDatabase& db, int t, int i) {
             // Alternates by thread and round between a new contract and a supplement with no main
             // contract (renewal false, fromId 0). Both must draw from the same serial run.
             if ((t + i) % 2 == 0)
                 return insertContract(db, numberedContract(QStringLiteral("GC"))).outcome ==
                        InsertedContract::Inserted;
             return insertFollowUp(
                        db, {numberedContract(QStringLiteral("GC"), PrefixForm::DigitsAloneWhenNoPrefix), false, 0})
                        .kind == FollowUpOutcome::Inserted;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM 合同信息"));
        std::atomic<int> failures{0};
        // atOnce gives each of kThreads workers its own connection and index. Lock waits therefore
        // happen between real connections.
        atOnce(kThreads, [&](const QSqlDatabase& db, int t) {
            for (int i = 0; i < kEach; ++i)
                if (!c.allocate(db, t, i)) ++failures;
        });
        // Zero failures means contention was waited out rather than reported as an error.
        EXPECT_EQ(failures.load(), 0);

        // Rows are ordered by serial, so the row at position i must hold serial i+1. Any gap or
        // repeat breaks that.
        const auto rows = selectRows(QStringLiteral("SELECT 合同编号, 流水号 FROM 合同信息 ORDER BY 流水号"));
        ASSERT_TRUE(rows);
        ASSERT_EQ(int(rows->size()), kThreads * kEach);
        QSet<QString> numbers;
        for (int i = 0; i < int(rows->size()); ++i) {
            EXPECT_EQ((*rows)[size_t(i)].value(1).toInt(), i + 1);
            const QString number = (*rows)[size_t(i)].text(0);
            // The number is the prefix, a dash, and the serial padded to eight digits: serial 12
            // gives GC-00000012 or WY-00000012.
            EXPECT_TRUE(number == QStringLiteral("GC-%1").arg(i + 1, 8, 10, QLatin1Char('0')) ||
                        number == QStringLiteral("WY-%1").arg(i + 1, 8, 10, QLatin1Char('0')))
                << number.toStdString();
            numbers.insert(number);
        }
        // The set has as many entries as there are rows only if no number repeats.
        EXPECT_EQ(numbers.size(), kThreads * kEach);
    }
}

// A number typed by one clerk while another's is being allocated: never two
// rows with one number, and the typed one is refused only when taken.
TEST_F(StoreTest, ATypedNumberRacingAnAutomaticOneNeverDuplicates)
{
    // The race is run six times because which insert wins depends on timing. Both orders must hold
    // the rule.
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE(round);
        exec(QStringLiteral("DELETE FROM 合同信息"));
        // -1 marks an outcome that was never set. It cannot equal any outcome compared below.
        std::atomic<int> typedOutcome{-1}, automaticOutcome{-1};
        atOnce(2, [&](const QSqlDatabase& db, int t) {
            // Thread 0 types GC-00000001, the very number the automatic allocation takes first on
            // an empty table, so the two may collide.
            if (t == 0) typedOutcome = insertContract(db, typedContract(QStringLiteral("GC-00000001"))).outcome;
            else automaticOutcome = insertContract(db, numberedContract(QStringLiteral("GC"))).outcome;
        });
        // The automatic insert passes a taken number by, so it always succeeds. The typed one may
        // only be accepted or refused as taken, never fail.
        EXPECT_EQ(automaticOutcome.load(), InsertedContract::Inserted);
        EXPECT_NE(typedOutcome.load(), InsertedContract::Failed);
        const int rows = count(QStringLiteral("SELECT COUNT(*) FROM 合同信息"));
        // Two rows if the typed number got in, otherwise one. The distinct count then rules out a
        // shared number.
        EXPECT_EQ(rows, typedOutcome == InsertedContract::Inserted ? 2 : 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT 合同编号) FROM 合同信息")), rows);
    }
}

// A deleted contract leaves its rows; its number stays taken while any of
// them names it, so no new contract (automatic, typed, supplement or
// renewal) shows them as its own.
TEST_F(StoreTest, ANumberStillNamedByRowsOfADeletedContractStaysTaken)
{
    // Each case leaves one row naming GC-00000002 while no live contract holds that number.
    const struct {
        const char* row;  // a row left naming GC-00000002
        const char* insert;
    } cases[] = {
        {"receipt instalment", "INSERT INTO 合同收款计划表 (合同编号, 收款金额, 余额) VALUES (?, 100, 100)"},
        {"payment instalment", "INSERT INTO 合同付款计划表 (合同编号, 付款金额, 余额) VALUES (?, 100, 100)"},
        {"performance node", "INSERT INTO 合同履行计划表 (合同编号, 阶段) VALUES (?, '进场')"},
        {"route step", "INSERT INTO 合同实际流转路径设置 (合同编号, 环节序号) VALUES (?, 1)"},
        {"circulation record", "INSERT INTO 合同流转信息表 (合同编号, 环节序号) VALUES (?, 1)"},
        {"sign-off document going round", "INSERT INTO XZ文件记录 (编号, 对应合同编号) VALUES ('XZ-1', ?)"},
        {"finished sign-off document",
         "INSERT INTO XZ文件记录 (编号, 对应合同编号, 结束日期) VALUES ('XZ-1', ?, '2026-01-05 10:00:00')"},
        {"bill", "INSERT INTO 票据 (入库单编号, 票据编号, 合同编号) VALUES ('B1', '0001', ?)"},
        {"reimbursement paper", "INSERT INTO 报销附件 (报销单明细ID, 合同编号) VALUES (1, ?)"},
        {"renewal link", "INSERT INTO 合同信息 (合同编号, 对应续约合同编号) VALUES ('OLD', ?)"},
        {"supplement link", "INSERT INTO 合同信息 (合同编号, 补充, 主合同编号) VALUES ('SUP', 1, ?)"},
    };
    // GC-00000002 lies between the live contract's serial 1 and the next automatic number.
    const QString left = QStringLiteral("GC-00000002");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Every table the probe checks is emptied, so only this case's leftover row names the
        // number.
        for (const char* table : {"合同信息", "合同收款计划表", "合同付款计划表", "合同履行计划表",
                                  "合同实际流转路径设置", "合同流转信息表", "XZ文件记录", "票据", "报销附件"})
            exec(QStringLiteral("DELETE FROM ") + QString::fromUtf8(table));
        addContract(QStringLiteral("GC-00000001"), QStringLiteral("D01"), QStringLiteral("T1"), 履行中,
                    {{QStringLiteral("流水号"), 1}});
        // The leftover row is written with the number bound as its only parameter.
        exec(QString::fromUtf8(c.insert), {left});
        const qint64 main = idOf(QStringLiteral("GC-00000001"));

        // The top serial is 1, so the next number would be GC-00000002. That one is taken by the
        // leftover, so allocation moves on to 3.
        const InsertedContract automatic = insertContract(DbConnection(), numberedContract(QStringLiteral("GC")));
        EXPECT_EQ(automatic.outcome, InsertedContract::Inserted);
        EXPECT_EQ(automatic.number.toStdString(), "GC-00000003");
        // A typed contract with the leftover number is refused as taken, not failed.
        EXPECT_EQ(insertContract(DbConnection(), typedContract(left)).outcome, InsertedContract::NumberTaken);

        // A supplement of the live contract typed with the leftover number is refused too. Its
        // supplement columns name GC-00000001 as the main contract.
        FollowUp supplement{typedContract(left), false, main};
        addSupplementColumns(supplement.contract.columns, QStringLiteral("GC-00000001"), true);
        EXPECT_EQ(insertFollowUp(DbConnection(), supplement).kind, FollowUpOutcome::NumberTaken);
        // A numbered supplement comes after the automatic contract took serial 3, so it gets 4.
        supplement.contract = numberedContract(QStringLiteral("GC"), PrefixForm::DigitsAloneWhenNoPrefix);
        addSupplementColumns(supplement.contract.columns, QStringLiteral("GC-00000001"), true);
        const FollowUpOutcome numbered = insertFollowUp(DbConnection(), supplement);
        EXPECT_EQ(numbered.kind, FollowUpOutcome::Inserted);
        EXPECT_EQ(numbered.number.toStdString(), "GC-00000004");
        // A typed renewal from the live contract is refused the same way. No row of 合同信息 ever ends
        // up with the leftover number.
        EXPECT_EQ(insertFollowUp(DbConnection(), {typedContract(left), true, main}).kind, FollowUpOutcome::NumberTaken);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同信息 WHERE 合同编号 = 'GC-00000002'")), 0);
    }
}

// A table added later that names contracts by number joins the probe.
TEST_F(StoreTest, EveryColumnNamingAContractByNumberMakesTheNumberTaken)
{
    QStringList missing;
    for (const schema::Table& t : schema::tables())
        for (const schema::Column& c : t.columns()) {
            // Matches every column whose name ends in 合同编号, such as 对应合同编号, 主合同编号 and 对应续约合同编号,
            // not only the one named exactly that.
            if (!c.name.endsWith(QStringLiteral("合同编号"))) continue;
            const std::pair<QString, QString> named{t.name(), c.name};
            const auto& probed = tablesNamingContracts();
            // Compares the (table, column) pair against the probe's list. Any pair the probe would
            // not check is reported as table.column.
            if (std::find(probed.begin(), probed.end(), named) == probed.end()) missing << t.name() + u'.' + c.name;
        }
    EXPECT_EQ(missing.join(QStringLiteral(", ")).toStdString(), "");
}

// Whether a number is taken is asked inside the numbering lock, which every
// other workstation's numbering waits on: each table is sought by an index,
// none read whole, whatever the company's size.
TEST_F(StoreTest, EveryProbeOfANumberSeeksAnIndex)
{
    std::vector<std::pair<QString, QVariantList>> sent;
    // Only statements containing EXISTS are kept, each with its bound values, so each plan can be
    // rebuilt below.
    setStatementTraceHook([&](const QString& sql, const QVariantList& values) {
        if (sql.contains(QStringLiteral("EXISTS"))) sent.emplace_back(sql, values);
    });
    DbError error;
    const auto taken = contractNumberTaken(DbConnection(), QStringLiteral("GC-00000001"), &error);
    // A new contract's number is probed by its insert's own condition.
    const InsertedContract inserted = insertContract(numberedContract(QStringLiteral("GC")));
    // The hook is cleared before any ASSERT can return early, so it never outlives the captured
    // vector.
    setStatementTraceHook({});
    ASSERT_TRUE(taken) << error.description.toStdString();
    ASSERT_EQ(inserted.outcome, InsertedContract::Inserted) << inserted.error.description.toStdString();
    // Two statements are expected: the standalone probe and the contract insert, whose condition
    // holds the probe itself.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[1].first.startsWith(QStringLiteral("INSERT INTO 合同信息 "))) << sent[1].first.toStdString();
    for (const auto& [sql, values] : sent) {
        // SQLite's whole reads are its SCAN steps (a covering index read end
        // to end among them), but for the row of a select from no table.
        const QString plan = planOf(sql, values);
        // SQLite marks whole reads with lines beginning "SCAN ". The only exception is "SCAN
        // CONSTANT ROW", a select from no table.
        QStringList whole = plan.split(u'\n').filter(QRegularExpression(QStringLiteral("^SCAN (?!CONSTANT ROW)")));
        // PostgreSQL marks a whole-table read as "Seq Scan".
        whole += plan.split(u'\n').filter(QStringLiteral("Seq Scan"));
        // An empty join means every probe sought an index. Otherwise the statement and its full
        // plan are printed.
        EXPECT_EQ(whole.join(u'\n').toStdString(), "") << sql.toStdString() << "\n" << plan.toStdString();
    }
}

TEST_F(StoreTest, TwoWorkstationsRenewingOneContractMakeOneRenewal)
{
    addContract(QStringLiteral("OLD"), QStringLiteral("D01"), QStringLiteral("T1"), 履行中);
    const qint64 old = idOf(QStringLiteral("OLD"));
    std::atomic<int> inserted{0}, refused{0};
    atOnce(2, [&](const QSqlDatabase& db, int) {
        // Both connections renew the same old contract with automatic numbers, at the same moment.
        const auto out = insertFollowUp(db, {numberedContract(QStringLiteral("GC")), true, old});
        if (out.kind == FollowUpOutcome::Inserted) ++inserted;
        if (out.kind == FollowUpOutcome::AlreadyRenewed) ++refused;
    });
    // One renewal must be inserted and the other refused as AlreadyRenewed, not failed.
    EXPECT_EQ(inserted.load(), 1);
    EXPECT_EQ(refused.load(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同信息")), 2);
    // If the link were NULL, value_or gives an empty text and the count below finds no row. The
    // link must name exactly one stored contract.
    const QString renewal =
        storedText(QStringLiteral("SELECT 对应续约合同编号 FROM 合同信息 WHERE 合同编号 = 'OLD'")).value_or(QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同信息 WHERE 合同编号 = '") + renewal + QLatin1Char('\'')),
              1);
}

TEST_F(StoreTest, QuickSearchMatchesLiterallyWhateverTheLetterCase)
{
    // The names carry Latin letters in three cases and the LIKE wildcards % and _, to test that
    // matching is literal.
    const std::vector<std::pair<const char*, const char*>> counterparties = {
        {"N1", "Acme 物业"}, {"N2", "ACME 保洁"}, {"N3", "acme_x"}, {"N4", "100% 达标"}, {"N5", "其他公司"}};
    for (const auto& [number, name] : counterparties)
        addContract(number, "D01", "T1", 履行中, {{"对方单位", QString::fromUtf8(name)}});
    const struct {
        const char* typed;
        QStringList found;
    } cases[] = {
        {"acme", {"ACME 保洁", "Acme 物业", "acme_x"}},
        {"ACME", {"ACME 保洁", "Acme 物业", "acme_x"}},
        {"e_", {"acme_x"}},
        {"0%", {"100% 达标"}},
        {"达标", {"100% 达标"}},
    };
    for (const auto& c : cases) {
        auto found = counterpartiesHolding(QString::fromUtf8(c.typed));
        ASSERT_TRUE(found) << found.error().description.toStdString();
        QStringList sorted = *found;
        // The store's result order is not fixed, so both lists are sorted before comparing.
        sorted.sort(Qt::CaseSensitive);
        QStringList expected = c.found;
        expected.sort(Qt::CaseSensitive);
        EXPECT_EQ(sorted, expected) << c.typed;
    }
}

// Boxes left empty: the record's own save and the counterparty panel store
// NULL, while a signing stores the empty signatories and an empty supplier
// tag as empty texts, as the family's other programs read them. Boxes never
// typed into included.
TEST_F(StoreTest, EmptyBoxesAreStoredAsNullOrEmptyTextColumnByColumn)
{
    // An empty sheet marked qualified, with a typed number and one department, inserts a contract
    // whose every box is empty.
    RecordSheet empty;
    empty.qualified = true;
    NewContract c;
    c.typedNumber = QStringLiteral("HT-E");
    c.columns = sheetColumns(empty);
    c.columns.emplace_back(QStringLiteral("对应部门"), QStringLiteral("D01"));
    const InsertedContract inserted = insertContract(c);
    ASSERT_EQ(inserted.outcome, InsertedContract::Inserted) << inserted.error.description.toStdString();
    const QVariantList id{inserted.id};
    // nullptr expects the column to be NULL, and "" expects an empty text.
    const auto holds = [&](const char* column, const char* value) {
        SCOPED_TRACE(column);
        EXPECT_EQ(storedText(QStringLiteral("SELECT %1 FROM 合同信息 WHERE id = ?").arg(QString::fromUtf8(column)), id),
                  stored(value));
    };
    // Pass 0 checks the insert. Pass 1 checks the record window's update after the columns were
    // dirtied.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "修改" : "新增");
        const struct {
            const char* column;
            const char* value;
        } columns[] = {
            {"合同名称", nullptr},   {"对方单位", nullptr},   {"对方开户行", nullptr}, {"对方帐号", nullptr},
            {"对方税号", nullptr},   {"合同类型", nullptr},   {"合同金额", nullptr},   {"合同起始日期", nullptr},
            {"主要条款", nullptr},   {"对方签约人", nullptr}, {"签约人", nullptr},     {"合格供方代码", ""},
            {"是否是合格供方", "1"}, {"流水号", nullptr},
        };
        for (const auto& col : columns) holds(col.column, col.value);
        // Dirtying columns, 合格供方代码 among them, lets the next pass tell an update that writes empty
        // values from one that leaves the old ones.
        exec(QStringLiteral("UPDATE 合同信息 SET 合同名称 = 'x', 对方签约人 = 'x', 合格供方代码 = 'x' WHERE id = ?"),
             id);
        // The version is read after the dirtying UPDATE, so the save matches the current row and
        // is not refused as changed.
        ASSERT_EQ(updateEditableContract(inserted.id, sheetColumns(empty), versionOf(inserted.id)).kind,
                  ContractSaveOutcome::Done);
    }

    // The counterparty panel saved with four empty boxes must leave all four columns NULL.
    ASSERT_EQ(saveCounterparty(inserted.id, QString(), QString(), QString(), QString(), versionOf(inserted.id)).kind,
              ContractSaveOutcome::Done);
    for (const char* column : {"对方单位", "对方开户行", "对方帐号", "对方税号"}) holds(column, nullptr);

    // Submission, end of circulation and approval are set directly, as signing requires.
    exec(QStringLiteral(
             "UPDATE 合同信息 SET 提交日期 = '2026-01-01', 流转结束日期 = '2026-01-02', 流转通过 = 1 WHERE id = ?"),
         id);
    // Signing with both signatories empty writes empty texts, unlike the record window's NULLs.
    ASSERT_TRUE(signContract(inserted.id, QDate(2026, 1, 3), false, QString(), QString()).done());
    holds("对方签约人", "");
    holds("签约人", "");
    // The contract takes effect so it can be suspended. A suspension with an empty reason then
    // stores NULL.
    ASSERT_TRUE(takeEffect(inserted.id, QDate(2026, 1, 4)).done());
    ASSERT_TRUE(suspendContract(inserted.id, QDate(2026, 2, 1), QString()).done());
    holds("中止原因", nullptr);
}

// A contract whose renewal link another program left as an empty text is
// not renewed yet.
TEST_F(StoreTest, AnEmptyRenewalLinkCountsAsNone)
{
    // Starts with the renewal link holding an empty text rather than NULL.
    addContract(QStringLiteral("OLD"), QStringLiteral("D01"), QStringLiteral("T1"), 履行中,
                {{QStringLiteral("对应续约合同编号"), QStringLiteral("")}});
    FollowUp f;
    f.renewal = true;
    f.fromId = idOf(QStringLiteral("OLD"));
    f.contract.typedNumber = QStringLiteral("NEW");
    f.contract.columns = {{QStringLiteral("对应部门"), QStringLiteral("D01")}};
    // The renewal is accepted despite the empty link and overwrites it with the new contract's
    // number.
    const FollowUpOutcome out = insertFollowUp(f);
    EXPECT_EQ(out.kind, FollowUpOutcome::Inserted) << out.error.description.toStdString();
    EXPECT_EQ(storedText(QStringLiteral("SELECT 对应续约合同编号 FROM 合同信息 WHERE 合同编号 = 'OLD'")),
              stored("NEW"));
}

// A save of the record window is held to every column it writes, each as
// this workstation read it: another workstation's change to any one of them
// stops the save, and nothing of it is written.
TEST_F(StoreTest, ASaveIsHeldToEveryColumnItWrites)
{
    RecordSheet typed;
    typed.name = QStringLiteral("名");
    typed.qualified = true;
    typed.supplierCode = QStringLiteral("S01");
    typed.typeCode = QStringLiteral("T1");
    typed.start = QDate(2026, 1, 1);
    typed.end = QDate(2026, 12, 31);
    typed.ownSignatory = QStringLiteral("张三");
    // These are the columns and values the record window saves for this sheet, for the user E001.
    const ColumnValues written = savedColumns(typed, QStringLiteral("E001"));
    // What another workstation writes into each, unlike what is stored.
    const auto otherValue = [](const QString& column) -> QVariant {
        if (column == QStringLiteral("是否是合格供方")) return 1;
        if (column == QStringLiteral("合同金额")) return QStringLiteral("7.00");
        if (column.endsWith(QStringLiteral("日期"))) return QDate(2030, 1, 1);
        return QStringLiteral("他人");
    };
    std::vector<QString> columns{QString()};  // none changed first
    for (const auto& [column, value] : written) columns.push_back(column);
    // The first pass changes nothing and must save. Every other pass changes just one written
    // column under the save.
    for (const QString& changed : columns) {
        SCOPED_TRACE(changed.isEmpty() ? std::string("nothing changed") : changed.toStdString());
        exec(QStringLiteral("DELETE FROM 合同信息"));
        addContract(QStringLiteral("A"), QStringLiteral("D01"), QStringLiteral("T1"), 未提交);
        const qint64 id = idOf(QStringLiteral("A"));
        // The version is read before the other connection writes, so it is stale whenever a column
        // was changed.
        const auto read = contractById(id);
        ASSERT_TRUE(read && *read);
        if (!changed.isEmpty()) {
            // A second named connection stands for the other workstation. Its UPDATE commits
            // before the save runs.
            const auto workstation = openSecondConnection(QStringLiteral("other"));
            ASSERT_TRUE(executeQuiet(workstation->db(),
                                     QStringLiteral("UPDATE 合同信息 SET %1 = ? WHERE id = ?").arg(changed),
                                     {otherValue(changed), id}));
        }
        const ContractSaveOutcome out = updateEditableContract(id, written, (*read)->version);
        EXPECT_EQ(out.kind, changed.isEmpty() ? ContractSaveOutcome::Done : ContractSaveOutcome::Changed);
        // A column the save writes that the other workstation left alone.
        const QString witness =
            changed == QStringLiteral("签约人") ? QStringLiteral("合同名称") : QStringLiteral("签约人");
        // A completed save leaves 张三 in 签约人. A refused one leaves the witness NULL as addContract
        // left it, so no column was written.
        EXPECT_EQ(storedText(QStringLiteral("SELECT %1 FROM 合同信息 WHERE id = ?").arg(witness), {id}),
                  changed.isEmpty() ? stored("张三") : std::nullopt);
    }
}

// A save given no version it can check writes nothing: an empty one holds
// nothing to compare with, and one holds no column outside those the record
// window writes.
TEST_F(StoreTest, ASaveWithoutAVersionWritesNothing)
{
    addContract(QStringLiteral("A"), QStringLiteral("D01"), QStringLiteral("T1"), 未提交,
                {{QStringLiteral("合同名称"), QStringLiteral("原名")}});
    const qint64 id = idOf(QStringLiteral("A"));
    // An empty version is refused as NoVersion before anything is written.
    EXPECT_EQ(updateEditableContract(id, {{QStringLiteral("合同名称"), QStringLiteral("改")}}, {}).kind,
              ContractSaveOutcome::NoVersion);
    EXPECT_EQ(saveCounterparty(id, QStringLiteral("乙"), QString(), QString(), QString(), {}).kind,
              ContractSaveOutcome::NoVersion);
    // A current version still gets NoVersion when the columns include 合同状态, a column the record
    // window does not write.
    EXPECT_EQ(updateEditableContract(id,
                                     {{QStringLiteral("合同名称"), QStringLiteral("改")},
                                      {QStringLiteral("合同状态"), QStringLiteral("履行中")}},
                                     versionOf(id))
                  .kind,
              ContractSaveOutcome::NoVersion);
    // The name still reads 原名 and the counterparty is still NULL: none of the three saves wrote.
    EXPECT_EQ(storedText(QStringLiteral("SELECT 合同名称 FROM 合同信息 WHERE id = ?"), {id}), stored("原名"));
    EXPECT_EQ(storedText(QStringLiteral("SELECT 对方单位 FROM 合同信息 WHERE id = ?"), {id}), std::nullopt);
}

// A new contract comes with its row as inserted, given back by the insert:
// its first save is held to it, whoever else saves meanwhile. A date and an
// amount among its values, as the engine gives each back.
NewContract typedWithDateAndAmount(const QString& number)
{
    // The amount goes in as text and the start as a QDate. The version the insert gives back must
    // match how each engine returns them.
    NewContract c = typedContract(number);
    c.columns.emplace_back(QStringLiteral("合同金额"), QStringLiteral("120000.50"));
    c.columns.emplace_back(QStringLiteral("合同起始日期"), QDate(2027, 1, 1));
    return c;
}

TEST_F(StoreTest, ANewContractComesWithTheVersionItsFirstSaveIsHeldTo)
{
    // OLD exists only to be renewed by the renewal case.
    addContract(QStringLiteral("OLD"), QStringLiteral("D01"), QStringLiteral("T1"), 履行中);
    const struct {
        const char* name;
        std::function<std::pair<qint64, ContractVersion>(StoreTest&)> insert;
    } cases[] = {
        {"a contract",
         [](StoreTest&) {
             const InsertedContract out = insertContract(typedWithDateAndAmount(QStringLiteral("NEW")));
             EXPECT_EQ(out.outcome, InsertedContract::Inserted) << out.error.description.toStdString();
             return std::pair(out.id, out.version);
         }},
        {"a renewal",
         [](StoreTest& t) {
             const FollowUpOutcome out =
                 insertFollowUp({typedWithDateAndAmount(QStringLiteral("NEW")), true, t.idOf(QStringLiteral("OLD"))});
             EXPECT_EQ(out.kind, FollowUpOutcome::Inserted) << out.error.description.toStdString();
             return std::pair(out.id, out.version);
         }},
        {"a supplement",
         [](StoreTest&) {
             const FollowUpOutcome out = insertFollowUp({typedWithDateAndAmount(QStringLiteral("NEW")), false, 0});
             EXPECT_EQ(out.kind, FollowUpOutcome::Inserted) << out.error.description.toStdString();
             return std::pair(out.id, out.version);
         }},
    };
    for (const auto& c : cases) {
        for (const bool otherSaved : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (otherSaved ? ", another workstation saved" : ""));
            // Each run removes NEW and clears any renewal link, so the renewal case can renew OLD
            // again.
            exec(QStringLiteral("DELETE FROM 合同信息 WHERE 合同编号 = 'NEW'"));
            exec(QStringLiteral("UPDATE 合同信息 SET 对应续约合同编号 = NULL"));
            const auto [id, version] = c.insert(*this);
            // An empty version would make the first save NoVersion. The insert must return a real
            // one.
            ASSERT_FALSE(version.isEmpty());
            if (otherSaved) {
                const auto workstation = openSecondConnection(QStringLiteral("other"));
                ASSERT_TRUE(executeQuiet(workstation->db(),
                                         QStringLiteral("UPDATE 合同信息 SET 合同名称 = '他人' WHERE id = ?"), {id}));
            }
            // The save is held to the insert's version. Another connection's change to 合同名称 after
            // the insert makes it Changed.
            EXPECT_EQ(updateEditableContract(id, {{QStringLiteral("合同名称"), QStringLiteral("我")}}, version).kind,
                      otherSaved ? ContractSaveOutcome::Changed : ContractSaveOutcome::Done);
            // When refused, the other workstation's name stays. Otherwise this save's name is
            // stored.
            EXPECT_EQ(storedText(QStringLiteral("SELECT 合同名称 FROM 合同信息 WHERE id = ?"), {id}),
                      stored(otherSaved ? "他人" : "我"));
        }
    }

    // No new contract stays whose row could not be given back with it.
    setStatementFaultHook([](const QString& sql) -> std::optional<DriverFault> {
        // Only the contract insert is made to report a driver fault. All other statements run
        // normally.
        if (sql.startsWith(QStringLiteral("INSERT INTO 合同信息 ")))
            return DriverFault{QStringLiteral("读取失败"), QString()};
        return std::nullopt;
    });
    const InsertedContract unread = insertContract(typedContract(QStringLiteral("UNREAD")));
    setStatementFaultHook(nullptr);
    // The insert reports Failed, and no row numbered UNREAD is left behind.
    EXPECT_EQ(unread.outcome, InsertedContract::Failed);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 合同信息 WHERE 合同编号 = 'UNREAD'")), 0);
}
