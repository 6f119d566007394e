#pragma once
// The rows of a long read (Statement::longRead) read on the engine's own
// client library, beside Qt's driver and on its connection: SQLite's
// (db/SqliteRows.h) and PostgreSQL's (db/PostgresRows.h). Each gives the
// values, and on failure the error, as the driver would give them, so that
// the readers and failureOf cannot tell the two apart. Only db/ uses it.

#include <QSqlError>
#include <QStringList>
#include <QVariant>

#include "db/StoresOnly.h"

namespace corvane {

class LongRows {
public:
    virtual ~LongRows() = default;
    // Empty while the statement runs well; otherwise why, in the words and
    // with the code the driver would give. A failed read has let go of the
    // connection already.
    virtual const QSqlError& error() const = 0;
    // Steps to the next row. False at the end and on failure (error() then
    // tells why).
    virtual bool next() = 0;
    virtual QVariant value(int index) const = 0;
    virtual QStringList names() const = 0;
};

}  // namespace corvane
