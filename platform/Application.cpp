#include "platform/Application.h"

#include <exception>
#include <utility>

#include "platform/FocusStyle.h"
#include "platform/KeyboardEntry.h"
#include "platform/RuntimeError.h"
#include "platform/Services.h"

namespace corvane {

namespace {

// Dispatches under way on this thread, and the error of a handler that one
// of them carries back.
thread_local int t_dispatches = 0;
thread_local std::exception_ptr t_abandoned;

void keepFirst(std::exception_ptr error)
{
    if (!t_abandoned) t_abandoned = std::move(error);
}

void show(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeError& e) {
        ShowStandardError(e.Number, e.Description);
    } catch (const std::exception& e) {
        ShowStandardError(0, QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Where the keyboard is, seen in every window the same way.
    setStyle(new FocusStyle);
    selectWhatTheKeyboardEnters(*this);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    ++t_dispatches;
    try {
        handled = QApplication::notify(receiver, event);
    } catch (const std::exception&) {
        keepFirst(std::current_exception());
    }
    --t_dispatches;
    if (t_abandoned) show(std::exchange(t_abandoned, nullptr));
    return handled;
}

void runHandler(const std::function<void()>& handler)
{
    if (t_dispatches == 0) {
        handler();
        return;
    }
    try {
        handler();
    } catch (const std::exception&) {
        keepFirst(std::current_exception());
    }
}

}  // namespace corvane
