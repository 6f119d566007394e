#pragma once
// A file written under a name of its own takes the name it is for in one step.

#include <QString>

namespace corvane {

// Moves the finished file `temporary` over `target` with the system's rename,
// which replaces a file there at once: a reader of `target` meanwhile opens
// the old file or the new, never part of one. On failure `temporary` is
// removed and `error` names the target.
bool replaceFile(const QString& temporary, const QString& target, QString* error = nullptr);

}  // namespace corvane
