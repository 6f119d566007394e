#pragma once
// A long read on PostgreSQL (Statement::longRead) through libpq, on the
// connection of Qt's driver. The driver (Qt 6.4) runs a bound statement as
// a prepared one whose rows it takes whole: the program waits for the
// server's last row before it reads the first, and only then does its own
// work on them (the year's payments: 410 ms to the whole result, then the
// rows). Here the statement goes with its values (PQsendQueryParams, planned
// for those values on every run, as Statement::planEachRun asks) and its
// rows come one by one as the server makes them (single-row mode), so
// the reader's work on a row overlaps the server's on the next. Each value
// is made as the driver makes it, and only for the columns a reader asks
// for. Only db/ uses it.

#include "db/LongRows.h"
#include "db/StoresOnly.h"

#include <QSqlDatabase>
#include <QVariantList>
#include <memory>

struct pg_conn;
struct pg_result;

namespace corvane {

class PostgresRows final : public LongRows {
public:
    // Sends `sql` with `values` (already made bindable) for its "?" in order
    // and waits for the first row, so that a lock or a time-out fails here,
    // as the driver's exec() fails. Null, with nothing sent, when `db` is not
    // a connection of Qt's PostgreSQL driver that hands libpq's connection
    // over, or when that connection is still busy with a statement of its own.
    static std::unique_ptr<PostgresRows> start(const QSqlDatabase& db, const QString& sql, const QVariantList& values);
    // Reads what is left of the rows, as the driver does with a statement
    // left half-read, so that the connection is free for the next.
    ~PostgresRows() override;
    PostgresRows(const PostgresRows&) = delete;
    PostgresRows& operator=(const PostgresRows&) = delete;

    const QSqlError& error() const override { return m_error; }
    bool next() override;
    QVariant value(int index) const override;
    QStringList names() const override;

private:
    PostgresRows(const QSqlDatabase& db, pg_conn* connection, const QString& sql, const QVariantList& values);
    QSqlDatabase m_db;
    pg_conn* m_connection;
    pg_result* m_row = nullptr;  // the current row, or the end's empty result
    QSqlError m_error;
    bool m_highPrecision;
    bool m_sent = false;  // results may still be waiting on the connection
    bool m_onRow = false;
    bool m_firstTaken = false;
    void take(const char* what);
    void fail(const QString& what, pg_result* result);
    void finish();
};

}  // namespace corvane
