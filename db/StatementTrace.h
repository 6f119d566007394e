#pragma once
// The benchmarks replay a window's statements bare: a hook that sees every
// statement's text and values as Statement::exec sends it. A transaction's
// bounds come through it too, as the texts of kTraceBegin, kTraceBeginWrite,
// kTraceCommit and kTraceRollback with no values, so that a replay of a
// work that writes keeps its transactions: a begin or a commit once it has
// succeeded (a commit that failed is followed by its rollback).

#include <QString>
#include <QVariantList>
#include <functional>

#include "db/StoresOnly.h"

namespace corvane {

using StatementTraceHook = std::function<void(const QString& sql, const QVariantList& values)>;
void setStatementTraceHook(StatementTraceHook hook);

inline constexpr QLatin1String kTraceBegin("BEGIN");
inline constexpr QLatin1String kTraceBeginWrite("BEGIN IMMEDIATE");  // SQLite's write transaction
inline constexpr QLatin1String kTraceCommit("COMMIT");
inline constexpr QLatin1String kTraceRollback("ROLLBACK");

}  // namespace corvane
