// The route editor opened over 20,000 departments in chains six deep: its
// first activation fills the department tree (into an empty tree), and the
// case runs until the event loop has painted the window, against the
// statements the opening sent (captured through the statement layer's trace
// hook) replayed bare, in alternating rounds (case route-tree); on SQLite
// or, when CORVANE_TEST_PG names a
// server ("host:port"), on PostgreSQL. Codes sort
// from the bottom of each chain up, so every chain is placed from its lowest
// department and climbs to its root first.

#include <benchmark/benchmark.h>

#include "BenchDatabase.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "approval/frm合同流转路径修改.h"
#include "db/Provision.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "testsupport/TestEnvironment.h"

using namespace corvane;

namespace {

constexpr int kDepartments = 20000;
constexpr int kDepth = 6;

using bench::fail;

QString codeOf(int chain, int level)
{
    return QStringLiteral("D%1-%2").arg(kDepth - 1 - level).arg(chain, 5, 10, QLatin1Char('0'));
}

class Database : public bench::EmptyDatabase {
public:
    Database() : bench::EmptyDatabase(QStringLiteral("route"))
    {
        Transaction tx;
        QSqlQuery dept(DbConnection()), link(DbConnection());
        dept.prepare(QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 发票领用) VALUES (?, ?, 1)"));
        link.prepare(QStringLiteral(
            "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES (?, ?, '2020-01-01')"));
        for (int i = 0; i < kDepartments; ++i) {
            const int chain = i / kDepth, level = i % kDepth;
            dept.addBindValue(codeOf(chain, level));
            dept.addBindValue(QStringLiteral("第%1片区第%2级").arg(chain).arg(level));
            if (!dept.exec()) fail(dept.lastError().text());
            if (level == 0) continue;
            link.addBindValue(codeOf(chain, level));
            link.addBindValue(codeOf(chain, level - 1));
            if (!link.exec()) fail(link.lastError().text());
        }
        if (!tx.commit()) fail(tx.error().description);
    }
};

Database* g_db = nullptr;

void prepare()
{
    if (!g_db) g_db = new Database;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::BenchApplication app(argc, argv, bench::BenchApplication::WindowFace);
    prepare();
    // The clerk opens the route editor: made, shown, its first activation
    // fills the department tree (hidden until the clerk asks for it) and
    // shows the route; timed until the event loop has painted the window.
    // Closing it is not timed.
    const auto open = [] {
        auto* f = Forms::get<frm合同流转路径修改>();
        f->Show();
        bench::paintWork(f);
    };
    const auto close = [] {
        Forms::unload<frm合同流转路径修改>();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const std::vector<bench::SentStatement> sent = bench::readsOnly("the opening", bench::statementsOf(open));
    close();
    fprintf(stderr, "route-tree: %d reads replayed as its raw\n", bench::readsAmong(sent));
    const bench::Medians m = bench::alternate(
        9, [&] { bench::replayBare(sent); }, open, close);
    close();
    open();  // once more, untimed, for the tree it filled
    auto* f = Forms::get<frm合同流转路径修改>();
    int nodes = 0;
    for (QTreeWidgetItemIterator it(f->TreeView1); *it; ++it) ++nodes;
    if (nodes != kDepartments) fail(QStringLiteral("the tree holds %1 nodes").arg(nodes));
    printf("route tree: %.1f ms, raw %.1f ms, ratio %.2f\n", m.ms, m.rawMs, m.ratio());
    bench::reportCase("route-tree", nodes, m);
    FormRegistry::instance().unloadAll();
    CloseConnection();
    delete g_db;
    return 0;
}
