#pragma once
// The free text (Tag) every control and window carries beside what it shows,
// kept as a property of the widget: a window keeps values on its own
// controls with it, and an opener tells a window what it opens it for
// through the window's Tag.

#include <QObject>
#include <QString>
#include <QVariant>

namespace corvane {

inline QString TagOf(const QObject* control) { return control ? control->property("Tag").toString() : QString(); }

inline void SetTag(QObject* control, const QString& tag)
{
    if (control) control->setProperty("Tag", tag);
}

}  // namespace corvane
