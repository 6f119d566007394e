// The invoicing item settings of a large company, on SQLite or, when
// CORVANE_TEST_PG names a server ("host:port"), on PostgreSQL: saving the
// settings of 2,000 fee items for one 管理处 and applying them to 20 other
// 管理处, each action in its transaction, against every statement the save
// and the applies sent, replayed bare in the same transactions, in
// alternating rounds (case invoicing-items-save).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>

#include "BenchDatabase.h"
#include "bills/VatStore.h"
#include "db/Provision.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "testsupport/TestEnvironment.h"

using namespace corvane;
using namespace corvane::bench;
using namespace corvane::receipts;

namespace {

constexpr int kItems = 2000;
constexpr int kTargets = 20;

QString office(int i) { return QStringLiteral("GL%1").arg(i, 3, 10, QLatin1Char('0')); }

std::vector<SettingRow> rows()
{
    std::vector<SettingRow> out;
    for (int i = 0; i < kItems; ++i)
        out.push_back({0, QStringLiteral("SF%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("22210101"),
                       QStringLiteral("3040801010000000000"), QStringLiteral("物业管理服务%1").arg(i),
                       QStringLiteral("6")});
    return out;
}

class Database {
public:
    Database() { openFreshDatabase(QStringLiteral("vat"), m_dir); }

private:
    QTemporaryDir m_dir;
};

Database& database()
{
    static Database db;
    return db;
}

// What the window does: the settings of 2,000 items saved for one 管理处,
// then applied to 20 others, each action in its transaction.
void saveAndApply(const std::vector<SettingRow>& settings)
{
    const auto saved = saveSettings(office(0), settings, {});
    if (saved.kind != SettingsSaveOutcome::Saved) fail(QStringLiteral("save ") + saved.error.description);
    for (int t = 1; t <= kTargets; ++t) {
        const auto applied = applySettings(office(t), settings);
        if (!applied || *applied != kItems) fail(QStringLiteral("apply ") + applied.error().description);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    bench::BenchApplication app(argc, argv);
    database();
    const std::vector<SettingRow> settings = rows();
    const auto empty = [] { runSql(QStringLiteral("DELETE FROM 税控盘收费项目设置")); };
    const std::vector<SentStatement> sent = statementsOf([&] { saveAndApply(settings); });
    empty();
    PreparedReplay prepared;
    const Medians m = alternate(
        7, [&] { replayAll(sent, &prepared); }, [&] { saveAndApply(settings); }, empty);
    const auto statements = std::count_if(sent.begin(), sent.end(), [](const SentStatement& s) { return !isBound(s); });
    printf("%s: save and apply %.1f ms, its %td statements bare %.1f ms, ratio %.2f\n",
           onPostgres() ? "PostgreSQL" : "SQLite", m.ms, statements, m.rawMs, m.ratio());
    reportCase("invoicing-items-save", qint64(kItems) * (kTargets + 1), m);
    bench::endProcess(0);
}
