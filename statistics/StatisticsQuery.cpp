#include "statistics/StatisticsQuery.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "platform/Dates.h"

namespace corvane::statistics {

namespace {

// "column IN (...)": one placeholder per value, or the staged list.
QString inList(Dialect d, SqlText& q, const QString& column, const QStringList& values)
{
    if (values.size() > dialect::bindLimit(d)) {
        q.values << int(q.staged.size());
        q.staged.push_back(values);
        return column + QStringLiteral(" IN (SELECT value FROM ") + dialect::sessionValuesTable(d) +
               QStringLiteral(" WHERE list = ?)");
    }
    for (const QString& v : values) q.values << v;
    return column + QStringLiteral(" IN (") + placeholders(int(values.size())) + QLatin1Char(')');
}

void inList(SqlText& q, Dialect d, const QString& column, const QStringList& values)
{
    const QString condition = inList(d, q, column, values);
    q.sql += QStringLiteral(" AND ") + condition;
}

// Before the day after `to`; a range to the last date kept has no end, no
// later date being kept to compare with.
QString beforeDayAfter(Dialect d, const QString& column, const QDate& to, QVariantList& values)
{
    const auto after = addDaysKept(to, 1);
    if (!after) return QString();
    values << dateValue(d, *after);
    return QStringLiteral(" AND ") + column + QStringLiteral(" < ?");
}

void dayRange(Dialect d, SqlText& q, const QString& column, const DateRange& r)
{
    q.sql += QStringLiteral(" AND ") + column + QStringLiteral(" >= ?");
    q.values << dateValue(d, r.from);
    q.sql += beforeDayAfter(d, column, r.to, q.values);
}

// The FROM and WHERE of the summary and its drill-down, without the category.
SqlText criteriaText(Dialect d, const SummaryCriteria& c, bool inCounterpartyOrder = false)
{
    // The contracts are searched by department alone: the departments' index
    // carries what a summary reads. SQLite would rather search by the types
    // and states, or the counterparties, too (or, with statistics gathered, by
    // the join's type), through indexes that do not carry the amount, and read
    // each contract's row wherever it lies: with everything ticked, most of a
    // company's table, at a million contracts 26 to 53 times as long as at
    // 100,000. A unary plus keeps those terms from any index on SQLite.
    // Read in the counterparties' order, the departments are kept from the
    // index too, and the counterparties' index is read whole.
    const auto notSearched = [d](const char* column) { return dialect::notSearchedBy(d, QString::fromUtf8(column)); };
    const QString department =
        inCounterpartyOrder ? notSearched("合同信息.对应部门") : QStringLiteral("合同信息.对应部门");
    SqlText q;
    q.sql = QStringLiteral(" FROM 合同信息 INNER JOIN 合同类型 ON ") + notSearched("合同信息.合同类型") +
            QStringLiteral(
                " = 合同类型.合同类型编号"
                " INNER JOIN 职能部门new ON 职能部门new.职能部门编号 = ") +
            department + QStringLiteral(" WHERE 1 = 1");
    inList(q, d, notSearched("合同信息.合同类型"), c.types);
    inList(q, d, department, c.departments);
    inList(q, d, notSearched("合同信息.合同状态"), c.states);
    if (c.counterparties) inList(q, d, notSearched("合同信息.对方单位"), *c.counterparties);
    if (c.start) dayRange(d, q, QStringLiteral("合同信息.合同起始日期"), *c.start);
    if (c.end) dayRange(d, q, QStringLiteral("合同信息.合同终止日期"), *c.end);
    return q;
}

// Appends a text whose staged lists are the only ones.
void append(SqlText& q, const SqlText& more)
{
    q.sql += more.sql;
    q.values += more.values;
    q.staged = more.staged;
}

SqlText summaryByType(Dialect d, const SummaryCriteria& c, const QString& category)
{
    SqlText q;
    // Each department's contracts of a type are counted as the
    // departments' index gives them, and only those counts are grouped
    // by the type's name (two types may share one). Grouped by the name
    // at once, SQLite sorted every contract counted: at a million
    // contracts thirteen times what 100,000 took.
    q.sql = QStringLiteral(
                "SELECT 合同类型.合同类型 AS 分组, NULL AS 分组名称, SUM(s.合同数) AS 合同数, "
                "SUM(s.合同金额) AS 合同金额 FROM (SELECT 合同信息.合同类型 AS 类型编号, "
                "COUNT(*) AS 合同数, ") +
            dialect::moneySum(d, QStringLiteral("合同信息.合同金额")) + QStringLiteral(" AS 合同金额");
    append(q, criteriaText(d, c));
    q.sql += QStringLiteral(
        " AND 合同类型.合同类别 = ? GROUP BY 合同信息.对应部门, 合同信息.合同类型) s"
        " INNER JOIN 合同类型 ON 合同类型.合同类型编号 = s.类型编号"
        " GROUP BY 合同类型.合同类型 ORDER BY 合同类型.合同类型");
    q.values << category;
    return q;
}

}  // namespace

QString clearStagingTable(Dialect d) { return QStringLiteral("DELETE FROM ") + dialect::sessionValuesTable(d); }

QString stageValue(Dialect d)
{
    return QStringLiteral("INSERT INTO ") + dialect::sessionValuesTable(d) +
           QStringLiteral(" (list, value) VALUES (?, ?)");
}

QString groupingHeader(Grouping g)
{
    switch (g) {
    case Grouping::Department: return QStringLiteral("职能部门名称");
    case Grouping::Counterparty: return QStringLiteral("对方单位");
    case Grouping::ContractType: return QStringLiteral("合同类型");
    }
    return {};
}

bool weighsCompanyDepartments(Dialect d, const SummaryCriteria& c)
{
    return dialect::groupsBySorting(d) && c.grouping == Grouping::Counterparty && !c.counterparties;
}

bool readsInCounterpartyOrder(Dialect d, const SummaryCriteria& c, qsizetype companyDepartments)
{
    return weighsCompanyDepartments(d, c) && companyDepartments > 0 && c.departments.size() * 2 > companyDepartments;
}

SqlText summaryQuery(Dialect d, const SummaryCriteria& c, const QString& category, qsizetype companyDepartments)
{
    SqlText q;
    if (c.grouping == Grouping::ContractType) return summaryByType(d, c, category);
    QString groupBy, orderBy;
    switch (c.grouping) {
    case Grouping::Department:
        q.sql = QStringLiteral("SELECT 职能部门new.职能部门编号 AS 分组, 职能部门new.职能部门名称 AS 分组名称");
        groupBy = QStringLiteral("职能部门new.职能部门编号, 职能部门new.职能部门名称");
        orderBy = groupBy;
        break;
    case Grouping::Counterparty:
        q.sql = QStringLiteral("SELECT 合同信息.对方单位 AS 分组, NULL AS 分组名称");
        groupBy = orderBy = QStringLiteral("合同信息.对方单位");
        break;
    case Grouping::ContractType: break;  // summaryByType
    }
    q.sql += QStringLiteral(", COUNT(*) AS 合同数, ") + dialect::moneySum(d, QStringLiteral("合同信息.合同金额")) +
             QStringLiteral(" AS 合同金额");
    append(q, criteriaText(d, c, readsInCounterpartyOrder(d, c, companyDepartments)));
    q.sql += QStringLiteral(" AND 合同类型.合同类别 = ? GROUP BY ") + groupBy + QStringLiteral(" ORDER BY ") + orderBy;
    q.values << category;
    return q;
}

SqlText detailQuery(Dialect d, const SummaryCriteria& c, const DetailGroup& group, const QString& category)
{
    SqlText q;
    q.sql = QStringLiteral(
                "SELECT 合同信息.id, 合同类型.合同类别, 合同信息.合同编号, 合同信息.合同名称, 合同信息.对方单位, ") +
            dialect::dateTimeText(d, QStringLiteral("合同信息.合同终止日期")) +
            QStringLiteral(" AS 合同终止日期, 合同类型.合同类型, 职能部门new.职能部门名称, ") +
            dialect::dateTimeText(d, QStringLiteral("合同信息.合同签订日期")) + QStringLiteral(" AS 合同签订日期, ") +
            dialect::dateTimeText(d, QStringLiteral("合同信息.合同起始日期")) +
            QStringLiteral(" AS 合同起始日期, 合同信息.合同状态, 合同信息.合同金额, 职能部门new.职能部门编号");
    append(q, criteriaText(d, c));
    if (!group.wholeCategory) {
        QString column;
        switch (c.grouping) {
        case Grouping::Department: column = QStringLiteral("合同信息.对应部门"); break;
        case Grouping::Counterparty: column = QStringLiteral("合同信息.对方单位"); break;
        case Grouping::ContractType: column = QStringLiteral("合同类型.合同类型"); break;
        }
        if (group.isNull) {
            q.sql += QStringLiteral(" AND ") + column + QStringLiteral(" IS NULL");
        } else {
            q.sql += QStringLiteral(" AND ") + column + QStringLiteral(" = ?");
            q.values << group.value;
        }
    }
    q.sql += QStringLiteral(" AND 合同类型.合同类别 = ? ORDER BY 合同信息.合同编号, 合同信息.id");
    q.values << category;
    return q;
}

namespace {

// The tables and columns of one tab's instalments and their records.
struct InstalmentTables {
    QString plan, record, planId, date, amount;
    QString valid;    // the condition a counted record meets besides its instalment
    QString settled;  // the sum of the records' amounts
};

InstalmentTables instalmentTables(Dialect d, bool receipt)
{
    InstalmentTables t;
    t.plan = receipt ? QStringLiteral("合同收款计划表") : QStringLiteral("合同付款计划表");
    t.record = receipt ? QStringLiteral("合同收款记录") : QStringLiteral("合同付款记录");
    t.planId = receipt ? QStringLiteral("合同收款计划ID") : QStringLiteral("合同付款计划ID");
    t.date = receipt ? QStringLiteral("收款日期") : QStringLiteral("付款日期");
    t.amount = receipt ? QStringLiteral("收款金额") : QStringLiteral("付款金额");
    // A void payment settles nothing; receipts cannot be voided.
    t.valid = receipt ? QString() : QStringLiteral(" AND (r.作废 IS NULL OR r.作废 = 0)");
    t.settled = dialect::moneySum(d, QStringLiteral("r.") + t.amount);
    return t;
}

// An instalment's date within the range, for an alias of the plan table.
struct InstalmentRange {
    QString date;
    QString end;  // " AND %1.<date> < ?", or none for a range without end
    QString of(const QString& alias) const
    {
        const QString column = alias + QLatin1Char('.') + date;
        return column + QStringLiteral(" >= ?") + (end.isEmpty() ? QString() : end.arg(alias));
    }
};

// Only the receipt tab reads an instalment's own settled sum (its balance is
// worked out from it), looked up through the index of the records: on
// PostgreSQL that ran faster than one sum over the range's records joined;
// the payment tab shows the stored balance and reads none.
QString ownSettledColumn(const InstalmentTables& t, bool receipt)
{
    if (!receipt) return QStringLiteral("NULL AS 计划已结算");
    return QStringLiteral("(SELECT ") + t.settled + QStringLiteral(" FROM ") + t.record +
           QStringLiteral(" r WHERE r.") + t.planId + QStringLiteral(" = p.ID) AS 计划已结算");
}

// The settled total of the contract numbered `key`.
QString contractSumOf(const InstalmentTables& t, const QString& key)
{
    return QStringLiteral("(SELECT ") + t.settled + QStringLiteral(" FROM ") + t.plan +
           QStringLiteral(" pp INNER JOIN ") + t.record + QStringLiteral(" r ON r.") + t.planId +
           QStringLiteral(" = pp.ID WHERE pp.合同编号 = ") + key + t.valid + QLatin1Char(')');
}

// No instalment of the contract in the range lists before this one.
QString firstListed(const InstalmentTables& t)
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM ") + t.plan +
           QStringLiteral(" e WHERE e.合同编号 = p.合同编号 AND e.") + t.date + QStringLiteral(" >= ? AND (e.") +
           t.date + QStringLiteral(" < p.") + t.date + QStringLiteral(" OR (e.") + t.date + QStringLiteral(" = p.") +
           t.date + QStringLiteral(" AND e.ID < p.ID)))");
}

// A contract's settled total spans all its instalments: it is summed once
// per contract with an instalment in the range, not once per listed
// instalment. SQL Server sums the records of those contracts' instalments in
// one aggregate. On PostgreSQL that aggregate hashed every record and every
// instalment of the table; each contract's sum read through the indexes of
// its instalments and their records is little more than half the work.
// SQLite sums each contract's records on its first listed instalment, the
// store keeping it for the others: the pages of that contract's instalments
// have just been read for the listing, where the one aggregate read all
// those contracts' instalments before the listing read them again, and at a
// million contracts they no longer stay in the page cache between the two
// (a month: 181,365 pages read again against 113,258; 1.33 s against 1.05,
// and 4.6 s against 3.8 for a year).
//
// The table of the contracts' totals joined to the listing; none when each
// total is summed on its contract's first listed row.
QString contractSettledTable(Dialect d, const InstalmentTables& t, const InstalmentRange& range)
{
    if (dialect::sumsEachKeyOnItsFirstListedRow(d)) return QString();
    if (dialect::sumsEachKeyThroughItsIndexes(d))
        return QStringLiteral("(SELECT k.合同编号 AS 合同编号, ") + contractSumOf(t, QStringLiteral("k.合同编号")) +
               QStringLiteral(" AS 已结算 FROM (SELECT DISTINCT pr.合同编号 AS 合同编号 FROM ") + t.plan +
               QStringLiteral(" pr WHERE ") + range.of(QStringLiteral("pr")) + QStringLiteral(") k)");
    return QStringLiteral("(SELECT pp.合同编号 AS 合同编号, ") + t.settled + QStringLiteral(" AS 已结算 FROM ") +
           t.plan + QStringLiteral(" pp INNER JOIN ") + t.record + QStringLiteral(" r ON r.") + t.planId +
           QStringLiteral(" = pp.ID WHERE pp.合同编号 IN (SELECT pr.合同编号 FROM ") + t.plan +
           QStringLiteral(" pr WHERE ") + range.of(QStringLiteral("pr")) + QStringLiteral(")") + t.valid +
           QStringLiteral(" GROUP BY pp.合同编号)");
}

// The listing's column of the contract's settled total.
QString contractSettledColumn(Dialect d, const InstalmentTables& t)
{
    if (!dialect::sumsEachKeyOnItsFirstListedRow(d)) return QStringLiteral("cs.已结算");
    return QStringLiteral("CASE WHEN ") + firstListed(t) + QStringLiteral(" THEN ") +
           contractSumOf(t, QStringLiteral("c.合同编号")) + QStringLiteral(" END");
}

// SQLite read the range's instalments in the order of their dates and looked
// up each one's contract and records: rows all over those tables, read again
// and again once a company's tables outgrow the page cache (at a million
// contracts 170 times the page reads of 100,000, the whole 16 to 19 times as
// long). Given the contracts with an instalment in the range, it reads them
// in their numbers' order, each contract's instalments from its index in
// that order, and their records by the instalments' ids, which follow the
// same order: each page read once, and the rows come in the order listed,
// unsorted.
QString contractsInRange(Dialect d, const InstalmentTables& t, const InstalmentRange& range)
{
    if (!dialect::listsRangeByItsKeysFirst(d)) return QString();
    return QStringLiteral(" AND c.合同编号 IN (SELECT pr.合同编号 FROM ") + t.plan + QStringLiteral(" pr WHERE ") +
           range.of(QStringLiteral("pr")) + QLatin1Char(')');
}

}  // namespace

SqlText instalmentQuery(Dialect d, bool receipt, const QStringList& departments, const QDate& from, const QDate& to)
{
    const InstalmentTables t = instalmentTables(d, receipt);
    SqlText q;
    q.planEachRun = true;
    q.values << (receipt ? kReceiptCategory : kPaymentCategory);
    const QString inDepartments = inList(d, q, QStringLiteral("c.对应部门"), departments);
    // Its values bind as `rangeValues` below.
    QVariantList rangeValues{dateValue(d, from)};
    const InstalmentRange range{t.date, beforeDayAfter(d, QStringLiteral("%1.") + t.date, to, rangeValues)};
    // The store writes the dates as text, whichever way they come.
    const auto day = [&](const QString& column) { return dialect::plainDate(d, column); };
    const bool onFirstRow = dialect::sumsEachKeyOnItsFirstListedRow(d);
    const QString inRangeContracts = contractsInRange(d, t, range);
    q.sql = QStringLiteral("SELECT c.合同编号, c.合同名称, t.合同类型, c.合同状态, ") +
            day(QStringLiteral("c.合同生效日期")) + QStringLiteral(" AS 合同生效日期, ") +
            day(QStringLiteral("c.合同终止日期")) + QStringLiteral(" AS 合同终止日期, c.合同金额, ") +
            contractSettledColumn(d, t) + QStringLiteral(" AS 合同已结算, ") + day(QStringLiteral("p.") + t.date) +
            QStringLiteral(" AS 计划日期, p.") + t.amount + QStringLiteral(" AS 计划金额, p.余额, ") +
            ownSettledColumn(t, receipt) + QStringLiteral(" FROM ") + t.plan +
            QStringLiteral(
                " p INNER JOIN 合同信息 c ON c.合同编号 = p.合同编号"
                " INNER JOIN 合同类型 t ON c.合同类型 = t.合同类型编号") +
            (onFirstRow ? QString()
                        : QStringLiteral(" LEFT JOIN ") + contractSettledTable(d, t, range) +
                              QStringLiteral(" cs ON cs.合同编号 = c.合同编号")) +
            QStringLiteral(" WHERE t.合同类别 = ? AND ") + inDepartments + QStringLiteral(" AND ") +
            range.of(QStringLiteral("p")) + inRangeContracts + QStringLiteral(" ORDER BY c.合同编号, p.") + t.date +
            QStringLiteral(", p.ID");
    // The range binds first in the contracts' totals (only its start, on
    // the first listed row), then in the listing; the category and the
    // departments lie between.
    QVariantList first = onFirstRow ? QVariantList{dateValue(d, from)} : rangeValues;
    q.values = first + q.values;
    q.values += rangeValues;
    if (!inRangeContracts.isEmpty()) q.values += rangeValues;
    return q;
}

}  // namespace corvane::statistics
