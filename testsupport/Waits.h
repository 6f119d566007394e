#pragma once
// Waiting in tests for what comes by itself (another thread's answer, a file,
// an outside program, a window's event): the condition is polled, with a
// bound long enough for the busiest machine, so how fast the machine is that
// minute decides no verdict. Only a test about a time-out uses a short one,
// with an answer that never comes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

namespace corvane::test {

// A wait that reaches this has failed.
inline constexpr std::chrono::milliseconds kGenerousWait = std::chrono::minutes(5);

// Polls `condition` until it holds (true) or `bound` has passed (false),
// sleeping between polls.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = kGenerousWait);
// The same, running this thread's events between polls (timers, posted
// events, what the platform reports to the windows).
bool processEventsUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = kGenerousWait);

// What `program` run with `arguments` wrote to its standard output once it
// ended; "" with *error when it could not start or did not end within the
// bound (then it is killed).
QByteArray outputOf(const QString& program, const QStringList& arguments, QString* error = nullptr);

}  // namespace corvane::test
