#pragma once
// What a store's header names of the database layer, and all a window sees
// of it besides db/Session.h and db/TextLength.h: the errors and results a
// store gives back, the column values of a row it writes, and the connection
// and the engine a store function may take, as names only. A window holds
// neither: it cannot open the one nor ask which the other is. The
// statements, rows, transactions and the dialect stay in db/Sql.h,
// db/Connection.h and db/Dialect.h, which a window library cannot include
// (db/StoresOnly.h).

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

class QSqlDatabase;

namespace corvane {

enum class Dialect;  // db/Connection.h

struct DbError {
    qint64 number = 0;  // the database's native error code, or 0
    QString description;
    // The driver lost the connection to the server (a login connection has
    // been opened again since).
    bool connectionLost = false;
    // The store refused an amount its columns would not keep as given (past
    // the cent, past their digits) rather than round it; nothing was written.
    bool amountNotKept = false;
    // Not the database's error: the store refused, and `description` says
    // why in the window's words, a sentence shown alone.
    bool refusal = false;
    bool isValid() const { return !description.isEmpty() || number != 0; }
};

// A store's refusal, told as `sentence`.
inline DbError refusalError(const QString& sentence) { return DbError{0, sentence, false, false, true}; }

// The refusal of an amount no window lets through, by the store that met it.
inline DbError amountNotKeptError()
{
    return DbError{0, QStringLiteral("金额超出分位或超出数据库能保存的位数，未保存"), false, true, true};
}

// What a helper gives back: its value, or the error that stopped it. Reads
// like std::optional, and carries its own error so no caller needs a global.
template <class T>
class DbResult {
public:
    DbResult(T value) : m_value(std::move(value)) {}
    DbResult(DbError error) : m_error(std::move(error)) {}

    bool has_value() const { return m_value.has_value(); }
    explicit operator bool() const { return has_value(); }
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    T value_or(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    // Empty when the helper succeeded.
    const DbError& error() const { return m_error; }

    friend bool operator==(const DbResult& r, std::nullopt_t) { return !r.has_value(); }
    friend bool operator==(const DbResult& r, const T& value) { return r.has_value() && *r.m_value == value; }

private:
    std::optional<T> m_value;
    DbError m_error;
};

// The standard error box for a database error; a store's refusal is its
// sentence alone, never an error report with number 0.
void reportDbError(const DbError& error);

// Column values of one row, each value named beside its column.
using ColumnValues = std::vector<std::pair<QString, QVariant>>;

// NULL for a text column, typed as a text so that every driver binds it as one.
QVariant nullText();
// A box's text where the column's readers expect NULL for an empty box.
QVariant textOrNull(const QString& text);

}  // namespace corvane
