#pragma once
// The helpers the login and main window tests share, over the small
// organisation of core/ShellData.h.

#include <QApplication>
#include <QSet>

#include "app/CommandLine.h"
#include "app/LoginContext.h"
#include "app/MDIForm1.h"
#include "app/MainWindowHooks.h"
#include "app/frmLogin.h"
#include "core/ShellData.h"
#include "testsupport/TestEnvironment.h"

namespace corvane::test {

// A child window in the place of a subsystem's window: the shell's tests
// need only a window to open, activate and close.
class FakeChild : public Form {};
class OtherFakeChild : public Form {};

inline QStringList contextValues() { return Login().values(); }

class ShellTest : public ShellData {
protected:
    void SetUp() override
    {
        ShellData::SetUp();
        if (HasFatalFailure()) return;
        SetProgramCommandLine(QString());
        启动参数.clear();
        Login() = LoginContext();
        mainWindowHooks() = MainWindowHooks();
    }

    void TearDown() override
    {
        FormRegistry::instance().unloadAll();
        SetProgramCommandLine(QString());
        启动参数.clear();
        mainWindowHooks() = MainWindowHooks();
        ShellData::TearDown();
    }

    static void typeLogin(frmLogin& login, const QString& user, const QString& password)
    {
        login.TxtUser->setText(user);
        login.txtPassword->setText(password);
        login.cmdOK->click();
    }
    // The start window, as main() opens it, with a typed login.
    static void typedLogin(const QString& user, const QString& password)
    {
        auto* login = Forms::get<frmLogin>();
        login->Show();
        typeLogin(*login, user, password);
    }
    // 注销 on a typed login, the login window answered by `user` choosing post row `row`.
    static void relogin(const QString& user, const QString& password, int row = 0)
    {
        onModal<frmLogin>([=](frmLogin& f) {
            typeLogin(f, user, password);
            if (f.isLoaded() && f.List1->isVisible()) {
                f.List1->setCurrentRow(row);
                emit f.List1->itemDoubleClicked(f.List1->currentItem());
            }
        });
        Forms::find<MDIForm1>()->注销_Click();
    }

    static QList<ShownBox>& boxes() { return doubles().boxes->shown; }

    static QSet<QString> enabledMenus()
    {
        QSet<QString> enabled;
        auto* main = Forms::find<MDIForm1>();
        for (const QString& n : allMenus()) {
            QAction* menu = main ? main->菜单(n) : nullptr;
            if (menu && menu->isEnabled()) enabled << n;
        }
        return enabled;
    }
    static QSet<QString> allMenus()
    {
        return {QStringLiteral("CorvaneC"),       QStringLiteral("合同信息"),     QStringLiteral("统计"),
                QStringLiteral("合同收付款统计"), QStringLiteral("合同到期提醒"), QStringLiteral("合同汇总统计"),
                QStringLiteral("其它模块"),       QStringLiteral("退出系统"),     QStringLiteral("退出"),
                QStringLiteral("注销"),           QStringLiteral("关于"),         QStringLiteral("关于软件"),
                QStringLiteral("联系我们")};
    }
    static QSet<QString> ungrantedMenus()
    {
        return {QStringLiteral("其它模块"), QStringLiteral("退出"), QStringLiteral("注销"), QStringLiteral("关于")};
    }
};

}  // namespace corvane::test
