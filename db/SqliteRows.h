#pragma once
// A long read on SQLite (Statement::longRead), stepped on the engine's own
// statement beside Qt's driver and on its connection. Qt's driver makes a
// value of every column of every row as it steps, each text converted to
// UTF-16 by SQLite (a tenth of the year statistics' time in a profile);
// this converts only the columns a reader asks for, from the file's UTF-8,
// into the values the driver would give:
// whole numbers as qint64, reals as double, text as QString, blobs as
// QByteArray, NULL as a null QString. Only db/ uses it.

#include "db/LongRows.h"
#include "db/StoresOnly.h"

#include <QSqlDatabase>
#include <QVariantList>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace corvane {

class SqliteRows final : public LongRows {
public:
    // Prepares `sql` on the engine's connection under `db`, binds `values`
    // (already made bindable) to its "?" in order and steps to the first row,
    // so that a lock the statement waits for in vain fails here, as the
    // driver's exec() fails. Null, with nothing run, when `db` is not an
    // SQLite connection whose driver hands its engine's connection over.
    static std::unique_ptr<SqliteRows> start(const QSqlDatabase& db, const QString& sql, const QVariantList& values);
    ~SqliteRows() override;
    SqliteRows(const SqliteRows&) = delete;
    SqliteRows& operator=(const SqliteRows&) = delete;

    const QSqlError& error() const override { return m_error; }
    bool next() override;
    QVariant value(int index) const override;
    QStringList names() const override;

private:
    SqliteRows(sqlite3* connection, const QString& sql, const QVariantList& values);
    sqlite3* m_connection;
    sqlite3_stmt* m_statement = nullptr;
    QSqlError m_error;
    bool m_onRow = false;
    bool m_firstTaken = false;
    bool bind(const QVariantList& values);
    void step();
    void fail(const QString& what, int code, QSqlError::ErrorType type = QSqlError::StatementError);
};

}  // namespace corvane
