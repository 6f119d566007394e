#pragma once
// The benchmarks replay a window's statements bare: a hook that sees every
// statement's text and values as Statement::exec sends it.

#include <QString>
#include <QVariantList>
#include <functional>

#include "db/StoresOnly.h"

namespace corvane {

using StatementTraceHook = std::function<void(const QString& sql, const QVariantList& values)>;
void setStatementTraceHook(StatementTraceHook hook);

}  // namespace corvane
