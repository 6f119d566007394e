#pragma once
// The login connection's life as a window may ask for it: the settings that
// locate the database, opening and reopening the connection, the server's
// date. Neither the connection itself nor the engine behind it: those are
// db/Connection.h's, which a window cannot include (db/StoresOnly.h).

#include <QDate>
#include <QString>
#include <optional>

#include "db/StoreTypes.h"

namespace corvane {

// What the per-user settings (section DBConfig of the product family's
// application key) say about the database.
struct DbSettings {
    QString driver;      // "QSQLITE", "QPSQL", or "QODBC" (also when the key is missing)
    QString server;      // Svr: SQL Server instance, or PostgreSQL host[:port]
    QString login;       // UID
    QString password;    // PWD
    QString database;    // DBname: catalogue, or the SQLite file
    QString edition;     // Edition, "2000" when missing
    QString odbcDriver;  // OdbcDriver: "FreeTDS" on Linux, "SQL Server" on Windows when missing
    QString company;     // Company: the installation's company name
};

// The application key and section the settings live under.
inline const QString kSettingsApp = QStringLiteral("Brindlemoor2011");
inline const QString kSettingsSection = QStringLiteral("DBConfig");

DbSettings ReadDbSettings();

// The connection string (without login and password, which go to the driver
// as its user and password): kept for the whole run, never changed after OpenConnection.
extern QString DbConnectString;
// The Edition setting as read at login.
extern QString DbEdition;

// Replaces the connection by a new one for these values and opens it (connect
// time-out 30 s). Driver, ODBC driver name and port come from `settings`.
bool OpenConnection(const DbSettings& settings);
// A new connection built from the kept string (with the same command
// time-out); a failure shows its description and leaves the connection unopened.
void ReOpenConnection();
// Close and open the same connection again from the kept string. The error
// that kept it closed, or an empty one when it is open again.
DbError ReopenInPlace();
// Closes and forgets the connection (tests, end of program).
void CloseConnection();

// The server's current date (time of day dropped). After an error the
// standard error box has been shown and there is no date: callers abandon.
std::optional<QDate> GetServerDate();

}  // namespace corvane
