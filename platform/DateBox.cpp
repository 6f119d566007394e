#include "platform/DateBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "platform/Dates.h"
#include "platform/Services.h"
#include "platform/TextBox.h"
#include "platform/TypedDate.h"
#include "platform/Widgets.h"

namespace corvane {

DateBox::DateBox(QWidget* parent, const QString& what) : QDateEdit(parent), m_what(what)
{
    setDisplayFormat(shortDateForm());
    setCalendarPopup(true);
    // A window whose box offers a date that stands for none widens it itself.
    setDateRange(kEarliestKeptDate, kLatestKeptDate);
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
    const bool open = key == Qt::Key_F4 || (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
    if (open && calendarPopup()) {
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
    // Qt's Tab walks the parts of the date; after a date typed whole it
    // leaves the box, as from any other box.
    if (!m_typing) return QDateEdit::focusNextPrevChild(next);
    if (!takeTyped()) {
        refuse();
        return true;
    }
    return QAbstractSpinBox::focusNextPrevChild(next);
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
    DateTextKeeper(QWidget& box, std::function<QString()> text, std::function<void(const QString&)> setText)
        : QObject(&box), m_text(std::move(text)), m_setText(std::move(setText))
    {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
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
    new DateTextKeeper(
        box, [&box] { return box.text(); }, [&box](const QString& t) { box.setText(t); });
    if (button) new FollowsButton(box, *button);
}

void holdsDateText(QLineEdit& box)
{
    new DateTextKeeper(
        box, [&box] { return box.text(); }, [&box](const QString& t) { box.setText(t); });
}

DateBox* dateBox(QWidget* parent, const QString& name, const QString& what, int left, int top, int width, int height)
{
    auto* d = named(new DateBox(parent, what), name);
    place(d, left, top, width, height);
    return d;
}

}  // namespace corvane
