#include "plans/ExpiryStore.h"

#include "contracts/ContractNumbering.h"
#include "contracts/ContractStore.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "plans/ExpiryRules.h"
#include "plans/PlanStore.h"
#include "platform/Amounts.h"

namespace corvane::plans {

namespace {

bool storedTrue(const QVariant& v) { return !v.isNull() && v.toLongLong() == 1; }

// The 合同类别 of a 合同信息 row's type, as a column of a select from 合同信息.
const QString kCategoryColumn =
    QStringLiteral("(SELECT 合同类别 FROM 合同类型 WHERE 合同类型.合同类型编号 = 合同信息.合同类型) AS 合同类别");

QString expirySelect(const QString& where)
{
    return QStringLiteral(
               "SELECT id, 合同编号, 合同金额, 合同生效日期, 合同终止日期, 中止类别, 合同中止日期, 中止原因, "
               "违约金处理方式, 违约金, 违约金收付日期, 余款勾销, 合同续签, ") +
           kCategoryColumn + QStringLiteral(" FROM 合同信息 WHERE ") + where;
}

DbResult<std::optional<ExpiryContract>> readExpiry(Statement& st)
{
    if (!st.exec()) return st.error();
    if (!st.next()) {
        if (st.error().isValid()) return st.error();
        return std::optional<ExpiryContract>();
    }
    const Row r = st.row();
    ExpiryContract c;
    c.id = r.value(QStringLiteral("id")).toLongLong();
    c.number = r.value(QStringLiteral("合同编号")).toString();
    c.amount = centsOf(r.value(QStringLiteral("合同金额")));
    c.生效日期 = optionalDate(r.value(QStringLiteral("合同生效日期")));
    c.终止日期 = optionalDate(r.value(QStringLiteral("合同终止日期")));
    c.中止类别 = r.value(QStringLiteral("中止类别")).toString();
    c.中止日期 = optionalDate(r.value(QStringLiteral("合同中止日期")));
    c.中止原因 = r.value(QStringLiteral("中止原因")).toString();
    c.违约金处理方式 = r.value(QStringLiteral("违约金处理方式")).toString();
    c.违约金 = centsOf(r.value(QStringLiteral("违约金")));
    c.违约金收付日期 = optionalDate(r.value(QStringLiteral("违约金收付日期")));
    c.余款勾销 = storedTrue(r.value(QStringLiteral("余款勾销")));
    c.合同续签 = storedTrue(r.value(QStringLiteral("合同续签")));
    c.plan = planOfCategory(r.text(QStringLiteral("合同类别")));
    return std::optional<ExpiryContract>(std::move(c));
}

}  // namespace

DbResult<std::optional<ExpiryContract>> expiryContract(qint64 id)
{
    Statement st(expirySelect(QStringLiteral("id = ?")), {id});
    return readExpiry(st);
}

DbResult<std::optional<ExpiryContract>> expiryContractByNumber(const QString& number)
{
    Statement st(expirySelect(QStringLiteral("合同编号 = ? ORDER BY id")), {number});
    return readExpiry(st);
}

DbResult<std::optional<qint64>> planBalance(PlanKind plan, const QString& number)
{
    const bool receipts = plan == PlanKind::Receipt;
    // Each instalment's 余额; a receipt instalment's on a row for each receipt
    // recorded against it (one row without any), its rows together.
    const QString sql = receipts ? QStringLiteral(
                                       "SELECT p.ID, p.余额, r.收款金额 FROM 合同收款计划表 p LEFT JOIN 合同收款记录 r "
                                       "ON r.合同收款计划ID = p.ID WHERE p.合同编号 = ? ORDER BY p.ID")
                                 : QStringLiteral("SELECT ID, 余额 FROM 合同付款计划表 WHERE 合同编号 = ?");
    // Summed here, not by the server: SQLite would add binary fractions.
    Statement st(sql, {number});
    if (!st.exec()) return st.error();
    std::optional<qint64> sum;
    std::optional<qint64> counted;  // the instalment whose 余额 is in the sum already
    while (st.next()) {
        // An instalment without a 余额 counts for nothing, its receipts included.
        const auto balance = centsOf(st.value(1));
        if (!balance) continue;
        const qint64 id = st.value(0).toLongLong();
        if (counted != id) sum = sum.value_or(0) + *balance;
        counted = id;
        if (!receipts) continue;
        if (const auto received = centsOf(st.value(2))) *sum -= *received;
    }
    if (st.error().isValid()) return st.error();
    return sum;
}

DbResult<bool> renewedAlready(qint64 id)
{
    const auto links = contract::renewalLinksOf(id);
    if (!links) return links.error();
    return bool(links->renewal);
}

namespace {

// Whether no renewal of the contract is stored, in either direction: ended
// as not renewed while one is, the end stops (Renewed).
bool noRenewalStored(const QSqlDatabase& db, qint64 id, TerminationOutcome& out)
{
    const auto links = contract::renewalLinksOf(db, id);
    if (!links) {
        out.error = links.error();
        return false;
    }
    if (!links->renewal) return true;
    out.kind = TerminationOutcome::Renewed;
    return false;
}

// The instalments of the contract's plan that nothing settled, deleted:
// their amount still equals their 余额, and no money refers to them (a
// receipt never lowers the 余额, so only its record tells). Each is held
// first, in the order of their IDs as every clear takes them, and judged
// after the hold in statements of their own: a payment or receipt saved
// meanwhile has then committed and is seen, a payment's balance lowered or,
// for a payment of 0.00 and for every receipt, only its record.
bool writeOffUnsettled(const QSqlDatabase& db, PlanKind plan, const QString& contractNumber, TerminationOutcome& out)
{
    const auto failed = [&out](const DbError& e) {
        out.error = e;
        return false;
    };
    const PlanTable t = planTable(plan);
    const auto held = holdInstalments(db, t, QStringLiteral("合同编号 = ? ORDER BY ID"), {contractNumber});
    if (!held) return failed(held.error());
    if (held->empty()) return true;
    QVariantList ids;
    for (const qint64 id : *held) ids << id;
    const auto whole =
        selectRowsQuiet(db,
                        QStringLiteral("SELECT ID FROM ") + t.table + QStringLiteral(" WHERE ") + t.amount +
                            QStringLiteral(" = ") + t.balance + QStringLiteral(" AND ID IN (") +
                            placeholders(int(ids.size())) + QStringLiteral(") ORDER BY ID"),
                        ids);
    if (!whole) return failed(whole.error());
    const auto settled = heldByMoney(db, plan, *held);
    if (!settled) return failed(settled.error());
    QVariantList unsettled;
    for (const Row& r : *whole)
        if (!settled->contains(r.value(0).toLongLong())) unsettled << r.value(0);
    if (unsettled.isEmpty()) return true;
    const auto deleted = executeQuiet(db,
                                      QStringLiteral("DELETE FROM ") + t.table + QStringLiteral(" WHERE ID IN (") +
                                          placeholders(int(unsettled.size())) + QStringLiteral(")"),
                                      unsettled);
    if (!deleted) return failed(deleted.error());
    out.writtenOff = *deleted;
    return true;
}

// The update of the contract's state and termination columns; with the
// contract as the window loaded it, only while they are still so.
BoundSql terminationUpdate(qint64 id, const Termination& t)
{
    BoundSql u;
    u.sql = QStringLiteral(
        "UPDATE 合同信息 SET 合同状态 = ?, 中止类别 = ?, 中止原因 = ?, 合同中止日期 = ?, "
        "违约金处理方式 = ?, 违约金 = ?, 违约金收付日期 = ?, 余款勾销 = ?, 合同续签 = ? "
        "WHERE id = ?");
    u.values = {t.state,
                t.category,
                textOrNull(t.reason),
                t.terminationDate,
                t.penaltyHandling,
                amountOrNull(t.penalty),
                dateValue(t.penaltyDate.value_or(QDate())),
                t.writeOff ? 1 : 0,
                t.renewal ? 1 : 0,
                id};
    if (const auto& l = t.loaded) {
        appendAsLoaded(u.sql, u.values, QStringLiteral("中止类别"), l->中止类别);
        appendAsLoaded(u.sql, u.values, QStringLiteral("中止原因"), l->中止原因);
        appendAsLoaded(u.sql, u.values, QStringLiteral("合同中止日期"), dateValue(l->中止日期.value_or(QDate())));
        appendAsLoaded(u.sql, u.values, QStringLiteral("违约金处理方式"), l->违约金处理方式);
        appendAsLoaded(u.sql, u.values, QStringLiteral("违约金"), amountOrNull(l->违约金));
        appendAsLoaded(u.sql, u.values, QStringLiteral("违约金收付日期"),
                       dateValue(l->违约金收付日期.value_or(QDate())));
        // A box was ticked only for a stored 1.
        for (const auto& [column, ticked] :
             {std::pair{QStringLiteral("余款勾销"), l->余款勾销}, std::pair{QStringLiteral("合同续签"), l->合同续签}})
            u.sql += ticked ? QStringLiteral(" AND %1 = 1").arg(column)
                            : QStringLiteral(" AND (%1 IS NULL OR %1 <> 1)").arg(column);
    }
    return u;
}

// The contract's row written as ended; one that wrote nothing ends the end
// as NoRow when the row is gone, Changed when another workstation changed it.
bool storeTermination(const QSqlDatabase& db, qint64 id, const Termination& t, TerminationOutcome& out)
{
    const BoundSql u = terminationUpdate(id, t);
    Statement update(db, u.sql, u.values);
    if (!update.exec()) {
        out.error = update.error();
        return false;
    }
    if (update.rowsAffected() >= 1) return true;
    Statement probe(db, QStringLiteral("SELECT 1 FROM 合同信息 WHERE id = ?"), {id});
    if (!probe.exec()) {
        out.error = probe.error();
        return false;
    }
    const bool exists = probe.next();
    if (probe.error().isValid()) {
        out.error = probe.error();
        return false;
    }
    out.kind = exists ? TerminationOutcome::Changed : TerminationOutcome::NoRow;
    return false;
}

}  // namespace

TerminationOutcome endContract(qint64 id, const Termination& t)
{
    TerminationOutcome out;
    const QSqlDatabase db = DbConnection();
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) {
        out.error = tx.error();
        return out;
    }
    // The contract's row is held to the commit: a renewal, which holds it
    // too, is either stored before the check below or waits for the end.
    const auto held = contract::holdContractRow(db, id, QStringLiteral("合同编号, ") + kCategoryColumn);
    if (!held || !*held) {
        if (held) out.kind = TerminationOutcome::NoRow;
        else out.error = held.error();
        return out;
    }
    const QString contractNumber = (*held)->value(0).toString();
    const PlanKind plan = planOfCategory((*held)->text(QStringLiteral("合同类别")));
    if (!t.renewal && !noRenewalStored(db, id, out)) return out;
    if (t.writeOff && !writeOffUnsettled(db, plan, contractNumber, out)) return out;
    if (!storeTermination(db, id, t, out)) return out;
    if (!tx.commit()) {
        out.error = tx.error();
        return out;
    }
    out.kind = TerminationOutcome::Done;
    return out;
}

namespace {

// Whether the contract is still not renewed, in either direction: someone
// may have renewed it since the button was enabled (AlreadyRenewed).
bool notRenewedYet(const QSqlDatabase& db, qint64 id, RenewalOutcome& out)
{
    const auto links = contract::renewalLinksOf(db, id);
    if (!links) {
        out.error = links.error();
        return false;
    }
    if (!links->renewal) return true;
    out.kind = RenewalOutcome::AlreadyRenewed;
    return false;
}

// The first free number of the year under the contract numbering lock,
// taken by the caller. No value when none is free (Exhausted) or a read
// failed (its error in `out`).
std::optional<RenewalNumber> freeRenewalNumber(const QSqlDatabase& db, int year, RenewalOutcome& out)
{
    Statement highest(db, QStringLiteral("SELECT MAX(流水号) FROM 合同信息 WHERE 年份 = ?"), {year});
    if (!highest.exec()) {
        out.error = highest.error();
        return std::nullopt;
    }
    const bool got = highest.next();
    if (!got && highest.error().isValid()) {
        out.error = highest.error();
        return std::nullopt;
    }
    const qint64 top = got && !highest.value(0).isNull() ? highest.value(0).toLongLong() : 0;
    const RenewalNumber n = firstFreeRenewalNumber(
        year, top, [&](const QString& number) { return contract::contractNumberTaken(db, number, &out.error); });
    if (n.kind == RenewalNumber::Exhausted) out.kind = RenewalOutcome::Exhausted;
    if (n.kind != RenewalNumber::Free) return std::nullopt;
    return n;
}

// The old contract's term: its 合同期限, none when empty.
std::optional<qint64> termOf(const Row& o)
{
    const QVariant period = o.value(QStringLiteral("合同期限"));
    if (period.isNull()) return std::nullopt;
    return period.toLongLong();
}

// The renewal's row: the old contract's columns as they stand, a new name,
// number and term from `start`. It is signed and takes effect by the
// signing steps, as any contract does once approved.
ColumnValues renewalRow(Dialect d, const Row& o, const RenewalNumber& n, const QDate& start, const QDate& today,
                        const QString& operatorCode)
{
    const auto end = renewalEndDate(start, termOf(o), o.text(QStringLiteral("字")));

    const auto amount = centsOf(o.value(QStringLiteral("合同金额")));
    // A column the renewal takes over from the old contract as it stands.
    auto kept = [&](const QString& column) { return std::pair{column, o.value(column)}; };
    return {
        {QStringLiteral("合同编号"), n.number},
        {QStringLiteral("合同名称"), o.text(QStringLiteral("合同名称")) + QStringLiteral("(续)")},
        kept(QStringLiteral("对方单位")),
        kept(QStringLiteral("对方开户行")),
        kept(QStringLiteral("对方帐号")),
        kept(QStringLiteral("是否是合格供方")),
        kept(QStringLiteral("合格供方代码")),
        kept(QStringLiteral("合同类型")),
        {QStringLiteral("合同起始日期"), start},
        kept(QStringLiteral("合同期限")),
        kept(QStringLiteral("字")),
        {QStringLiteral("合同终止日期"), dateValue(d, end.value_or(QDate()))},
        kept(QStringLiteral("主要条款")),
        {QStringLiteral("合同金额"), amount ? QVariant(centsText(*amount)) : nullText()},
        kept(QStringLiteral("对应部门")),
        kept(QStringLiteral("签约人")),
        kept(QStringLiteral("对方签约人")),
        {QStringLiteral("合同状态"), QStringLiteral("签约中")},
        {QStringLiteral("年份"), start.year()},
        {QStringLiteral("流水号"), n.serial},
        {QStringLiteral("对应续约合同编号"), o.text(QStringLiteral("合同编号"))},
        {QStringLiteral("updatedate"), dateTimeValue(d, QDateTime(today, QTime(0, 0)))},
        {QStringLiteral("CzyDH"), operatorCode},
    };
}

}  // namespace

RenewalOutcome renewContract(const QSqlDatabase& db, qint64 oldId, const QDate& start, const QDate& today,
                             const QString& operatorCode)
{
    RenewalOutcome out;
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) {
        out.error = tx.error();
        return out;
    }
    if (!takeNumberingLock(db, contract::kContractNumberingKey, &out.error)) return out;
    // Held to the commit, so an end of the old contract on another
    // workstation sees this renewal when it checks for one.
    const auto held =
        contract::holdContractRow(db, oldId,
                                  QStringLiteral("合同编号, 对方单位, 对方开户行, 对方帐号, 是否是合格供方, "
                                                 "合格供方代码, 合同类型, 合同名称, 合同期限, 字, 主要条款, "
                                                 "合同金额, 对应部门, 签约人, 对方签约人"));
    if (!held || !*held) {
        if (held) out.kind = RenewalOutcome::NoRow;
        else out.error = held.error();
        return out;
    }
    const Row& old = **held;
    if (!notRenewedYet(db, oldId, out)) return out;
    // Stored without its end, the renewal would run for ever.
    if (renewalEndPastKept(start, termOf(old), old.text(QStringLiteral("字")))) {
        out.kind = RenewalOutcome::EndNotKept;
        return out;
    }
    const auto n = freeRenewalNumber(db, start.year(), out);
    if (!n) return out;
    const auto id =
        insertReturningIdQuiet(db, QStringLiteral("合同信息"),
                               renewalRow(dialectOf(db), old, *n, start, today, operatorCode), QStringLiteral("id"));
    if (!id) {
        out.error = id.error();
        return out;
    }
    out.id = *id;
    if (!tx.commit()) {
        out.error = tx.error();
        return out;
    }
    out.number = n->number;
    out.kind = RenewalOutcome::Done;
    return out;
}

RenewalOutcome renewContract(qint64 oldId, const QDate& start, const QDate& today, const QString& operatorCode)
{
    return renewContract(DbConnection(), oldId, start, today, operatorCode);
}

}  // namespace corvane::plans
