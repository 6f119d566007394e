/*
 * Reads and writes a post's row of 合同提醒设置 for kind kReminderKind. reminderSetting returns the
 * lowest-ID row or none. saveReminderSetting works in a write transaction under the table's
 * numbering lock: it reads that row again with a locking select and compares it with what the
 * window loaded. It then reports Changed, updates the row, or inserts one when none exists, so
 * callers pass back what they read as loaded.
 */
#include "app/ReminderSettingStore.h"

#include "db/Dialect.h"
#include "db/Sql.h"

namespace corvane {

DbResult<std::optional<ReminderSetting>> reminderSetting(const QString& department, const QString& post)
{
    Statement st(
        QStringLiteral("SELECT 提前天数, 启用提醒 FROM 合同提醒设置 WHERE 类型 = ? AND 部门代号 = ? AND 岗位代号 = ? "
                       "ORDER BY ID"),
        {kReminderKind, department, post});
    if (!st.exec()) return st.error();
    // No row is not an error: an empty optional means the post has no setting, which Form_Load
    // treats as reminders enabled.
    if (!st.next()) {
        if (st.error().isValid()) return st.error();
        return std::optional<ReminderSetting>();
    }
    ReminderSetting s;
    // A null 提前天数 leaves days at its default, and a null or zero 启用提醒 means disabled.
    if (!st.value(0).isNull()) s.days = st.value(0).toLongLong();
    s.enabled = !st.value(1).isNull() && st.value(1).toLongLong() != 0;
    return std::optional<ReminderSetting>(s);
}

DbResult<ReminderSave> saveReminderSetting(const QString& department, const QString& post,
                                           const std::optional<ReminderSetting>& loaded, int days, bool enabled)
{
    const QSqlDatabase db = DbConnection();
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) return tx.error();
    // Two workstations adding the post's first row would otherwise both find
    // none and both insert; the first row by ID is the one read.
    DbError locked;
    if (!takeNumberingLock(db, QStringLiteral("合同提醒设置"), &locked)) return locked;
    QVariant first;
    std::optional<ReminderSetting> stored;
    {
        Statement st(db,
                     dialect::lockingSelect(dialectOf(db), QStringLiteral("ID, 提前天数, 启用提醒"),
                                            QStringLiteral("合同提醒设置"),
                                            QStringLiteral("类型 = ? AND 部门代号 = ? AND 岗位代号 = ? ORDER BY ID")),
                     {kReminderKind, department, post});
        if (!st.exec()) return st.error();
        if (st.next()) {
            first = st.value(0);
            ReminderSetting s;
            if (!st.value(1).isNull()) s.days = st.value(1).toLongLong();
            s.enabled = !st.value(2).isNull() && st.value(2).toLongLong() != 0;
            stored = s;
        }
        if (st.error().isValid()) return st.error();
    }
    // Another workstation set this post's days since the window read them:
    // its setting stands until the clerk has seen it.
    if (stored != loaded) return ReminderSave::Changed;
    if (!first.isNull()) {
        Statement up(db, QStringLiteral("UPDATE 合同提醒设置 SET 提前天数 = ?, 启用提醒 = ? WHERE ID = ?"),
                     {days, enabled ? 1 : 0, first});
        if (!up.exec()) return up.error();
        // No row updated means the row read under the lock was not found by ID, which is reported
        // like a concurrent change.
        if (up.rowsAffected() < 1) return ReminderSave::Changed;
    } else {
        const auto added = insertQuiet(db, QStringLiteral("合同提醒设置"),
                                       {{QStringLiteral("提前天数"), days},
                                        {QStringLiteral("启用提醒"), enabled ? 1 : 0},
                                        {QStringLiteral("部门代号"), department},
                                        {QStringLiteral("岗位代号"), post},
                                        {QStringLiteral("类型"), kReminderKind}});
        if (!added) return added.error();
    }
    // Every return before this line leaves tx without a commit.
    if (!tx.commit()) return tx.error();
    return ReminderSave::Saved;
}

}  // namespace corvane
