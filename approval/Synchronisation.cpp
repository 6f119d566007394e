#include "approval/Synchronisation.h"

#include "approval/SignOffStore.h"
#include "db/Sql.h"
#include "platform/Services.h"

namespace corvane::approval {

SyncOutcome 行政合同审批同步(const QSqlDatabase& db)
{
    DbError error;
    QString claim;
    switch (claimSyncFlag(db, &claim, &error)) {
    case FlagClaim::Held: return {{}, kSyncElsewhere};
    case FlagClaim::Failed: return {error, {}};
    case FlagClaim::Claimed: break;
    }
    WaitCursor wait;
    // Whatever ends the run, the next start of any client may synchronise.
    // A release that fails changes no outcome: what was carried back stays,
    // and the claim is taken over once it is stale.
    auto finish = [&](DbError result) {
        releaseSyncFlag(db, claim);
        return SyncOutcome{result, {}};
    };
    const auto documents = finishedDocuments(db);
    if (!documents) return finish(documents.error());
    return finish(carryBack(db, *documents));
}

SyncOutcome 行政合同审批同步() { return 行政合同审批同步(DbConnection()); }

}  // namespace corvane::approval
