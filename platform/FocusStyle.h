#pragma once
// The program's look of the keyboard: every box, list, grid and button that
// has it shows a solid frame, whether the keyboard came by Tab, by a click or
// by the program's own move, so a clerk at the keyboard sees where typing goes.
// Only the box with the keyboard shows its selection lit: a box the keyboard
// left keeps its selection in the inactive colour. Set on the application
// where it starts (Application), over the platform's own style.

#include <QProxyStyle>

namespace corvane {

class FocusStyle : public QProxyStyle {
public:
    FocusStyle();

    using QProxyStyle::polish;
    void polish(QPalette& palette) override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

    // The frame of the keyboard's place, drawn inside `rect` `width` pixels wide.
    static void drawFocusFrame(QPainter* painter, const QRect& rect, const QColor& colour, int width);
};

}  // namespace corvane
