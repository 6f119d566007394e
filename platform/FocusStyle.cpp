#include "platform/FocusStyle.h"

#include <QPainter>
#include <QPalette>
#include <QStyleOption>
#include <QWidget>

namespace corvane {

FocusStyle::FocusStyle() : QProxyStyle() {}

void FocusStyle::polish(QPalette& palette)
{
    QProxyStyle::polish(palette);
    // A text box paints the selection it keeps after the keyboard left in the
    // inactive colours, which most platforms' palettes make the active ones:
    // every box the clerk had passed through then looked like the one typed
    // into. Greyed, as the platforms that tell them apart do.
    const QColor active = palette.color(QPalette::Active, QPalette::Highlight);
    if (palette.color(QPalette::Inactive, QPalette::Highlight) != active) return;
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Midlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
}

namespace {

// The base style shows the keyboard on buttons, check boxes and drop-downs
// only once the window's keyboard moved by Tab: a window whose first control
// the program chose, or that the clerk clicked into, showed none. Drawn from
// a copy marked as if by Tab, the caller's option left as it made it. The
// copy is of the option's own kind, found through its type; a kind not
// listed is drawn as it came.
template <typename Option, typename... Others, typename Draw>
void drawCopied(const QStyleOption& option, Draw draw)
{
    if (const auto* own = qstyleoption_cast<const Option*>(&option); own && own->type == Option::Type) {
        Option shown = *own;
        shown.state |= QStyle::State_KeyboardFocusChange;
        draw(&shown);
    } else if constexpr (sizeof...(Others) > 0) {
        drawCopied<Others...>(option, draw);
    } else {
        draw(&option);
    }
}

template <typename Draw>
void asIfTabbedInto(const QStyleOption* option, Draw draw)
{
    if (!option || !(option->state & QStyle::State_HasFocus) || (option->state & QStyle::State_KeyboardFocusChange))
        return draw(option);
    drawCopied<QStyleOptionButton, QStyleOptionComboBox, QStyleOptionSpinBox, QStyleOptionToolButton,
               QStyleOptionSlider, QStyleOptionGroupBox, QStyleOptionFrame, QStyleOptionFocusRect, QStyleOptionTab,
               QStyleOptionHeader, QStyleOptionViewItem, QStyleOptionMenuItem, QStyleOption>(*option, draw);
}

}  // namespace

void FocusStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    asIfTabbedInto(option,
                   [&](const QStyleOption* shown) { QProxyStyle::drawControl(element, shown, painter, widget); });
    // The base style marks a button's keyboard with a tint of its outline only.
    if (element == CE_PushButton && (option->state & State_HasFocus))
        drawFocusFrame(painter, subElementRect(SE_PushButtonFocusRect, option, widget),
                       option->palette.color(QPalette::Highlight), 1);
}

void FocusStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const
{
    asIfTabbedInto(option, [&](const QStyleOption* shown) {
        QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(shown), painter, widget);
    });
    // So does a drop-down's: framed inside its outline, clear of its text
    // (of the box that takes typing in it, too).
    if (control == CC_ComboBox && (option->state & State_HasFocus)) {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        const int inset = combo && combo->editable ? 1 : 2;
        const QRect at = option->rect.adjusted(inset, inset, -inset, -inset);
        drawFocusFrame(painter, at, option->palette.color(QPalette::Highlight), 1);
    }
}

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    switch (element) {
    case PE_FrameFocusRect:
        // Solid where the base style tints or dots it.
        drawFocusFrame(painter, option->rect, option->palette.color(QPalette::Highlight), 1);
        return;
    case PE_Frame:
    case PE_FrameLineEdit:
        // A text box, list or grid with the keyboard: its own frame in the
        // highlight colour, as the base style draws only a one-line box's.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if ((option->state & State_HasFocus) && (option->state & State_Enabled) && widget &&
            widget->focusPolicy() != Qt::NoFocus)
            drawFocusFrame(painter, option->rect, option->palette.color(QPalette::Highlight), 1);
        return;
    default:
        asIfTabbedInto(option,
                       [&](const QStyleOption* shown) { QProxyStyle::drawPrimitive(element, shown, painter, widget); });
    }
}

void FocusStyle::drawFocusFrame(QPainter* painter, const QRect& rect, const QColor& colour, int width)
{
    if (rect.width() < 2 * width || rect.height() < 2 * width) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QBrush brush(colour);
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), width), brush);
    painter->fillRect(QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width), brush);
    painter->fillRect(QRect(rect.left(), rect.top(), width, rect.height()), brush);
    painter->fillRect(QRect(rect.right() - width + 1, rect.top(), width, rect.height()), brush);
    painter->restore();
}

}  // namespace corvane
