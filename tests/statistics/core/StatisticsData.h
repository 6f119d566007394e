/*
 * Extends the database fixture so every statistics test starts at kStatsToday 09:30 on the fake
 * clock, with contract handovers reset and a login as post P01 of department D01. TearDown undoes
 * the handovers and the login before the database is torn down. Each helper inserts rows through
 * exec with bound values and turns QDate values into stored values with dateValue. A test first
 * builds departments, links, offices, types and type assignments, then contracts and their
 * instalments. contract and instalment return the new row's id, and settle takes that id as its
 * plan.
 */
#pragma once
// An organisation, contract types, contracts, instalments and settlements
// for the statistics store and windows, and the login of the user who looks
// at them; without windows, so the store tests build without widgets.

#include <QDate>
#include <QDateTime>

#include "app/LoginContext.h"
#include "contracts/ContractHandovers.h"
#include "db/Sql.h"
#include "testsupport/ServiceDoubles.h"
#include "testsupport/TestDatabase.h"

namespace corvane::test {

inline const QDate kStatsToday(2026, 12, 10);

class StatisticsDataTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // If the database setup failed fatally, the clock, handovers and login are left untouched.
        if (HasFatalFailure()) return;
        doubles().clock->current = QDateTime(kStatsToday, QTime(9, 30));
        // The handovers are shared global state, so resetting them here and in TearDown keeps one
        // test's handovers out of the next.
        contract::contractHandovers() = contract::ContractHandovers();
        loginAs(QStringLiteral("D01"), QStringLiteral("P01"), QStringLiteral("总部"));
    }
    void TearDown() override
    {
        contract::contractHandovers() = contract::ContractHandovers();
        // Login is cleared before DbTest::TearDown, which reverses the order that SetUp uses.
        Login() = LoginContext();
        DbTest::TearDown();
    }

    static void loginAs(const QString& dept, const QString& post, const QString& deptName)
    {
        // The whole context is cleared first, so fields this helper does not set keep nothing from
        // an earlier login; it fills only the staff number, name, department and post.
        Login() = LoginContext();
        Login().当前工号 = QStringLiteral("E001");
        Login().当前姓名 = QStringLiteral("张三");
        Login().当前部门编号 = dept;
        Login().当前部门名称 = deptName;
        Login().当前岗位代号 = post;
    }

    // A department with its category (app部门类别) and, when given, a link
    // to its superior from `since`.
    void dept(const QString& code, const QString& name, const QVariant& category = QStringLiteral("职能部门"),
              const QString& superior = QString(), const QDate& since = QDate(2000, 1, 1))
    {
        exec(QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, app部门类别) VALUES (?, ?, ?)"),
             {code, name, category});
        // A null superior writes no link row, while an empty but non-null superior still calls
        // link, which stores a NULL superior.
        if (!superior.isNull()) link(code, superior, since);
    }
    void link(const QString& code, const QVariant& superior, const QDate& since, const QDate& ended = QDate())
    {
        // An empty superior is bound as a typed null QString, so the column is NULL rather than
        // empty text. `ended` defaults to an invalid QDate and also goes through dateValue.
        exec(QStringLiteral(
                 "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期, 终止日期) VALUES (?, ?, ?, ?)"),
             {code, superior.toString().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : superior,
              dateValue(since), dateValue(ended)});
    }
    void endDept(const QString& code)
    {
        // Every department ended this way gets the same fixed end date, 2020-01-01.
        exec(QStringLiteral("UPDATE 职能部门new SET 终止日期 = ? WHERE 职能部门编号 = ?"),
             {dateValue(QDate(2020, 1, 1)), code});
    }
    void office(const QString& dept, const QVariant& gyd)
    {
        exec(QStringLiteral("INSERT INTO 设置管理处 (对应部门代号, gyd_dh, gyd_name) VALUES (?, ?, ?)"),
             {dept, gyd, QStringLiteral("管理处")});
    }
    void grantSpecialRight(const QString& dept, const QString& post)
    {
        exec(QStringLiteral("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES (?, ?, ?)"),
             {QStringLiteral("Corvane"), dept, post});
    }
    void type(const QString& code, const QString& name, const QString& category, bool shared = true)
    {
        // `shared` is stored as 1 or 0 in 公用.
        exec(QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 公用) VALUES (?, ?, ?, ?)"),
             {code, name, category, shared ? 1 : 0});
    }
    void assignType(const QString& type, const QString& dept)
    {
        exec(QStringLiteral("INSERT INTO 合同使用部门设置 (合同类型编号, 部门) VALUES (?, ?)"), {type, dept});
    }
    // number, type and dept have no defaults. counterparty, amount, start and end are QVariants,
    // so a test can pass NULL or a raw text in place of a default.
    struct C {
        QString number, type, dept;
        QVariant counterparty = QStringLiteral("甲公司");
        QString state = QStringLiteral("履行中");
        QVariant amount = QStringLiteral("100.00");
        QVariant start = QDate(2026, 1, 1);
        QVariant end = QDate(2026, 12, 31);
    };
    qint64 contract(const C& c)
    {
        auto date = [](const QVariant& v) {
            // Only QDate values are converted; any other variant is bound as it is.
            if (v.typeId() == QMetaType::QDate) return dateValue(v.toDate());
            return v;  // a stored text (a date with a time of day) or NULL
        };
        // The start date is also used as the signing date and the effective date.
        exec(QStringLiteral(
                 "INSERT INTO 合同信息 (合同编号, 合同名称, 合同类型, 对应部门, 对方单位, 合同状态, 合同金额, "
                 "合同起始日期, 合同终止日期, 合同签订日期, 合同生效日期) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {c.number, QStringLiteral("合同") + c.number, c.type, c.dept, c.counterparty, c.state, c.amount,
              date(c.start), date(c.end), date(c.start), date(c.start)});
        // The id is read back by contract number, so numbers must differ within a test for the
        // right id to come back.
        return selectFirst(QStringLiteral("SELECT id FROM 合同信息 WHERE 合同编号 = ?"), {c.number})
            ->value(0)
            .toLongLong();
    }
    qint64 instalment(bool receipt, const QString& number, const QDate& date, const QString& amount,
                      const QVariant& balance = QVariant())
    {
        // With no balance given, the balance equals the amount, which is an unsettled instalment;
        // for example, "50.00" stores 余额 "50.00".
        exec(
            receipt
                ? QStringLiteral("INSERT INTO 合同收款计划表 (合同编号, 收款日期, 收款金额, 余额) VALUES (?, ?, ?, ?)")
                : QStringLiteral("INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额) VALUES (?, ?, ?, ?)"),
            {number, dateValue(date), amount, balance.isValid() ? balance : QVariant(amount)});
        // The new row's id is taken as MAX(ID) of the table just written, which relies on ids
        // growing and on nothing inserting in between.
        return selectFirst(receipt ? QStringLiteral("SELECT MAX(ID) FROM 合同收款计划表")
                                   : QStringLiteral("SELECT MAX(ID) FROM 合同付款计划表"))
            ->value(0)
            .toLongLong();
    }
    void settle(bool receipt, qint64 plan, const QString& amount, bool voided = false)
    {
        // Only payment records carry a 作废 flag, so `voided` has no effect for receipts.
        if (receipt)
            exec(QStringLiteral("INSERT INTO 合同收款记录 (合同收款计划ID, 收款金额) VALUES (?, ?)"), {plan, amount});
        else
            exec(QStringLiteral("INSERT INTO 合同付款记录 (合同付款计划ID, 付款金额, 作废) VALUES (?, ?, ?)"),
                 {plan, amount, voided ? 1 : 0});
    }
};

}  // namespace corvane::test
