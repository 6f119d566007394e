// Logging in to the main window (the login's checks, the menus' rights, the
// start-up synchronisation and the expiry reminder that opens by itself) as
// 1001 (总经理 of a functional department, whose reminder covers the whole
// company), on the demo database extended to a company of 100,000 contracts
// and 1,000,000 instalments (bench/Company.h), in two cases:
// - login-to-main: the company's contracts spread over its departments,
//   states and dates (Mix::Spread);
// - login-to-main-worst: every contract in performance ends before the
//   reminder's day (Mix::ReminderWorst; the reminder lists about 18,000,
//   some 8,000 of them on the receipt tab it opens on).
// The payment tab is read when the clerk first turns to it. Each login is
// the first of a program just started, as at a workstation: a process of its
// own, timed from 确定 until the main window with its reminder is painted.
// Its raw, in the same round: the demo's whole login, timed as the company's
// is (its windows built and painted, its writes: no bare statement), plus
// the statements the company's data adds to it, the start-up
// synchronisation's read of the waiting contracts and their deciding
// documents and the reminder's own (captured in the company's login process
// once it is done), replayed bare as the first work of a process of its own
// that has opened the same connection: cold against cold, as the login
// meets them; the two processes alternate which starts. Its ratio therefore
// measures only what a company adds to the demo's login, not the login's
// work against its own statements. The program also prints the login's
// ratio to the demo's alone. On SQLite or, when CORVANE_TEST_PG names a
// server ("host:port"), on PostgreSQL.

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <optional>

#include "BenchDatabase.h"
#include "Company.h"
#include "app/LoginContext.h"
#include "app/MDIForm1.h"
#include "app/MainWindowHooks.h"
#include "app/frmLogin.h"
#include "approval/Registration.h"
#include "approval/SignOffStore.h"
#include "bills/Registration.h"
#include "contracts/Registration.h"
#include "db/Provision.h"
#include "payments/Registration.h"
#include "plans/Frm合同到期提醒.h"
#include "plans/Registration.h"
#include "receipts/Registration.h"
#include "statistics/Registration.h"
#include "testsupport/TestEnvironment.h"

using namespace corvane;
using namespace corvane::bench;

namespace {

// The demo database; with `company`, the company of that mix added.
DbSettings demoDatabase(const QString& name, const QTemporaryDir& dir, std::optional<Mix> company)
{
    const DbSettings s = openFreshDatabase(name, dir);
    DbError e;
    if (!provision::fillDemo(DbConnection(), kCompanyToday, &e)) fail(e.description);
    if (company) {
        const auto departments =
            selectRowsQuiet(QStringLiteral("SELECT 职能部门编号 FROM 职能部门new ORDER BY 职能部门编号"));
        if (!departments) fail(departments.error().description);
        QStringList codes;
        for (const Row& r : *departments) codes << r.text(0);
        fillCompany(Plans::Receipt, codes, *company);
    }
    CloseConnection();
    return s;
}

void useDatabase(const QString& driver, const QString& server, const QString& database)
{
    auto& settings = *test::doubles().settings;
    settings.set(kSettingsApp, kSettingsSection, QStringLiteral("Driver"), driver);
    settings.set(kSettingsApp, kSettingsSection, QStringLiteral("Svr"), server);
    settings.set(kSettingsApp, kSettingsSection, QStringLiteral("UID"), QStringLiteral("corvane"));
    settings.set(kSettingsApp, kSettingsSection, QStringLiteral("DBname"), database);
}

struct LoginTimed {
    double ms = 0;   // from 确定 to the painted main window and reminder
    int listed = 0;  // the contracts the reminder lists on the tab it shows
};

// The login window as the clerk has it, painted, with the user and password
// typed; timed from the press of 确定 until the event loop, which runs next
// as at a workstation, has painted the main window with its reminder: one
// paint.
LoginTimed login()
{
    auto* login = Forms::get<frmLogin>();
    login->Show();
    login->TxtUser->setText(QStringLiteral("1001"));
    login->txtPassword->setText(QStringLiteral("123"));
    QCoreApplication::processEvents();
    LoginTimed done;
    QElapsedTimer t;
    t.start();
    login->cmdOK->click();
    auto* reminder = Forms::find<Frm合同到期提醒>();
    auto* main = Forms::find<MDIForm1>();
    if (!main || !reminder) fail(QStringLiteral("the login did not reach the main window and its reminder"));
    paintWork(reminder);
    done.ms = double(t.nsecsElapsed()) / 1e6;
    // The payment tab is not read yet: its grid holds only its blank row.
    done.listed = reminder->MSFlexGrid2->Rows() - 1;
    return done;
}

// The reads of the login just done that grow with the company, kept in
// `file`: the start-up synchronisation's read of the waiting contracts with
// their deciding documents (what it carries back, and its claim, are the
// same small writes on the demo), and the reminder's own statements.
void saveCompanyStatements(const QString& file)
{
    auto* reminder = Forms::find<Frm合同到期提醒>();
    saveStatements(file, statementsOf([&] {
                       if (const auto read = approval::finishedDocuments(DbConnection()); !read)
                           fail(read.error().description);
                       reminder->加载到期合同();
                   }));
}

// One login in a process of its own: its ms, the contracts due, its peak MB;
// it leaves the company's statements in `file` (saveCompanyStatements).
QList<double> loginInProcess(const DbSettings& s, const QString& file)
{
    const QList<double> out = numbersOf(QCoreApplication::applicationFilePath(),
                                        {QStringLiteral("--child"), s.driver, s.server, s.database, file});
    if (out.size() < 3) fail(QStringLiteral("a login process said nothing"));
    return out;
}

// The statements in `file` replayed bare as the first work of a process of
// its own on the login's connection: their ms.
double bareInProcess(const DbSettings& s, const QString& file)
{
    const QList<double> out = numbersOf(QCoreApplication::applicationFilePath(),
                                        {QStringLiteral("--bare"), s.driver, s.server, s.database, file});
    if (out.isEmpty()) fail(QStringLiteral("a bare process said nothing"));
    return out[0];
}

}  // namespace

int main(int argc, char** argv)
{
    bench::BenchApplication app(argc, argv, bench::BenchApplication::WindowFace);
    QApplication::setQuitOnLastWindowClosed(false);
    test::doubles().clock->current = QDateTime(kCompanyToday, QTime(9, 0));
    contract::registerContractWindows();
    plans::registerPlanWindows();
    approval::registerApprovalWindows();
    payments::registerPaymentWindows();
    statistics::registerStatisticsWindows();
    receipts::registerReceiptWindows();
    receipts::registerBillWindows();

    // bench_login --child|--bare driver server database statements-file
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 5 && args[0] == QLatin1String("--child")) {
        useDatabase(args[1], args[2], args[3]);
        const LoginTimed done = login();
        const double peak = peakMegabytes();
        saveCompanyStatements(args[4]);
        printf("%.1f %d %.1f\n", done.ms, done.listed, peak);
        bench::endProcess(0);
    }
    if (args.size() == 5 && args[0] == QLatin1String("--bare")) {
        DbSettings s;
        s.driver = args[1];
        s.server = args[2];
        s.login = QStringLiteral("corvane");
        s.database = args[3];
        // Its server session left where the system puts it, as the login's,
        // which starts within the timed span (bench::holdServerSession).
        if (!OpenConnection(s)) fail(QStringLiteral("cannot open the database"));
        const std::vector<SentStatement> sent = loadStatements(args[4]);
        printf("%.1f\n", millisecondsOf([&] { replayBare(sent); }));
        bench::endProcess(0);
    }

    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/corvane-bench-XXXXXX"));
    if (!dir.isValid()) fail(QStringLiteral("no temporary folder"));
    bench::foldersMadeHere() << dir.path();  // the statements' files, on PostgreSQL too
    DbSettings demo, spread, worst;
    const double built = millisecondsOf([&] {
        demo = demoDatabase(QStringLiteral("login_demo"), dir, std::nullopt);
        spread = demoDatabase(QStringLiteral("login_company"), dir, Mix::Spread);
        worst = demoDatabase(QStringLiteral("login_worst"), dir, Mix::ReminderWorst);
    });
    fprintf(stderr, "databases built in %.1f s\n", built / 1000);

    struct Company {
        const char* name;
        DbSettings settings;
        std::vector<double> ms = {}, raw = {};
        int listed = 0;
        double peak = 0;
    };
    Company companies[] = {{"login-to-main", spread}, {"login-to-main-worst", worst}};
    std::vector<double> demoMs;
    int listedDemo = 0;
    const QString demoFile = dir.filePath(QStringLiteral("demo-statements"));
    for (int i = 0; i < 7; ++i) {
        const QList<double> d = loginInProcess(demo, demoFile);
        demoMs.push_back(d[0]);
        listedDemo = int(d[1]);
        for (Company& c : companies) {
            const QString file = dir.filePath(QString::fromLatin1(c.name));
            const auto run = [&] {
                const QList<double> out = loginInProcess(c.settings, file);
                c.ms.push_back(out[0]);
                c.listed = int(out[1]);
                c.peak = std::max(c.peak, out[2]);
            };
            // The first round's login leaves the statements its raw replays.
            const auto raw = [&] { c.raw.push_back(d[0] + bareInProcess(c.settings, file)); };
            if (i == 0) {
                run();
                raw();
            } else {
                inTurn(i, raw, run);
            }
        }
    }
    const double demoMedian = median(demoMs);
    for (const Company& c : companies) {
        const Medians m = paired(c.ms, c.raw), toDemo = paired(c.ms, demoMs);
        printf(
            "%s %s: login %.1f ms with %d contracts due; the demo's %.1f ms with %d; "
            "the demo's login + the company's statements bare %.1f ms; ratio %.2f (goal <= 1.3: what the company "
            "adds), to the demo's %.2f%s\n",
            onPostgres() ? "PostgreSQL" : "SQLite", c.name, m.ms, c.listed, demoMedian, listedDemo, m.rawMs, m.ratio(),
            toDemo.ratio(), c.settings.database == spread.database ? " (goal <= 1.5)" : "");
        reportCase(c.name, c.listed, m, c.peak);
    }
    // The databases go with their folder; ending skips the rest of the teardown.
    bench::endProcess(0);
}
