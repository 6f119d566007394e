#pragma once
// A window of the contract list's buttons timed as the clerk waits for it:
// opened through the list's own hand-over until its first paint, against
// every statement that opening sends, replayed bare, in alternating rounds;
// once warm (case <name>), and as the first opening of a program just
// started (case <name>-first), each round a process of its own.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>

#include <algorithm>
#include <vector>

#include "BenchDatabase.h"
#include "contracts/frmCorvane.h"
#include "platform/Forms.h"
#include "testsupport/TestEnvironment.h"

namespace corvane::bench {

// The window closed by the clerk is gone once the event loop runs again:
// what its unloading left to the event loop done, untimed.
template <class Window>
void closeWindow()
{
    Forms::unload<Window>();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Opening {
    double ms = 0;          // from the list's press to the window's first paint
    int rows = 0;           // instalments in its grid
    double residentMb = 0;  // this process's resident size once painted
};

// `open` hands the row over as the list does (the last window unloaded, the
// new one handed the row and shown modally); timed until the window is first
// painted, and the clerk then closes it, untimed.
template <class Window, class Open>
Opening openToFirstPaint(Open&& open)
{
    Opening o;
    QElapsedTimer t;
    bool painted = false;
    test::onModal<Window>([&](Window& w) {
        benchmark::DoNotOptimize(w.grab());
        o.ms = double(t.nsecsElapsed()) / 1e6;
        painted = true;
        o.rows = w.MSFlexGrid1->Rows() - 1;
        o.residentMb = residentMegabytes();
    });
    t.start();
    open();
    if (!painted) fail(QStringLiteral("the window was not shown"));
    return o;
}

// What the clerk has on the screen before the first opening of the day: the
// contract list, shown as it opens and painted (its first list read), from
// which the window is opened. A first opening's measuring processes (both
// the window's and its raw's) show it before their timed work.
inline void openListFirst()
{
    auto* list = Forms::get<frmCorvane>();
    list->Show();
    QCoreApplication::processEvents();
}

// The measuring process of a first opening, run by a benchmark program as
//   <program> --first open|bare driver server login database statements-file <its own...>
// The program's main calls it first: nothing, unless its arguments say so.
// The process opens the login connection, as a program just started has,
// lets `prepare` set what the login set, register the windows and show what
// the clerk has before (openListFirst), then either opens the window to its
// first paint ("open") or replays the opening's statements bare as its
// first work ("bare"); it prints its ms, the instalments shown (or rows
// read) and its resident growth, and ends.
template <class Window, class Prepare, class Open>
void firstOpeningChild(const QStringList& args, Prepare&& prepare, Open&& open)
{
    if (args.size() < 7 || args[0] != QLatin1String("--first")) return;
    DbSettings s;
    s.driver = args[2];
    s.server = args[3];
    s.login = args[4];
    s.database = args[5];
    bench::openConnection(s);
    prepare(args.mid(7));
    const double base = residentMegabytes();
    if (args[1] == QLatin1String("open")) {
        const Opening o = openToFirstPaint<Window>(open);
        printf("%.2f %d %.1f\n", o.ms, o.rows, o.residentMb - base);
    } else {
        const std::vector<SentStatement> sent = loadStatements(args[6]);
        qint64 rows = 0;
        const double ms = millisecondsOf([&] { rows = replayBare(sent); });
        printf("%.2f %lld %.1f\n", ms, static_cast<long long>(rows), residentMegabytes() - base);
    }
    fflush(stdout);
    endProcess(0);
}

// The case `name`: 15 rounds of the opening, each beside its statements
// replayed bare, which of them first alternating; the opening that captures
// the statements comes before, untimed. peak_mb is the growth of the
// resident size over the rounds. Then the case `name`-first: 15 rounds of a
// process of its own opening the window (firstOpeningChild, given `s` and
// `extra`) against one replaying the statements bare as its first work,
// which starts alternating; peak_mb the largest growth of such an opening.
template <class Window, class Open>
void reportWindowOpen(const char* name, int instalments, const DbSettings& s, const QStringList& extra, Open&& open)
{
    const double base = residentMegabytes();
    Opening first;
    const std::vector<SentStatement> sent =
        readsOnly(name, statementsOf([&] { first = openToFirstPaint<Window>(open); }));
    closeWindow<Window>();
    if (first.rows != instalments) fail(QStringLiteral("the window lost instalments"));
    fprintf(stderr, "%s: %d reads replayed as its raw\n", name, readsAmong(sent));
    double grown = 0;
    std::vector<double> runs, raws;
    std::vector<Reads> reads;
    for (int i = 0; i < 15; ++i) {
        const auto raw = [&] { raws.push_back(millisecondsOf([&] { replayBare(sent); })); };
        const auto run = [&] {
            Opening o;
            reads.push_back(readsBy([&] { o = openToFirstPaint<Window>(open); }));
            runs.push_back(o.ms);
            grown = std::max(grown, o.residentMb - base);
            closeWindow<Window>();
        };
        inTurn(i, raw, run);
    }
    Medians m = paired(runs, raws);
    medianReads(m, reads);
    reportCase(name, instalments, m, grown);

    QTemporaryDir dir;
    if (!dir.isValid()) fail(QStringLiteral("no temporary folder"));
    foldersMadeHere() << dir.path();
    const QString file = dir.filePath(QStringLiteral("statements"));
    saveStatements(file, sent);
    const QString self = QCoreApplication::applicationFilePath();
    const auto child = [&](const char* what) {
        return numbersOf(self, QStringList{QStringLiteral("--first"), QString::fromLatin1(what), s.driver, s.server,
                                           s.login, s.database, file} +
                                   extra);
    };
    std::vector<double> firstRuns, firstRaws;
    double firstGrown = 0;
    for (int i = 0; i < 15; ++i) {
        const auto run = [&] {
            const QList<double> o = child("open");
            if (o.size() < 3 || int(o[1]) != instalments) fail(QStringLiteral("a first opening lost instalments"));
            firstRuns.push_back(o[0]);
            firstGrown = std::max(firstGrown, o[2]);
        };
        const auto raw = [&] { firstRaws.push_back(child("bare").value(0)); };
        inTurn(i, raw, run);
    }
    reportCase((QByteArray(name) + "-first").constData(), instalments, paired(firstRuns, firstRaws), firstGrown);
}

}  // namespace corvane::bench
