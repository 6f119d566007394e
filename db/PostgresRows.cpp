#include "db/PostgresRows.h"

#include <libpq-fe.h>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlDriver>
#include <QTime>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace corvane {

namespace {

// The server's type numbers (pg_type.oid) the driver tells apart, as the
// driver numbers them: its "oid" is 2278 (the server's own is 26, which the
// driver reads as text, and so does this).
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kRegproc = 24,
    kXid = 28,
    kCid = 29,
    kFloat4 = 700,
    kFloat8 = 701,
    kAbstime = 702,
    kReltime = 703,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kTimeTz = 1266,
    kNumeric = 1700,
    kOid = 2278,
};

// The kind of value the driver makes of a column of the type.
QMetaType kindOf(Oid type)
{
    switch (type) {
    case kBool: return QMetaType::fromType<bool>();
    case kInt8: return QMetaType::fromType<qlonglong>();
    case kInt2:
    case kInt4:
    case kOid:
    case kRegproc:
    case kXid:
    case kCid: return QMetaType::fromType<int>();
    case kNumeric:
    case kFloat4:
    case kFloat8: return QMetaType::fromType<double>();
    case kAbstime:
    case kReltime:
    case kDate: return QMetaType::fromType<QDate>();
    case kTime:
    case kTimeTz: return QMetaType::fromType<QTime>();
    case kTimestamp:
    case kTimestampTz: return QMetaType::fromType<QDateTime>();
    case kBytea: return QMetaType::fromType<QByteArray>();
    default: return QMetaType::fromType<QString>();
    }
}

// "yyyy-MM-dd" read without the text the driver makes on the way (every
// date of a year's instalments); anything else as the driver reads it.
QDate dateOf(const char* text, int length)
{
    const auto digit = [&](int i) { return text[i] >= '0' && text[i] <= '9'; };
    if (length == 10 && text[4] == '-' && text[7] == '-' && digit(0) && digit(1) && digit(2) && digit(3) && digit(5) &&
        digit(6) && digit(8) && digit(9)) {
        const auto number = [&](int from, int count) {
            int n = 0;
            for (int i = from; i < from + count; ++i) n = n * 10 + (text[i] - '0');
            return n;
        };
        return QDate(number(0, 4), number(5, 2), number(8, 2));
    }
    return QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate);
}

// The driver's reading of a time stamp: one with its zone as it is, one
// without as UTC.
QDateTime dateTimeOf(const char* text, int length)
{
    const QString value = QString::fromLatin1(text, length);
    const QStringView time = QStringView(value).mid(11);
    if (time.contains(u'-') || time.contains(u'+') || time.endsWith(u'Z'))
        return QDateTime::fromString(value, Qt::ISODate);
    return QDateTime::fromString(value + QLatin1Char('Z'), Qt::ISODate);
}

// A bound value (already made bindable: flags as 0/1, date-times as text)
// as the text libpq sends for it, as the driver would write it into its
// statement; null for NULL. Bytes go as they are (binary).
struct Parameter {
    QByteArray data;
    bool null = false;
    bool binary = false;
};

Parameter parameterOf(const QVariant& v)
{
    Parameter p;
    if (v.isNull()) {
        p.null = true;
        return p;
    }
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        p.data = v.toByteArray();
        p.binary = true;
        break;
    case QMetaType::QDate: p.data = v.toDate().toString(Qt::ISODate).toLatin1(); break;
    case QMetaType::Double: {
        const double d = v.toDouble();
        p.data = std::isnan(d)   ? QByteArray("NaN")
                 : std::isinf(d) ? QByteArray(d > 0 ? "Infinity" : "-Infinity")
                                 : QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        break;
    }
    default: p.data = v.toString().toUtf8(); break;
    }
    return p;
}

// "?" outside quotes numbered "$1", "$2", ... in order, as the driver
// numbers them for the server.
QByteArray numbered(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + sql.size() / 8);
    QChar quote;
    int count = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            out += c;
        } else if (c == u'?') {
            out += QLatin1Char('$') + QString::number(++count);
        } else {
            if (c == u'\'' || c == u'"') quote = c;
            out += c;
        }
    }
    return out.toUtf8();
}

// libpq's connection under a connection of Qt's PostgreSQL driver; null
// for any other. Qt names the handle's type after libpq's struct.
PGconn* connectionOf(const QSqlDatabase& db)
{
    const QSqlDriver* driver = db.driver();
    if (!driver || driver->dbmsType() != QSqlDriver::PostgreSQL) return nullptr;
    const QVariant handle = driver->handle();
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

}  // namespace

std::unique_ptr<PostgresRows> PostgresRows::start(const QSqlDatabase& db, const QString& sql,
                                                  const QVariantList& values)
{
    PGconn* connection = connectionOf(db);
    // A statement of the driver's still giving rows keeps the connection;
    // the driver's own read then runs this one.
    if (!connection || PQstatus(connection) != CONNECTION_OK || PQtransactionStatus(connection) == PQTRANS_ACTIVE)
        return nullptr;
    return std::unique_ptr<PostgresRows>(new PostgresRows(db, connection, sql, values));
}

PostgresRows::PostgresRows(const QSqlDatabase& db, pg_conn* connection, const QString& sql, const QVariantList& values)
    : m_db(db), m_connection(connection), m_highPrecision(db.numericalPrecisionPolicy() == QSql::HighPrecision)
{
    std::vector<Parameter> parameters;
    parameters.reserve(size_t(values.size()));
    for (const QVariant& v : values) parameters.push_back(parameterOf(v));
    std::vector<const char*> data;
    std::vector<int> lengths, formats;
    for (const Parameter& p : parameters) {
        data.push_back(p.null ? nullptr : p.data.constData());
        lengths.push_back(int(p.data.size()));
        formats.push_back(p.binary ? 1 : 0);
    }
    const QByteArray text = numbered(sql);
    if (!PQsendQueryParams(m_connection, text.constData(), int(parameters.size()), nullptr, data.data(), lengths.data(),
                           formats.data(), 0)) {
        fail(QStringLiteral("Unable to send query"), nullptr);
        return;
    }
    m_sent = true;
    // Without it the rows would come whole and be read as none.
    if (!PQsetSingleRowMode(m_connection)) {
        fail(QStringLiteral("Unable to create query"), nullptr);
        return;
    }
    take("Unable to create query");
}

PostgresRows::~PostgresRows()
{
    PQclear(m_row);
    // A connection closed meanwhile (a reopen after a lost one) took its
    // results with it.
    if (m_sent && m_db.isOpen() && connectionOf(m_db) == m_connection) finish();
}

// The next result: a row, the end of the rows, or the failure.
void PostgresRows::take(const char* what)
{
    PQclear(m_row);
    m_row = PQgetResult(m_connection);
    m_onRow = false;
    if (!m_row) {
        // Taken by another statement on the connection before their end.
        m_sent = false;
        fail(QStringLiteral("Query results lost - probably discarded on executing another SQL query."), nullptr);
        return;
    }
    switch (PQresultStatus(m_row)) {
    case PGRES_SINGLE_TUPLE: m_onRow = true; return;
    case PGRES_TUPLES_OK:
    case PGRES_COMMAND_OK: finish(); return;
    default: {
        pg_result* failed = m_row;
        m_row = nullptr;
        fail(QString::fromLatin1(what), failed);
        PQclear(failed);
        return;
    }
    }
}

// Words and code as the driver files them: its message with the server's
// error code after it, and the code apart.
void PostgresRows::fail(const QString& what, pg_result* result)
{
    QString message = QString::fromUtf8(PQerrorMessage(m_connection));
    QString code;
    if (result) {
        code = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        message += QStringLiteral("(%1)").arg(code);
    }
    m_error = QSqlError(QStringLiteral("QPSQL: ") + what, message, QSqlError::StatementError, code);
    m_onRow = false;
    // Let go of the connection at once: the error may have it reopened.
    finish();
}

void PostgresRows::finish()
{
    if (!m_sent) return;
    m_sent = false;
    while (pg_result* r = PQgetResult(m_connection)) PQclear(r);
}

bool PostgresRows::next()
{
    if (!m_firstTaken) {
        m_firstTaken = true;
        return m_onRow;
    }
    if (!m_onRow) return false;
    take("Unable to get result");
    return m_onRow;
}

QVariant PostgresRows::value(int index) const
{
    if (!m_onRow || index < 0 || index >= PQnfields(m_row)) return {};
    const Oid type = PQftype(m_row, index);
    if (PQgetisnull(m_row, 0, index)) return QVariant(kindOf(type), nullptr);
    const char* text = PQgetvalue(m_row, 0, index);
    const int length = PQgetlength(m_row, 0, index);
    switch (kindOf(type).id()) {
    case QMetaType::Bool: return QVariant(text[0] == 't');
    case QMetaType::LongLong: {
        const QByteArray digits = QByteArray::fromRawData(text, length);
        return text[0] == '-' ? QVariant(digits.toLongLong()) : QVariant(digits.toULongLong());
    }
    case QMetaType::Int: return QVariant(std::atoi(text));
    case QMetaType::Double: {
        if (type == kNumeric && m_highPrecision) return QString::fromLatin1(text, length);
        bool ok = false;
        double d = QByteArray::fromRawData(text, length).toDouble(&ok);
        if (!ok) {
            if (qstricmp(text, "NaN") == 0) d = std::numeric_limits<double>::quiet_NaN();
            else if (qstricmp(text, "Infinity") == 0) d = std::numeric_limits<double>::infinity();
            else if (qstricmp(text, "-Infinity") == 0) d = -std::numeric_limits<double>::infinity();
            else return {};
        }
        return d;
    }
    case QMetaType::QDate: return dateOf(text, length);
    case QMetaType::QTime: return QTime::fromString(QString::fromLatin1(text, length), Qt::ISODate);
    case QMetaType::QDateTime: return dateTimeOf(text, length);
    case QMetaType::QByteArray: {
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        const QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return out;
    }
    default: return QString::fromUtf8(text, length);
    }
}

QStringList PostgresRows::names() const
{
    QStringList out;
    const int count = m_row ? PQnfields(m_row) : 0;
    for (int i = 0; i < count; ++i) out << QString::fromUtf8(PQfname(m_row, i));
    return out;
}

}  // namespace corvane
