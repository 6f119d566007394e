#pragma once
// The tables the program uses, described once and rendered for each dialect.
// The customer's database already has them; only corvane-db and the tests
// create them.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>
#include <vector>

#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/StoresOnly.h"
#include "db/TextLength.h"

namespace corvane::schema {

struct Column {
    QString name;
    ColumnType type = ColumnType::Text;
    int length = 0;
    bool notNull = false;
};

// An index the program's statements rely on (a lookup by a column that is
// no key): its name and columns, and the columns it carries beside them so
// that a statement reads its rows from the index alone. SQL Server and
// PostgreSQL keep those out of the key (no limit on the key's length bites);
// SQLite has no such clause and orders by them after the key.
// With `onlySet`, the index holds only the rows where that column is set
// (a statement asks for "onlySet IS NOT NULL" to be read by it). SQL Server
// keeps every row, with the column after the key: there a filtered index
// fails the writes of any session whose SET options differ, and the
// family's other programs write the same tables.
// With `onlyUnset`, the index holds only the rows where that column is NULL
// (asked for by "onlyUnset IS NULL"): beside an index of the set rows on the
// same columns, the two hold every row between them. SQL Server has no
// such index: its index of the set rows holds every row already.
struct Index {
    QString name;
    QStringList columns;
    QStringList included = {};
    QString onlySet = {};
    QString onlyUnset = {};
};

// One table, written as a readable block:
//   Table("合同类型").text("合同类型编号", 20).notNull().text("合同类型", 50).flag("公用").key({"合同类型编号"})
// Each column method adds a column; notNull() applies to the column added last.
class Table {
public:
    explicit Table(QString name) : m_name(std::move(name)) {}

    Table& text(const QString& column, int length) { return add(column, ColumnType::Text, length); }
    Table& longText(const QString& column) { return add(column, ColumnType::LongText); }
    Table& integer(const QString& column) { return add(column, ColumnType::Int); }
    Table& identity(const QString& column) { return add(column, ColumnType::Identity); }
    Table& flag(const QString& column) { return add(column, ColumnType::Flag); }
    Table& money(const QString& column) { return add(column, ColumnType::Money); }
    Table& price(const QString& column) { return add(column, ColumnType::Price); }
    Table& rate(const QString& column) { return add(column, ColumnType::Rate); }
    Table& single(const QString& column) { return add(column, ColumnType::Single); }
    Table& date(const QString& column) { return add(column, ColumnType::Date); }
    Table& dateTime(const QString& column) { return add(column, ColumnType::DateTime); }
    Table& blob(const QString& column) { return add(column, ColumnType::Blob); }
    Table& notNull();
    // Primary key of a table without an identity column.
    Table& key(const QStringList& columns);
    Table& unique(const QStringList& columns);
    Table& index(const QString& name, const QStringList& columns, const QStringList& included = {});
    Table& indexOfSet(const QString& name, const QStringList& columns, const QString& onlySet);
    Table& indexOfUnset(const QString& name, const QStringList& columns, const QString& onlyUnset);

    const QString& name() const { return m_name; }
    const std::vector<Column>& columns() const { return m_columns; }
    const Column* column(const QString& name) const;
    const std::vector<Index>& indexes() const { return m_indexes; }
    // CREATE TABLE in the dialect's words.
    QString createStatement(Dialect d) const;
    // CREATE INDEX for each of its indexes.
    QStringList indexStatements(Dialect d) const;

private:
    Table& add(const QString& column, ColumnType type, int length = 0);

    QString m_name;
    std::vector<Column> m_columns;
    QStringList m_key;
    std::vector<QStringList> m_unique;
    std::vector<Index> m_indexes;
};

// Every table of the program.
const std::vector<Table>& tables();
// The table of that name, or nullptr.
const Table* table(const QString& name);
// The columns a store's statements name, table by table. A test holds each
// store's list against this description, so a misspelt column fails there.
using NamedColumns = std::vector<std::pair<QString, QString>>;
// What a store writes its list with: add("票据", {"ID", "票据编号"}).
inline auto columnAdder(NamedColumns& out)
{
    return [&out](const char* table, std::initializer_list<const char*> columns) {
        for (const char* c : columns) out.emplace_back(QString::fromUtf8(table), QString::fromUtf8(c));
    };
}
// "table.column" for each of them this description does not hold.
QStringList columnsNotInSchema(const NamedColumns& named);
// CREATE TABLE statements for all tables, in order, then their indexes.
QStringList createStatements(Dialect d);
// Creates all tables on the open connection in one transaction.
bool createSchema(const QSqlDatabase& db, DbError* error = nullptr);
// True when the connection's database already holds our tables.
bool schemaExists(const QSqlDatabase& db);

}  // namespace corvane::schema
