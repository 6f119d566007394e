/*
 * pollUntil serves both waits: it checks the condition before the deadline, so a condition that
 * already holds returns true at once, and even a zero bound gets one check. waitUntil sleeps 5 ms
 * between checks, while processEventsUntil instead runs this thread's events for up to 10 ms.
 * outputOf waits for the program's start and then for its end, each with its own bound.
 */
#include "testsupport/Waits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

namespace corvane::test {

namespace {

bool pollUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound,
               const std::function<void()>& meanwhile)
{
    const QDeadlineTimer deadline(bound);
    for (;;) {
        if (condition()) return true;
        if (deadline.hasExpired()) return false;
        meanwhile();
    }
}

}  // namespace

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound)
{
    return pollUntil(condition, bound, [] { QThread::msleep(5); });
}

bool processEventsUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound)
{
    return pollUntil(condition, bound, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
}

QByteArray outputOf(const QString& program, const QStringList& arguments, QString* error)
{
    QProcess p;
    p.start(program, arguments);
    QString problem;
    // Each of the two waits has its own kGenerousWait bound, so one call may last up to twice that
    // before it gives up.
    if (!p.waitForStarted(int(kGenerousWait.count()))) {
        problem = program + QStringLiteral(" did not start: ") + p.errorString();
    } else if (!p.waitForFinished(int(kGenerousWait.count()))) {
        problem = program + QStringLiteral(" did not end");
        // Killed and then reaped before the empty result is returned, so no run is left behind
        // this call.
        p.kill();
        p.waitForFinished();
    }
    if (!problem.isEmpty()) {
        if (error) *error = problem;
        return {};
    }
    return p.readAllStandardOutput();
}

}  // namespace corvane::test
