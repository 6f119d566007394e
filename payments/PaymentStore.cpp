/*
 * Reads and writes the data of a payment request. It serves lookups for the form's boxes, the
 * instalments a contract can pay, and budget figures built from one composed SQL statement, and it
 * saves a reimbursement form. The save runs FormSave's steps as a fixed chain inside one write
 * transaction. The chain takes the numbering lock, holds the contract and rechecks the budget. It
 * then reads each chosen instalment's outstanding amount under a hold and adds the new
 * instalments. Next it numbers and writes the form, its files, the payment records and the
 * approval path, and it commits only when every step returned true. A step that stops leaves its
 * outcome in FormSave::out, which 保存报销单 returns unchanged.
 */
#include "payments/PaymentStore.h"

#include <QStringBuilder>

#include "contracts/ContractStore.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "platform/Amounts.h"
#include "platform/Dates.h"

namespace corvane::payments {

namespace {

// A record counts unless 作废 is set and nonzero. Every paid-sum subquery uses this, so voided
// records never lower a balance.
const QString kNotVoid = QStringLiteral("(r.作废 IS NULL OR r.作废 = 0)");

// An amount as every engine stores it exactly.
QVariant money(Decimal d) { return d.fixed(2); }

}  // namespace

// ---------------------------------------------------------------- lookups

DbResult<std::vector<Category>> expenseCategories()
{
    // Ordered by name and then by id, so equal names keep a fixed order.
    const auto r = selectRowsQuiet(QStringLiteral("SELECT id, 类别 FROM 科目类别 ORDER BY 类别, id"));
    if (!r) return r.error();
    std::vector<Category> out;
    for (const Row& row : *r) out.push_back({row.value(0).toLongLong(), row.text(1)});
    return out;
}

DbResult<std::optional<SubjectDefaults>> subjectDefaults(const QString& code)
{
    const auto r =
        selectRowsQuiet(QStringLiteral("SELECT 科目名称, 费用类别 FROM 财务科目 WHERE 科目代号 = ?"), {code});
    if (!r) return r.error();
    // An unknown code gives an empty optional, which is kept apart from a failed query.
    if (r->empty()) return std::optional<SubjectDefaults>();
    return std::optional<SubjectDefaults>(SubjectDefaults{r->front().text(0), r->front().text(1)});
}

DbResult<std::optional<BudgetLine>> budgetLine(const QSqlDatabase& db, const QString& department, int year,
                                               const QString& subject)
{
    // Only plans that passed review and have a completion date count. When there are several, the
    // lowest plan number and its first detail row by ID win. The year is bound as text.
    const auto r = selectRowsQuiet(
        db,
        QStringLiteral("SELECT p.计划编号, d.公式, d.数据代号 FROM 预算计划 p INNER JOIN 预算详细 d "
                       "ON p.计划编号 = d.计划编号 WHERE p.部门代号 = ? AND p.年度 = ? AND d.科目代码 = ? "
                       "AND p.审核通过 = 1 AND p.审核完成日期 IS NOT NULL ORDER BY p.计划编号, d.ID"),
        {department, QString::number(year), subject});
    if (!r) return r.error();
    if (r->empty()) return std::optional<BudgetLine>();
    const Row& f = r->front();
    // The two flags say only whether 公式 and 数据代号 are set, not what they hold.
    return std::optional<BudgetLine>(BudgetLine{f.text(QStringLiteral("计划编号")), !f.isNull(QStringLiteral("公式")),
                                                !f.isNull(QStringLiteral("数据代号"))});
}

DbResult<std::optional<BudgetLine>> budgetLine(const QString& department, int year, const QString& subject)
{
    // The overloads without a connection run on DbConnection().
    return budgetLine(DbConnection(), department, year, subject);
}

DbResult<std::optional<PayeeAccount>> payeeAccount(const QString& payee)
{
    const auto r = selectRowsQuiet(
        QStringLiteral("SELECT 开户银行, 银行帐号 FROM 银行帐号 WHERE 对方单位 = ? ORDER BY ID"), {payee});
    // Takes the payee's first account by ID; an unknown payee gives an empty optional.
    if (!r) return r.error();
    if (r->empty()) return std::optional<PayeeAccount>();
    return std::optional<PayeeAccount>(PayeeAccount{r->front().text(0), r->front().text(1)});
}

DbResult<std::vector<Handler>> handlersOf(const QString& department)
{
    // One row per post held in the department, so a person who holds two posts appears twice.
    const auto r = selectRowsQuiet(
        QStringLiteral("SELECT e.工号, e.姓名 FROM 岗位信息new p INNER JOIN 员工档案 e ON p.工号 = e.工号 "
                       "WHERE p.职能部门代号 = ? ORDER BY p.岗位代号"),
        {department});
    if (!r) return r.error();
    std::vector<Handler> out;
    for (const Row& row : *r) out.push_back({row.text(0), row.text(1)});
    return out;
}

DbResult<std::optional<Card>> cardOf(const QString& 工号)
{
    const auto r = selectRowsQuiet(
        QStringLiteral("SELECT 银行, 卡名, 卡号 FROM 银行卡设置 WHERE 员工编号 = ? ORDER BY ID"), {工号});
    if (!r) return r.error();
    if (r->empty()) return std::optional<Card>();
    const Row& f = r->front();
    // The card values are kept as read, NULL included, and go unchanged into the form's card
    // columns.
    return std::optional<Card>(Card{f.value(0), f.value(1), f.value(2)});
}

// ---------------------------------------------------------------- instalments

DbResult<QString> planContractOf(const QString& number)
{
    const auto r = selectRowsQuiet(
        QStringLiteral("SELECT 补充, 主合同编号, 收付款计划合并 FROM 合同信息 WHERE 合同编号 = ? ORDER BY id"),
        {number});
    if (!r) return r.error();
    if (r->empty()) return QString();
    // Example: a supplement with both 补充 and 收付款计划合并 set gives its 主合同编号, and any other contract
    // gives its own number. When several rows exist, the first by id is read; an unknown contract
    // gives an empty text.
    const Row& f = r->front();
    if (f.flag(QStringLiteral("补充")) && f.flag(QStringLiteral("收付款计划合并")))
        return f.text(QStringLiteral("主合同编号"));
    return number;
}

QString payableInstalmentsSql(Dialect d)
{
    // The paid sum of each listed instalment only: grouping every payment
    // record of the company would cost the whole table on every refresh. The
    // merged supplements' instalments by their contract numbers: joined,
    // SQLite walks the whole plan table in date order.
    const QString paid =
        QStringLiteral("(SELECT SUM(r.付款金额) FROM 合同付款记录 r WHERE r.合同付款计划ID = p.ID AND ") + kNotVoid +
        QStringLiteral(") AS 已付金额");
    // dateTimeText follows the dialect, so both halves read 付款日期 as text in the same shape.
    // payableInstalments keeps its first ten characters.
    const QString columns = QStringLiteral("SELECT p.ID AS 计划ID, ") +
                            dialect::dateTimeText(d, QStringLiteral("p.付款日期")) +
                            QStringLiteral(" AS 付款日期, p.付款金额 AS 付款金额, ") + paid;
    // Both halves bind the same contract number: the first half picks the contract's own
    // instalments, the second the instalments of supplements merged into it. The ORDER BY sorts
    // the whole union. 已付金额 is NULL for an instalment with no valid record.
    return columns + QStringLiteral(" FROM 合同付款计划表 p WHERE p.合同编号 = ? UNION ALL ") + columns +
           QStringLiteral(
               " FROM 合同付款计划表 p WHERE p.合同编号 IN (SELECT c.合同编号 FROM 合同信息 c "
               "WHERE c.主合同编号 = ? AND c.收付款计划合并 = 1) ORDER BY 付款日期, 计划ID");
}

DbResult<std::vector<PayableInstalment>> payableInstalments(const QString& planContract)
{
    Statement st(DbConnection(), payableInstalmentsSql(DbDialect()), {planContract, planContract});
    if (!st.exec()) return st.error();
    const ColumnPositions at(st);
    const int id = at(u"计划ID"), date = at(u"付款日期"), amount = at(u"付款金额"), paid = at(u"已付金额");
    std::vector<PayableInstalment> out;
    while (st.next()) {
        PayableInstalment i;
        i.id = st.value(id).toLongLong();
        const QString text = st.value(date).toString();
        // The first ten characters of the text: the day part, in the shape the dialect gives.
        i.dateText = text.left(10);
        i.date = optionalDate(st.value(date));
        i.amount = amountOf(st.value(amount));
        i.paid = amountOf(st.value(paid));
        out.push_back(i);
    }
    // next() also returns false when a read fails; the statement's error tells that apart from the
    // end of the rows.
    if (st.error().isValid()) return st.error();
    return out;
}

// ---------------------------------------------------------------- budget

namespace {

// The adjustments, spending and income parts of the balance statement with
// their bound values, in the order they appear.
struct Sources {
    QString sql;
    QVariantList values;
};

// Sums the plan's approved adjustments for the subject over months 1 to month, each as new amount
// minus old. Grouping by plan number gives one row at most. Month 3, for example, binds subject,
// plan, 一月, 二月, 三月, in placeholder order.
Sources adjustmentsPart(const QString& plan, const QString& subject, int month)
{
    const QStringList months = monthList(month);
    Sources s;
    s.sql = QStringLiteral(
                "SELECT a.预算计划编号 AS 计划编号, SUM(ad.拟调整预算额 - ad.原预算金额) AS 调整数 "
                "FROM 预算调整审批单 a INNER JOIN 预算调整详细 ad ON a.ID = ad.预算调整ID "
                "WHERE ad.科目代码 = ? AND a.是否通过 = 1 AND a.预算计划编号 = ? AND ad.月份 IN (") +
            placeholders(int(months.size())) + QStringLiteral(") GROUP BY a.预算计划编号");
    s.values << subject << plan;
    for (const QString& m : months) s.values << m;
    return s;
}

Sources spendingPart(const QString& subject, const QString& department, const BudgetPeriod& period)
{
    Sources s;
    s.sql = QStringLiteral(
        "SELECT SUM(m.金额) AS 支出额 FROM 报销单明细 m INNER JOIN 报销单表 f ON m.报销单ID = f.报销单ID "
        "WHERE f.部门代号 = ? AND m.科目代号 = ? AND f.报批日期 >= ? AND f.报批日期 < ? "
        "AND ((f.审批通过 = 1 AND f.审批日期 IS NOT NULL) OR (f.审批通过 = 0 AND f.审批日期 IS NULL)) "
        "AND f.作废日期 IS NULL AND f.报销类型 <> '其他' AND f.报销类型 <> '非预算' "
        "AND f.报销单类型 <> '分摊' AND f.出纳退回 = 0");
    // Counts forms that are approved with a date, or not yet decided (not passed and no date). A
    // decided refusal is left out, as are voided, returned and non-budget forms. The period
    // [start, endExclusive) is half-open, so a date-time late on the last day still counts.
    s.values << department << subject << period.start << period.endExclusive;
    return s;
}

Sources incomePart(const QString& subject, const QString& department, const BudgetPeriod& period,
                   const QString& selectList)
{
    Sources s;
    // selectList is inserted verbatim, so each caller picks its own aggregates. The four bound
    // values follow the placeholders: department, period start, period end, subject.
    s.sql = QStringLiteral("SELECT ") + selectList +
            QStringLiteral(
                " FROM 收入凭证 v INNER JOIN 收入凭证明细 vm ON v.ID = vm.凭证ID "
                "INNER JOIN 财务科目 k ON vm.科目代号 = k.科目代号 "
                "WHERE v.收款部门编号 = ? AND v.凭证日期 >= ? AND v.凭证日期 < ? "
                "AND v.交审日期 IS NOT NULL AND v.作废日期 IS NULL "
                "AND (v.审批日期 IS NULL OR v.审批同意 = 1) AND vm.科目代号 = ?");
    s.values << department << period.start << period.endExclusive << subject;
    return s;
}

}  // namespace

std::pair<QString, QVariantList> budgetBalanceStatement(const QString& plan, const QString& subject, int year,
                                                        int month, const QString& department)
{
    const BudgetPeriod period = budgetPeriod(year, month);
    const Sources tz = adjustmentsPart(plan, subject, month);
    const Sources bx = spendingPart(subject, department, period);
    const Sources sr = incomePart(subject, department, period,
                                  QStringLiteral("SUM(vm.贷方金额) AS 收入数, SUM(vm.借方金额) AS 支出数"));
    // The plan line first (its first line by ID), the three sums beside it:
    // each subquery gives one row at most, so none can multiply another.
    const QString sql = QStringLiteral("SELECT ") + planSumExpression(month) +
                        QStringLiteral(
                            " AS 计划数, TZ.调整数, BX.支出额, SR.收入数, JH.数据来源, SR.支出数 FROM 预算详细 JH "
                            "LEFT JOIN (") +
                        tz.sql + QStringLiteral(") TZ ON JH.计划编号 = TZ.计划编号 CROSS JOIN (") + bx.sql +
                        QStringLiteral(") BX CROSS JOIN (") + sr.sql +
                        QStringLiteral(") SR WHERE JH.计划编号 = ? AND JH.科目代码 = ? ORDER BY JH.ID");
    // The values must follow the placeholders in the order they appear in the text: adjustments,
    // spending, income, then the plan and subject of the outer WHERE. Moving a part inside the
    // statement without moving its values would bind the wrong values.
    QVariantList values = tz.values + bx.values + sr.values;
    values << plan << subject;
    return {sql, values};
}

DbResult<Decimal> 计算预算余额(const QSqlDatabase& db, const QString& plan, const QString& subject, int year, int month,
                               const QString& department)
{
    // Example: month 3 sums plan months one to three and the adjustments of those months, plus
    // spending and income from January 1 up to April 1, exclusive.
    const auto [sql, values] = budgetBalanceStatement(plan, subject, year, month, department);
    const auto r = selectRowsQuiet(db, sql, values);
    if (!r) return r.error();
    // A plan with no detail row for the subject gives a balance of 0.
    if (r->empty()) return Decimal();
    const Row& f = r->front();
    BudgetSources s{amountOf(f.value(QStringLiteral("计划数"))), amountOf(f.value(QStringLiteral("调整数"))),
                    amountOf(f.value(QStringLiteral("支出额"))), amountOf(f.value(QStringLiteral("收入数"))),
                    amountOf(f.value(QStringLiteral("支出数")))};
    // The line's 数据来源 picks the formula that budgetBalance applies.
    return budgetBalance(f.text(QStringLiteral("数据来源")), s);
}

DbResult<Decimal> 计算预算余额(const QString& plan, const QString& subject, int year, int month,
                               const QString& department)
{
    return 计算预算余额(DbConnection(), plan, subject, year, month, department);
}

DbResult<BudgetCheck> 检查预算余额(const QSqlDatabase& db, const QString& subject, Decimal amount,
                                   const QString& yearMonth, const QString& department)
{
    const int year = yearMonth.left(4).toInt();
    // yearMonth is read as "YYYY-MM": characters 0–3 give the year and characters 5–6 the month. A
    // month that does not parse to 1–12 skips the lookup; the amount then fits only if it is 0 or
    // less, and the balance reads "0".
    const int month = yearMonth.mid(5, 2).toInt();
    if (month < 1 || month > 12) return BudgetCheck{Decimal() >= amount, QStringLiteral("0")};
    const auto line = budgetLine(db, department, year, subject);
    if (!line) return line.error();
    // Without an approved budget line the same rule applies: only an amount of 0 or less fits.
    if (!*line) return BudgetCheck{amount <= Decimal(), QStringLiteral("0")};
    const auto balance = 计算预算余额(db, (*line)->计划编号, subject, year, month, department);
    if (!balance) return balance.error();
    // The amount fits when it is at most the balance. The balance text has two decimals, so 1234.5
    // reads "1234.50".
    return BudgetCheck{amount <= *balance, balance->fixed(2)};
}

DbResult<BudgetCheck> 检查预算余额(const QString& subject, Decimal amount, const QString& yearMonth,
                                   const QString& department)
{
    return 检查预算余额(DbConnection(), subject, amount, yearMonth, department);
}

DbResult<bool> 附件金额合计(qint64 detailId, Decimal amount)
{
    const auto r = selectRowsQuiet(QStringLiteral("SELECT SUM(金额) FROM 报销附件 WHERE 报销单明细ID = ?"), {detailId});
    if (!r) return r.error();
    // With no attachment, or a NULL sum, the result is false even when the amount is 0; otherwise
    // the sum must equal the amount exactly.
    if (r->empty() || r->front().value(0).isNull()) return false;
    return amountOf(r->front().value(0)) == amount;
}

DbResult<Decimal> 预算金额(const QString& plan, int month, const QString& subject, const QString& department, int year)
{
    const BudgetPeriod period = budgetPeriod(year, month);
    const Sources tz = adjustmentsPart(plan, subject, month);
    // Income here counts credits, negated for subjects marked 支出项. Credits of 100 on an income
    // subject and 30 on an expense subject give SR1 = 70.
    const Sources sr =
        incomePart(subject, department, period,
                   QStringLiteral("SUM(CASE WHEN k.支出项 = 1 THEN -vm.贷方金额 ELSE vm.贷方金额 END) AS SR1"));
    const QString sql = QStringLiteral("SELECT ") + planSumExpression(month) +
                        QStringLiteral(" AS 计划数, TZ.调整数, SR.SR1 FROM 预算详细 JH LEFT JOIN (") + tz.sql +
                        QStringLiteral(") TZ ON JH.计划编号 = TZ.计划编号 CROSS JOIN (") + sr.sql +
                        QStringLiteral(") SR WHERE JH.计划编号 = ? AND JH.科目代码 = ? ORDER BY JH.ID");
    QVariantList values = tz.values + sr.values;
    values << plan << subject;
    const auto r = selectRowsQuiet(sql, values);
    if (!r) return r.error();
    // An empty plan number, as 填写预算情况数据 passes when there is no budget line, matches no row and
    // gives 0.
    if (r->empty()) return Decimal();
    const Row& f = r->front();
    // Plan, adjustments and income added and rounded to the cent, half away from zero: 10.005
    // gives 10.01.
    return (amountOf(f.value(0)) + amountOf(f.value(1)) + amountOf(f.value(2))).rounded(2, Rounding::HalfAwayFromZero);
}

DbResult<Decimal> 已用预算金额(const QString& subject, const QString& department)
{
    // Unlike spendingPart this has no period, so forms of any date count as long as 报批日期 is set.
    const auto r = selectRowsQuiet(
        QStringLiteral("SELECT SUM(m.金额) FROM 报销单明细 m INNER JOIN 报销单表 f ON m.报销单ID = f.报销单ID "
                       "WHERE f.报批日期 IS NOT NULL "
                       "AND ((f.审批通过 = 1 AND f.审批日期 IS NOT NULL) OR (f.审批通过 = 0 AND f.审批日期 IS NULL)) "
                       "AND f.作废日期 IS NULL AND f.报销类型 <> '其他' AND f.报销类型 <> '非预算' "
                       "AND f.报销单类型 <> '分摊' AND f.出纳退回 = 0 AND m.科目代号 = ? AND f.部门代号 = ?"),
        {subject, department});
    if (!r) return r.error();
    if (r->empty()) return Decimal();
    return amountOf(r->front().value(0));
}

DbResult<BudgetRowFigures> 填写预算情况数据(const QString& subject, Decimal amount, const QString& department,
                                            const QDate& today)
{
    const auto line = budgetLine(department, today.year(), subject);
    if (!line) return line.error();
    // Without a budget line the plan number is empty, and 预算金额 then gives 0.
    const QString plan = *line ? (*line)->计划编号 : QString();
    const auto budget = 预算金额(plan, today.month(), subject, department, today.year());
    if (!budget) return budget.error();
    const auto spent = 已用预算金额(subject, department);
    if (!spent) return spent.error();
    BudgetRowFigures f;
    f.budget = *budget;
    f.spent = *spent;
    // Example: budget 1000, spent 300 and amount 200 give withThis = 500 and left = 500. left goes
    // negative when the amount overruns the budget.
    f.withThis = amount + *spent;
    f.left = *budget - f.withThis;
    return f;
}

// ---------------------------------------------------------------- approval path

DbResult<std::optional<QString>> 获取部门类别(const QString& department)
{
    const auto r = selectRowsQuiet(QStringLiteral("SELECT 职能部门类别代号 FROM 职能部门new WHERE 职能部门编号 = ?"),
                                   {department});
    if (!r) return r.error();
    // An unknown department gives an empty optional.
    if (r->empty()) return std::optional<QString>();
    return std::optional<QString>(r->front().text(0));
}

DbResult<PathLookup> 获取审批路径(const QString& category, const QString& expenseCategory, Decimal amount,
                                  const QString& department, const QDate& serverDate)
{
    PathLookup out;
    // An empty category matches a rule whose category is empty or not set.
    const QString categoryCondition = category.isEmpty()
                                          ? QStringLiteral("(报销部门类别代号 IS NULL OR 报销部门类别代号 = ?)")
                                          : QStringLiteral("报销部门类别代号 = ?");
    // Both amount limits are inclusive and bound as the same two-decimal value. The first matching
    // rule by ID wins.
    const auto rule = selectRowsQuiet(
        QStringLiteral("SELECT 审批路径代号, 本部门主管审批, ID FROM 报销审批路径设置 WHERE ") + categoryCondition +
            QStringLiteral(" AND 报销类别 = ? AND 金额下限 <= ? AND 金额上限 >= ? ORDER BY ID"),
        {category, expenseCategory, money(amount), money(amount)});
    if (!rule) return rule.error();
    // With no matching rule the lookup is returned as constructed, with no path code and no steps.
    if (rule->empty()) return out;
    const Row& r = rule->front();
    out.审批路径代号 = r.text(QStringLiteral("审批路径代号"));
    if (r.flag(QStringLiteral("本部门主管审批"))) {
        // The department's head post valid on serverDate: started on or before that date and not
        // ended by it, the first by post code. It becomes step 序号 0, ahead of the configured
        // steps.
        const auto head = selectRowsQuiet(
            QStringLiteral("SELECT 岗位代号 FROM 岗位信息new WHERE 职能部门代号 = ? AND 部门主管 = 1 "
                           "AND 起始日期 <= ? AND (终止日期 IS NULL OR 终止日期 > ?) ORDER BY 岗位代号"),
            {department, serverDate, serverDate});
        if (!head) return head.error();
        if (head->empty()) {
            // NoHead is returned before the configured steps are read.
            out.kind = PathLookup::NoHead;
            return out;
        }
        out.steps.push_back({0, department, head->front().text(0)});
    }
    const auto steps = selectRowsQuiet(
        QStringLiteral("SELECT 审批环节序号, 部门代号, 岗位代号 FROM 报销审批路径 WHERE 报销审批ID = ? ORDER BY ID"),
        {r.value(QStringLiteral("ID"))});
    if (!steps) return steps.error();
    for (const Row& s : *steps) out.steps.push_back({s.value(0).toInt(), s.text(1), s.text(2)});
    // NoSteps only when there is neither a head step nor a configured step.
    out.kind = out.steps.empty() ? PathLookup::NoSteps : PathLookup::Found;
    return out;
}

// ---------------------------------------------------------------- the form

namespace {

FormSaveOutcome failedWith(const DbError& e)
{
    FormSaveOutcome o;
    o.kind = FormSaveOutcome::Failed;
    o.error = e;
    return o;
}

FormSaveOutcome refusedAs(FormSaveOutcome::Kind kind)
{
    FormSaveOutcome o;
    o.kind = kind;
    return o;
}

// One save of a form, step by step inside its transaction. Each step gives
// false when the save ends there, with the outcome to hand back in `out`.
class FormSave {
public:
    // m_outstanding has one slot per grid row, filled only for chosen rows that have a share.
    FormSave(const QSqlDatabase& db, const PaymentRequest& q) : m_db(db), m_q(q), m_outstanding(q.rows.size()) {}

    // Set by the step that stops the save. addNewInstalments also fills its rowIds, which saved()
    // builds on.
    FormSaveOutcome out;

    // Every workstation's save waits here for the one before it, so the
    // budget and the balances read below are those the save then lowers.
    bool waitForTheSaveBefore()
    {
        DbError lockError;
        // A failed lock stops the save before anything is read or written, with the lock's error.
        if (takeNumberingLock(m_db, QStringLiteral("报销单编号"), &lockError)) return true;
        return fail(lockError);
    }

    // The contract the new instalments and papers are written under, and
    // below each chosen instalment's own, held as a plan save holds them: a
    // contract deleted meanwhile gets nothing, nor does a later one given its
    // number (held by the id the window was opened with).
    bool contractStillThere()
    {
        // A deleted contract gives ContractGone; a failed hold gives the error left in
        // m_heldError.
        return held(contract::holdContract(m_db, {m_q.contractId, m_q.contractNumber}, &m_heldError));
    }

    bool budgetStillFits()
    {
        // A request without a budget month skips the check.
        if (!m_q.budgetMonth) return true;
        const auto check = 检查预算余额(m_db, m_q.subject, m_q.amount, *m_q.budgetMonth, m_q.department);
        if (!check) return fail(check.error());
        if (check->fits) return true;
        // The refusal carries the balance text, which can be shown next to it.
        out = refusedAs(FormSaveOutcome::BudgetRefused);
        out.balanceText = check->balanceText;
        return false;
    }

    // The outstanding amount of each chosen instalment, from its valid records.
    bool readWhatIsOutstanding()
    {
        for (size_t i = 0; i < m_q.rows.size(); ++i) {
            const GridInstalment& r = m_q.rows[i];
            // Rows that are not chosen, or are chosen without a share, are skipped here and in
            // recordThePayments.
            if (!r.chosen || !r.share) continue;
            if (!r.id) {
                // A new row has nothing paid yet, so its whole plan amount is outstanding.
                m_outstanding[i] = r.planAmount;
            } else {
                const auto left = heldInstalmentLeft(*r.id);
                if (!left) return false;
                m_outstanding[i] = *left;
            }
            // Example: a share of 60 on an instalment with 50 outstanding is refused as
            // OverBalance before anything is written.
            if (*r.share > *m_outstanding[i]) return refuse(FormSaveOutcome::OverBalance);
        }
        return true;
    }

    // Rows of the grid that are no instalment yet become instalments.
    bool addNewInstalments()
    {
        out.rowIds.resize(m_q.rows.size());
        for (size_t i = 0; i < m_q.rows.size(); ++i) {
            // Existing ids are copied, so rowIds stays aligned with the grid rows.
            out.rowIds[i] = m_q.rows[i].id;
            if (m_q.rows[i].id) continue;
            // A new instalment starts with 余额 equal to its amount and is dated on the payment
            // date. This has to precede recordThePayments, which needs its ID.
            const auto id = insertId(QStringLiteral("合同付款计划表"),
                                     {{QStringLiteral("合同编号"), m_q.contractNumber},
                                      {QStringLiteral("付款日期"), m_q.paymentDate},
                                      {QStringLiteral("付款金额"), money(m_q.rows[i].planAmount)},
                                      {QStringLiteral("余额"), money(m_q.rows[i].planAmount)}},
                                     QStringLiteral("ID"));
            if (!id) return false;
            out.rowIds[i] = *id;
        }
        return true;
    }

    // The form number: one above the highest serial, stepped on while taken.
    bool numberTheForm()
    {
        const auto top = selectRowsQuiet(m_db, QStringLiteral("SELECT MAX(流水号) FROM 报销单表"));
        if (!top) return fail(top.error());
        // Example: a MAX of 41 gives serial 42. With no form yet, MAX is NULL and the serial is 1.
        m_serial = (top->empty() || top->front().value(0).isNull()) ? 1 : top->front().value(0).toLongLong() + 1;
        for (;;) {
            m_number = formNumber(m_q.paymentDate.year(), m_q.userDepartment, m_serial);
            const auto taken =
                selectRowsQuiet(m_db, QStringLiteral("SELECT COUNT(*) FROM 报销单表 WHERE 报销单编号 = ?"), {m_number});
            if (!taken) return fail(taken.error());
            // Serials run across years and departments, so the number built for this year and
            // department may already exist. The serial then steps on, for example from 42 to 43.
            // COUNT(*) always returns one row.
            if (taken->front().value(0).toLongLong() == 0) return true;
            ++m_serial;
        }
    }

    // The form, its line and the contract's attachment row.
    bool writeTheForm()
    {
        // m_formId is used by the detail line here and by submitForApproval.
        const auto formId = insertId(QStringLiteral("报销单表"), formRow(), QStringLiteral("报销单ID"));
        if (!formId) return false;
        m_formId = *formId;
        const auto detailId = insertId(
            QStringLiteral("报销单明细"),
            {{QStringLiteral("报销单ID"), m_formId},
             {QStringLiteral("摘要"), QStringLiteral("支付") + m_q.contractName.trimmed() + QStringLiteral("的合同款")},
             {QStringLiteral("科目代号"), m_q.subject},
             {QStringLiteral("金额"), money(m_q.amount)},
             {QStringLiteral("CzyDH"), m_q.operatorCode},
             {QStringLiteral("updatedate"), m_q.now}},
            QStringLiteral("ID"));
        if (!detailId) return false;
        // The attachment row repeats the form's amount. An invoice number that is blank after
        // trimming is written as NULL.
        const auto attachmentId =
            insertId(QStringLiteral("报销附件"),
                     {{QStringLiteral("报销单明细ID"), *detailId},
                      {QStringLiteral("附件类型"), QStringLiteral("合同")},
                      {QStringLiteral("项目"), m_q.contractNumber + QLatin1Char(' ') + m_q.contractName},
                      {QStringLiteral("金额"), money(m_q.amount)},
                      {QStringLiteral("附件数量"), 1},
                      {QStringLiteral("票据编号"), textOrNull(m_q.invoice.trimmed())},
                      {QStringLiteral("合同编号"), m_q.contractNumber},
                      {QStringLiteral("出票单位"), m_q.payee},
                      {QStringLiteral("CzyDH"), m_q.operatorCode},
                      {QStringLiteral("updatedate"), m_q.now}},
                     QStringLiteral("ID"));
        if (!attachmentId) return false;
        // storeTheFiles hangs each file under this attachment row.
        m_attachmentId = *attachmentId;
        return true;
    }

    // 保存图片: each listed file whole, under the contract's attachment row.
    bool storeTheFiles()
    {
        // A file that is not a picture gets a NULL icon typed as a byte array, so the driver binds
        // it as binary.
        for (const StoredFile& f : m_q.files)
            if (!insert(QStringLiteral("报销附件图片"),
                        {{QStringLiteral("附件ID"), m_attachmentId},
                         {QStringLiteral("后缀"), f.后缀},
                         {QStringLiteral("J图片"), f.content},
                         {QStringLiteral("J图标"),
                          f.picture ? QVariant(f.icon) : QVariant(QMetaType::fromType<QByteArray>())}}))
                return false;
        return true;
    }

    // The payment records, each lowering its instalment's balance from the
    // outstanding amount just read.
    bool recordThePayments()
    {
        for (size_t i = 0; i < m_q.rows.size(); ++i) {
            const GridInstalment& r = m_q.rows[i];
            if (!r.chosen || !r.share) continue;
            // Each record carries the form number, so this step must follow numberTheForm. New
            // rows use the IDs from addNewInstalments.
            if (!insert(QStringLiteral("合同付款记录"), {{QStringLiteral("合同付款计划ID"), *out.rowIds[i]},
                                                         {QStringLiteral("付款日期"), m_q.paymentDate},
                                                         {QStringLiteral("付款金额"), money(*r.share)},
                                                         {QStringLiteral("凭证编号"), m_number},
                                                         {QStringLiteral("科目代号"), m_q.subject},
                                                         {QStringLiteral("作废"), 0}}))
                return false;
            // The balance written is the outstanding amount read under the hold minus the share,
            // for example 50 − 30 = 20; the stored 余额 is not read.
            Statement lower(m_db, QStringLiteral("UPDATE 合同付款计划表 SET 余额 = ? WHERE ID = ?"),
                            {money(*m_outstanding[i] - *r.share), *out.rowIds[i]});
            if (!lower.exec()) return fail(lower.error());
            // An update that touches no row means the instalment was deleted meanwhile.
            if (lower.rowsAffected() != 1) return refuse(FormSaveOutcome::InstalmentGone);
        }
        return true;
    }

    // 保存审批信息: the planned steps, the first of them opened, the form submitted.
    bool submitForApproval()
    {
        const auto today = selectRowsQuiet(m_db, QStringLiteral("SELECT ") + dialect::serverToday(dialectOf(m_db)));
        if (!today) return fail(today.error());
        // An empty result or an unreadable date fails the save with that message.
        const QDate serverDate = today->empty() ? QDate() : toDate(today->front().value(0));
        if (!serverDate.isValid()) return fail(DbError{0, QStringLiteral("服务器日期无法读取")});
        if (m_q.steps.empty()) return fail(refusalError(QStringLiteral("审批路径未找到，目前你不能生成报销单")));
        const PathStep* first = &m_q.steps.front();
        for (const PathStep& s : m_q.steps) {
            // Every step is written. The step with the lowest 序号 opens the approval, and on a tie
            // the earlier one in the list wins: steps 0, 2, 1 open step 0.
            if (s.序号 < first->序号) first = &s;
            if (!insert(QStringLiteral("报销单审批路径"), {{QStringLiteral("报销单ID"), m_formId},
                                                           {QStringLiteral("序号"), s.序号},
                                                           {QStringLiteral("部门代号"), s.部门代号},
                                                           {QStringLiteral("岗位代号"), s.岗位代号}}))
                return false;
        }
        if (!insert(QStringLiteral("报销单审批"), {{QStringLiteral("报销单ID"), m_formId},
                                                   {QStringLiteral("部门代号"), first->部门代号},
                                                   {QStringLiteral("岗位代号"), first->岗位代号},
                                                   {QStringLiteral("审批环节序号"), first->序号},
                                                   {QStringLiteral("同意"), 0}}))
            return false;
        Statement submit(
            m_db,
            QStringLiteral("UPDATE 报销单表 SET 审批路径编号 = ?, 报批日期 = ?, 审批环节序号 = ?, 审批通过 = 0, "
                           "updatedate = ? WHERE 报销单ID = ? AND 报批日期 IS NULL"),
            {m_q.pathCode, serverDate, first->序号, m_q.now, m_formId});
        if (!submit.exec()) return fail(submit.error());
        // The update only applies while 报批日期 IS NULL, so a form that is already submitted updates
        // nothing and the save stops with this refusal.
        if (submit.rowsAffected() != 1) return fail(refusalError(QStringLiteral("报销单已提交")));
        return true;
    }

    FormSaveOutcome saved() const
    {
        // Starts from out, so the rowIds filled by addNewInstalments are kept.
        FormSaveOutcome o = out;
        o.kind = FormSaveOutcome::Saved;
        o.formId = m_formId;
        o.formNumber = m_number;
        return o;
    }

private:
    bool fail(const DbError& e)
    {
        out = failedWith(e);
        return false;
    }
    bool refuse(FormSaveOutcome::Kind kind)
    {
        out = refusedAs(kind);
        return false;
    }

    // What is left to pay of a stored instalment, held from here to the
    // commit: a plan saved meanwhile on another workstation waits, and one
    // saved before is what is read.
    std::optional<Decimal> heldInstalmentLeft(qint64 id)
    {
        // Holds the contract of the instalment first, then the instalment row itself through the
        // dialect's locking select.
        if (!held(contract::holdContractOfRow(m_db, QStringLiteral("合同付款计划表"), id, &m_heldError)))
            return std::nullopt;
        const auto held =
            selectRowsQuiet(m_db,
                            dialect::lockingSelect(dialectOf(m_db), QStringLiteral("ID"),
                                                   QStringLiteral("合同付款计划表"), QStringLiteral("ID = ?")),
                            {id});
        // A missing row gives InstalmentGone and a query error gives Failed. In both cases out
        // already holds the outcome when nullopt is returned.
        if (!held || held->empty()) {
            if (held) refuse(FormSaveOutcome::InstalmentGone);
            else fail(held.error());
            return std::nullopt;
        }
        const auto found =
            selectRowsQuiet(m_db,
                            QStringLiteral("SELECT p.付款金额, (SELECT SUM(r.付款金额) FROM 合同付款记录 r "
                                           "WHERE r.合同付款计划ID = p.ID AND ") +
                                kNotVoid + QStringLiteral(") FROM 合同付款计划表 p WHERE p.ID = ?"),
                            {id});
        if (!found || found->empty()) {
            if (found) refuse(FormSaveOutcome::InstalmentGone);
            else fail(found.error());
            return std::nullopt;
        }
        // The plan amount minus the sum of valid records. Example: 100 with records of 30 and 20,
        // plus a voided 10, gives 50.
        return amountOf(found->front().value(0)) - amountOf(found->front().value(1));
    }

    ColumnValues formRow() const
    {
        ColumnValues form{{QStringLiteral("报销单编号"), m_number},
                          {QStringLiteral("部门类别编号"), m_q.departmentCategory},
                          {QStringLiteral("部门代号"), m_q.department},
                          {QStringLiteral("流水号"), m_serial},
                          {QStringLiteral("报销费用类别"), m_q.报销费用类别},
                          {QStringLiteral("报销类型"), m_q.报销类型},
                          {QStringLiteral("报销日期"), m_q.paymentDate},
                          {QStringLiteral("付款方式"), m_q.付款方式}};
        // A cash form gets the card columns, any other form the payee's columns; never both.
        if (m_q.cash) {
            form.insert(form.end(), {{QStringLiteral("发卡银行"), m_q.card.银行},
                                     {QStringLiteral("银行卡种类"), m_q.card.卡名},
                                     {QStringLiteral("银行卡号"), m_q.card.卡号}});
        } else {
            form.insert(form.end(), {{QStringLiteral("对方单位名称"), m_q.payee},
                                     {QStringLiteral("对方帐号"), m_q.payeeAccount},
                                     {QStringLiteral("对方银行"), m_q.payeeBank}});
        }
        form.insert(form.end(), {{QStringLiteral("报销单类型"), QStringLiteral("合同付款")},
                                 {QStringLiteral("制单人"), m_q.handlerName},
                                 {QStringLiteral("报销人"), m_q.handlerName},
                                 {QStringLiteral("备注"), QString()},
                                 {QStringLiteral("一事一报"), 0},
                                 {QStringLiteral("出纳退回"), 0},
                                 {QStringLiteral("CzyDH"), m_q.operatorCode},
                                 {QStringLiteral("updatedate"), m_q.now}});
        return form;
    }

    // Inserts one row of the save; its error ends the save.
    bool insert(const QString& table, const ColumnValues& row)
    {
        const auto n = insertQuiet(m_db, table, row);
        return n ? true : fail(n.error());
    }
    std::optional<qint64> insertId(const QString& table, const ColumnValues& row, const QString& idColumn)
    {
        const auto id = insertReturningIdQuiet(m_db, table, row, idColumn);
        if (id) return *id;
        fail(id.error());
        return std::nullopt;
    }

    // Whether the save goes on after a hold of a contract.
    bool held(contract::ContractHold hold)
    {
        switch (hold) {
        case contract::ContractHold::Held: return true;
        case contract::ContractHold::Gone: return refuse(FormSaveOutcome::ContractGone);
        case contract::ContractHold::Failed: return fail(m_heldError);
        }
        // Covers a hold value that none of the cases names.
        return fail(m_heldError);
    }

    const QSqlDatabase& m_db;
    const PaymentRequest& m_q;
    DbError m_heldError;
    std::vector<std::optional<Decimal>> m_outstanding;  // by grid row, the chosen ones
    qint64 m_serial = 0;
    QString m_number;
    qint64 m_formId = 0;
    qint64 m_attachmentId = 0;
};

// The form's amount, each new instalment's and each share as the columns
// keep them: each column would round a figure past the cent on its own, and
// the form, its records and the balances they lower would disagree.
bool amountsKept(const PaymentRequest& q)
{
    // Checked before the transaction opens, so a refused amount takes no lock and writes nothing.
    if (!keptWhole(q.amount)) return false;
    for (const GridInstalment& r : q.rows)
        if (!keptWhole(r.planAmount) || (r.share && !keptWhole(*r.share))) return false;
    return true;
}

}  // namespace

FormSaveOutcome 保存报销单(const QSqlDatabase& db, const PaymentRequest& q)
{
    // A refused amount returns the refusal from amountNotKeptError.
    if (!amountsKept(q)) return failedWith(amountNotKeptError());
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) return failedWith(tx.error());
    FormSave save(db, q);
    // && stops at the first step that returns false. The order is needed: the lock comes before
    // every read, the outstanding amounts and instalment IDs before the records, and the form
    // number before the records that carry it.
    const bool written = save.waitForTheSaveBefore() && save.contractStillThere() && save.budgetStillFits() &&
                         save.readWhatIsOutstanding() && save.addNewInstalments() && save.numberTheForm() &&
                         save.writeTheForm() && save.storeTheFiles() && save.recordThePayments() &&
                         save.submitForApproval();
    // Returns without committing, so nothing written so far is committed.
    if (!written) return save.out;
    if (!tx.commit()) return failedWith(tx.error());
    return save.saved();
}

FormSaveOutcome 保存报销单(const PaymentRequest& request) { return 保存报销单(DbConnection(), request); }

// ---------------------------------------------------------------- subjects

DbResult<std::vector<SubjectRow>> allowedSubjects(const QString& department, const QString& 报销类型,
                                                  const QString& 类别, SubjectPurpose purpose, const QDate& today)
{
    const QString select = QStringLiteral(
        "SELECT DISTINCT k.科目代号, k.科目名称, k.上级科目代号 FROM 财务科目 k "
        "INNER JOIN 科目类别对应科目 c ON k.科目代号 = c.科目代号 ");
    QString sql;
    QVariantList values;
    // For a form that is not a 分摊单, budget subjects are limited to the department's budget system
    // that is valid today: started on or before today and not yet ended.
    if (报销类型 == QStringLiteral("预算") && purpose != SubjectPurpose::分摊单) {
        sql = select + QStringLiteral(
                           "INNER JOIN 预算体系明细表 s ON k.科目代号 = s.明细科目代号 "
                           "INNER JOIN 预算体系索引 x ON s.体系ID = x.ID "
                           "INNER JOIN 职能部门new d ON d.职能部门类别代号 = x.部门类别代号 "
                           "WHERE d.职能部门编号 = ? AND x.起始日期 <= ? AND (x.终止日期 IS NULL OR x.终止日期 > ?) "
                           "AND k.预算 = 1");
        values << department << today << today;
    } else if (报销类型 == QStringLiteral("预算")) {
        sql = select + QStringLiteral("WHERE k.预算 = 1");
    } else if (报销类型 == QStringLiteral("非预算")) {
        sql = select + QStringLiteral("WHERE k.非预算 = 1");
    } else if (报销类型 == QStringLiteral("其他")) {
        sql = select + QStringLiteral("WHERE k.其他 = 1");
    } else {
        // Any other 报销类型 gives an empty list without running a query.
        return std::vector<SubjectRow>();
    }
    // Every branch above ends in a WHERE, so the category filter is appended with AND. DISTINCT
    // drops the repeats the joins bring.
    sql += QStringLiteral(" AND c.类别 = ? ORDER BY k.科目代号");
    values << 类别;
    const auto r = selectRowsQuiet(sql, values);
    if (!r) return r.error();
    std::vector<SubjectRow> out;
    // A NULL parent becomes nullopt, which keeps a top-level subject apart from one whose parent
    // text is empty.
    for (const Row& row : *r)
        out.push_back(
            {row.text(0), row.text(1), row.value(2).isNull() ? std::nullopt : std::optional<QString>(row.text(2))});
    return out;
}

DbResult<std::optional<SubjectRow>> subjectByCode(const QString& code)
{
    const auto r = selectRowsQuiet(
        QStringLiteral("SELECT 科目代号, 科目名称, 上级科目代号 FROM 财务科目 WHERE 科目代号 = ?"), {code});
    if (!r) return r.error();
    if (r->empty()) return std::optional<SubjectRow>();
    const Row& f = r->front();
    // The parent is read the same way as in allowedSubjects; an unknown code gives an empty
    // optional.
    return std::optional<SubjectRow>(
        SubjectRow{f.text(0), f.text(1), f.value(2).isNull() ? std::nullopt : std::optional<QString>(f.text(2))});
}

}  // namespace corvane::payments
