/*
 * Reads a contract's payment history and the reimbursement forms behind it with parameterised
 * queries through selectRowsQuiet; each function hands back the query's error unchanged when the
 * query fails. paymentHistory joins payment records to their instalments and forms, folds records
 * that share date, form, confirmation and subject into one line, and names each line's state with
 * paymentLineState. formView, formLines and approvalTrail each read one form, by number or by ID,
 * and need no earlier call. The id that formView returns is what the other two take.
 */
#include "payments/PaymentHistory.h"

#include <map>

#include "db/Sql.h"
#include "platform/Amounts.h"
#include "platform/Dates.h"

namespace corvane::payments {

namespace {

}  // namespace

// The checks run in this order, so an earlier one wins. A form that is approved, has a return date
// and is marked returned reads "出纳退回" even when a confirmation exists. One that is approved, not
// returned and unconfirmed reads "审批完成". A return date without the returned flag does not count as
// a return.
QString paymentLineState(bool approvalDated, bool approved, bool returnDated, bool returned, bool confirmed)
{
    if (!approvalDated) return QStringLiteral("审批中");
    if (!approved) return QStringLiteral("审批未通过");
    if (returnDated && returned) return QStringLiteral("出纳退回");
    if (!confirmed) return QStringLiteral("审批完成");
    return QStringLiteral("支付完成");
}

DbResult<std::vector<PaymentLine>> paymentHistory(const QString& contract, bool withVoided)
{
    QString sql = QStringLiteral(
        "SELECT r.付款日期, r.付款金额, r.凭证编号, r.支付确认单编号, r.科目代号, c.支付日期,"
        " f.审批日期, f.审批通过, f.出纳退回日期, f.出纳退回"
        " FROM 合同付款记录 r INNER JOIN 合同付款计划表 p ON r.合同付款计划ID = p.ID"
        " INNER JOIN 报销单表 f ON r.凭证编号 = f.报销单编号"
        " LEFT JOIN 报销支付确认单 c ON r.支付确认单编号 = c.报销支付单编号"
        " WHERE p.合同编号 = ?");
    // Without voided records, a record counts unless 作废 is set and nonzero.
    if (!withVoided) sql += QStringLiteral(" AND (r.作废 IS NULL OR r.作废 = 0)");
    // Ordering by date, then by record ID, fixes which record opens each line. That decides the
    // order of the lines and the 支付日期 and state each line takes.
    sql += QStringLiteral(" ORDER BY r.付款日期, r.ID");
    const auto rows = selectRowsQuiet(sql, {contract});
    if (!rows) return rows.error();
    // Summed per date, form, confirmation and subject, in the order the first record comes.
    std::vector<PaymentLine> lines;
    // Maps a line's key to its position in `lines`. The map is used only for finding; the vector
    // keeps the order in which lines were first seen.
    std::map<QString, size_t> index;
    for (const Row& r : *rows) {
        const QString date = dayText(r.value(QStringLiteral("付款日期")));
        // QChar(1) between the parts keeps "A"+"BC" apart from "AB"+"C". The last part, "N" or
        // "V", keeps a record with no confirmation from merging with one whose confirmation number
        // reads as the same text.
        const QString key = date + QChar(1) + r.text(QStringLiteral("凭证编号")) + QChar(1) +
                            r.text(QStringLiteral("支付确认单编号")) + QChar(1) + r.text(QStringLiteral("科目代号")) +
                            QChar(1) +
                            (r.isNull(QStringLiteral("支付确认单编号")) ? QStringLiteral("N") : QStringLiteral("V"));
        const auto found = index.find(key);
        if (found != index.end()) {
            // A repeated key only adds its amount, so the line keeps the 支付日期 and state of its
            // first record. For example, records of 100 and 50 with the same date, form,
            // confirmation and subject give one line of 150.
            lines[found->second].付款金额 += amountOf(r.value(QStringLiteral("付款金额")));
            continue;
        }
        PaymentLine l;
        l.付款日期 = date;
        l.付款金额 = amountOf(r.value(QStringLiteral("付款金额")));
        l.凭证编号 = r.text(QStringLiteral("凭证编号"));
        l.支付确认单编号 = r.text(QStringLiteral("支付确认单编号"));
        l.科目代号 = r.text(QStringLiteral("科目代号"));
        l.支付日期 = dayText(r.value(QStringLiteral("支付日期")));
        // A line counts as confirmed when its record names a confirmation number, whether or not
        // the LEFT JOIN found that confirmation.
        l.state = paymentLineState(!r.isNull(QStringLiteral("审批日期")), r.flag(QStringLiteral("审批通过")),
                                   !r.isNull(QStringLiteral("出纳退回日期")), r.flag(QStringLiteral("出纳退回")),
                                   !r.isNull(QStringLiteral("支付确认单编号")));
        index.emplace(key, lines.size());
        lines.push_back(l);
    }
    return lines;
}

DbResult<std::optional<FormView>> formView(const QString& number)
{
    const auto rows = selectRowsQuiet(
        QStringLiteral(
            "SELECT 报销单ID, 报销单编号, 报销费用类别, 报销类型, 付款方式, 报销日期, 制单人, 审批日期, 审批通过,"
            " 出纳退回日期, 出纳退回原因 FROM 报销单表 WHERE 报销单编号 = ?"),
        {number});
    if (!rows) return rows.error();
    // An unknown number gives an empty optional, which is kept apart from a failed query; a failed
    // query gives the error.
    if (rows->empty()) return std::optional<FormView>();
    // When the number appears more than once, only the first row is read.
    const Row& r = rows->front();
    FormView v;
    v.id = r.value(QStringLiteral("报销单ID")).toLongLong();
    v.报销单编号 = r.text(QStringLiteral("报销单编号"));
    v.报销费用类别 = r.text(QStringLiteral("报销费用类别"));
    v.报销类型 = r.text(QStringLiteral("报销类型"));
    v.付款方式 = r.text(QStringLiteral("付款方式"));
    v.报销日期 = dayText(r.value(QStringLiteral("报销日期")));
    v.制单人 = r.text(QStringLiteral("制单人"));
    v.approvalDated = !r.isNull(QStringLiteral("审批日期"));
    v.approved = r.flag(QStringLiteral("审批通过"));
    v.returnDated = !r.isNull(QStringLiteral("出纳退回日期"));
    v.出纳退回原因 = r.text(QStringLiteral("出纳退回原因"));
    return std::optional<FormView>(v);
}

DbResult<std::vector<FormLine>> formLines(qint64 formId)
{
    const auto rows = selectRowsQuiet(
        QStringLiteral("SELECT m.摘要, m.科目代号, s.科目名称, m.金额 FROM 报销单明细 m"
                       " LEFT JOIN 财务科目 s ON m.科目代号 = s.科目代号 WHERE m.报销单ID = ? ORDER BY m.ID"),
        {formId});
    if (!rows) return rows.error();
    // Column positions are looked up by name once and reused for every row.
    const ColumnPositions at(*rows);
    const int summary = at(u"摘要"), subject = at(u"科目代号"), subjectName = at(u"科目名称"), amount = at(u"金额");
    std::vector<FormLine> out;
    for (const Row& r : *rows)
        out.push_back({r.text(summary), r.text(subject), r.text(subjectName), amountOf(r.value(amount))});
    return out;
}

DbResult<std::vector<TrailRow>> approvalTrail(qint64 formId)
{
    const auto rows = selectRowsQuiet(
        QStringLiteral("SELECT d.职能部门名称, p.岗位名称, a.审批人, e.姓名, a.审批意见, a.审批日期, a.同意"
                       " FROM 岗位信息new p INNER JOIN 报销单审批 a ON p.岗位代号 = a.岗位代号"
                       " INNER JOIN 职能部门new d ON a.部门代号 = d.职能部门编号"
                       " LEFT JOIN 员工档案 e ON p.工号 = e.工号"
                       " WHERE a.报销单ID = ? ORDER BY a.审批环节序号, a.ID"),
        {formId});
    if (!rows) return rows.error();
    std::vector<TrailRow> out;
    for (const Row& r : *rows) {
        TrailRow t;
        // The department name and the post name, joined by one blank.
        t.部门 = r.text(QStringLiteral("职能部门名称")) + QLatin1Char(' ') + r.text(QStringLiteral("岗位名称"));
        // Takes the recorded approver, or the post holder's name from 员工档案 when no approver is
        // recorded.
        t.审批人 =
            r.isNull(QStringLiteral("审批人")) ? r.text(QStringLiteral("姓名")) : r.text(QStringLiteral("审批人"));
        t.审批意见 = r.text(QStringLiteral("审批意见"));
        const bool dated = !r.isNull(QStringLiteral("审批日期"));
        t.审批日期 = dated ? dayText(r.value(QStringLiteral("审批日期"))) : QStringLiteral("在审批中");
        const bool disagreed = !r.isNull(QStringLiteral("同意")) && r.value(QStringLiteral("同意")).toInt() == 0;
        // Only a 同意 that is set and equal to 0 counts as disagreement. A dated step then shows "×"
        // and an undated one shows nothing. A NULL or nonzero 同意 shows "√".
        t.同意 = disagreed ? (dated ? QStringLiteral("×") : QString()) : QStringLiteral("√");
        out.push_back(t);
    }
    return out;
}

}  // namespace corvane::payments
