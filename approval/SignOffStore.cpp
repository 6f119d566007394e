#include "approval/SignOffStore.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "contracts/ContractStates.h"
#include "db/Dialect.h"
#include "db/Schema.h"
#include "platform/Amounts.h"
#include "platform/Dates.h"

namespace corvane::approval {

namespace {

SignOffResult failedResult(const DbError& e)
{
    SignOffResult out;
    out.outcome = WriteOutcome::failure(e);
    return out;
}

const QString kSetupFlag = QStringLiteral("合同同步");

// The sign-off document of the submission, sent to nobody yet.
ColumnValues signOffDocumentRow(Dialect d, const SignOffSubmission& s, const QDate& day, const QString& number,
                                qint64 serial, const QString& urgency)
{
    const QString content = fillDocumentNumber(s.signOff, number) + s.plan;
    return {
        {QStringLiteral("文头"), kSignOffPrefix},
        {QStringLiteral("年"), day.year()},
        {QStringLiteral("月"), day.month()},
        {QStringLiteral("日"), day.day()},
        {QStringLiteral("编号"), number},
        {QStringLiteral("流水号"), serial},
        {QStringLiteral("文件类型"), QStringLiteral("合同会签")},
        {QStringLiteral("审批文件"), 1},
        {QStringLiteral("是否通知"), 0},
        {QStringLiteral("是否公告"), 0},
        {QStringLiteral("文件标题"), s.文件标题},
        {QStringLiteral("模板类型"), QStringLiteral("HTML")},
        {QStringLiteral("文件内容"), documentBytes(content)},
        {QStringLiteral("部门"), s.部门},
        {QStringLiteral("岗位"), s.岗位},
        {QStringLiteral("是否回复"), 0},
        {QStringLiteral("是否发送"), 0},
        {QStringLiteral("是否作废"), 0},
        {QStringLiteral("是否结束"), 0},
        {QStringLiteral("拟稿人"), s.工号},
        {QStringLiteral("拟稿日期"), dateValue(d, s.now.date())},
        {QStringLiteral("紧急程度"), urgency},
        {QStringLiteral("流转类型"), s.多级流转 ? QStringLiteral("多级") : QStringLiteral("单级")},
        {QStringLiteral("允许修改"), 0},
        {QStringLiteral("对应合同编号"), s.contract.number},
        {QStringLiteral("CzyDH"), s.工号},
        {QStringLiteral("updatedate"), dateTimeValue(d, s.now)},
    };
}

}  // namespace

DbResult<std::vector<PlanInstalment>> planInstalmentsOf(const QString& contractNumber, bool receipts)
{
    const QString sql = receipts ? QStringLiteral(
                                       "SELECT 收款日期, 收款金额, 收款条件 FROM 合同收款计划表"
                                       " WHERE 合同编号 = ? ORDER BY 收款日期, ID")
                                 : QStringLiteral(
                                       "SELECT 付款日期, 付款金额, 付款条件 FROM 合同付款计划表"
                                       " WHERE 合同编号 = ? ORDER BY 付款日期, ID");
    const auto rows = selectRowsQuiet(sql, {contractNumber});
    if (!rows) return rows.error();
    std::vector<PlanInstalment> out;
    for (const Row& r : *rows) {
        PlanInstalment i;
        if (!r.value(0).isNull()) {
            const QDate d = toDate(r.value(0));
            if (d.isValid()) i.日期 = d;
        }
        i.金额 = centsOf(r.value(1));
        i.条件 = r.text(2);
        out.push_back(i);
    }
    return out;
}

DbResult<QString> defaultUrgency(const QSqlDatabase& db)
{
    const auto v = selectValueQuiet(
        db, dialect::selectTop(dialectOf(db), 1,
                               QStringLiteral("紧急程度 FROM XZ紧急程度"
                                              " WHERE 序 IN (SELECT MIN(序) FROM XZ紧急程度) ORDER BY 紧急程度")));
    if (!v) return v.error();
    return v->isNull() ? QString() : v->toString();
}

namespace {

// The contract is held from before its papers are taken to the claim: an
// attachment added or deleted meanwhile on another workstation waits for
// the submission, and then finds the contract submitted.
// By its id, as the claim below finds it: a contract deleted meanwhile, or
// one that took its number since, is Gone and nothing is written.
WriteOutcome holdContract(const QSqlDatabase& db, const ContractKey& contract)
{
    DbError error;
    switch (contract::holdContract(db, {contract.id.value_or(0), contract.number}, &error)) {
    case contract::ContractHold::Held: return WriteOutcome::of(WriteOutcome::Done);
    case contract::ContractHold::Gone: return WriteOutcome::of(WriteOutcome::Gone);
    case contract::ContractHold::Failed: break;
    }
    return WriteOutcome::failure(error);
}

// 年, 月 and 日 carry the server's date, whatever the workstation's clock says.
DbResult<QDate> serverDay(const QSqlDatabase& db)
{
    const auto v = selectValueQuiet(
        db, QStringLiteral("SELECT ") + dialect::serverToday(dialectOf(db)) + QStringLiteral(" AS 系统时间"));
    if (!v) return v.error();
    const QDate day = toDate(*v);
    if (!day.isValid()) return DbError{0, QStringLiteral("无法读取服务器日期")};
    return day;
}

struct SignOffNumber {
    QString number;
    qint64 serial = 0;
};
// One above the highest serial, stepped on while taken; under the numbering lock.
DbResult<SignOffNumber> nextSignOffNumber(const QSqlDatabase& db)
{
    const auto highest =
        selectValueQuiet(db, QStringLiteral("SELECT MAX(流水号) FROM XZ文件记录 WHERE 文头 = ?"), {kSignOffPrefix});
    if (!highest) return highest.error();
    SignOffNumber n{QString(), highest->isNull() ? 1 : highest->toLongLong() + 1};
    for (;;) {
        n.number = signOffNumber(n.serial);
        const auto taken =
            selectValueQuiet(db, QStringLiteral("SELECT COUNT(*) FROM XZ文件记录 WHERE 编号 = ?"), {n.number});
        if (!taken) return taken.error();
        if (taken->toLongLong() == 0) return n;
        ++n.serial;
    }
}

// 行政文件附件: the bytes go from table to table without passing through here.
DbError copyAttachments(const QSqlDatabase& db, const SignOffSubmission& s, qint64 documentId, const QVariant& now)
{
    const auto attachments =
        selectRowsQuiet(db, QStringLiteral("SELECT ID, 名称 FROM 合同信息附件 WHERE 合同ID = ? ORDER BY ID"),
                        {s.contract.id.value_or(-1)});
    if (!attachments) return attachments.error();
    for (const Row& a : *attachments) {
        const auto [title, extension] = splitAttachmentName(a.text(1));
        const auto copied = executeQuiet(
            db,
            QStringLiteral(
                "INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容, 模板附件, 编辑人, CzyDH, updatedate)"
                " VALUES (?, ?, ?, (SELECT 附件 FROM 合同信息附件 WHERE ID = ?), ?, ?, ?, ?)"),
            {documentId, title, extension, a.value(0), 0, s.工号, s.工号, now});
        if (!copied) return copied.error();
    }
    return {};
}

// The document's route, then its first deliveries: a sequential route
// reaches its first step now, a parallel one every step.
DbError routeAndDeliver(const QSqlDatabase& db, const SignOffSubmission& s, qint64 documentId, const QVariant& today)
{
    for (const RouteStep& step : s.steps) {
        const auto routed = insertQuiet(db, QStringLiteral("XZ文件流转路径"),
                                        {{QStringLiteral("文件ID"), documentId},
                                         {QStringLiteral("部门"), step.部门编号},
                                         {QStringLiteral("岗位"), step.岗位编号},
                                         {QStringLiteral("顺序"), s.多级流转 ? step.环节序号 : 0},
                                         {QStringLiteral("是否主送"), step.决策权}});
        if (!routed) return routed.error();
    }
    const size_t due = s.多级流转 ? 1 : s.steps.size();
    for (size_t i = 0; i < due; ++i) {
        const RouteStep& step = s.steps[i];
        const auto delivered = insertQuiet(db, QStringLiteral("XZ文件流转情况"),
                                           {{QStringLiteral("文件ID"), documentId},
                                            {QStringLiteral("部门"), step.部门编号},
                                            {QStringLiteral("岗位"), step.岗位编号},
                                            {QStringLiteral("顺序"), s.多级流转 ? step.环节序号 : 0},
                                            {QStringLiteral("是否主送"), step.决策权},
                                            {QStringLiteral("是否查阅"), 0},
                                            {QStringLiteral("送达时间"), today},
                                            {QStringLiteral("CZYDH"), s.工号},
                                            {QStringLiteral("updatedate"), today}});
        if (!delivered) return delivered.error();
    }
    return {};
}

DbError sendDocument(const QSqlDatabase& db, qint64 documentId, const QVariant& now)
{
    const auto sent = executeQuiet(
        db, QStringLiteral("UPDATE XZ文件记录 SET 是否发送 = 1, 发送日期 = ? WHERE UniqueID = ?"), {now, documentId});
    if (!sent) return sent.error();
    if (*sent < 1) return {0, QStringLiteral("会签单已不存在")};
    return {};
}

// The claim: rows written; a contract submitted meanwhile keeps its own
// road and is not written (0).
DbResult<int> claimContract(const QSqlDatabase& db, const ContractKey& contract, const QString& number,
                            const QVariant& now)
{
    QVariantList values{number, now, contract::审批中};
    const QString claim = QStringLiteral(
        "UPDATE 合同信息 SET 行政审批编号 = ?, 提交日期 = ?, 合同状态 = ?"
        " WHERE id = ? AND 合同编号 = ? AND 提交日期 IS NULL");
    values << contract.id.value_or(0) << contract.number;
    return executeQuiet(db, claim, values);
}

}  // namespace

SignOffResult writeSignOff(const QSqlDatabase& db, const SignOffSubmission& s)
{
    const Dialect d = dialectOf(db);
    DbError error;
    if (s.steps.empty()) return failedResult({0, QStringLiteral("合同审批路径为空")});
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) return failedResult(tx.error());
    if (!takeNumberingLock(db, kSignOffNumberingKey, &error)) return failedResult(error);
    SignOffResult out;
    out.outcome = holdContract(db, s.contract);
    if (!out.outcome.done()) return out;
    const auto day = serverDay(db);
    if (!day) return failedResult(day.error());
    const auto numbered = nextSignOffNumber(db);
    if (!numbered) return failedResult(numbered.error());
    const auto urgency = defaultUrgency(db);
    if (!urgency) return failedResult(urgency.error());

    const QVariant now = dateTimeValue(d, s.now);
    const auto documentId = insertReturningIdQuiet(
        db, QStringLiteral("XZ文件记录"), signOffDocumentRow(d, s, *day, numbered->number, numbered->serial, *urgency),
        QStringLiteral("UniqueID"));
    if (!documentId) return failedResult(documentId.error());
    error = copyAttachments(db, s, *documentId, now);
    if (!error.isValid()) error = routeAndDeliver(db, s, *documentId, dateValue(d, s.now.date()));
    if (!error.isValid()) error = sendDocument(db, *documentId, now);
    if (error.isValid()) return failedResult(error);

    const auto claimed = claimContract(db, s.contract, numbered->number, now);
    if (!claimed) return failedResult(claimed.error());
    if (*claimed < 1) {
        out.outcome = WriteOutcome::of(WriteOutcome::NoRow);
        return out;
    }
    if (!tx.commit()) return failedResult(tx.error());
    out.outcome = WriteOutcome::of(WriteOutcome::Done);
    out.number = numbered->number;
    out.documentId = *documentId;
    return out;
}

SignOffResult writeSignOff(const SignOffSubmission& s) { return writeSignOff(DbConnection(), s); }

// ---- Synchronisation

namespace {

// The server's time now, as the claim's time is kept: the workstations'
// clocks may differ by more than a run takes.
QString claimTimeNow(const QSqlDatabase& db) { return dialect::serverNowText(dialectOf(db), 0); }

// The claim's time row set to the server's time now, added when missing.
bool stampClaimTime(const QSqlDatabase& db, DbError* error)
{
    auto written = executeQuiet(
        db, QStringLiteral("UPDATE SystemSetup SET Value = ") + claimTimeNow(db) + QStringLiteral(" WHERE Code = ?"),
        {kSyncClaimedAtCode});
    if (written && *written == 0)
        written = executeQuiet(db,
                               QStringLiteral("INSERT INTO SystemSetup (Code, Value) VALUES (?, ") + claimTimeNow(db) +
                                   QStringLiteral(")"),
                               {kSyncClaimedAtCode});
    if (!written) *error = written.error();
    return written.has_value();
}

}  // namespace

FlagClaim claimSyncFlag(const QSqlDatabase& db, QString* claim, DbError* error)
{
    // The flag and its time change together or not at all; on SQLite the
    // write transaction also keeps two starts from reading the same old state.
    Transaction tx(db, Transaction::Write);
    if (!tx.isActive()) {
        *error = tx.error();
        return FlagClaim::Failed;
    }
    auto failed = [&](const DbError& e) {
        *error = e;
        return FlagClaim::Failed;
    };
    auto committed = [&](FlagClaim result) { return tx.commit() ? result : failed(tx.error()); };
    // Claimed: the time written is this run's own, by which it releases.
    auto claimedAs = [&] {
        const auto mine =
            selectValueQuiet(db, QStringLiteral("SELECT Value FROM SystemSetup WHERE Code = ?"), {kSyncClaimedAtCode});
        if (!mine) return failed(mine.error());
        *claim = mine->toString();
        return committed(FlagClaim::Claimed);
    };
    const auto set = executeQuiet(
        db, QStringLiteral("UPDATE SystemSetup SET Value = '1' WHERE Code = ? AND (Value IS NULL OR Value <> '1')"),
        {kSetupFlag});
    if (!set) return failed(set.error());
    if (*set > 0) return stampClaimTime(db, error) ? claimedAs() : FlagClaim::Failed;
    const auto exists =
        selectValueQuiet(db, QStringLiteral("SELECT COUNT(*) FROM SystemSetup WHERE Code = ?"), {kSetupFlag});
    if (!exists) return failed(exists.error());
    if (exists->toLongLong() == 0) {
        const auto added =
            insertQuiet(db, QStringLiteral("SystemSetup"),
                        {{QStringLiteral("Code"), kSetupFlag}, {QStringLiteral("Value"), QStringLiteral("1")}});
        if (added) return stampClaimTime(db, error) ? claimedAs() : FlagClaim::Failed;
        // Another client added the row first: it holds the flag.
        tx.rollback();
        const auto now =
            selectValueQuiet(db, QStringLiteral("SELECT COUNT(*) FROM SystemSetup WHERE Code = ?"), {kSetupFlag});
        if (!now) return failed(now.error());
        if (now->toLongLong() > 0) return FlagClaim::Held;
        return failed(added.error());
    }
    // Held: by a run still going, or by one that died.
    const auto claimed =
        selectValueQuiet(db, QStringLiteral("SELECT Value FROM SystemSetup WHERE Code = ?"), {kSyncClaimedAtCode});
    if (!claimed) return failed(claimed.error());
    if (!storedDateTime(claimed->toString())) {
        // Two starts timing the same flag at once: the one that lost keeps
        // the other's time.
        DbError lost;
        if (!stampClaimTime(db, &lost)) return FlagClaim::Held;
        return committed(FlagClaim::Held);
    }
    // Taken over only from the claim that was read, and only once it is stale
    // by the server's clock: of two starts that find the same stale claim,
    // one runs. The text keeps its times in order.
    const auto taken = executeQuiet(db,
                                    QStringLiteral("UPDATE SystemSetup SET Value = ") + claimTimeNow(db) +
                                        QStringLiteral(" WHERE Code = ? AND Value = ? AND Value <= ") +
                                        dialect::serverNowText(dialectOf(db), kSyncStaleSeconds),
                                    {kSyncClaimedAtCode, claimed->toString()});
    if (!taken) return failed(taken.error());
    return *taken > 0 ? claimedAs() : committed(FlagClaim::Held);
}

DbError releaseSyncFlag(const QSqlDatabase& db, const QString& claim)
{
    Transaction tx(db);
    if (!tx.isActive()) return tx.error();
    // The claim's time first: while this transaction holds its row, no start
    // can take the claim over between the two statements.
    const auto mine = executeQuiet(db, QStringLiteral("UPDATE SystemSetup SET Value = '' WHERE Code = ? AND Value = ?"),
                                   {kSyncClaimedAtCode, claim});
    if (!mine) return mine.error();
    // Taken over meanwhile (this run outlasted the stale limit): the flag is
    // the other run's now.
    if (*mine == 0) return {};
    const auto released =
        executeQuiet(db, QStringLiteral("UPDATE SystemSetup SET Value = '0' WHERE Code = ?"), {kSetupFlag});
    if (!released) return released.error();
    return tx.commit() ? DbError() : tx.error();
}

namespace {

// Ids looked up together: few enough for any engine's limit on bound values.
constexpr int kIdsPerRead = 500;

}  // namespace

DbResult<std::vector<FinishedDocument>> finishedDocuments(const QSqlDatabase& db)
{
    const Dialect d = dialectOf(db);
    // Each waiting contract with the document that decides it: of its
    // finished documents the earliest (a later one finds it decided). Every
    // plan the statement can take looks up each contract's documents by their
    // index, one contract at a time, whatever the planner expects of either
    // table: a read joined or filtered by a list of numbers lets a server
    // without statistics walk every waiting contract or every document again
    // for each batch.
    const QString decidingDocument =
        dialect::selectTop(d, 1,
                           QStringLiteral("Y.UniqueID FROM XZ文件记录 Y WHERE Y.对应合同编号 = H.合同编号 AND "
                                          "Y.结束日期 IS NOT NULL ORDER BY Y.结束日期, Y.UniqueID"));
    Statement waiting(db, QStringLiteral("SELECT H.ID, (") + decidingDocument +
                              QStringLiteral(") AS 文件ID FROM 合同信息 H"
                                             " WHERE H.流转结束日期 IS NULL AND H.行政审批编号 IS NOT NULL"));
    if (!waiting.exec()) return waiting.error();
    std::map<qint64, qint64> contractOf;  // document id -> its contract's id
    while (waiting.next())
        if (!waiting.value(1).isNull()) contractOf[waiting.value(1).toLongLong()] = waiting.value(0).toLongLong();
    if (waiting.error().isValid()) return waiting.error();

    // The documents by their ids, a few hundred at a time.
    QVariantList ids;
    for (const auto& [document, contract] : contractOf) ids.push_back(document);
    std::vector<FinishedDocument> out;
    for (qsizetype first = 0; first < ids.size(); first += kIdsPerRead) {
        const QVariantList batch = ids.mid(first, kIdsPerRead);
        Statement st(db,
                     QStringLiteral("SELECT X.UniqueID, X.编号, ") +
                         dialect::dateTimeText(d, QStringLiteral("X.结束日期")) +
                         QStringLiteral(" AS 结束日期, X.是否同意 FROM XZ文件记录 X WHERE X.UniqueID IN (") +
                         placeholders(int(batch.size())) + QStringLiteral(")"),
                     batch);
        if (!st.exec()) return st.error();
        const ColumnPositions at(st);
        const int id = at(u"UniqueID"), number = at(u"编号"), ended = at(u"结束日期"), agreed = at(u"是否同意");
        while (st.next()) {
            FinishedDocument doc;
            doc.documentId = st.value(id).toLongLong();
            doc.编号 = st.value(number).toString();
            doc.结束日期 = toDateTime(st.value(ended));
            doc.同意 = !st.value(agreed).isNull() && st.value(agreed).toInt() != 0;
            const auto contract = contractOf.find(doc.documentId);
            if (contract == contractOf.end()) continue;
            doc.contractId = contract->second;
            out.push_back(doc);
        }
        if (st.error().isValid()) return st.error();
    }
    // The earliest finished first.
    std::sort(out.begin(), out.end(), [](const FinishedDocument& a, const FinishedDocument& b) {
        return std::tie(a.结束日期, a.documentId) < std::tie(b.结束日期, b.documentId);
    });
    return out;
}

DbError 处理附件(const QSqlDatabase& db, qint64 documentId, qint64 contractId)
{
    const Dialect d = dialectOf(db);
    // 附件标题 + "." + 扩展名 of an attachment row, and its parts, in SQL.
    auto title = [](const QString& row) {
        return QStringLiteral("COALESCE(") + row + QStringLiteral(".附件标题, '')");
    };
    auto extension = [](const QString& row) {
        return QStringLiteral("COALESCE(") + row + QStringLiteral(".扩展名, '')");
    };
    auto name = [&](const QString& row) {
        return dialect::concat(d, dialect::concat(d, title(row), QStringLiteral("'.'")), extension(row));
    };
    // The same file as `other`: the same name, or, for a name without a
    // point, its title alone (it went out that way).
    auto sameFile = [&](const QString& other) {
        return QStringLiteral("(") + other + QStringLiteral(" = ") + name(QStringLiteral("X")) +
               QStringLiteral(" OR (") + extension(QStringLiteral("X")) + QStringLiteral(" = '' AND ") + other +
               QStringLiteral(" = ") + title(QStringLiteral("X")) + QStringLiteral("))");
    };
    // One statement for the document, in the attachments' order; an
    // attachment is left out when the contract has it already or an earlier
    // attachment of the document brings it.
    const QString sql = QStringLiteral("INSERT INTO 合同信息附件 (合同ID, 名称, 附件, 类别) SELECT ?, ") +
                        name(QStringLiteral("X")) +
                        QStringLiteral(
                            ", X.附件内容, ? FROM XZ文件附件 X WHERE X.行政文件ID = ?"
                            " AND NOT EXISTS (SELECT 1 FROM 合同信息附件 A WHERE A.合同ID = ? AND ") +
                        sameFile(QStringLiteral("A.名称")) +
                        QStringLiteral(
                            ") AND NOT EXISTS (SELECT 1 FROM XZ文件附件 Y WHERE Y.行政文件ID = X.行政文件ID"
                            " AND Y.UniqueID < X.UniqueID AND ") +
                        sameFile(name(QStringLiteral("Y"))) + QStringLiteral(") ORDER BY X.UniqueID");
    return executeQuiet(db, sql, {contractId, QStringLiteral("文件"), documentId, contractId}).error();
}

namespace {

// One document's attachments and its contract's outcome, inside the caller's transaction.
WriteOutcome applyOutcome(const QSqlDatabase& db, const FinishedDocument& doc)
{
    const DbError copied = 处理附件(db, doc.documentId, doc.contractId);
    if (copied.isValid()) return WriteOutcome::failure(copied);
    const auto decided = executeQuiet(db,
                                      QStringLiteral("UPDATE 合同信息 SET 流转结束日期 = ?, 流转通过 = ?, 合同状态 = ?"
                                                     " WHERE ID = ? AND 流转结束日期 IS NULL"),
                                      {dateTimeValue(dialectOf(db), doc.结束日期), doc.同意 ? 1 : 0,
                                       doc.同意 ? contract::审批通过 : contract::审批未通过, doc.contractId});
    if (!decided) return WriteOutcome::failure(decided.error());
    if (*decided < 1) return WriteOutcome::of(WriteOutcome::NoRow);
    return WriteOutcome::of(WriteOutcome::Done);
}

}  // namespace

DbError carryBack(const QSqlDatabase& db, const std::vector<FinishedDocument>& documents)
{
    const Dialect d = dialectOf(db);
    const QString savepoint = QStringLiteral("document");
    Transaction tx(db);
    if (!tx.isActive()) return tx.error();
    DbError error;
    auto run = [&](const QString& sql, const QVariantList& values) {
        const auto done = executeQuiet(db, sql, values);
        if (!done) error = done.error();
        return done.has_value();
    };
    auto commit = [&] {
        if (tx.commit()) return true;
        error = tx.error();
        return false;
    };
    for (const FinishedDocument& doc : documents) {
        if (!run(dialect::setSavepoint(d, savepoint), {})) return error;
        const WriteOutcome out = applyOutcome(db, doc);
        if (out.kind != WriteOutcome::Done) {
            // Decided already (an earlier document of this run), or failed:
            // nothing of this document stays.
            if (!run(dialect::rollbackToSavepoint(d, savepoint), {})) return error;
            if (out.kind == WriteOutcome::Failed) {
                // The documents before it keep their outcome.
                if (!commit()) return error;
                return out.error;
            }
        }
        const QString release = dialect::releaseSavepoint(d, savepoint);
        if (!release.isEmpty() && !run(release, {})) return error;
    }
    if (!commit()) return error;
    return {};
}

std::vector<std::pair<QString, QString>> columnsNamedBySignOffStore()
{
    std::vector<std::pair<QString, QString>> out;
    const auto add = schema::columnAdder(out);
    add("合同收款计划表", {"ID", "合同编号", "收款日期", "收款金额", "收款条件"});
    add("合同付款计划表", {"ID", "合同编号", "付款日期", "付款金额", "付款条件"});
    add("XZ紧急程度", {"紧急程度", "序"});
    add("XZ文件记录",
        {"UniqueID", "文头",         "年",       "月",         "日",       "编号",     "流水号",   "文件类型",
         "审批文件", "是否通知",     "是否公告", "文件标题",   "模板类型", "文件内容", "部门",     "岗位",
         "是否回复", "是否发送",     "是否作废", "是否结束",   "拟稿人",   "拟稿日期", "紧急程度", "流转类型",
         "允许修改", "对应合同编号", "CzyDH",    "updatedate", "发送日期", "结束日期", "是否同意"});
    add("XZ文件附件",
        {"UniqueID", "行政文件ID", "附件标题", "扩展名", "附件内容", "模板附件", "编辑人", "CzyDH", "updatedate"});
    add("XZ文件流转路径", {"文件ID", "部门", "岗位", "顺序", "是否主送"});
    add("XZ文件流转情况",
        {"文件ID", "部门", "岗位", "顺序", "是否主送", "是否查阅", "送达时间", "CZYDH", "updatedate"});
    add("合同信息附件", {"ID", "合同ID", "名称", "附件", "类别"});
    add("合同信息", {"id", "合同编号", "行政审批编号", "提交日期", "合同状态", "流转结束日期", "流转通过"});
    add("SystemSetup", {"Code", "Value"});
    return out;
}

}  // namespace corvane::approval
