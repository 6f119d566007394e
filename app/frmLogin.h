#pragma once
// The first window: who is working and in which post. Fills the login context
// from a typed employee number and password (with a choice of post), or takes
// it whole from the launcher's command line. Also the re-login after 注销,
// in mode "切换" (its Tag).

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <vector>

#include "platform/Forms.h"

namespace corvane {

// The built-in super user, recognised without any table row.
inline const QString kSuperUserName = QStringLiteral("tebOx");
inline const QString kSuperUserPassword = QStringLiteral("vulpex");

class frmLogin : public Form {
    Q_OBJECT
public:
    frmLogin();

    QLineEdit* TxtUser = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* List1 = nullptr;  // 请您选择要登录的岗位

    // Shown again from the main window to change user: the post list and
    // the password of the last login are not shown.
    void beginSwitch();

    void Form_Load() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Closing the window by its frame ends the program, as cmdCancel does:
    // there is nobody to continue as.
    void closeEvent(QCloseEvent* event) override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
    void List1_DblClick();
    bool ConnectDatabase();
    void 选择岗位(int index);
    void 进入主窗口();

    // One listed post: the ten login values, parallel to the items of List1.
    using 登录岗位 = QStringList;
    std::vector<登录岗位> m_posts;
};

}  // namespace corvane
