// The start-up synchronisation over 200,000 sign-off documents, of which 100
// are finished documents of waiting contracts (each with one attachment the
// approval program added; the decided contracts carry their document's end
// time, and 50,000 of them a file of their own). On SQLite, or on
// PostgreSQL when CORVANE_TEST_PG names a server. Each run starts from the
// same waiting state. Two cases:
// - synchronisation: the whole run, which writes the 100 contracts and their
//   attachments (no like-for-like raw, so no ratio);
// - synchronisation-read: its read of the finished documents (each waiting
//   contract with the document that decides it, then those documents 500
//   ids at a time), against the same statements replayed bare, in
//   alternating rounds.
// Then a company whose 10,000 waiting contracts were loaded at once, before
// the server had gathered statistics on them (no ANALYZE; on PostgreSQL the
// server's own vacuum is kept off the two tables, so none appear during the
// rounds): 100,000 decided contracts with their finished documents, then
// 10,000 waiting, one in a hundred of whose documents has finished. Two
// cases:
// - synchronisation-unanalysed: the whole run, which carries the 100
//   documents back (no raw), each round on the company loaded afresh;
// - synchronisation-unanalysed-read: its read, against its statements bare.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "approval/SignOffStore.h"
#include "approval/Synchronisation.h"
#include "db/Sql.h"
#include "testsupport/TestEnvironment.h"

using namespace corvane;
using namespace corvane::bench;

namespace {

constexpr int kDocuments = 200000;
constexpr int kWaitingEvery = 200;    // 1,000 waiting contracts
constexpr int kFinishedEvery = 2000;  // 100 of them with a finished document

using bench::fail;

void run(const QString& sql)
{
    QSqlQuery q(DbConnection());
    if (!q.exec(sql)) fail(sql + QLatin1Char('\n') + q.lastError().text());
}

class Database {
public:
    Database()
    {
        openFreshDatabase(QStringLiteral("sync"), m_dir);
        fill();
    }

private:
    QTemporaryDir m_dir;

    void fill()
    {
        const QString waiting = QStringLiteral("i % %1 = 0").arg(kWaitingEvery);
        const QString finished = QStringLiteral("i % %1 = 0").arg(kFinishedEvery);
        const QString contracts = QStringLiteral(
            "INSERT INTO 合同信息 (合同编号, 流水号, 合同名称, 合同类型, 对应部门, 合同状态, 行政审批编号, 提交日期, "
            "流转结束日期, 流转通过) ");
        const QString documents = QStringLiteral(
            "INSERT INTO XZ文件记录 (文头, 编号, 流水号, 文件类型, 文件标题, 对应合同编号, 是否发送, 是否结束, "
            "结束日期, 是否同意) ");
        // Every contract has its document; the decided ones and the 100
        // waiting with a finished document have an end date.
        // A quarter of the contracts, none of them waiting, have a scanned
        // file already: the synchronisation's check for a file the contract
        // has must not read them all.
        const QString contractFiles = QStringLiteral(
            "INSERT INTO 合同信息附件 (合同ID, 名称, 附件, 类别) SELECT ID, '合同扫描件.pdf', %1, '合同' FROM 合同信息 "
            "WHERE 流水号 % 4 = 1");
        const QString ended = QStringLiteral("CASE WHEN %1 AND NOT (%2) THEN NULL ELSE %3 END");
        if (onPostgres()) {
            const QString series = QStringLiteral(" FROM generate_series(1, %1) AS i").arg(kDocuments);
            run(contracts +
                QStringLiteral("SELECT 'HT-' || lpad(i::text, 8, '0'), i, '第' || i || '号合同', 'T1', 'D01', "
                               "CASE WHEN %1 THEN '审批中' ELSE '审批通过' END, 'HTHQ-' || lpad(i::text, 8, '0'), "
                               "TIMESTAMP '2026-01-01 09:00:00', "
                               "CASE WHEN %1 THEN NULL ELSE TIMESTAMP '2026-02-01 10:00:00' + (i % 5000) * INTERVAL '1 "
                               "minute' END, "
                               "CASE WHEN %1 THEN NULL ELSE 1 END")
                    .arg(waiting) +
                series);
            run(documents +
                QStringLiteral(
                    "SELECT 'HTHQ-', 'HTHQ-' || lpad(i::text, 8, '0'), i, '合同会签', '第' || i || '号合同', "
                    "'HT-' || lpad(i::text, 8, '0'), 1, 1, ") +
                ended.arg(waiting, finished,
                          QStringLiteral("TIMESTAMP '2026-02-01 10:00:00' + (i % 5000) * INTERVAL '1 minute'")) +
                QStringLiteral(", CASE WHEN i % 3 = 0 THEN 0 ELSE 1 END") + series);
            run(QStringLiteral("INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容, 模板附件) "
                               "SELECT UniqueID, '批示', 'pdf', decode(repeat('25', 4096), 'hex'), 0 FROM XZ文件记录 "
                               "WHERE 流水号 % %1 = 0")
                    .arg(kFinishedEvery));
            run(contractFiles.arg(QStringLiteral("decode(repeat('25', 512), 'hex')")));
            // A company's tables have been vacuumed by now, as in bench/Company.h;
            // unvacuumed, the server would vacuum them in the middle of the rounds.
            run(QStringLiteral("VACUUM ANALYZE"));
        } else {
            const QString series = QStringLiteral(" FROM n");
            const QString with =
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                    .arg(kDocuments);
            run(contracts + with +
                QStringLiteral("SELECT printf('HT-%08d', i), i, '第' || i || '号合同', 'T1', 'D01', "
                               "CASE WHEN %1 THEN '审批中' ELSE '审批通过' END, printf('HTHQ-%08d', i), "
                               "'2026-01-01 09:00:00', CASE WHEN %1 THEN NULL ELSE "
                               "datetime('2026-02-01 10:00:00', '+' || (i % 5000) || ' minutes') END, "
                               "CASE WHEN %1 THEN NULL ELSE 1 END")
                    .arg(waiting) +
                series);
            run(documents + with +
                QStringLiteral("SELECT 'HTHQ-', printf('HTHQ-%08d', i), i, '合同会签', '第' || i || '号合同', "
                               "printf('HT-%08d', i), 1, 1, ") +
                ended.arg(waiting, finished,
                          QStringLiteral("datetime('2026-02-01 10:00:00', '+' || (i % 5000) || ' minutes')")) +
                QStringLiteral(", CASE WHEN i % 3 = 0 THEN 0 ELSE 1 END") + series);
            run(QStringLiteral(
                    "INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容, 模板附件) "
                    "SELECT UniqueID, '批示', 'pdf', randomblob(4096), 0 FROM XZ文件记录 WHERE 流水号 % %1 = 0")
                    .arg(kFinishedEvery));
            run(contractFiles.arg(QStringLiteral("randomblob(512)")));
            run(QStringLiteral("ANALYZE"));
        }
        run(QStringLiteral("INSERT INTO SystemSetup (Code, Value) VALUES ('合同同步', '0')"));
    }
};

Database* g_db = nullptr;

void prepare()
{
    if (!g_db) g_db = new Database;
}

const QString kOfWaiting = QStringLiteral(" IN (SELECT ID FROM 合同信息 WHERE 流水号 % %1 = 0)").arg(kWaitingEvery);

// The 100 contracts waiting again, without the attachments they received.
void rewind()
{
    run(QStringLiteral(
            "UPDATE 合同信息 SET 流转结束日期 = NULL, 流转通过 = NULL, 合同状态 = '审批中' WHERE 流水号 % %1 = 0")
            .arg(kWaitingEvery));
    run(QStringLiteral("DELETE FROM 合同信息附件 WHERE 合同ID") + kOfWaiting);
}

void synchronisation()
{
    prepare();
    rewind();
    const auto read = [] {
        const auto documents = approval::finishedDocuments(DbConnection());
        if (!documents) fail(documents.error().description);
        if (documents->size() != size_t(kDocuments / kFinishedEvery)) fail(QStringLiteral("the read lost documents"));
    };
    const std::vector<SentStatement> sent = readsOnly("the synchronisation's read", statementsOf(read));
    fprintf(stderr, "synchronisation-read: %d reads replayed as its raw\n", readsAmong(sent));
    const Medians r = alternate(
        9, [&] { replayBare(sent); }, read);
    std::vector<double> runs;
    for (int i = 0; i < 9; ++i) {
        rewind();
        runs.push_back(millisecondsOf([] {
            const DbError e = approval::行政合同审批同步().error;
            if (e.isValid()) fail(e.description);
        }));
    }
    const Medians m{median(runs), -1};
    const auto decided = selectFirstQuiet(
        QStringLiteral("SELECT COUNT(*) FROM 合同信息 WHERE 流水号 % %1 = 0 AND 流转结束日期 IS NOT NULL")
            .arg(kWaitingEvery));
    const auto attached =
        selectFirstQuiet(QStringLiteral("SELECT COUNT(*) FROM 合同信息附件 WHERE 合同ID") + kOfWaiting);
    if (!decided || !attached || decided->value(0).toInt() != 100 || attached->value(0).toInt() != 100)
        fail(QStringLiteral("the synchronisation did not carry the 100 documents back"));
    printf("synchronisation: %.1f ms; its read %.1f ms, the read's statements bare %.1f ms\n", m.ms, r.ms, r.rawMs);
    reportCase("synchronisation", kDocuments / kFinishedEvery, m);
    reportCase("synchronisation-read", kDocuments / kFinishedEvery, r);
}

constexpr int kDecided = 100000;
constexpr int kLoadedWaiting = 10000;
constexpr int kLoadedFinishedEvery = 100;  // 100 of them with a finished document

// A company whose waiting contracts were all loaded at once, the two tables
// without statistics.
class LoadedAtOnce {
public:
    LoadedAtOnce()
    {
        openFreshDatabase(QStringLiteral("sync_loaded"), m_dir);
        if (onPostgres()) {
            run(QStringLiteral("ALTER TABLE 合同信息 SET (autovacuum_enabled = false)"));
            run(QStringLiteral("ALTER TABLE XZ文件记录 SET (autovacuum_enabled = false)"));
        }
        run(QStringLiteral("INSERT INTO SystemSetup (Code, Value) VALUES ('合同同步', '0')"));
    }

    // The company loaded afresh: a run decides its waiting contracts, and
    // setting them back would leave the old rows behind in the tables and
    // their indexes, which no freshly loaded company has.
    static void load()
    {
        for (const char* table : {"合同信息附件", "XZ文件附件", "XZ文件记录", "合同信息"})
            run((onPostgres() ? QStringLiteral("TRUNCATE TABLE ") : QStringLiteral("DELETE FROM ")) +
                QString::fromUtf8(table));
        const QString number =
            onPostgres() ? QStringLiteral("'%1' || lpad(n::text, 8, '0')") : QStringLiteral("printf('%1%08d', n)");
        const QString ended = onPostgres() ? QStringLiteral(
                                                 "TIMESTAMP '2026-02-01 10:00:00' + (n % 5000) * "
                                                 "INTERVAL '1 minute'")
                                           : QStringLiteral(
                                                 "datetime('2026-02-01 10:00:00', '+' || (n % 5000) || "
                                                 "' minutes')");
        const int total = kDecided + kLoadedWaiting;
        const QString waiting = QStringLiteral("n > %1").arg(kDecided);
        const QString finished = QStringLiteral("(n <= %1 OR n % %2 = 0)").arg(kDecided).arg(kLoadedFinishedEvery);
        run(QStringLiteral("INSERT INTO 合同信息 (合同编号, 流水号, 合同名称, 合同类型, 对应部门, 合同状态, "
                           "行政审批编号, 提交日期, 流转结束日期, 流转通过) SELECT ") +
            number.arg(QStringLiteral("HT-")) + QStringLiteral(", n, '第' || n || '号合同', 'T1', 'D01', ") +
            QStringLiteral("CASE WHEN %1 THEN '审批中' ELSE '审批通过' END, ").arg(waiting) +
            number.arg(QStringLiteral("HTHQ-")) + QStringLiteral(", '2026-01-01 09:00:00', ") +
            QStringLiteral("CASE WHEN %1 THEN NULL ELSE %2 END, CASE WHEN %1 THEN NULL ELSE 1 END FROM ")
                .arg(waiting, ended) +
            series(total));
        run(QStringLiteral("INSERT INTO XZ文件记录 (文头, 编号, 流水号, 文件类型, 文件标题, 对应合同编号, 是否发送, "
                           "是否结束, 结束日期, 是否同意) SELECT 'HTHQ-', ") +
            number.arg(QStringLiteral("HTHQ-")) + QStringLiteral(", n, '合同会签', '第' || n || '号合同', ") +
            number.arg(QStringLiteral("HT-")) +
            QStringLiteral(", 1, 1, CASE WHEN %1 THEN %2 END, CASE WHEN n % 3 = 0 THEN 0 ELSE 1 END FROM ")
                .arg(finished, ended) +
            series(total));
        run(QStringLiteral(
                "INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容, 模板附件) "
                "SELECT UniqueID, '批示', 'pdf', %1, 0 FROM XZ文件记录 WHERE 流水号 > %2 AND 流水号 % %3 = 0")
                .arg(onPostgres() ? QStringLiteral("decode(repeat('25', 4096), 'hex')")
                                  : QStringLiteral("randomblob(4096)"))
                .arg(kDecided)
                .arg(kLoadedFinishedEvery));
    }

private:
    QTemporaryDir m_dir;
};

void loadedAtOnce()
{
    const LoadedAtOnce company;
    const size_t carried = kLoadedWaiting / kLoadedFinishedEvery;
    const auto read = [&] {
        const auto documents = approval::finishedDocuments(DbConnection());
        if (!documents) fail(documents.error().description);
        if (documents->size() != carried) fail(QStringLiteral("the read lost documents"));
    };
    // The read writes nothing: its rounds share one load.
    LoadedAtOnce::load();
    const std::vector<SentStatement> sent = readsOnly("the synchronisation's read", statementsOf(read));
    const Medians r = alternate(
        5, [&] { replayBare(sent); }, read);
    std::vector<double> runs;
    for (int i = 0; i < 3; ++i) {
        LoadedAtOnce::load();
        runs.push_back(millisecondsOf([] {
            const DbError e = approval::行政合同审批同步().error;
            if (e.isValid()) fail(e.description);
        }));
        const auto decided = selectFirstQuiet(
            QStringLiteral("SELECT COUNT(*) FROM 合同信息 WHERE 流水号 > %1 AND 流转结束日期 IS NOT NULL")
                .arg(kDecided));
        if (!decided || decided->value(0).toULongLong() != carried)
            fail(QStringLiteral("the synchronisation did not carry the documents back"));
    }
    const Medians m{median(runs), -1};
    printf("synchronisation-unanalysed: %.1f ms; its read %.1f ms, the read's statements bare %.1f ms\n", m.ms, r.ms,
           r.rawMs);
    reportCase("synchronisation-unanalysed", qint64(carried), m);
    reportCase("synchronisation-unanalysed-read", qint64(carried), r);
    CloseConnection();
}

}  // namespace

int main(int argc, char** argv)
{
    bench::BenchApplication app(argc, argv);
    printf("engine: %s\n", onPostgres() ? "PostgreSQL" : "SQLite");
    synchronisation();
    CloseConnection();
    delete g_db;
    loadedAtOnce();
    return 0;
}
