/*
 * Keeps 票据科目转换, which maps an invoice subject code to an accounting subject, and reads 财务科目 for a
 * subject browser tree. Listings and the tree are ordered by codeOrderLess. Any write that can
 * bring a code in runs in a write transaction: an insert, or an update that changes the code. It
 * takes the numbering lock through holdCodes and checks that the code is free, answering Duplicate
 * when it is not. An update writes only the columns that differ from the loaded mapping, and it
 * tells a vanished row from a changed one.
 */
#include "payments/SubjectConversion.h"

#include <QHash>
#include <algorithm>

#include "db/Sql.h"

namespace corvane::payments {

namespace {

const QString kColumns = QStringLiteral("发票科目代号, 发票科目名称, 会计科目代号, 会计科目名称, 备注");

// The mappings of rows read as kColumns.
std::vector<Mapping> mappingsFrom(const Rows& rows)
{
    // Positions are looked up by column name, so the order in kColumns need not match the order of
    // Mapping's fields.
    const ColumnPositions at(rows);
    const int invoiceCode = at(u"发票科目代号"), invoiceName = at(u"发票科目名称"), ledgerCode = at(u"会计科目代号"),
              ledgerName = at(u"会计科目名称"), note = at(u"备注");
    std::vector<Mapping> out;
    out.reserve(rows.size());
    for (const Row& r : rows)
        out.push_back({r.text(invoiceCode), r.text(invoiceName), r.text(ledgerCode), r.text(ledgerName), r.text(note)});
    return out;
}

// error may be null, and it is written only on failure.
MappingOutcome failed(DbError* out, const DbError& e)
{
    if (out) *out = e;
    return MappingOutcome::Failed;
}

// Every write that may bring a code in waits here for the one before it, so
// the check that the code is free reads what that one stored: two
// workstations adding one code at once would otherwise both find it free,
// and the second would meet the table's unique key with the database's words.
bool holdCodes(const QSqlDatabase& db, DbError* error)
{
    DbError e;
    if (takeNumberingLock(db, QStringLiteral("票据科目转换.发票科目代号"), &e)) return true;
    if (error) *error = e;
    return false;
}

}  // namespace

bool codeOrderLess(const QString& a, const QString& b)
{
    // Length comes first, then text, so 2, 10, 11, 1001 sort in that order. Codes of equal width
    // sort as text.
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::vector<BrowserNode> browserTree(std::vector<BrowserSubject> subjects)
{
    // The sort is stable, so rows with equal codes keep their incoming order, and the loop below
    // keeps the first of them.
    std::stable_sort(subjects.begin(), subjects.end(),
                     [](const BrowserSubject& a, const BrowserSubject& b) { return codeOrderLess(a.code, b.code); });
    QHash<QString, QString> parentOf;
    // For a code given twice, insert keeps the parent of the later row.
    for (const BrowserSubject& s : subjects) parentOf.insert(s.code, s.parent);
    std::vector<BrowserNode> out;
    out.reserve(subjects.size());
    QHash<QString, bool> seen;
    for (const BrowserSubject& s : subjects) {
        if (seen.contains(s.code)) continue;  // a code twice: its first row
        seen.insert(s.code, true);
        QString parent = s.parent;
        if (!parent.isEmpty()) {
            // Walk up: a parent that is missing, or a chain that comes back, puts the subject at the top.
            QHash<QString, bool> chain{{s.code, true}};
            QString up = parent;
            while (!up.isEmpty()) {
                if (!parentOf.contains(up) || chain.contains(up)) {
                    parent.clear();
                    break;
                }
                chain.insert(up, true);
                up = parentOf.value(up);
            }
        }
        // Node and parent keys carry a $ prefix, and the label is the code, a space and the name.
        out.push_back({QStringLiteral("$") + s.code, s.code + QLatin1Char(' ') + s.name,
                       parent.isEmpty() ? QString() : QStringLiteral("$") + parent});
    }
    return out;
}

DbResult<std::vector<Mapping>> conversionList()
{
    // No ORDER BY is used here; the stable sort below sets the order.
    const auto rows = selectRowsQuiet(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM 票据科目转换"));
    if (!rows) return rows.error();
    std::vector<Mapping> out = mappingsFrom(*rows);
    std::stable_sort(out.begin(), out.end(),
                     [](const Mapping& a, const Mapping& b) { return codeOrderLess(a.发票科目代号, b.发票科目代号); });
    return out;
}

DbResult<std::optional<Mapping>> mappingOf(const QString& code)
{
    const auto rows = selectRowsQuiet(
        QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM 票据科目转换 WHERE 发票科目代号 = ?"), {code});
    if (!rows) return rows.error();
    // No row gives an empty optional; several rows give the first one read.
    if (rows->empty()) return std::optional<Mapping>();
    return std::optional<Mapping>(mappingsFrom(*rows).front());
}

MappingOutcome insertMapping(const Mapping& m, const QString& operatorId, const QDateTime& now, DbError* error)
{
    // Runs on DbConnection().
    return insertMapping(DbConnection(), m, operatorId, now, error);
}

MappingOutcome insertMapping(const QSqlDatabase& db, const Mapping& m, const QString& operatorId, const QDateTime& now,
                             DbError* error)
{
    // Everything from the lock to the commit happens in this transaction.
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) return failed(error, tx.error());
    if (!holdCodes(db, error)) return MappingOutcome::Failed;
    const auto taken =
        selectRowsQuiet(db, QStringLiteral("SELECT 1 FROM 票据科目转换 WHERE 发票科目代号 = ?"), {m.发票科目代号});
    if (!taken) return failed(error, taken.error());
    // A code that is already taken answers Duplicate and writes nothing.
    if (!taken->empty()) return MappingOutcome::Duplicate;
    const auto n = insertQuiet(db, QStringLiteral("票据科目转换"),
                               {{QStringLiteral("发票科目代号"), m.发票科目代号},
                                {QStringLiteral("发票科目名称"), m.发票科目名称},
                                {QStringLiteral("会计科目代号"), m.会计科目代号},
                                {QStringLiteral("会计科目名称"), m.会计科目名称},
                                {QStringLiteral("备注"), m.备注},
                                {QStringLiteral("CzyDH"), operatorId},
                                {QStringLiteral("updatedate"), dateTimeValue(dialectOf(db), now)}});
    if (!n) return failed(error, n.error());
    if (!tx.commit()) return failed(error, tx.error());
    return MappingOutcome::Done;
}

MappingOutcome updateMapping(const QString& code, const Mapping& loaded, const Mapping& m, const QString& operatorId,
                             const QDateTime& now, DbError* error)
{
    Transaction tx(Transaction::Write);
    if (!tx.isActive()) return failed(error, tx.error());
    // The lock and the check run only when the code itself changes, because keeping one's own code
    // cannot clash.
    if (m.发票科目代号 != code) {
        if (!holdCodes(DbConnection(), error)) return MappingOutcome::Failed;
        const auto taken =
            selectRowsQuiet(QStringLiteral("SELECT 1 FROM 票据科目转换 WHERE 发票科目代号 = ?"), {m.发票科目代号});
        if (!taken) return failed(error, taken.error());
        if (!taken->empty()) return MappingOutcome::Duplicate;
    }
    QString sets;
    QVariantList setValues;
    QString held;
    QVariantList heldValues;
    const std::pair<const char*, QString Mapping::*> columns[] = {{"发票科目代号", &Mapping::发票科目代号},
                                                                  {"发票科目名称", &Mapping::发票科目名称},
                                                                  {"会计科目代号", &Mapping::会计科目代号},
                                                                  {"会计科目名称", &Mapping::会计科目名称},
                                                                  {"备注", &Mapping::备注}};
    for (const auto& [name, member] : columns) {
        // Unchanged columns are left out of both the SET list and held. With nothing changed, only
        // CzyDH and updatedate are written.
        if (m.*member == loaded.*member) continue;
        const QString column = QString::fromUtf8(name);
        sets += column + QStringLiteral(" = ?, ");
        setValues << m.*member;
        appendAsLoaded(held, heldValues, column, loaded.*member);
    }
    // sets ends in ", ", which the CzyDH clause completes, and held follows the code match in the
    // WHERE clause. The values follow the same order.
    const auto n = executeQuiet(QStringLiteral("UPDATE 票据科目转换 SET ") + sets +
                                    QStringLiteral("CzyDH = ?, updatedate = ? WHERE 发票科目代号 = ?") + held,
                                setValues + QVariantList{operatorId, dateTimeValue(now), code} + heldValues);
    if (!n) return failed(error, n.error());
    // When no row matched, a lookup by code tells a deleted row (NoRow) from one that held no
    // longer matches (Changed). Neither case commits.
    if (*n == 0) {
        const auto exists =
            selectRowsQuiet(QStringLiteral("SELECT 1 FROM 票据科目转换 WHERE 发票科目代号 = ?"), {code});
        if (!exists) return failed(error, exists.error());
        return exists->empty() ? MappingOutcome::NoRow : MappingOutcome::Changed;
    }
    if (!tx.commit()) return failed(error, tx.error());
    return MappingOutcome::Done;
}

MappingOutcome deleteMapping(const QString& code, DbError* error)
{
    // This is a single statement outside any transaction; zero rows deleted gives NoRow.
    const auto n = executeQuiet(QStringLiteral("DELETE FROM 票据科目转换 WHERE 发票科目代号 = ?"), {code});
    if (!n) return failed(error, n.error());
    return *n == 0 ? MappingOutcome::NoRow : MappingOutcome::Done;
}

DbResult<std::vector<BrowserSubject>> allSubjects()
{
    const auto rows = selectRowsQuiet(QStringLiteral("SELECT 科目代号, 科目名称, 上级科目代号 FROM 财务科目"));
    if (!rows) return rows.error();
    std::vector<BrowserSubject> out;
    out.reserve(rows->size());
    // The columns are read by position in the select: code, name and parent code.
    for (const Row& r : *rows) out.push_back({r.text(0), r.text(1), r.text(2)});
    return out;
}

}  // namespace corvane::payments
