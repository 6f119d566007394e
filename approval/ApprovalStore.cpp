/*
 * Reads and writes the approval tables: type settings and templates that a submission starts from,
 * the submission itself, the progress lists, and the route editor's changes. Reads go through the
 * quiet select helpers and return a DbResult holding either an error or the rows. Writes run
 * inside a Transaction and return a WriteOutcome. Each submission first claims the contract row
 * through keyCondition, so a contract that was already submitted or renumbered stores nothing, and
 * unclaimed tells the caller which case applies. columnsNamedByStore lists every table and column
 * the queries here name.
 */
#include "approval/ApprovalStore.h"

#include "db/Dialect.h"
#include "db/Schema.h"
#include "platform/Dates.h"

namespace corvane::approval {

namespace {

// The contract still without a submission, by its id, and only while it
// still carries the number its route rows are written under. A sheet never
// saved has no id, and nothing to submit.
QString keyCondition(const ContractKey& c, QVariantList& values)
{
    // The caller's values for the SET part are already in the list. These two are appended, so the
    // placeholders bind in the order the SQL lists them.
    values << c.id.value_or(0) << c.number;
    return QStringLiteral(" WHERE id = ? AND 合同编号 = ? AND 提交日期 IS NULL");
}

WriteOutcome unclaimed(const QSqlDatabase& db, const ContractKey& c)
{
    // Passes the same id and number to contract::unclaimed, which gives the outcome when the claim
    // updated no row.
    return contract::unclaimed(db, {c.id.value_or(0), c.number});
}

}  // namespace

DbResult<std::optional<TypeSettings>> typeSettings(const QString& typeCode)
{
    const auto r = selectFirstQuiet(
        QStringLiteral("SELECT 单级流转, 部门主管审批 FROM 合同类型 WHERE 合同类型编号 = ?"), {typeCode});
    if (!r) return r.error();
    // A type that is not found gives an empty optional. That is kept apart from a read error.
    if (r->count() == 0) return std::optional<TypeSettings>();
    return std::optional<TypeSettings>(
        TypeSettings{r->flag(QStringLiteral("单级流转")), r->flag(QStringLiteral("部门主管审批"))});
}

DbResult<std::optional<HeadPost>> headPostOf(const QString& departmentCode)
{
    const auto r = selectFirstQuiet(
        QStringLiteral(
            "SELECT 岗位信息new.岗位代号, 岗位信息new.岗位名称, 员工档案.姓名 FROM 岗位信息new"
            " LEFT JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
            " WHERE 岗位信息new.职能部门代号 = ? AND 岗位信息new.部门主管 = 1 AND 岗位信息new.终止日期 IS NULL"
            " ORDER BY 岗位信息new.岗位代号"),
        {departmentCode});
    if (!r) return r.error();
    if (r->count() == 0) return std::optional<HeadPost>();
    // Only the first row counts, ordered by post code, so among several live heads the lowest code
    // wins. 姓名 is NULL through the LEFT JOIN when no employee holds the post.
    return std::optional<HeadPost>(HeadPost{r->text(0), r->text(1), r->text(2)});
}

DbResult<std::vector<TemplateStep>> templateSteps(const QString& typeCode)
{
    const auto rows =
        selectRowsQuiet(QStringLiteral("SELECT 部门编号, 岗位编号, 决策权, 环节序号 FROM 合同类型流转路径设置"
                                       " WHERE 合同类型编号 = ? ORDER BY 环节序号, ID"),
                        {typeCode});
    if (!rows) return rows.error();
    // Column positions are looked up once, outside the loop, not by name on every row.
    const ColumnPositions at(*rows);
    const int department = at(u"部门编号"), post = at(u"岗位编号"), decides = at(u"决策权"), step = at(u"环节序号");
    std::vector<TemplateStep> out;
    for (const Row& r : *rows)
        out.push_back({r.text(department), r.text(post), r.flag(decides), r.value(step).toInt()});
    return out;
}

DbResult<std::vector<ProposedStep>> proposedSteps(const QString& typeCode)
{
    // The inner joins drop any template step whose post or department no longer has a row in its
    // table. Only the holder's name may be missing.
    const auto rows =
        selectRowsQuiet(QStringLiteral("SELECT P.部门编号, D.职能部门名称, P.岗位编号, G.岗位名称, E.姓名, P.决策权"
                                       " FROM 合同类型流转路径设置 P"
                                       " INNER JOIN 合同类型 T ON P.合同类型编号 = T.合同类型编号"
                                       " INNER JOIN 岗位信息new G ON P.岗位编号 = G.岗位代号"
                                       " INNER JOIN 职能部门new D ON P.部门编号 = D.职能部门编号"
                                       " LEFT JOIN 员工档案 E ON G.工号 = E.工号"
                                       " WHERE T.合同类型编号 = ? ORDER BY P.环节序号, P.ID"),
                        {typeCode});
    if (!rows) return rows.error();
    std::vector<ProposedStep> out;
    for (const Row& r : *rows)
        out.push_back({r.text(QStringLiteral("部门编号")), r.text(QStringLiteral("职能部门名称")),
                       r.text(QStringLiteral("岗位编号")), r.text(QStringLiteral("岗位名称")),
                       r.text(QStringLiteral("姓名")), r.flag(QStringLiteral("决策权"))});
    return out;
}

DbResult<std::optional<QString>> setupValue(const QString& code)
{
    const auto r = selectFirstQuiet(QStringLiteral("SELECT Value FROM SystemSetup WHERE Code = ?"), {code});
    if (!r) return r.error();
    if (r->count() == 0) return std::optional<QString>();
    return std::optional<QString>(r->text(0));
}

DbResult<std::vector<PostEntry>> postsOf(const QString& departmentCode, bool activeOnly)
{
    // activeOnly lists live posts only, with NULL in place of a holder's name. Otherwise every
    // post of the department is listed, ended ones included, with its holder's name.
    const QString sql = activeOnly
                            ? QStringLiteral(
                                  "SELECT DISTINCT A.岗位代号, A.岗位名称, NULL FROM 岗位信息new A"
                                  " INNER JOIN 职能部门new B ON A.职能部门代号 = B.职能部门编号"
                                  " WHERE B.职能部门编号 = ? AND A.终止日期 IS NULL ORDER BY A.岗位代号")
                            : QStringLiteral(
                                  "SELECT 岗位信息new.岗位代号, 岗位信息new.岗位名称, 员工档案.姓名 FROM 岗位信息new"
                                  " LEFT JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
                                  " WHERE 岗位信息new.职能部门代号 = ? ORDER BY 岗位信息new.岗位代号");
    const auto rows = selectRowsQuiet(sql, {departmentCode});
    if (!rows) return rows.error();
    std::vector<PostEntry> out;
    for (const Row& r : *rows) out.push_back({r.text(0), r.text(1), r.text(2)});
    return out;
}

// ---- Submission

WriteOutcome approveDirectly(const QSqlDatabase& db, const ContractKey& contract, const QDate& today)
{
    Transaction tx(db);
    if (!tx.isActive()) return WriteOutcome::failure(tx.error());
    // Bound in SET order: 提交日期, 合同状态, 流转结束日期. keyCondition then appends the id and number.
    QVariantList values{dateValue(dialectOf(db), today), contract::审批通过, dateValue(dialectOf(db), today)};
    const QString sql =
        QStringLiteral("UPDATE 合同信息 SET 提交日期 = ?, 合同状态 = ?, 流转结束日期 = ?, 流转通过 = 1") +
        keyCondition(contract, values);
    Statement claim(db, sql, values);
    if (!claim.exec()) return WriteOutcome::failure(claim.error());
    // The claim found no row, so nothing more is written and the transaction is left without a
    // commit.
    if (claim.rowsAffected() < 1) return unclaimed(db, contract);
    if (!tx.commit()) return WriteOutcome::failure(tx.error());
    return WriteOutcome::of(WriteOutcome::Done);
}

WriteOutcome approveDirectly(const ContractKey& contract, const QDate& today)
{
    // The same write on the program's default connection.
    return approveDirectly(DbConnection(), contract, today);
}

WriteOutcome submitCountersign(const QSqlDatabase& db, const CountersignSubmission& s)
{
    const Dialect d = dialectOf(db);
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) return WriteOutcome::failure(tx.error());
    // The claim comes first: a second workstation submitting the same
    // contract finds it taken and stores nothing.
    QVariantList values{dateTimeValue(d, s.now), QStringLiteral("审批中")};
    Statement claim(db,
                    QStringLiteral("UPDATE 合同信息 SET 提交日期 = ?, 合同状态 = ?") + keyCondition(s.contract, values),
                    values);
    if (!claim.exec()) return WriteOutcome::failure(claim.error());
    // Nothing has been written apart from the claim at this point, and returning without a commit
    // leaves even that uncommitted.
    if (claim.rowsAffected() < 1) return unclaimed(db, s.contract);

    for (const CountersignStep& step : s.steps) {
        const auto routed = insertQuiet(db, QStringLiteral("合同实际流转路径设置"),
                                        {{QStringLiteral("合同编号"), s.contract.number},
                                         {QStringLiteral("部门编号"), step.部门编号},
                                         {QStringLiteral("岗位编号"), step.岗位编号},
                                         {QStringLiteral("决策权"), step.决策权},
                                         {QStringLiteral("环节序号"), s.parallel ? 0 : step.环节序号},
                                         {QStringLiteral("单级流转"), s.parallel ? 1 : 0}});
        if (!routed) return WriteOutcome::failure(routed.error());
    }
    // Every step receives a parallel route at once; a sequential one goes to
    // its first step only.
    const size_t due = s.parallel ? s.steps.size() : std::min<size_t>(1, s.steps.size());
    for (size_t i = 0; i < due; ++i) {
        const CountersignStep& step = s.steps[i];
        const auto delivered = insertQuiet(db, QStringLiteral("合同流转信息表"),
                                           {{QStringLiteral("合同编号"), s.contract.number},
                                            {QStringLiteral("环节序号"), s.parallel ? 0 : 1},
                                            {QStringLiteral("部门编号"), step.部门编号},
                                            {QStringLiteral("岗位编号"), step.岗位编号},
                                            {QStringLiteral("决策权"), step.决策权}});
        if (!delivered) return WriteOutcome::failure(delivered.error());
    }
    if (!tx.commit()) return WriteOutcome::failure(tx.error());
    return WriteOutcome::of(WriteOutcome::Done);
}

WriteOutcome submitCountersign(const CountersignSubmission& s) { return submitCountersign(DbConnection(), s); }

// ---- Progress lists

DbResult<std::vector<Delivery>> deliveriesOf(const QString& documentNumber)
{
    // Deliveries are sorted by 顺序. Within one 顺序, appended steps come in descending 附加顺序, then by
    // UniqueID.
    const auto rows =
        selectRowsQuiet(QStringLiteral("SELECT D.职能部门名称, G.岗位名称, R.姓名 AS 查阅人姓名, H.姓名 AS 持有人姓名, "
                                       "X.回复日期, X.回复内容, X.是否同意,"
                                       " X.附加顺序, X.公开"
                                       " FROM XZ文件流转情况 X"
                                       " INNER JOIN 职能部门new D ON X.部门 = D.职能部门编号"
                                       " LEFT OUTER JOIN 员工档案 R ON X.查阅人 = R.工号"
                                       " INNER JOIN 岗位信息new G ON X.岗位 = G.岗位代号"
                                       " LEFT OUTER JOIN 员工档案 H ON G.工号 = H.工号"
                                       " WHERE X.文件ID IN (SELECT UniqueID FROM XZ文件记录 WHERE 编号 = ?)"
                                       " ORDER BY X.顺序, X.附加顺序 DESC, X.UniqueID"),
                        {documentNumber});
    if (!rows) return rows.error();
    std::vector<Delivery> out;
    for (const Row& r : *rows) {
        Delivery d;
        d.部门名称 = r.text(QStringLiteral("职能部门名称"));
        d.岗位名称 = r.text(QStringLiteral("岗位名称"));
        d.查阅人姓名 = r.text(QStringLiteral("查阅人姓名"));
        d.持有人姓名 = r.text(QStringLiteral("持有人姓名"));
        // The date is turned into text here, so an unanswered delivery has an empty 回复日期, which
        // deliveryCells reads as "no verdict".
        d.回复日期 = dateText(r.value(QStringLiteral("回复日期")));
        d.回复内容 = r.text(QStringLiteral("回复内容"));
        d.同意 = r.flag(QStringLiteral("是否同意"));
        // Only the nullness of 附加顺序 matters. listed() uses it to hide appended steps that are not
        // public.
        d.hasAppendedOrder = !r.isNull(QStringLiteral("附加顺序"));
        d.公开 = r.flag(QStringLiteral("公开"));
        out.push_back(d);
    }
    return out;
}

DbResult<std::vector<CountersignRecord>> countersignRecordsOf(const QString& contractNumber)
{
    const auto rows = selectRowsQuiet(
        QStringLiteral(
            "SELECT D.职能部门名称, G.岗位名称, C.审批人, E.姓名, C.日期, C.意见, C.同意 FROM 合同流转信息表 C"
            " INNER JOIN 职能部门new D ON C.部门编号 = D.职能部门编号"
            " INNER JOIN 岗位信息new G ON C.岗位编号 = G.岗位代号"
            " LEFT JOIN 员工档案 E ON G.工号 = E.工号"
            " WHERE C.合同编号 = ? ORDER BY C.环节序号, C.ID"),
        {contractNumber});
    if (!rows) return rows.error();
    std::vector<CountersignRecord> out;
    for (const Row& r : *rows) {
        CountersignRecord c{r.text(QStringLiteral("职能部门名称")),
                            r.text(QStringLiteral("岗位名称")),
                            r.text(QStringLiteral("审批人")),
                            r.text(QStringLiteral("姓名")),
                            dateText(r.value(QStringLiteral("日期"))),
                            r.text(QStringLiteral("意见")),
                            {}};
        // A NULL 同意 leaves the optional without a value, which countersignCells shows as no
        // verdict.
        if (!r.isNull(QStringLiteral("同意"))) c.同意 = r.flag(QStringLiteral("同意"));
        out.push_back(c);
    }
    return out;
}

// ---- Route editor

namespace {
// A department without a superior link still passes the WHERE, because its joined L columns are
// all NULL.
const QString kLinks = QStringLiteral(
    "SELECT D.职能部门编号, D.职能部门名称, L.上级部门编号, D.发票领用 FROM 职能部门new D"
    " LEFT JOIN 上级部门new L ON D.职能部门编号 = L.职能部门编号"
    " WHERE L.终止日期 IS NULL AND D.终止日期 IS NULL");
// COALESCE sorts a department's row without a superior ahead of its linked rows.
const QString kLinksOrder = QStringLiteral(" ORDER BY D.职能部门编号, COALESCE(L.上级部门编号, '')");

// The links kLinks gives, narrowed by `condition`, one by one. Unnarrowed it
// is every department of the company, read as a long read: through Qt's
// driver every column of every row became a value first, half as much again
// as the engine's own reading of them.
DbError readLinks(const QString& condition, const QVariantList& values,
                  const std::function<void(const DepartmentLink&)>& row)
{
    Statement st(kLinks + condition + kLinksOrder, values);
    // longRead is used only for the unnarrowed, company-wide read.
    if (condition.isEmpty()) st.longRead();
    if (!st.exec()) return st.error();
    const ColumnPositions at(st);
    const int code = at(u"职能部门编号"), name = at(u"职能部门名称"), superior = at(u"上级部门编号"),
              invoices = at(u"发票领用");
    // A single link object is reused and overwritten on every row. A callback must copy what it
    // keeps, as departmentLinksOf does.
    DepartmentLink link;
    while (st.next()) {
        link.code = st.value(code).toString();
        link.name = st.value(name).toString();
        link.superior = st.value(superior).toString();
        // Only the value 1 counts as invoice use. NULL and any other number read as false.
        link.发票领用 = st.value(invoices).toInt() == 1;
        row(link);
    }
    // Checked after the loop as well, so an error raised while stepping through rows is not lost.
    return st.error();
}
}  // namespace

DbError readDepartmentLinks(const std::function<void(const DepartmentLink&)>& row) { return readLinks({}, {}, row); }

DbResult<std::vector<DepartmentLink>> departmentLinksOf(const QString& code)
{
    std::vector<DepartmentLink> out;
    const DbError error = readLinks(QStringLiteral(" AND D.职能部门编号 = ?"), {code},
                                    [&](const DepartmentLink& link) { out.push_back(link); });
    // A valid DbError means the read failed, and the rows gathered so far are discarded.
    if (error.isValid()) return error;
    return out;
}

DbResult<std::vector<RouteRow>> routeOf(const QString& contractNumber)
{
    const auto rows = selectRowsQuiet(
        QStringLiteral(
            "SELECT P.ID, P.部门编号, D.职能部门名称, P.岗位编号, G.岗位名称, P.决策权, P.环节序号, P.单级流转"
            " FROM 合同实际流转路径设置 P"
            " INNER JOIN 职能部门new D ON P.部门编号 = D.职能部门编号"
            " INNER JOIN 岗位信息new G ON P.岗位编号 = G.岗位代号"
            " WHERE P.合同编号 = ? ORDER BY P.环节序号, P.ID"),
        {contractNumber});
    if (!rows) return rows.error();
    std::vector<RouteRow> out;
    // ID is kept so the editor's delete and swap functions can name the exact row.
    for (const Row& r : *rows)
        out.push_back({r.value(QStringLiteral("ID")).toLongLong(), r.text(QStringLiteral("部门编号")),
                       r.text(QStringLiteral("职能部门名称")), r.text(QStringLiteral("岗位编号")),
                       r.text(QStringLiteral("岗位名称")), r.flag(QStringLiteral("决策权")),
                       r.value(QStringLiteral("环节序号")).toInt(), r.flag(QStringLiteral("单级流转"))});
    return out;
}

DbResult<std::optional<bool>> routeKind(const QString& contractNumber)
{
    const auto r = selectFirstQuiet(
        QStringLiteral("SELECT 单级流转 FROM 合同实际流转路径设置 WHERE 合同编号 = ? ORDER BY ID"), {contractNumber});
    if (!r) return r.error();
    if (r->count() == 0) return std::optional<bool>();
    // The route's first stored row, by ID, decides the kind. A NULL 单级流转 reads as sequential, and
    // a contract with no route gives an empty optional.
    return std::optional<bool>(!r->value(0).isNull() && r->value(0).toInt() != 0);
}

AddedStep addRouteStep(const contract::OpenedContract& contract, const QString& department, const QString& post,
                       bool decides, bool parallel)
{
    AddedStep out;
    Transaction tx(Transaction::Write);
    if (!tx.isActive()) {
        out.outcome = WriteOutcome::failure(tx.error());
        return out;
    }
    DbError held;
    const QString& contractNumber = contract.number;
    // The contract is held before any read or insert. If it is gone the result is NoRow, and a
    // failed hold passes its error on.
    switch (contract::holdContract(DbConnection(), contract, &held)) {
    case contract::ContractHold::Held: break;
    case contract::ContractHold::Gone: out.outcome = WriteOutcome::of(WriteOutcome::NoRow); return out;
    case contract::ContractHold::Failed: out.outcome = WriteOutcome::failure(held); return out;
    }
    if (!parallel) {
        // After the last stored step, whatever the list shows.
        Statement last(QStringLiteral("SELECT MAX(环节序号) FROM 合同实际流转路径设置 WHERE 合同编号 = ?"),
                       {contractNumber});
        if (!last.exec()) {
            out.outcome = WriteOutcome::failure(last.error());
            return out;
        }
        // Example: no stored steps makes MAX return NULL, so the new step is 1. A highest step of
        // 3 makes it 4.
        out.环节序号 = (last.next() && !last.value(0).isNull() ? last.value(0).toInt() : 0) + 1;
        // next() may fail without exec failing, so the statement's error is checked again here.
        if (last.error().isValid()) {
            out.outcome = WriteOutcome::failure(last.error());
            return out;
        }
    }
    const auto id = insertReturningIdQuiet(DbConnection(), QStringLiteral("合同实际流转路径设置"),
                                           {{QStringLiteral("合同编号"), contractNumber},
                                            {QStringLiteral("部门编号"), department},
                                            {QStringLiteral("岗位编号"), post},
                                            {QStringLiteral("决策权"), decides ? 1 : 0},
                                            {QStringLiteral("环节序号"), out.环节序号},
                                            {QStringLiteral("单级流转"), parallel ? 1 : 0}},
                                           QStringLiteral("ID"));
    if (!id) {
        out.outcome = WriteOutcome::failure(id.error());
        return out;
    }
    out.id = *id;
    // A parallel step is delivered at once into 合同流转信息表 with 环节序号 0, as submitCountersign does for
    // a parallel route. A sequential step gets no delivery here.
    if (parallel) {
        const auto delivered = insertQuiet(DbConnection(), QStringLiteral("合同流转信息表"),
                                           {{QStringLiteral("合同编号"), contractNumber},
                                            {QStringLiteral("环节序号"), 0},
                                            {QStringLiteral("部门编号"), department},
                                            {QStringLiteral("岗位编号"), post},
                                            {QStringLiteral("决策权"), decides ? 1 : 0}});
        if (!delivered) {
            out.outcome = WriteOutcome::failure(delivered.error());
            return out;
        }
    }
    if (!tx.commit()) {
        out.outcome = WriteOutcome::failure(tx.error());
        return out;
    }
    out.outcome = WriteOutcome::of(WriteOutcome::Done);
    return out;
}

WriteOutcome deleteParallelStep(qint64 id, const QString& contractNumber, const QString& post)
{
    Transaction tx;
    if (!tx.isActive()) return WriteOutcome::failure(tx.error());
    Statement route(QStringLiteral("DELETE FROM 合同实际流转路径设置 WHERE ID = ? AND 合同编号 = ?"),
                    {id, contractNumber});
    if (!route.exec()) return WriteOutcome::failure(route.error());
    // The row is already gone or belongs to another contract, so nothing else is deleted.
    if (route.rowsAffected() < 1) return WriteOutcome::of(WriteOutcome::NoRow);
    // A decision already recorded stays as history.
    Statement records(QStringLiteral("DELETE FROM 合同流转信息表 WHERE 合同编号 = ? AND 岗位编号 = ?"
                                     " AND 日期 IS NULL AND 同意 IS NULL"),
                      {contractNumber, post});
    if (!records.exec()) return WriteOutcome::failure(records.error());
    if (!tx.commit()) return WriteOutcome::failure(tx.error());
    return WriteOutcome::of(WriteOutcome::Done);
}

WriteOutcome deleteSequentialStep(qint64 id, const QString& contractNumber, int order)
{
    Transaction tx;
    if (!tx.isActive()) return WriteOutcome::failure(tx.error());
    Statement route(QStringLiteral("DELETE FROM 合同实际流转路径设置 WHERE ID = ? AND 合同编号 = ? AND 环节序号 = ?"),
                    {id, contractNumber, order});
    if (!route.exec()) return WriteOutcome::failure(route.error());
    if (route.rowsAffected() < 1) return WriteOutcome::of(WriteOutcome::NoRow);
    // Later steps close the gap. Example: deleting step 2 of 1–4 renumbers 3 and 4 as 2 and 3.
    Statement later(
        QStringLiteral("UPDATE 合同实际流转路径设置 SET 环节序号 = 环节序号 - 1 WHERE 合同编号 = ? AND 环节序号 > ?"),
        {contractNumber, order});
    if (!later.exec()) return WriteOutcome::failure(later.error());
    if (!tx.commit()) return WriteOutcome::failure(tx.error());
    return WriteOutcome::of(WriteOutcome::Done);
}

WriteOutcome swapSteps(qint64 id, int order, qint64 otherId, int otherOrder)
{
    Transaction tx;
    if (!tx.isActive()) return WriteOutcome::failure(tx.error());
    // Each row moves from its own number to the other's. Example: ID 10 at 2 and ID 11 at 3 end
    // with 10 at 3 and 11 at 2.
    const std::pair<qint64, std::pair<int, int>> moves[] = {{id, {order, otherOrder}}, {otherId, {otherOrder, order}}};
    for (const auto& [rowId, numbers] : moves) {
        Statement move(QStringLiteral("UPDATE 合同实际流转路径设置 SET 环节序号 = ? WHERE ID = ? AND 环节序号 = ?"),
                       {numbers.second, rowId, numbers.first});
        if (!move.exec()) return WriteOutcome::failure(move.error());
        // The WHERE on the old number means a row already moved or renumbered matches nothing. The
        // swap then stops as NoRow without committing.
        if (move.rowsAffected() < 1) return WriteOutcome::of(WriteOutcome::NoRow);
    }
    if (!tx.commit()) return WriteOutcome::failure(tx.error());
    return WriteOutcome::of(WriteOutcome::Done);
}

// Gives, as pairs built with schema::columnAdder, each table and column that this file's queries
// name. Adding a column to a query means adding it here too.
std::vector<std::pair<QString, QString>> columnsNamedByStore()
{
    std::vector<std::pair<QString, QString>> out;
    const auto add = schema::columnAdder(out);
    add("合同类型", {"合同类型编号", "单级流转", "部门主管审批"});
    add("合同类型流转路径设置", {"ID", "合同类型编号", "部门编号", "岗位编号", "决策权", "环节序号", "单级流转"});
    add("岗位信息new", {"岗位代号", "岗位名称", "职能部门代号", "工号", "部门主管", "终止日期"});
    add("员工档案", {"工号", "姓名"});
    add("职能部门new", {"职能部门编号", "职能部门名称", "终止日期", "发票领用"});
    add("上级部门new", {"职能部门编号", "上级部门编号", "终止日期"});
    add("SystemSetup", {"Code", "Value"});
    add("合同信息", {"id", "合同编号", "提交日期", "合同状态", "流转结束日期", "流转通过"});
    add("合同实际流转路径设置", {"ID", "合同编号", "部门编号", "岗位编号", "决策权", "环节序号", "单级流转"});
    add("合同流转信息表",
        {"ID", "合同编号", "环节序号", "部门编号", "岗位编号", "决策权", "审批人", "意见", "同意", "日期"});
    add("XZ文件记录", {"UniqueID", "编号"});
    add("XZ文件流转情况", {"文件ID", "UniqueID", "部门", "岗位", "顺序", "回复内容", "回复日期", "是否查阅", "附加顺序",
                           "公开", "是否同意", "查阅人"});
    return out;
}

}  // namespace corvane::approval
