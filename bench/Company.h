#pragma once
// A company's size for the benchmarks of windows that show one contract or
// the contracts due: companyContracts() contracts (100,000 unless
// scripts/bench --contracts says otherwise) drawn over the departments
// (bench_draw: department, state, type, day, amount and counterparty each a
// draw of its own), every hundredth contract a merged supplement of the one
// before, ten instalments per contract in the plan table a benchmark names,
// each a tenth of its contract's amount, with a settlement of half of it on
// every second one, and the contract HT-BENCH whose 20 instalments and its
// merged supplement's 4 the windows show. The database makes the rows
// itself, in one transaction. Two mixes of states and dates:
// - Mix::ReminderWorst: a fifth (drawn) in performance and ending before
//   the reminder's cut-off (one in fifty of them a lease), the rest
//   履行完成; all but one in fifty, entered before contracts went to
//   sign-off, approved through a finished sign-off document, and one in a
//   thousand still waiting (审批中) for its document to come back;
// - Mix::Spread: the states and dates of a company (see companyState): those
//   in performance end from a quarter before the reminder's day to three
//   years after it, finished ones ended in the years before it, and those
//   not yet in force start around it; 审批中 ones wait for their document,
//   未提交 ones have none.

#include <QDate>
#include <QStringList>
#include <utility>

#include "BenchDatabase.h"
#include "db/Sql.h"

namespace corvane::bench {

constexpr int kBenchInstalments = 24;
inline const QString kBenchContract = QStringLiteral("HT-BENCH");
// The reminder's day: every contract in performance ends before its cut-off.
inline const QDate kCompanyToday(2026, 12, 10);

enum class Plans { Receipt, Payment };
enum class Mix { ReminderWorst, Spread };

// The state of a contract in a spread company, by the draw `i` % 100: 履行完成 45,
// 履行中 25, 签约完成 7, 审批通过 4, 签约中 2, 审批中 1, 未提交 3, 已中止 5,
// 中止 3, 审批未通过 2, 已作废 3 in a hundred (the states the schema's
// contracts take).
inline QString companyState(const QString& i)
{
    static const std::pair<int, const char*> upTo[] = {
        {44, "履行完成"}, {69, "履行中"}, {76, "签约完成"}, {80, "审批通过"},   {82, "签约中"}, {83, "审批中"},
        {86, "未提交"},   {91, "已中止"}, {94, "中止"},     {96, "审批未通过"}, {99, "已作废"}};
    QString e = QStringLiteral("CASE");
    for (const auto& [last, state] : upTo)
        e += QStringLiteral(" WHEN (%1) % 100 <= %2 THEN '%3'").arg(i).arg(last).arg(QString::fromUtf8(state));
    return e + QStringLiteral(" END");
}

inline QString eightDigits(const QString& e)
{
    return onPostgres() ? QStringLiteral("lpad((%1)::text, 8, '0')").arg(e)
                        : QStringLiteral("printf('%08d', %1)").arg(e);
}

inline QString daysAfter(const QString& day, const QString& days)
{
    return onPostgres() ? QStringLiteral("(DATE '%1' + (%2))").arg(day, days)
                        : QStringLiteral("date('%1', '+' || (%2) || ' days')").arg(day, days);
}

// `departments`: the codes contracts are spread over; empty makes ten
// (D0 a functional department, whose reminder covers every department).
inline void fillCompany(Plans plans, QStringList departments = {}, Mix mix = Mix::ReminderWorst)
{
    const UntimedFill untimed;
    Transaction tx;
    if (departments.isEmpty()) {
        for (int d = 0; d < 10; ++d) {
            departments << QStringLiteral("D%1").arg(d);
            runSql(QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, app部门类别) VALUES ('D%1', "
                                  "'第%1管理处', '%2')")
                       .arg(d)
                       .arg(d == 0 ? QStringLiteral("职能部门") : QStringLiteral("管理项目")));
        }
    }
    // The payment type carries its budget subject, as the demo's do.
    runSql(
        QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目) VALUES ('BT1', '维修合同', "
                       "'付款合同', '5501'), "
                       "('BT2', '物业服务合同', '收款合同', NULL), ('BT3', '租赁合同', '收款合同', NULL), "
                       "('BT4', '保洁合同', '收款合同', NULL)"));
    const int contracts = companyContracts();
    fillDraws(contracts);
    QString department = QStringLiteral("CASE r.a % %1").arg(departments.size());
    for (int d = 0; d < departments.size(); ++d)
        department += QStringLiteral(" WHEN %1 THEN '%2'").arg(d).arg(departments[d]);
    department += QStringLiteral(" END");
    const QString number = QStringLiteral("'HT-' || ") + eightDigits(QStringLiteral("i"));
    const QString main = QStringLiteral("'HT-' || ") + eightDigits(QStringLiteral("i - 1"));
    // A contract's amount, from 10,000.00 to 2,000,000.00; its ten instalments
    // share it.
    const QString amount = QStringLiteral("(1000000 + r.e % 199000000) / 100.0");
    const bool spread = mix == Mix::Spread;
    // Sent for sign-off some days before the start, back a few days later.
    const QString unsent =
        spread ? QStringLiteral("(r.g % 50 = 7 OR r.b % 100 BETWEEN 84 AND 86)") : QStringLiteral("r.g % 50 = 7");
    const QString waiting = spread ? QStringLiteral("r.b % 100 = 83") : QStringLiteral("r.b % 1000 = 3");
    const QString passed =
        spread ? QStringLiteral("CASE WHEN r.b % 100 IN (95, 96) THEN 0 ELSE 1 END") : QStringLiteral("1");
    const QString signOff =
        QStringLiteral("CASE WHEN ") + unsent + QStringLiteral(" THEN NULL ELSE 'HTHQ-B' || ") +
        eightDigits(QStringLiteral("i")) + QStringLiteral(" END, CASE WHEN ") + unsent +
        QStringLiteral(" THEN NULL ELSE ") + daysAfter(QStringLiteral("2023-12-01"), QStringLiteral("r.d % 300")) +
        QStringLiteral(" END, CASE WHEN ") + unsent + QStringLiteral(" OR ") + waiting +
        QStringLiteral(" THEN NULL ELSE ") + daysAfter(QStringLiteral("2023-12-20"), QStringLiteral("r.d % 300")) +
        QStringLiteral(" END, CASE WHEN ") + unsent + QStringLiteral(" OR ") + waiting +
        QStringLiteral(" THEN NULL ELSE ") + passed + QStringLiteral(" END");
    QString start, end, state;
    if (spread) {
        // In performance: three years each, ending from a quarter before the
        // reminder's day on; not yet in force: a year from about today;
        // the rest ended in the years before.
        const QString inForce = QStringLiteral("r.b % 100 BETWEEN 45 AND 69"),
                      pending = QStringLiteral("r.b % 100 BETWEEN 70 AND 86");
        const QString when = QStringLiteral("CASE WHEN %1 THEN %3 WHEN %2 THEN %4 ELSE %5 END").arg(inForce, pending);
        const QDate today = kCompanyToday;
        const auto day = [](QDate d) { return d.toString(Qt::ISODate); };
        start = when.arg(daysAfter(day(today.addDays(-90).addYears(-3)), QStringLiteral("r.d % 1185")),
                         daysAfter(day(today.addDays(-30)), QStringLiteral("r.d % 120")),
                         daysAfter(QStringLiteral("2018-01-01"), QStringLiteral("r.d % 2500")));
        end = when.arg(daysAfter(day(today.addDays(-90)), QStringLiteral("r.d % 1185")),
                       daysAfter(day(today.addDays(335)), QStringLiteral("r.d % 120")),
                       daysAfter(QStringLiteral("2019-01-01"), QStringLiteral("r.d % 2500")));
        state =
            QStringLiteral("CASE WHEN %1 THEN '审批中' ELSE %2 END").arg(waiting, companyState(QStringLiteral("r.b")));
    } else {
        start = daysAfter(QStringLiteral("2024-01-01"), QStringLiteral("r.d % 300"));
        end = QStringLiteral("CASE WHEN r.b % 5 = 0 THEN %1 ELSE %2 END")
                  .arg(daysAfter(QStringLiteral("2025-06-01"), QStringLiteral("r.d % 500")),
                       daysAfter(QStringLiteral("2028-01-01"), QStringLiteral("r.d % 300")));
        state = QStringLiteral("CASE WHEN r.b % 5 = 0 THEN '履行中' WHEN %1 THEN '审批中' ELSE '履行完成' END")
                    .arg(waiting);
    }
    runSql(QStringLiteral(
               "INSERT INTO 合同信息 (合同编号, 合同名称, 合同类型, 对应部门, 对方单位, 合同金额, 合同起始日期, "
               "合同生效日期, 合同终止日期, 合同状态, 补充, 主合同编号, 收付款计划合并, "
               "行政审批编号, 提交日期, 流转结束日期, 流转通过) "
               "SELECT %1, '第' || (i % 3000) || '号楼公共设施合同', "
               "CASE WHEN r.c % 50 = 25 THEN 'BT3' WHEN r.c % 2 = 0 THEN 'BT1' WHEN r.c % 3 = 0 THEN 'BT4' "
               "ELSE 'BT2' END, "
               "%2, '华东第' || (r.f % %7) || '工程有限公司', %9, %3, %3, %4, %5, "
               "CASE WHEN i % 100 = 1 AND i > 1 THEN 1 ELSE 0 END, "
               "CASE WHEN i % 100 = 1 AND i > 1 THEN %6 END, "
               "CASE WHEN i % 100 = 1 AND i > 1 THEN 1 ELSE 0 END, %8 "
               "FROM (SELECT n AS i, a, b, c, d, e, f, g FROM bench_draw) r")
               .arg(number, department, start, end, state, main, QString::number(std::max(1, contracts / 111)), signOff,
                    amount));
    // Each sign-off document of a contract; the waiting contracts' still go round.
    runSql(QStringLiteral(
        "INSERT INTO XZ文件记录 (文头, 编号, 流水号, 文件类型, 文件标题, 对应合同编号, 是否发送, 是否结束, "
        "结束日期, 是否同意) "
        "SELECT 'HTHQ-', 行政审批编号, ID, '合同会签', 合同名称, 合同编号, 1, "
        "CASE WHEN 流转结束日期 IS NULL THEN 0 ELSE 1 END, 流转结束日期, 流转通过 "
        "FROM 合同信息 WHERE 行政审批编号 LIKE 'HTHQ-B%'"));
    const QString type = plans == Plans::Receipt ? QStringLiteral("BT2") : QStringLiteral("BT1");
    runSql(QStringLiteral("INSERT INTO 合同信息 (合同编号, 合同名称, 合同类型, 对应部门, 合同金额, 合同状态, 补充, "
                          "主合同编号, 收付款计划合并) "
                          "VALUES ('HT-BENCH', '基准合同', '%1', '%2', 24000, '履行中', 0, NULL, 0), "
                          "('HT-BENCH-B', '基准合同补充协议', '%1', '%2', 4000, '履行中', 1, 'HT-BENCH', 1)")
               .arg(type, departments.last()));

    const bool receipt = plans == Plans::Receipt;
    const QString plan = receipt ? QStringLiteral("合同收款计划表 (合同编号, 收款日期, 收款金额, 余额)")
                                 : QStringLiteral("合同付款计划表 (合同编号, 付款日期, 付款金额, 余额)");
    // Ten instalments a contract, a month apart from a day of its own,
    // each a tenth of its amount.
    runSql(QStringLiteral("INSERT INTO %1 SELECT 'HT-' || %2, %3, ROUND(%4 / 10, 2), ROUND(%4 / 10, 2) "
                          "FROM bench_draw r, (SELECT n - 1 AS k FROM %5) k ORDER BY r.n, k.k")
               .arg(plan, eightDigits(QStringLiteral("r.n")),
                    daysAfter(QStringLiteral("2024-01-01"), QStringLiteral("k.k * 30 + r.d % 300")), amount,
                    series(10)));
    for (const auto& [contract, count, first] :
         {std::tuple{QStringLiteral("HT-BENCH"), 20, 0}, std::tuple{QStringLiteral("HT-BENCH-B"), 4, 5}})
        runSql(QStringLiteral("INSERT INTO %1 SELECT '%2', %3, 1000, 1000 FROM %4")
                   .arg(plan, contract,
                        daysAfter(QStringLiteral("2026-01-15"), QStringLiteral("(n + %1) * 30").arg(first)),
                        series(count)));
    if (receipt)
        runSql(QStringLiteral(
            "INSERT INTO 合同收款记录 (合同收款计划ID, 收款金额) SELECT ID, ROUND(收款金额 / 2, 2) FROM 合同收款计划表 "
            "WHERE ID % 2 = 0"));
    else
        runSql(
            QStringLiteral("INSERT INTO 合同付款记录 (合同付款计划ID, 付款金额, 作废, 凭证编号) SELECT ID, "
                           "ROUND(付款金额 / 2, 2), "
                           "CASE WHEN ID % 13 = 0 THEN 1 ELSE 0 END, 'F' || ID FROM 合同付款计划表 WHERE ID % 2 = 0"));
    if (!tx.commit()) fail(tx.error().description);
    // A company's tables have been vacuumed by now: the visibility map lets
    // PostgreSQL read a covering index alone.
    runSql(onPostgres() ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

}  // namespace corvane::bench
