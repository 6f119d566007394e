#include "platform/DateBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <functional>

#include "platform/Dates.h"
#include "platform/KeyboardChoice.h"
#include "platform/Services.h"
#include "platform/TextBox.h"
#include "platform/TypedDate.h"
#include "platform/Widgets.h"

namespace corvane {

namespace {

// Whether the keyboard came into a box the way that selects its whole date:
// Tab, Shift+Tab, a label's shortcut, or the window putting it there. A click
// is told apart (ClickSelectsWholeDate); the keyboard given back by the
// calendar or by the window's activation finds the box as it was left.
bool entersWholeDate(Qt::FocusReason reason)
{
    return reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// A click that brings the keyboard into a date box selects the whole date
// once the click is over, as Tab does (the press itself puts the cursor where
// it fell). A drag keeps the text dragged over; a click in a box that has the
// keyboard already puts the cursor there.
class ClickSelectsWholeDate : public QObject {
public:
    ClickSelectsWholeDate(QWidget& box, QWidget& clicked, std::function<bool()> selected,
                          std::function<void()> selectWhole)
        : QObject(&box), m_box(&box), m_selected(std::move(selected)), m_selectWhole(std::move(selectWhole))
    {
        box.installEventFilter(this);
        if (&clicked != &box) clicked.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (watched == m_box) m_clickedIn = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            break;
        case QEvent::FocusOut:
            if (watched == m_box) m_clickedIn = false;
            break;
        case QEvent::MouseButtonRelease:
            if (m_clickedIn && !m_selected()) m_selectWhole();
            m_clickedIn = false;
            break;
        default: break;
        }
        return false;
    }

private:
    QWidget* m_box;
    std::function<bool()> m_selected;
    std::function<void()> m_selectWhole;
    bool m_clickedIn = false;
};

}  // namespace

DateBox::DateBox(QWidget* parent, const QString& what) : QDateEdit(parent), m_what(what)
{
    setDisplayFormat(shortDateForm());
    setCalendarPopup(true);
    // A window whose box offers a date that stands for none widens it itself.
    setDateRange(kEarliestKeptDate, kLatestKeptDate);
    QLineEdit* text = lineEdit();
    new ClickSelectsWholeDate(
        *this, *text, [text] { return text->hasSelectedText(); }, [this] { selectWholeDate(); });
}

QValidator::State DateBox::validate(QString& text, int& pos) const
{
    Q_UNUSED(pos);
    // Qt's own reading would make 2026-02-30 the 28th without a word; what
    // is no whole date stays in the box as typed until the box is left.
    if (!specialValueText().isEmpty() && text == specialValueText()) return QValidator::Acceptable;
    // While the clerk types, "2026-02-3" on the way to "2026-02-30" is no
    // date yet; the box takes what was typed when it is left.
    if (m_typing) return QValidator::Intermediate;
    const auto d = typedDate(text);
    if (d && *d >= minimumDate() && *d <= maximumDate()) return QValidator::Acceptable;
    return QValidator::Intermediate;
}

void DateBox::fixup(QString& text) const
{
    if (const auto d = typedDate(text)) text = d->toString(displayFormat());
    else QDateEdit::fixup(text);
}

QDateTime DateBox::dateTimeFromText(const QString& text) const
{
    const auto d = typedDate(text);
    if (!d) return QDateEdit::dateTimeFromText(text);
    QDateTime at = dateTime();
    at.setDate(*d);
    return at;
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (takeTyped()) return QDateEdit::keyPressEvent(event);
        refuse();
        return event->accept();
    }
    // F4 and Alt+Down open the calendar, as they open a drop-down list; Qt
    // opens it only for the mouse, on the arrow at the box's right end.
    if (opensDropDown(*event) && calendarPopup()) {
        const QPointF arrow(width() - 4, height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        mousePressEvent(&press);
        return event->accept();
    }
    // Typing and pasting go into the text as it stands, not into the part
    // under the cursor: Qt's parts would turn "2026-" into a jump to the
    // month, and a cursor moved into another part puts back the date the
    // box held. Qt hears of the text only once it is taken.
    const QString typed = event->text();
    const bool typing = (!typed.isEmpty() && typed.front().isPrint() &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) ||
                        key == Qt::Key_Backspace || key == Qt::Key_Delete || event->matches(QKeySequence::Paste);
    const bool moving = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
    if (typing || (m_typing && moving)) {
        if (!m_typing) m_held = date();
        m_typing = true;
        const QSignalBlocker quiet(lineEdit());
        return QAbstractSpinBox::keyPressEvent(event);
    }
    QDateEdit::keyPressEvent(event);
}

bool DateBox::focusNextPrevChild(bool next)
{
    // Tab leaves the box as it leaves any other (Qt's would walk the parts
    // of the date, and a whole date typed after a second Tab would land in
    // its month); the arrows still step the part selected.
    if (!m_typing) return QAbstractSpinBox::focusNextPrevChild(next);
    if (!takeTyped()) {
        refuse();
        return true;
    }
    return QAbstractSpinBox::focusNextPrevChild(next);
}

void DateBox::focusInEvent(QFocusEvent* event)
{
    // Qt selects the year alone (the day, coming back with Shift+Tab).
    QDateEdit::focusInEvent(event);
    const bool first = !m_entered;
    m_entered = true;
    const Qt::FocusReason reason = event->reason();
    if (entersWholeDate(reason) || (reason == Qt::ActiveWindowFocusReason && first)) selectWholeDate();
}

void DateBox::selectWholeDate()
{
    // The cursor at the start keeps the year the part the arrows step; at
    // the end, the day Shift+Tab came back to.
    QLineEdit* text = lineEdit();
    const int length = int(text->text().size());
    if (sectionCount() > 1 && currentSectionIndex() == sectionCount() - 1) text->setSelection(0, length);
    else text->setSelection(length, -length);
}

void DateBox::focusOutEvent(QFocusEvent* event)
{
    const bool taken = takeTyped();
    // The keyboard is called back only once Qt has finished taking it away.
    QDateEdit::focusOutEvent(event);
    if (!taken) {
        refuse();
        setFocus(Qt::OtherFocusReason);
        selectAll();
    }
}

bool DateBox::takeTyped()
{
    const QDate held = m_typing ? m_held : date();
    m_typing = false;
    const QString typed = lineEdit()->text();
    if (typed == textFromDateTime(dateTime())) return true;
    if (!specialValueText().isEmpty() && typed == specialValueText()) return true;
    const auto d = typedDate(typed);
    if (d && *d >= minimumDate() && *d <= maximumDate()) {
        setDate(*d);
        return true;
    }
    // The date it held comes back; an empty box is only that.
    setDate(held);
    return typed.trimmed().isEmpty();
}

void DateBox::refuse()
{
    MsgBox(QStringLiteral("请输入正确的") + m_what, vbExclamation);
    selectAll();
}

namespace {

class DateTextKeeper : public QObject {
public:
    DateTextKeeper(QWidget& box, std::function<QString()> text, std::function<void(const QString&)> setText,
                   std::function<void()> selectAll)
        : QObject(&box), m_text(std::move(text)), m_setText(std::move(setText)), m_selectAll(std::move(selectAll))
    {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (entersWholeDate(static_cast<QFocusEvent*>(event)->reason())) m_selectAll();
            return false;
        }
        if (event->type() != QEvent::FocusOut) return false;
        const QString typed = m_text();
        if (const auto d = typedDate(typed)) {
            const QString whole = dateText(*d);
            if (whole != typed) m_setText(whole);
        }
        return false;
    }

private:
    std::function<QString()> m_text;
    std::function<void(const QString&)> m_setText;
    std::function<void()> m_selectAll;
};

// Read only while the calendar button beside the box is not offered.
class FollowsButton : public QObject {
public:
    FollowsButton(TextBox& box, QWidget& button) : QObject(&box), m_box(box)
    {
        button.installEventFilter(this);
        m_box.setLocked(button.isHidden());
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ShowToParent) m_box.setLocked(false);
        else if (event->type() == QEvent::HideToParent) m_box.setLocked(true);
        return false;
    }

private:
    TextBox& m_box;
};

}  // namespace

void holdsDateText(TextBox& box, QWidget* button)
{
    const auto selected = [&box] { return box.textCursor().hasSelection(); };
    const auto selectAll = [&box] { box.selectAll(); };
    new DateTextKeeper(
        box, [&box] { return box.text(); }, [&box](const QString& t) { box.setText(t); }, selectAll);
    // A click lands on the box's page, not on the box.
    new ClickSelectsWholeDate(box, *box.viewport(), selected, selectAll);
    if (button) new FollowsButton(box, *button);
}

void holdsDateText(QLineEdit& box)
{
    const auto selected = [&box] { return box.hasSelectedText(); };
    const auto selectAll = [&box] { box.selectAll(); };
    new DateTextKeeper(
        box, [&box] { return box.text(); }, [&box](const QString& t) { box.setText(t); }, selectAll);
    new ClickSelectsWholeDate(box, box, selected, selectAll);
}

DateBox* dateBox(QWidget* parent, const QString& name, const QString& what, int left, int top, int width, int height)
{
    auto* d = named(new DateBox(parent, what), name);
    place(d, left, top, width, height);
    return d;
}

}  // namespace corvane
