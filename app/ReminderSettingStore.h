#pragma once
// The expiry reminder's setting of a department and post (合同提醒设置):
// read by the main window at start (whether the reminder opens) and by the
// reminder window, written by the reminder window.

#include <QString>
#include <optional>

#include "db/StoreTypes.h"

namespace corvane {

// The setting rows the contract reminder keeps (合同提醒设置.类型).
inline const QString kReminderKind = QStringLiteral("普通合同");

struct ReminderSetting {
    std::optional<qint64> days;  // NULL read as none
    bool enabled = false;        // NULL read as false
    bool operator==(const ReminderSetting&) const = default;
};
// The first setting row of the department and post by ID; none inside when
// there is no row.
DbResult<std::optional<ReminderSetting>> reminderSetting(const QString& department, const QString& post);
// Edits the first row of the department and post, or adds one, while that
// row is still what the window loaded (`loaded`, none when there was no
// row); otherwise writes nothing and says Changed.
enum class ReminderSave { Saved, Changed };
DbResult<ReminderSave> saveReminderSetting(const QString& department, const QString& post,
                                           const std::optional<ReminderSetting>& loaded, int days, bool enabled);

}  // namespace corvane
