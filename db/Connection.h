#pragma once
// The one database connection of the program, the engine behind it, and
// further connections. What a window may ask of the login connection is
// db/Session.h.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "db/Session.h"
#include "db/StoresOnly.h"

namespace corvane {

enum class Dialect { SQLite, PostgreSQL, SqlServer };

// The one connection. Before any OpenConnection it is an unopened connection.
QSqlDatabase DbConnection();
Dialect DbDialect();

// The dialect a connection speaks, by its driver.
Dialect dialectOf(const QSqlDatabase& db);

// How long a statement may wait (for another workstation's lock, or for its
// own work) before the engine gives up: 30 s. A connection takes the length
// in force when it opens.
constexpr int kCommandTimeoutMs = 30000;
int CommandTimeoutMs();
// Tests shorten the wait; the next open uses it.
void SetCommandTimeoutMs(int milliseconds);

// The driver's connect options: the connect time-out, and the command
// time-out where the driver takes it at connect (SQLite's busy time-out,
// PostgreSQL's statement_timeout and lock_timeout).
QString ConnectOptions(const DbSettings& settings, int commandTimeoutMs);
// What a connection runs as soon as it is open: the time-outs that Qt's ODBC
// driver cannot set as an option (SQL Server's lock time-out, PostgreSQL's
// statement and lock time-outs when it is reached through ODBC); SQLite's
// page cache size.
QStringList SessionStatements(Dialect d, const QString& driverName, int commandTimeoutMs);

// True for the one login connection (DbConnection), the only one the
// database layer reopens by itself.
bool IsLoginConnection(const QSqlDatabase& db);
// How many times this connection has been opened: a transaction begun
// before a reopen ended with the old session and cannot commit after it.
int OpenCount(const QSqlDatabase& db);

// The connection string OpenConnection keeps for these settings: the SQLite
// file, the PostgreSQL host, port and database, or the ODBC string for SQL
// Server. Never holds the login or the password.
QString BuildConnectString(const DbSettings& settings);

// A further connection to the database of `settings` under its own name, made
// and opened in the calling thread (work on another thread, tests of
// concurrency). Unopened when it cannot be opened; the caller ends it with
// QSqlDatabase::removeDatabase(connectionName).
QSqlDatabase OpenNamedConnection(const DbSettings& settings, const QString& connectionName);

}  // namespace corvane
