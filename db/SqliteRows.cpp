/*
 * Runs a long SQLite read on the engine's own statement: start() takes the engine connection from
 * Qt's driver, the constructor prepares, binds and steps to the first row, next() walks the rows,
 * and value() converts only the column asked for. m_onRow and m_firstTaken carry the position
 * between these calls. fail() finalizes the statement at once, so after any failure next() returns
 * false and value() returns an invalid value.
 */
#include "db/SqliteRows.h"

#include <sqlite3.h>
#include <QSqlDriver>

namespace corvane {

SqliteRows::SqliteRows(sqlite3* connection, const QString& sql, const QVariantList& values) : m_connection(connection)
{
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    const int code = sqlite3_prepare_v2(m_connection, text.constData(), int(text.size()), &m_statement, &tail);
    if (code != SQLITE_OK) {
        fail(QStringLiteral("Unable to execute statement"), code);
        return;
    }
    // A null statement comes from text holding no statement, such as only a comment; a non-blank
    // tail means a second statement follows, as in "SELECT 1; SELECT 2".
    if (!m_statement || (tail && !QByteArray(tail).trimmed().isEmpty())) {
        fail(QStringLiteral("Unable to execute multiple statements at a time"), SQLITE_MISUSE);
        return;
    }
    if (bind(values)) step();
}

bool SqliteRows::bind(const QVariantList& values)
{
    // This error is set without the engine's message, and the statement is finalized by hand here
    // because fail() is not used.
    if (sqlite3_bind_parameter_count(m_statement) != values.size()) {
        m_error = QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError);
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        // SQLite numbers its parameters from 1, so the first value binds at 1.
        const int at = i + 1;
        int code = SQLITE_OK;
        if (v.isNull()) {
            code = sqlite3_bind_null(m_statement, at);
        } else {
            switch (v.typeId()) {
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite take its own copy, since `bytes` ends with this
                // block.
                code = sqlite3_bind_blob(m_statement, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::Int:
            // A bool binds as 0 or 1.
            case QMetaType::Bool: code = sqlite3_bind_int(m_statement, at, v.toInt()); break;
            case QMetaType::Double: code = sqlite3_bind_double(m_statement, at, v.toDouble()); break;
            case QMetaType::UInt:
            // Any UInt fits into int64 unchanged.
            case QMetaType::LongLong: code = sqlite3_bind_int64(m_statement, at, v.toLongLong()); break;
            default: {
                // Every other type binds as its toString() text in UTF-8.
                const QByteArray utf8 = v.toString().toUtf8();
                code = sqlite3_bind_text(m_statement, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (code != SQLITE_OK) {
            fail(QStringLiteral("Unable to bind parameters"), code);
            return false;
        }
    }
    return true;
}

void SqliteRows::fail(const QString& what, int code, QSqlError::ErrorType type)
{
    m_error = QSqlError(what, QString::fromUtf8(sqlite3_errmsg(m_connection)), type, QString::number(code));
    // With m_onRow false and m_statement null, value() yields nothing and next() returns false
    // from here on.
    m_onRow = false;
    // Finished at once, so that no lock outlives the failure.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

void SqliteRows::step()
{
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW) {
        m_onRow = true;
        return;
    }
    m_onRow = false;
    if (code == SQLITE_DONE) {
        // The end lets go of what the statement held (its read of the file),
        // as Qt's driver does at the end of its rows.
        sqlite3_reset(m_statement);
        return;
    }
    // After a failed step, reset gives the statement's own error code. Filed
    // under the connection, with the engine's code, as Qt's driver files it.
    fail(QStringLiteral("Unable to fetch row"), code == SQLITE_ERROR ? sqlite3_reset(m_statement) : code,
         QSqlError::ConnectionError);
}

bool SqliteRows::next()
{
    if (!m_statement) return false;
    // The constructor already stepped to the first row, so the first next() reports that row
    // without stepping; a while (next()) loop therefore sees row one.
    if (!m_firstTaken) {
        m_firstTaken = true;
        return m_onRow;
    }
    // Once past the end (or after a failed step), next() never steps again: a step after the reset
    // at the end would start the rows over.
    if (!m_onRow) return false;
    step();
    return m_onRow;
}

QVariant SqliteRows::value(int index) const
{
    // Not being on a row or an index out of range gives an invalid QVariant.
    if (!m_onRow || index < 0 || index >= sqlite3_column_count(m_statement)) return {};
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(m_statement, index)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_statement, index));
    // NULL comes back as a null QString, the value Qt's driver gives.
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, index));
        return QByteArray(bytes, sqlite3_column_bytes(m_statement, index));
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
        // The text is fetched before its byte count, so the count is that of the UTF-8 text.
        return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, index));
    }
    }
}

QStringList SqliteRows::names() const
{
    QStringList out;
    const int count = m_statement ? sqlite3_column_count(m_statement) : 0;
    for (int i = 0; i < count; ++i) out << QString::fromUtf8(sqlite3_column_name(m_statement, i));
    return out;
}

std::unique_ptr<SqliteRows> SqliteRows::start(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    const QSqlDriver* driver = db.driver();
    if (!driver || driver->dbmsType() != QSqlDriver::SQLite) return nullptr;
    const QVariant handle = driver->handle();
    // The handle's type name is checked before its data is read as a sqlite3 pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    if (!connection) return nullptr;
    return std::unique_ptr<SqliteRows>(new SqliteRows(connection, sql, values));
}

// Finalizing a null statement, left by a failure, does nothing.
SqliteRows::~SqliteRows() { sqlite3_finalize(m_statement); }

}  // namespace corvane
