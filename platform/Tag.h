#pragma once
// The free text (Tag) every control carries beside what it shows, kept as a
// property of the widget: a window keeps values on its own controls with it.
// An opener never sets another window's tags: it hands the window a typed
// hand-over, which the window keeps where it wants.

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
