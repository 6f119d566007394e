#include "platform/KeyboardEntry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTextCursor>
#include <QTreeView>

#include "platform/TextBox.h"

namespace corvane {

namespace {

constexpr const char* kEntered = "corvaneEntered";

// The keyboard came in by the keys or by the window's own move, not by a
// click, a closing drop-down or the window's activation. A box entered for
// the first time on an activation is one the window put the keyboard in
// before it was shown.
bool enteredByKeyboard(QWidget& control, Qt::FocusReason reason)
{
    const bool first = !control.property(kEntered).toBool();
    control.setProperty(kEntered, true);
    switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason: return false;
    case Qt::ActiveWindowFocusReason: return first;
    default: return true;
    }
}

// Selected from the end back to the start, so a text longer than its box
// shows its beginning.
void selectLine(QLineEdit& line)
{
    const int length = int(line.text().size());
    line.setSelection(length, -length);
}

}  // namespace

void selectForTyping(QWidget& control)
{
    if (auto* line = qobject_cast<QLineEdit*>(&control)) {
        // A date box's own text is selected by the date box, part by part.
        if (!qobject_cast<QAbstractSpinBox*>(line->parentWidget())) selectLine(*line);
    } else if (auto* box = qobject_cast<TextBox*>(&control)) {
        QTextCursor whole = box->textCursor();
        whole.movePosition(QTextCursor::End);
        whole.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
        box->setTextCursor(whole);
    } else if (auto* combo = qobject_cast<QComboBox*>(&control)) {
        if (combo->isEditable() && combo->lineEdit()) selectLine(*combo->lineEdit());
    }
}

namespace {

// The row the list stands on highlighted; the first when it stands on none.
void highlightCurrentRow(QAbstractItemView& view, const QModelIndex& first)
{
    QItemSelectionModel* selection = view.selectionModel();
    if (!selection || view.selectionMode() != QAbstractItemView::SingleSelection) return;
    const QModelIndex current = view.currentIndex().isValid() ? view.currentIndex() : first;
    if (!current.isValid() || selection->isSelected(current)) return;
    selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

class EntrySelector : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto* control = qobject_cast<QWidget*>(watched);
            if (!control) return false;
            if (!enteredByKeyboard(*control, static_cast<QFocusEvent*>(event)->reason())) return false;
            if (auto* tree = qobject_cast<QTreeView*>(control)) {
                if (QAbstractItemModel* m = tree->model())
                    highlightCurrentRow(*tree, m->index(0, 0, tree->rootIndex()));
            } else {
                selectForTyping(*control);
            }
        } else if (event->type() == QEvent::Show) {
            // The window Qt drops a combo box's list in, known as its list's
            // window; the combo box's own row, or none when nothing is chosen
            // yet, is current by then. Only a window is asked after, as
            // view() makes the list of a combo box that has none yet.
            auto* frame = qobject_cast<QWidget*>(watched);
            auto* combo = frame && frame->isWindow() ? qobject_cast<QComboBox*>(frame->parent()) : nullptr;
            if (!combo || combo->view()->window() != frame || combo->count() == 0) return false;
            highlightCurrentRow(*combo->view(),
                                combo->model()->index(0, combo->modelColumn(), combo->rootModelIndex()));
        }
        return false;
    }
};

}  // namespace

void selectWhatTheKeyboardEnters(QApplication& application)
{
    application.installEventFilter(new EntrySelector(&application));
}

void refuseAt(QWidget& control, const QString& text, int style, const QString& title)
{
    MsgBox(text, style, title);
    // A window not shown yet gets the keyboard there when it is.
    if (!control.isVisibleTo(control.window()) || !control.isEnabled()) return;
    if (control.hasFocus()) return selectForTyping(control);
    control.setFocus(Qt::OtherFocusReason);
    // The window is not active yet (a window manager gives it back after the
    // box has closed, later): the keyboard reaches the box with that
    // activation, and enters it as the window's own move, not as a return.
    if (!control.hasFocus()) control.setProperty(kEntered, false);
}

}  // namespace corvane
