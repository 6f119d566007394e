#pragma once
// A date box with its calendar, from the keyboard as much as with the mouse.
//
// Qt's date box edits its year, month and day each on its own: a whole date
// typed over the whole text lands digit by digit in the first of them, and
// "2026-11-27" typed so leaves 1001-11-27. Here the text typed or pasted is
// the clerk's own until the box is left or Enter is pressed; a whole date
// in any form the workstation writes dates in is then the date taken, and
// text that is no date is refused in the window's words and the date the box
// held comes back. The arrows step the part under the cursor as Qt's do.
//
// The keyboard coming into the box (Tab, Shift+Tab, a click from another
// control, the window putting it there) finds the whole date selected, so a
// whole date typed replaces it; Qt would select its year alone and keep the
// rest. The cursor stays on the part Qt chose, for the arrows.

#include <QDateEdit>

class QLineEdit;

namespace corvane {

class TextBox;

class DateBox : public QDateEdit {
public:
    // `what` names the date in the refusal: "请输入正确的" + what.
    explicit DateBox(QWidget* parent, const QString& what = QStringLiteral("日期"));

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Takes a whole date typed; false for text that is no date, which gives
    // way to the date the box held.
    bool takeTyped();
    void refuse();
    void selectWholeDate();

    QString m_what;
    bool m_typing = false;   // typed into since it was last taken
    QDate m_held;            // the date it held when the typing began
    bool m_entered = false;  // has had the keyboard before
};

// A text box that holds a date as text, beside a calendar button of its own:
// entered as a date box is, its whole text is selected; a whole date typed or
// pasted in any form typedDate reads is written "yyyy-MM-dd" when the box is
// left, the form the window reads; other text stays as typed, for the
// window's action to refuse in its own words. With
// `button`, the box takes typing while the button is offered, and is read
// only while it is not.
void holdsDateText(TextBox& box, QWidget* button = nullptr);
void holdsDateText(QLineEdit& box);

// The date box of a window: "yyyy-MM-dd" with its calendar, `left`, `top`,
// `width` and `height` in twips.
DateBox* dateBox(QWidget* parent, const QString& name, const QString& what, int left, int top, int width, int height);

}  // namespace corvane
