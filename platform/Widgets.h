#pragma once
// Building a window's control tree in the terms its layout is given in: each control
// carries its project name as objectName (tests and scripts find it by that
// name), and geometry is given in twips.

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <algorithm>

#include "platform/Forms.h"
#include "platform/InputRules.h"

namespace corvane {

constexpr int px(int twips) { return twipsToPixels(twips); }

template <class T>
T* named(T* object, const QString& name)
{
    object->setObjectName(name);
    return object;
}

inline QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    return named(new QPushButton(caption, parent), name);
}

// Left, top, width and height in twips.
inline void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

inline QGroupBox* groupBox(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                           int height)
{
    auto* g = named(new QGroupBox(caption, parent), name);
    place(g, left, top, width, height);
    return g;
}

// A window gives all its captions one height, all its text boxes one and all
// its buttons one (each window its own), and makes them with these:
//   constexpr LabelMaker label{255};
//   label(this, QStringLiteral("Label1"), QStringLiteral("合同编号"), 120, 240, 960);
// A caption or button of another height names it after the width.
struct LabelMaker {
    int height;
    QLabel* operator()(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width) const
    {
        return (*this)(parent, name, caption, left, top, width, height);
    }
    QLabel* operator()(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                       int ownHeight) const
    {
        auto* l = named(new QLabel(caption, parent), name);
        place(l, left, top, width, ownHeight);
        return l;
    }
};

// A one-line box that lets in what applyLineRules allows, at most maxLength
// characters (0: its column is unbounded).
struct TextBoxMaker {
    int height;
    QLineEdit* operator()(QWidget* parent, const QString& name, int left, int top, int width, int maxLength = 0) const
    {
        auto* e = named(new QLineEdit(parent), name);
        applyLineRules(e, maxLength);
        place(e, left, top, width, height);
        return e;
    }
};

struct CommandMaker {
    int height;
    QPushButton* operator()(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                            int width) const
    {
        return (*this)(parent, name, caption, left, top, width, height);
    }
    QPushButton* operator()(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                            int ownHeight) const
    {
        auto* b = button(parent, name, caption);
        place(b, left, top, width, ownHeight);
        return b;
    }
};

// A pop-up (calendar, drop-down list, panel) shown whole and in front: moved
// left or up as far as it must to lie inside the control that holds it.
inline void bringInside(QWidget* popup)
{
    if (const QWidget* holder = popup->parentWidget()) {
        const QRect room = holder->rect();
        QPoint at = popup->pos();
        at.setX(std::max(0, std::min(at.x(), room.width() - popup->width())));
        at.setY(std::max(0, std::min(at.y(), room.height() - popup->height())));
        popup->move(at);
    }
    popup->raise();
}

// Geometry in twips was laid out for a nine-point face on a 96 dpi screen
// (twelve pixels); a window laid out that way keeps that face, since a larger
// one would cut its captions off.
inline void useLayoutFace(QWidget* window)
{
    QFont face = window->font();
    face.setPixelSize(12);
    window->setFont(face);
}

}  // namespace corvane
