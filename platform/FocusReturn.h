#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace corvane {

// Held while a box or dialog runs over the active window: when it closes,
// the keyboard goes back to that window and the control that had it. A
// window manager does that on its own; without one the activation is lost,
// and the next Esc or Enter reaches no window at all.
class FocusReturn {
public:
    FocusReturn() : m_window(QApplication::activeWindow()), m_focus(QApplication::focusWidget()) {}
    ~FocusReturn()
    {
        if (!m_window || !m_window->isVisible()) return;
        // A modal window opened meanwhile over this one keeps the keyboard.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_window) return;
        if (QApplication::activeWindow() != m_window) m_window->activateWindow();
        if (m_focus && m_focus->window() == m_window && m_focus->isVisible() && m_focus->isEnabled())
            m_focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

    // The window the box or dialog belongs over.
    QWidget* window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

}  // namespace corvane
