// The tests' watch on a race (DbTest::pauseUntilAnotherWaits): a workstation
// holding a lock inside its transaction sees another come to wait for it on
// every engine, and a side never seen waiting fails the test instead of
// letting the two run one after the other.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "db/Sql.h"
#include "testsupport/TestDatabase.h"

namespace corvane {
namespace {

class RaceWatch : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        if (HasFatalFailure()) return;
        exec("INSERT INTO SystemSetup (Code, Value) VALUES (?, ?)", {"合同同步", "0"});
    }
    // Another workstation's write of the row, inside its transaction.
    static void holdTheRow(const QSqlDatabase& db)
    {
        const auto written = executeQuiet(db, "UPDATE SystemSetup SET Value = '1' WHERE Code = ?", {"合同同步"});
        EXPECT_TRUE(written && *written == 1) << (written ? "" : written.error().description.toStdString());
        // A transaction that has looked at the server's activity already
        // sees it as it was then until it ends.
        if (test::testingOnPostgres()) {
            EXPECT_TRUE(selectValueQuiet(db, "SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"));
        }
    }
};

TEST_F(RaceWatch, SeesAnotherWorkstationComeToWaitForItsLock)
{
    std::atomic<bool> held{false}, committed{false};
    std::thread holding([&] {
        const auto other = openSecondConnection("holding");
        Transaction tx(other->db(), Transaction::Write);
        ASSERT_TRUE(tx.isActive()) << tx.error().description.toStdString();
        holdTheRow(other->db());
        held = true;
        pauseUntilAnotherWaits(other->db());
        committed = true;
        EXPECT_TRUE(tx.commit()) << tx.error().description.toStdString();
    });
    while (!held) std::this_thread::yield();
    // A workstation that connects after the holder's transaction began.
    const auto waiting = openSecondConnection("waiting");
    Transaction tx(waiting->db(), Transaction::Write);
    const auto written = executeQuiet(waiting->db(), "UPDATE SystemSetup SET Value = '2' WHERE Code = ?", {"合同同步"});
    const bool waited = committed;
    const bool done = tx.commit();
    holding.join();
    ASSERT_TRUE(written) << written.error().description.toStdString();
    EXPECT_TRUE(done) << tx.error().description.toStdString();
    EXPECT_TRUE(waited) << "this workstation's write went ahead of the other's commit";
}

TEST_F(RaceWatch, ASideNeverSeenWaitingFailsTheTest)
{
    const auto other = openSecondConnection("holding");
    Transaction tx(other->db(), Transaction::Write);
    ASSERT_TRUE(tx.isActive()) << tx.error().description.toStdString();
    holdTheRow(other->db());
    // Nobody comes: the watch gives up at its bound, short here as the wait
    // never comes.
    EXPECT_NONFATAL_FAILURE(pauseUntilAnotherWaits(other->db(), std::chrono::milliseconds(300)), "did not race");
    tx.rollback();
}

}  // namespace
}  // namespace corvane
