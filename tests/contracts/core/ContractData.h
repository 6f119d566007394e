/*
 * Base fixture for the contract register's store tests, layered on DbTest. SetUp clears the shared
 * handovers, fixes the clock double at 09:30 on kToday, seeds departments D01–D03 and contract
 * types T1–T3, and logs in as D01/P01. TearDown clears handovers and login before the database
 * teardown, so no test's state reaches the next. The helpers insert types, contracts, plan rows
 * and scope grants through exec, and the free functions build NewContract values for
 * insertContract and the follow-up writers.
 */
#pragma once
// A small organisation with contract types and a contract builder, shared by
// the contract register's tests; without windows, so the store tests build
// without widgets.

#include <QDate>
#include <map>

#include "app/LoginContext.h"
#include "contracts/ContractFormats.h"
#include "contracts/ContractHandovers.h"
#include "contracts/ContractStore.h"
#include "db/Sql.h"
#include "testsupport/ServiceDoubles.h"
#include "testsupport/TestDatabase.h"

namespace corvane::test {

// The fixed clock's today.
inline const QDate kToday(2026, 12, 10);

class ContractDataTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure()) return;
        // Handovers are process-wide, so a handover left by an earlier test could otherwise open a
        // window in this one.
        contract::contractHandovers() = contract::ContractHandovers();
        // Tests that compare dates with today, such as a contract past its end, depend on this
        // fixed time.
        doubles().clock->current = QDateTime(kToday, QTime(9, 30));
        addDepartment(QStringLiteral("D01"), QStringLiteral("财务部"), QStringLiteral("C1"));
        addDepartment(QStringLiteral("D02"), QStringLiteral("工程部"), QStringLiteral("C1"), QStringLiteral("D01"));
        addDepartment(QStringLiteral("D03"), QStringLiteral("物业部"), QStringLiteral("C1"));
        // T1 is the only seeded type with a subject (5001); T2 and T3 get NULL there through
        // addType.
        addType(QStringLiteral("T1"), QStringLiteral("工程合同"), QStringLiteral("付款合同"), QStringLiteral("GC"),
                QStringLiteral("5001"));
        addType(QStringLiteral("T2"), QStringLiteral("物业服务合同"), QStringLiteral("收款合同"), QStringLiteral("WY"));
        addType(QStringLiteral("T3"), QStringLiteral("租赁合同"), QStringLiteral("收款合同"), QStringLiteral("ZL"));
        // Every test starts as employee E001 of D01 with post P01 unless it calls loginAs again.
        loginAs(QStringLiteral("D01"), QStringLiteral("P01"));
    }

    void TearDown() override
    {
        contract::contractHandovers() = contract::ContractHandovers();
        Login() = LoginContext();
        DbTest::TearDown();
    }

    static void loginAs(const QString& dept, const QString& post)
    {
        // The whole context is replaced first, so fields set by an earlier login and not set below
        // do not carry over.
        Login() = LoginContext();
        Login().当前工号 = QStringLiteral("E001");
        Login().当前部门编号 = dept;
        // Names are derived from the codes: loginAs("D02", "P03") yields 部门D02 and 岗位P03.
        Login().当前部门名称 = QStringLiteral("部门") + dept;
        Login().当前岗位代号 = post;
        Login().当前岗位名称 = QStringLiteral("岗位") + post;
    }

    void grantCompanyScope(const QString& dept, const QString& post)
    {
        // Each call inserts one row, with the type column fixed to Corvane.
        exec(QStringLiteral("INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES (?, ?, ?)"),
             {QStringLiteral("Corvane"), dept, post});
    }

    void addType(const QString& code, const QString& name, const QString& category, const QString& prefix,
                 const QString& subject = QString())
    {
        // An empty subject is passed as a null QVariant, so the column holds NULL rather than an
        // empty text.
        exec(QStringLiteral(
                 "INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 字, 对应科目) VALUES (?, ?, ?, ?, ?)"),
             {code, name, category, prefix, subject.isEmpty() ? QVariant() : QVariant(subject)});
    }

    // A contract of `dept` with `type` in `state`; further columns by name.
    void addContract(const QString& number, const QString& dept, const QString& type, const QString& state,
                     const std::map<QString, QVariant>& more = {})
    {
        // addContractRow receives the four identifying columns together with the caller's extra
        // columns.
        addContractRow({{QStringLiteral("合同编号"), number},
                        {QStringLiteral("对应部门"), dept},
                        {QStringLiteral("合同类型"), type},
                        {QStringLiteral("合同状态"), state}},
                       more);
    }

    // The balance is a QVariant, so a test can store a NULL balance; the amount goes in as text.
    void addPayment(const QString& number, const QDate& date, const QString& amount, const QVariant& balance)
    {
        exec(QStringLiteral("INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额) VALUES (?, ?, ?, ?)"),
             {number, date, amount, balance});
    }
    void addReceipt(const QString& number, const QDate& date, const QString& amount, const QVariant& balance)
    {
        exec(QStringLiteral("INSERT INTO 合同收款计划表 (合同编号, 收款日期, 收款金额, 余额) VALUES (?, ?, ?, ?)"),
             {number, date, amount, balance});
    }

    // These are the messages the message-box double recorded, in the order they were shown.
    static QList<ShownBox>& boxes() { return doubles().boxes->shown; }

    // The contract as read now: what a save made at once is held to.
    static contract::ContractVersion versionOf(qint64 id)
    {
        // contractById can fail as a read or find no row; in either case the default
        // ContractVersion is returned.
        const auto read = contract::contractById(id);
        return read && *read ? (*read)->version : contract::ContractVersion();
    }
};

// A new contract of department D01 and type T1 for the store, numbered
// automatically with `prefix`, or with a typed number.
inline contract::NewContract numberedContract(const QString& prefix,
                                              contract::PrefixForm form = contract::PrefixForm::DashAlways)
{
    contract::NewContract c;
    // With automatic set, the store assigns the number from the prefix and the next serial.
    c.automatic = true;
    c.prefix = prefix;
    c.form = form;
    // Only the department and type are set, so every other column keeps its default.
    c.columns = {{QStringLiteral("对应部门"), QStringLiteral("D01")},
                 {QStringLiteral("合同类型"), QStringLiteral("T1")}};
    return c;
}

inline contract::NewContract typedContract(const QString& number)
{
    // This reuses the same department and type columns and then switches numbering off so the
    // typed number is stored as given.
    contract::NewContract c = numberedContract(QString());
    c.automatic = false;
    c.typedNumber = number;
    return c;
}

}  // namespace corvane::test
