/*
 * The constructor builds the menus, banner, MDI area and a hidden status bar, and registers the
 * area with FormRegistry so windows can centre on it. Form_Load then applies post rights, runs the
 * approval synchronisation, unloads the login window and may open the expiry reminder. Menu
 * actions open child windows through mainWindowHooks, so a hook left empty makes its menu do
 * nothing. 菜单顺序 is the one list of menu actions that rights, enabling and name lookup walk.
 */
#include "app/MDIForm1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiSubWindow>
#include <QScreen>
#include <QVBoxLayout>

#include "app/Helpers.h"
#include "app/LoginContext.h"
#include "app/MainWindowHooks.h"
#include "app/MenuRights.h"
#include "app/ReminderSettingStore.h"
#include "app/frmAbout.h"
#include "app/frmLogin.h"
#include "db/StoreTypes.h"
#include "platform/Services.h"
#include "platform/TextFile.h"
#include "platform/Widgets.h"

namespace corvane {

namespace {

// Menus that stay usable whatever the post's rights.
const QStringList kAlwaysEnabled{QStringLiteral("注销"), QStringLiteral("关于"), QStringLiteral("退出"),
                                 QStringLiteral("其它模块")};

// Names both the QMenu and its menu action, so 菜单 finds a top-level menu by the same name a
// GroupPrivilege.FormName row uses.
QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& caption)
{
    QMenu* menu = named(bar->addMenu(caption), name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

}  // namespace

MDIForm1::MDIForm1()
{
    setObjectName(QStringLiteral("MDIForm1"));
    setCaption(QStringLiteral("Corvane"));
    setWindowIcon(ProgramIcon());
    // Staff work in the frame filling the screen. Without a window manager to
    // honour the maximised state the screen's size stands in for it.
    if (QScreen* screen = QApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);

    menuBar = new QMenuBar(this);
    // Keeps the bar inside the window on platforms with a global menu bar, so the layout's menu
    // bar slot holds it.
    menuBar->setNativeMenuBar(false);
    CorvaneC = addMenu(menuBar, QStringLiteral("CorvaneC"), QStringLiteral("Corvane"));
    合同信息 = named(CorvaneC->addAction(QStringLiteral("合同信息")), QStringLiteral("合同信息"));
    统计 = addMenu(menuBar, QStringLiteral("统计"), QStringLiteral("统计"));
    合同收付款统计 = named(统计->addAction(QStringLiteral("合同收付款统计")), QStringLiteral("合同收付款统计"));
    合同到期提醒 = named(统计->addAction(QStringLiteral("合同到期提醒")), QStringLiteral("合同到期提醒"));
    合同汇总统计 = named(统计->addAction(QStringLiteral("合同汇总统计")), QStringLiteral("合同汇总统计"));
    其它模块 = named(menuBar->addAction(QStringLiteral("其它模块")), QStringLiteral("其它模块"));
    退出系统 = addMenu(menuBar, QStringLiteral("退出系统"), QStringLiteral("退出系统"));
    退出 = named(退出系统->addAction(QStringLiteral("退出")), QStringLiteral("退出"));
    注销 = named(退出系统->addAction(QStringLiteral("注销")), QStringLiteral("注销"));
    关于 = addMenu(menuBar, QStringLiteral("关于"), QStringLiteral("关于"));
    关于软件 = named(关于->addAction(QStringLiteral("关于软件")), QStringLiteral("关于软件"));
    联系我们 = named(关于->addAction(QStringLiteral("联系我们")), QStringLiteral("联系我们"));

    connect(合同信息, &QAction::triggered, this, [this] { 合同信息_Click(); });
    connect(合同收付款统计, &QAction::triggered, this, [this] { 合同收付款统计_Click(); });
    connect(合同到期提醒, &QAction::triggered, this, [this] { 合同到期提醒_Click(); });
    connect(合同汇总统计, &QAction::triggered, this, [this] { 合同汇总统计_Click(); });
    connect(其它模块, &QAction::triggered, this, [this] { 其它模块_Click(); });
    connect(退出, &QAction::triggered, this, [this] { 退出_Click(); });
    connect(注销, &QAction::triggered, this, [this] { 注销_Click(); });
    connect(关于软件, &QAction::triggered, this, [this] { 关于软件_Click(); });
    connect(联系我们, &QAction::triggered, this, [this] { 联系我们_Click(); });

    Picture1 = named(new BannerStrip(this), QStringLiteral("Picture1"));
    mdiArea = named(new QMdiArea(this), QStringLiteral("mdiArea"));
    // Lets eventFilter see the viewport's resizes and redraw the background at the new size.
    mdiArea->viewport()->installEventFilter(this);
    // Ctrl+F4 reaches the main window before the control that has the
    // keyboard, as the system's own keys do (a date box keeps F4 to itself).
    qApp->installEventFilter(this);
    // A child that fills the area maximises itself; a small one (the about
    // box, the reminder) opens at its own size over it, and the child behind
    // stays maximised.
    mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(Picture1);
    layout->addWidget(mdiArea, 1);
    StatusBar1 = named(new QStatusBar(this), QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->hide();
    // The bar shows while a message is set and hides when the message is cleared or times out.
    connect(StatusBar1, &QStatusBar::messageChanged, StatusBar1,
            [this](const QString& message) { StatusBar1->setVisible(!message.isEmpty()); });
    layout->addWidget(StatusBar1);

    // Must come before any child is centred: clientAreaTwips in Helpers measures this area, and
    // falls back to the screen while none is set.
    FormRegistry::instance().setMdiArea(mdiArea);
    刷新背景();
}

QList<QAction*> MDIForm1::菜单顺序() const
{
    return {CorvaneC->menuAction(),
            合同信息,
            统计->menuAction(),
            合同收付款统计,
            合同到期提醒,
            合同汇总统计,
            其它模块,
            退出系统->menuAction(),
            退出,
            注销,
            关于->menuAction(),
            关于软件,
            联系我们};
}

QAction* MDIForm1::菜单(const QString& name) const
{
    for (QAction* menu : 菜单顺序())
        if (menu->objectName() == name) return menu;
    return nullptr;
}

void MDIForm1::Form_Load()
{
    // The super user skips rights and keeps every menu enabled as constructed.
    if (!IsSuperUser()) 权限设置();
    行政合同审批同步();
    Forms::unload<frmLogin>();

    const LoginContext& login = Login();
    const auto setting = reminderSetting(login.当前部门编号, login.当前岗位代号);
    if (!setting) {
        reportDbError(setting.error());
        return;
    }
    // No stored setting opens the reminder; a stored one opens it only when enabled. A read error
    // is reported and opens nothing.
    if (!*setting || (*setting)->enabled) 打开合同到期提醒();
}

void MDIForm1::权限设置()
{
    // Disables every menu except kAlwaysEnabled and separators first, so a menu that no right
    // names stays disabled.
    for (QAction* menu : 菜单顺序())
        if (!kAlwaysEnabled.contains(menu->objectName()) && menu->text() != QLatin1String("-")) menu->setEnabled(false);

    const auto rights = menuRightsOf(Login().当前岗位代号);
    if (!rights) {
        reportDbError(rights.error());
        return;
    }
    // Rights arrive with a denial before a grant of the same menu, so a menu named by several
    // groups ends enabled when any grants it; names without a matching action are skipped.
    for (const MenuRight& right : *rights) {
        if (QAction* menu = 菜单(right.menu)) {
            menu->setEnabled(false);
            menu->setEnabled(right.enabled);
        }
    }
}

void MDIForm1::全部菜单可用()
{
    for (QAction* menu : 菜单顺序()) menu->setEnabled(true);
}

void MDIForm1::行政合同审批同步()
{
    const auto& synchronise = mainWindowHooks().行政合同审批同步;
    // Until the subsystem hands its hook in, nothing runs and the status bar stays hidden.
    if (!synchronise) return;
    const SyncOutcome outcome = synchronise();
    if (!outcome.status.isEmpty()) StatusBar1->showMessage(outcome.status);
    if (outcome.error.isValid()) reportDbError(outcome.error);
}

void MDIForm1::居中子窗口(Form* form)
{
    // At start-up the reminder opens before this window is first shown: lay
    // the window out so the client area has its size already.
    if (layout()) layout()->activate();
    CenterForm(*form);
}

void MDIForm1::打开合同到期提醒()
{
    const auto& opener = mainWindowHooks().Frm合同到期提醒;
    if (!opener) return;
    Form* form = opener();
    if (!form) return;
    // Raised after centring so it opens over a maximised child behind it.
    form->Show();
    居中子窗口(form);
    form->ZOrder();
}

void MDIForm1::打开子窗口(const std::function<Form*()>& opener)
{
    if (!opener) return;
    WaitCursor wait;
    if (Form* form = opener()) {
        form->Show();
        form->ZOrder();
    }
}

void MDIForm1::合同信息_Click() { 打开子窗口(mainWindowHooks().frmCorvane); }
void MDIForm1::合同收付款统计_Click() { 打开子窗口(mainWindowHooks().frm合同收付款统计); }
void MDIForm1::合同汇总统计_Click() { 打开子窗口(mainWindowHooks().frm合同汇总统计); }

void MDIForm1::合同到期提醒_Click()
{
    WaitCursor wait;
    打开合同到期提醒();
}

void MDIForm1::其它模块_Click()
{
    // With 启动参数 empty there is no launcher window to activate, so the user only gets a message.
    if (启动参数.isEmpty()) {
        MsgBox(QStringLiteral("对不起，您不属于多模块系统。"));
        return;
    }
    QString error;
    if (!Services::shell().activateWindow(kLauncherTitle, &error)) ShowStandardError(0, error);
}

void MDIForm1::退出_Click() { Services::shell().endProgram(); }

void MDIForm1::注销_Click()
{
    // Children unload one by one in list order; the first that refuses stops log-off, and those
    // already closed stay closed.
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        auto* child = qobject_cast<Form*>(sub->widget());
        // A child that refuses to close keeps the user logged in.
        if (child ? !child->Unload() : !sub->close()) return;
    }

    // Under a launcher, log-off is handed over: a 注销 line goes into Command.Dll in the program
    // folder, then the launcher's log-off window is activated, and this window stays open.
    if (!启动参数.isEmpty()) {
        QString error;
        if (!writeGbkLines(ProgramPath(QStringLiteral("Command.Dll")), {QStringLiteral("注销")}, &error)) {
            ShowStandardError(0, error);
            return;
        }
        if (!Services::shell().activateWindow(kLauncherLogOffTitle, &error)) ShowStandardError(0, error);
        return;
    }

    // Standalone, the login window is reused modally to switch users, and the menus are set again
    // for whoever logs in.
    auto* login = Forms::get<frmLogin>();
    login->beginSwitch();
    login->ShowModal();
    // The super user has no post to take rights from: it keeps every menu, as at start.
    if (IsSuperUser()) 全部菜单可用();
    else 权限设置();
}

void MDIForm1::关于软件_Click()
{
    auto* about = Forms::get<frmAbout>();
    about->Show();
    about->ZOrder();
}

void MDIForm1::联系我们_Click()
{
    QString error;
    if (!Services::shell().open(kVendorAddress, &error)) ShowStandardError(0, error);
}

void MDIForm1::刷新背景()
{
    const QSize size = mdiArea->viewport()->size();
    const QImage picture(ProgramPath(QStringLiteral("MDI.BMP")));
    if (picture.isNull() || size.isEmpty()) {
        // A missing picture, or an area that has no size yet, falls back to the window's plain
        // colour.
        mdiArea->setBackground(palette().window());
        return;
    }
    // Stretched to the viewport without keeping proportions; eventFilter calls this again on each
    // viewport resize.
    mdiArea->setBackground(QPixmap::fromImage(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* at = qobject_cast<QWidget*>(watched);
        // Ctrl+F4 counts only with Ctrl alone, from a widget inside this window, and with an
        // active child; it is consumed so the focused control never sees it.
        if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::ControlModifier && at && at->window() == this &&
            mdiArea->activeSubWindow()) {
            关闭活动子窗口();
            return true;
        }
    }
    if (watched == mdiArea->viewport() && event->type() == QEvent::Resize) 刷新背景();
    return Form::eventFilter(watched, event);
}

void MDIForm1::关闭活动子窗口()
{
    // Only a child that is a Form is unloaded; any other kind of subwindow is left open.
    if (auto* child = qobject_cast<Form*>(mdiArea->activeSubWindow()->widget())) child->Unload();
}

void MDIForm1::closeEvent(QCloseEvent* event)
{
    // Asks the shell service to end the program before the close itself is handled.
    Services::shell().endProgram();
    Form::closeEvent(event);
}

}  // namespace corvane
