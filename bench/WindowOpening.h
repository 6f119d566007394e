#pragma once
// A window of the contract list's buttons timed as the clerk waits for it:
// opened through the list's own hand-over until its first paint, against
// every statement that opening sends, replayed bare, in alternating rounds.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <vector>

#include "BenchDatabase.h"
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

// The case `name`: 15 rounds of the opening, each beside its statements
// replayed bare; peak_mb is the growth of the resident size over the rounds.
template <class Window, class Open>
void reportWindowOpen(const char* name, int instalments, Open&& open)
{
    const double base = residentMegabytes();
    Opening first;
    const std::vector<SentStatement> sent = statementsOf([&] { first = openToFirstPaint<Window>(open); });
    closeWindow<Window>();
    if (first.rows != instalments) fail(QStringLiteral("the window lost instalments"));
    fprintf(stderr, "%s: %d reads replayed as its raw\n", name, readsAmong(sent));
    double grown = 0;
    std::vector<double> runs, raws;
    for (int i = 0; i < 15; ++i) {
        raws.push_back(millisecondsOf([&] { replayBare(sent); }));
        closeWindow<Window>();
        const Opening o = openToFirstPaint<Window>(open);
        runs.push_back(o.ms);
        grown = std::max(grown, o.residentMb - base);
        closeWindow<Window>();
    }
    reportCase(name, instalments, {median(runs), median(raws)}, grown);
}

}  // namespace corvane::bench
