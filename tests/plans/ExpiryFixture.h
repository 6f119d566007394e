/*
 * Provides a gtest fixture over the test database for the expiry-handling and expiry-reminder
 * windows. SetUp sets the doubled clock to 9:00 on kExpiryToday, resets the record-window seams,
 * contract handovers and main-window hooks, and registers the plan windows. It then seeds two
 * departments and four contract types and logs in to D01. Helpers insert contracts, instalments
 * and money records, read rows back and queue message-box answers, while openExpiry and
 * openReminder reach the windows through the same handover and hook the application calls.
 * TearDown unloads the forms and resets the same globals, so no test inherits another's hooks or
 * login.
 */
#pragma once
// An organisation with contract types and contracts to end, renew and be
// reminded of, with the expiry windows opened through their seams.

#include <QDateTime>
#include <map>
#include <thread>

#include "app/LoginContext.h"
#include "app/MainWindowHooks.h"
#include "contracts/ContractHandovers.h"
#include "contracts/ContractRecordWindow.h"
#include "db/Sql.h"
#include "plans/Frm合同到期提醒.h"
#include "plans/PlanStore.h"
#include "plans/Registration.h"
#include "plans/frm合同到期处理.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/TestEnvironment.h"

namespace corvane::test {

// The day every expiry test runs on; SetUp puts the clock at 9:00 of it.
inline const QDate kExpiryToday(2026, 12, 10);

class ExpiryTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure in DbTest::SetUp leaves no usable database, so seeding would only pile
        // up further errors.
        if (HasFatalFailure()) return;
        doubles().clock->current = QDateTime(kExpiryToday, QTime(9, 0));
        // openExpiry and openReminder call entries of these globals, so they are reset first and
        // registerPlanWindows runs after, with nothing from an earlier test left in them.
        contract::recordWindowSeams() = contract::RecordWindowSeams();
        contract::contractHandovers() = contract::ContractHandovers();
        mainWindowHooks() = MainWindowHooks();
        plans::registerPlanWindows();
        // Both departments share the third value C1.
        addDepartment(QStringLiteral("D01"), QStringLiteral("物业一部"), QStringLiteral("C1"));
        addDepartment(QStringLiteral("D02"), QStringLiteral("物业二部"), QStringLiteral("C1"));
        // T1 is the only type in the 付款合同 category; T2 to T4 are all 收款合同.
        addType(QStringLiteral("T1"), QStringLiteral("工程合同"), QStringLiteral("付款合同"));
        addType(QStringLiteral("T2"), QStringLiteral("物业服务合同"), QStringLiteral("收款合同"));
        addType(QStringLiteral("T3"), QStringLiteral("租赁合同"), QStringLiteral("收款合同"));
        addType(QStringLiteral("T4"), QStringLiteral("保洁合同"), QStringLiteral("收款合同"));
        // Every test starts as employee E001 at post P01 in D01, until it calls loginAs itself.
        loginAs(QStringLiteral("D01"), QStringLiteral("P01"));
    }
    void TearDown() override
    {
        // Forms are unloaded before the globals they were opened through are reset.
        FormRegistry::instance().unloadAll();
        contract::recordWindowSeams() = contract::RecordWindowSeams();
        contract::contractHandovers() = contract::ContractHandovers();
        mainWindowHooks() = MainWindowHooks();
        Login() = LoginContext();
        DbTest::TearDown();
    }

    static void loginAs(const QString& dept, const QString& post)
    {
        // The whole context is replaced first, so no field of an earlier login carries over; the
        // employee is always E001.
        Login() = LoginContext();
        Login().当前工号 = QStringLiteral("E001");
        Login().当前部门编号 = dept;
        Login().当前岗位代号 = post;
    }
    void addType(const QString& code, const QString& name, const QString& category)
    {
        exec(QStringLiteral("INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别) VALUES (?, ?, ?)"),
             {code, name, category});
    }
    // A contract of `dept` with `type` in `state`; further columns by name. Its id.
    qint64 addContract(const QString& number, const QString& dept, const QString& type, const QString& state,
                       const std::map<QString, QVariant>& more = {})
    {
        // The four named columns are always filled; `more` adds other columns by name.
        return addContractRow({{QStringLiteral("合同编号"), number},
                               {QStringLiteral("对应部门"), dept},
                               {QStringLiteral("合同类型"), type},
                               {QStringLiteral("合同状态"), state}},
                              more);
    }
    static qint64 idOf(const QString& number)
    {
        // Reads the first column of the first row matched on 合同编号.
        return selectFirst(QStringLiteral("SELECT id FROM 合同信息 WHERE 合同编号 = ?"), {number})
            ->value(0)
            .toLongLong();
    }
    static Row contractRow(const QString& number)
    {
        return *selectFirst(QStringLiteral("SELECT * FROM 合同信息 WHERE 合同编号 = ?"), {number});
    }
    qint64 addInstalment(plans::PlanKind kind, const QString& number, const QString& amount, const QString& balance)
    {
        // planTable supplies the table and its date and amount column names for the kind; every
        // instalment is dated 2026-01-01.
        const plans::PlanTable t = plans::planTable(kind);
        exec(QStringLiteral("INSERT INTO %1 (合同编号, %2, %3, 余额) VALUES (?, ?, ?, ?)")
                 .arg(t.table, t.date, t.amount),
             {number, QDate(2026, 1, 1), amount, balance});
        // The highest ID in the table, which is the row just inserted as long as IDs only rise.
        return selectFirst(QStringLiteral("SELECT MAX(ID) FROM ") + t.table)->value(0).toLongLong();
    }
    qint64 addPaymentInstalment(const QString& number, const QString& amount, const QString& balance)
    {
        return addInstalment(plans::PlanKind::Payment, number, amount, balance);
    }
    // A payment or receipt record of `amount` against the instalment.
    void addMoney(plans::PlanKind kind, qint64 instalment, const QString& amount)
    {
        // Receipt writes a 合同收款记录 row; any other kind writes a 合同付款记录 row.
        exec(kind == plans::PlanKind::Receipt
                 ? QStringLiteral("INSERT INTO 合同收款记录 (合同收款计划ID, 收款金额) VALUES (?, ?)")
                 : QStringLiteral("INSERT INTO 合同付款记录 (合同付款计划ID, 付款金额) VALUES (?, ?)"),
             {instalment, amount});
    }
    // First column of the first row as an int, meant for COUNT queries.
    static int count(const QString& sql, const QVariantList& values = {})
    {
        return selectFirst(sql, values)->value(0).toInt();
    }
    static QStringList shownTexts() { return doubles().boxes->texts(); }
    static void answer(std::initializer_list<int> answers)
    {
        // Answers are queued in the order given, one per message box shown.
        for (int a : answers) doubles().boxes->answers.push_back(a);
    }

    // The expiry window as the contract list opens it; `script` runs while it is shown.
    void openExpiry(const QString& number, const std::function<void(frm合同到期处理&)>& script,
                    const QString& name = QStringLiteral("办公楼保洁"))
    {
        // The script is registered before the handover opens the modal window, so it is waiting
        // when the window shows.
        onModal<frm合同到期处理>(script);
        const qint64 id = idOf(number);
        // The handover takes number, name and id in that order, unlike the id-first order idOf's
        // result might suggest.
        contract::contractHandovers().frm合同到期处理({number, name, id});
    }
    // The reminder window as the main window opens it.
    static Frm合同到期提醒* openReminder()
    {
        // The hook's window is cast to the reminder type with no check.
        return static_cast<Frm合同到期提醒*>(mainWindowHooks().Frm合同到期提醒());
    }
};

}  // namespace corvane::test
