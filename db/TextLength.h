#pragma once
// The length a box whose text is stored takes from its column, without the
// rest of the schema (db/Schema.h, which only stores and db/ include).

#include <QString>

namespace corvane::schema {

// How many characters `table`.`column` holds: the length a box whose text is
// stored there may take; 0 for a column of unbounded text or none of that name.
int textLength(const QString& table, const QString& column);

}  // namespace corvane::schema
