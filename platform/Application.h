#pragma once
// The program's application object. Every event of every window passes
// through its dispatch, the one place where an error a handler raised and
// did not catch (a grid's invalid row or column, a collection's missing
// key) is shown, in the standard error box, once: the handler's action is
// abandoned, and the program and its windows go on. Without it the error
// would end the program without a word. It also sets the program's style
// (FocusStyle), so the program and its tests draw the keyboard's place alike,
// and, for every window, what the keyboard finds when it comes into a
// control (KeyboardEntry.h).

#include <QApplication>
#include <functional>

namespace corvane {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs a handler connected to a signal (Form::connect). Inside an event's
// dispatch, an error it raises ends the handler here and goes to that
// dispatch, which shows it once Qt's own handling of the event is done: Qt
// Widgets is built without exceptions, so an error thrown out through its
// code would skip that code's cleanup and leave its widget half-way. Outside
// any dispatch (a handler called directly) the error goes to the caller.
void runHandler(const std::function<void()>& handler);

}  // namespace corvane
