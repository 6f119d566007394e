/*
 * Tests the login window frmLogin on the ShellTest fixture, covering typed logins, refusals,
 * hostile input, choosing among several posts, keyboard and focus handling, placement, the super
 * user, launcher command lines, connection failure, cancel and relogin from the main window.
 * typedLogin and typeLogin fill the number and password boxes and submit them. boxes() records the
 * message boxes shown, contextValues() reads the ten login context fields, and doubles() counts
 * calls such as ending the program. Each success unloads frmLogin and loads MDIForm1; each refusal
 * keeps frmLogin loaded with an empty context.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

#include "ShellFixture.h"
#include "testsupport/HostileInput.h"
#include "testsupport/LayoutCheck.h"

using namespace corvane;
using namespace corvane::test;

namespace {
// Context expected for E001, in the order contextValues returns it: number and name, then
// department, post and two more categories, each as a code followed by its name.
const QStringList kZhangSan{"E001", "张三", "D01", "财务部", "P01", "会计", "C1", "类别C1", "K1", "岗位类别K1"};
}

TEST_F(ShellTest, OnePostIsTakenAtOnceAndOpensTheMainWindow)
{
    typedLogin(QStringLiteral("E001"), QStringLiteral("  secret "));  // the password is compared trimmed

    // A post taken at once shows no box and needs no choosing from a list.
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(contextValues(), kZhangSan);
    EXPECT_EQ(公司名称, QStringLiteral("测试物业"));
    EXPECT_TRUE(Forms::isLoaded<MDIForm1>());
    EXPECT_FALSE(Forms::isLoaded<frmLogin>());
}

TEST_F(ShellTest, RefusedLoginsShowTheirMessageAndKeepTheWindow)
{
    const QString wrong = QStringLiteral("用户名或密码不正确,请重新输入!");
    const QString noPost = QStringLiteral("对不起，您没有岗位，请选择系统管理员");
    struct Case {
        QString user, password, message;
        int style;
    } cases[] = {
        {"", "secret", "用户名不能为空!", vbInformation},
        {"E001", "", "密码不能为空!", vbInformation},
        {"E001", "wrong", wrong, vbInformation},
        {"x' or '1'='1", "x' or '1'='1", wrong, vbInformation},
        {"E001", "x' or '1'='1", wrong, vbInformation},
        {"tebOx", " vulpex", wrong, vbInformation},  // the super user's password is not trimmed
        {"E003", "pw3", noPost, vbOKOnly},           // only an ended assignment
        {"E004", "pw4", noPost, vbOKOnly},           // left the company
    };
    auto* login = Forms::get<frmLogin>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.toStdString() + " / " + c.password.toStdString());
        boxes().clear();
        typeLogin(*login, c.user, c.password);
        // Each attempt shows exactly one box.
        ASSERT_EQ(boxes().size(), 1);
        EXPECT_EQ(boxes()[0].text, c.message);
        EXPECT_EQ(boxes()[0].style, c.style);
        EXPECT_EQ(boxes()[0].title, QStringLiteral("Corvane"));
        EXPECT_TRUE(login->isLoaded());
        EXPECT_FALSE(Forms::isLoaded<MDIForm1>());
        // A refusal leaves the employee number in the login context empty.
        EXPECT_TRUE(Login().当前工号.isEmpty());
    }
}

// Whatever a clerk types or pastes into the boxes, the login is refused
// with its message: nothing reaches the statement but bound text.
TEST_F(ShellTest, HostileTextsTypedIntoTheLoginAreRefusedPlainly)
{
    auto* login = Forms::get<frmLogin>();
    login->Show();
    for (const QString& hostile : hostileTexts()) {
        SCOPED_TRACE(hostile.left(20).toStdString());
        // Each hostile text is tried once as the number, with an empty box, and once as the
        // password, with E001 as the number.
        for (const bool asUser : {true, false}) {
            boxes().clear();
            login->TxtUser->setText(asUser ? QString() : QStringLiteral("E001"));
            login->txtPassword->setText(QString());
            QLineEdit* box = asUser ? login->TxtUser : login->txtPassword;
            box->insert(hostile);  // as a paste arrives
            // An empty box after the insert means the paste itself was refused and no login is
            // attempted.
            if (box->text().isEmpty()) {
                // Longer than the column: refused as it was pasted.
                ASSERT_EQ(boxes().size(), 1);
                EXPECT_TRUE(boxes()[0].text.startsWith(QStringLiteral("输入的内容过长")));
                continue;
            }
            // No NUL character may survive into a box.
            EXPECT_FALSE(box->text().contains(QChar(0)));
            // A non-empty password is needed so that the refusal comes from the credential check
            // rather than from the empty-password message.
            if (asUser) login->txtPassword->setText(QStringLiteral("x"));
            login->cmdOK->click();
            ASSERT_EQ(boxes().size(), 1);
            EXPECT_EQ(boxes()[0].text, QStringLiteral("用户名或密码不正确,请重新输入!"));
            EXPECT_FALSE(Forms::isLoaded<MDIForm1>());
        }
    }
}

TEST_F(ShellTest, SeveralPostsAreListedInAStableOrderAndChosenByDoubleClick)
{
    auto* login = Forms::get<frmLogin>();
    login->Show();
    // E002 holds two posts, so the list appears instead of the main window opening.
    typeLogin(*login, QStringLiteral("E002"), QStringLiteral("pw2"));

    ASSERT_TRUE(login->List1->isVisible());
    EXPECT_TRUE(login->Label2->isVisible());
    QStringList items;
    for (int i = 0; i < login->List1->count(); ++i) items << login->List1->item(i)->text();
    // Each item reads as department, post and the post's kind in parentheses, in a fixed order.
    EXPECT_EQ(items, (QStringList{"财务部 出纳(兼职)", "工程部 主管(主要)"}));
    EXPECT_FALSE(Forms::isLoaded<MDIForm1>());

    // Row 1 is 工程部 主管, so the context must take that post's codes.
    login->List1->setCurrentRow(1);
    emit login->List1->itemDoubleClicked(login->List1->currentItem());
    EXPECT_EQ(contextValues(),
              (QStringList{"E002", "李四", "D02", "工程部", "P02", "主管", "C2", "类别C2", "K2", "岗位类别K2"}));
    EXPECT_TRUE(Forms::isLoaded<MDIForm1>());
    EXPECT_FALSE(Forms::isLoaded<frmLogin>());
}

// On a 1024x768 screen the login fits; Esc ends the program as 取消 does.
TEST_F(ShellTest, OnTheSmallScreenTheLoginFitsAndEscEndsTheProgramAsCancelDoes)
{
    auto* login = Forms::get<frmLogin>();
    // An empty problem list means the window fits the screen and Esc behaves as the cancel button
    // does.
    EXPECT_EQ(screenProblems(*login), QStringList());
    EXPECT_EQ(escapeProblems(*login, login->cmdCancel), QStringList());
    // The Esc check ends the program once.
    EXPECT_EQ(doubles().shell->endCalls, 1);
}

TEST_F(ShellTest, APostIsChosenFromTheKeyboardAsByDoubleClick)
{
    const QStringList lisiAtWorks{"E002", "李四", "D02", "工程部", "P02", "主管", "C2", "类别C2", "K2", "岗位类别K2"};
    // Return, keypad Enter and Space must each pick the highlighted post.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        auto* login = Forms::get<frmLogin>();
        login->Show();
        typeLogin(*login, QStringLiteral("E002"), QStringLiteral("pw2"));
        ASSERT_TRUE(login->List1->isVisible());
        EXPECT_EQ(login->focusWidget(), login->List1);
        EXPECT_EQ(login->List1->currentRow(), 0);  // highlighted, as Enter would take it

        // No post highlighted: the key picks none.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // With no row current, the key picks nothing and the main window stays closed.
        login->List1->setCurrentRow(-1);
        QApplication::sendEvent(login->List1, &press);
        EXPECT_FALSE(Forms::isLoaded<MDIForm1>());

        login->List1->setCurrentRow(0);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        // Down moves the highlight to row 1, the 工程部 post.
        QApplication::sendEvent(login->List1, &down);
        ASSERT_EQ(login->List1->currentRow(), 1);
        QApplication::sendEvent(login->List1, &press);
        EXPECT_EQ(contextValues(), lisiAtWorks);
        EXPECT_TRUE(Forms::isLoaded<MDIForm1>());
        EXPECT_FALSE(Forms::isLoaded<frmLogin>());
        // Unloads every form and clears the context so the next key's round starts from a fresh
        // login.
        FormRegistry::instance().unloadAll();
        Login() = LoginContext();
    }
}

TEST_F(ShellTest, FocusOnTheNumberHidesThePostListAndEnterMovesOn)
{
    auto* login = Forms::get<frmLogin>();
    login->Show();
    typeLogin(*login, QStringLiteral("E002"), QStringLiteral("pw2"));
    ASSERT_TRUE(login->List1->isVisible());

    // Focus selects the whole text of either box; on the number it also hides the posts.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    // Focus on the password selects its text but leaves the post list shown.
    QApplication::sendEvent(login->txtPassword, &focusIn);
    EXPECT_EQ(login->txtPassword->selectedText(), QStringLiteral("pw2"));
    EXPECT_TRUE(login->List1->isVisible());
    // Focus on the number hides both the list and its label, and selects the number.
    QApplication::sendEvent(login->TxtUser, &focusIn);
    EXPECT_FALSE(login->List1->isVisible());
    EXPECT_FALSE(login->Label2->isVisible());
    EXPECT_EQ(login->TxtUser->selectedText(), QStringLiteral("E002"));

    // The window is made active so setFocus takes effect offscreen.
    QApplication::setActiveWindow(login);
    login->TxtUser->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter in the number box keeps its text and moves focus to the password box.
    QApplication::sendEvent(login->TxtUser, &enter);
    EXPECT_EQ(login->TxtUser->text(), QStringLiteral("E002"));
    // The window's own focus child: whether the offscreen window is the
    // active one depends on timing.
    EXPECT_EQ(login->focusWidget(), login->txtPassword);

    // Enter on the OK button logs in again from the start: a fresh list of the same two posts.
    QApplication::sendEvent(login->cmdOK, &enter);
    EXPECT_TRUE(login->List1->isVisible());
    // Two items, not four: the earlier list is replaced, not added to.
    EXPECT_EQ(login->List1->count(), 2);
    EXPECT_TRUE(boxes().isEmpty());
    // Each listed post logs in as itself.
    login->List1->setCurrentRow(1);
    emit login->List1->itemDoubleClicked(login->List1->currentItem());
    EXPECT_EQ(contextValues(),
              (QStringList{"E002", "李四", "D02", "工程部", "P02", "主管", "C2", "类别C2", "K2", "岗位类别K2"}));
}

TEST_F(ShellTest, TheLoginWindowStandsInTheMiddleOfTheScreenAndMasksThePasswordWithStars)
{
    auto* login = Forms::get<frmLogin>();
    login->Show();
    const QPoint centre = login->screen()->availableGeometry().center();
    // Within 2 pixels of the centre of the screen's available area.
    EXPECT_LE((login->frameGeometry().center() - centre).manhattanLength(), 2);
    EXPECT_EQ(login->txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(
        login->txtPassword->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, login->txtPassword),
        '*');
}

TEST_F(ShellTest, TheSuperUserNeedsNoRowAndHasNoPost)
{
    // With every employee row deleted, the super user still logs in.
    exec(QStringLiteral("DELETE FROM 员工档案"));
    // The name set beforehand survives as the second field, while all post fields stay empty.
    Login().当前姓名 = QStringLiteral("前一位");
    typedLogin(QStringLiteral("tebOx"), QStringLiteral("vulpex"));

    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(contextValues(), (QStringList{"超级用户", "前一位", "", "", "", "", "", "", "", ""}));
    EXPECT_FALSE(Forms::isLoaded<frmLogin>());
    ASSERT_TRUE(Forms::isLoaded<MDIForm1>());
    // The super user gets every menu enabled.
    EXPECT_EQ(enabledMenus(), allMenus());
}

TEST_F(ShellTest, TheLauncherCommandLineIsTheLoginContext)
{
    struct Case {
        QString line;
        QStringList values;
    } cases[] = {
        {"A,B,C,D,E,F,G,H,I,J", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}},
        {"A, B ,C,D,E,F,G,H,I,J,K", {"A", " B ", "C", "D", "E", "F", "G", "H", "I", "J"}},
        {"A,B,C", {"A", "B", "C", "", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        FormRegistry::instance().unloadAll();
        SetProgramCommandLine(c.line);
        // Merely getting the form reads the command line and opens the main window without any
        // box.
        Forms::get<frmLogin>();

        // 启动参数 keeps the whole line as given.
        EXPECT_EQ(启动参数, c.line);
        EXPECT_EQ(contextValues(), c.values);
        EXPECT_FALSE(Forms::isLoaded<frmLogin>());
        EXPECT_TRUE(Forms::isLoaded<MDIForm1>());
        EXPECT_TRUE(boxes().isEmpty());
    }
}

TEST_F(ShellTest, TheCommandLineIsEverythingAfterTheProgramName)
{
    EXPECT_EQ(CommandLineOf({"corvane"}), QString());
    // Arguments after the program name are joined with single spaces; commas inside them are kept.
    EXPECT_EQ(CommandLineOf({"/opt/corvane", "A,B", "C D,E"}), QStringLiteral("A,B C D,E"));
}

TEST_F(ShellTest, AFailedConnectionEndsATypedLoginButNotALauncherStart)
{
    // Points the SQLite driver at a database inside a folder that does not exist, so the
    // connection fails.
    doubles().settings->set(kSettingsApp, kSettingsSection, QStringLiteral("Driver"), QStringLiteral("QSQLITE"));
    doubles().settings->set(kSettingsApp, kSettingsSection, QStringLiteral("DBname"),
                            programFolder() + QStringLiteral("/missing/folder/x.db"));

    typedLogin(QStringLiteral("E001"), QStringLiteral("secret"));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("数据库连接失败!"));
    EXPECT_EQ(boxes()[0].title, QStringLiteral("连接提示"));
    EXPECT_EQ(boxes()[0].style, vbOKOnly | vbInformation);
    // A typed login ends the program after the failure box.
    EXPECT_EQ(doubles().shell->endCalls, 1);
    EXPECT_FALSE(Forms::isLoaded<MDIForm1>());

    FormRegistry::instance().unloadAll();
    boxes().clear();
    // A launcher start with the same settings shows the same box but falls back to the ordinary
    // login window, so endCalls stays at 1.
    SetProgramCommandLine(QStringLiteral("A,B,C,D,E,F,G,H,I,J"));
    auto* login = Forms::get<frmLogin>();
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("数据库连接失败!"));
    EXPECT_TRUE(login->isLoaded());  // the ordinary login window comes up
    EXPECT_EQ(login->Label1->text(), QStringLiteral("V1.0版"));
    EXPECT_EQ(doubles().shell->endCalls, 1);
}

TEST_F(ShellTest, CancelAndClosingTheLoginWindowEndTheProgram)
{
    auto* login = Forms::get<frmLogin>();
    login->Show();
    // Cancel and closing the window each end the program once, so the count goes 1 then 2.
    login->cmdCancel->click();
    EXPECT_EQ(doubles().shell->endCalls, 1);
    login->close();
    EXPECT_EQ(doubles().shell->endCalls, 2);
}

TEST_F(ShellTest, ReloginInSwitchModeReplacesTheWholeContext)
{
    // The contract menu is granted to post P02 only, so E001 on P01 sees it disabled.
    addMenuGrant(QStringLiteral("P02"), QStringLiteral("G1"), QStringLiteral("合同信息"), true);
    typedLogin(QStringLiteral("E001"), QStringLiteral("secret"));
    auto* main = Forms::find<MDIForm1>();
    ASSERT_TRUE(main);
    EXPECT_FALSE(main->菜单(QStringLiteral("合同信息"))->isEnabled());

    // Runs when frmLogin is shown modally. Tag "切换" marks switch mode, which opens with an empty
    // password and a hidden list.
    onModal<frmLogin>([](frmLogin& f) {
        EXPECT_EQ(f.Tag, QStringLiteral("切换"));
        EXPECT_TRUE(f.txtPassword->text().isEmpty());
        EXPECT_FALSE(f.List1->isVisible());
        EXPECT_EQ(f.Label1->text(), QStringLiteral("V1.0版"));
        typeLogin(f, QStringLiteral("E002"), QStringLiteral("pw2"));
        f.List1->setCurrentRow(1);
        emit f.List1->itemDoubleClicked(f.List1->currentItem());
    });
    // Logging out shows the login window modally through the runner and leaves the same main
    // window in place.
    main->注销_Click();

    EXPECT_EQ(doubles().runner->ran, QStringList{"corvane::frmLogin"});
    EXPECT_EQ(Forms::find<MDIForm1>(), main);
    EXPECT_FALSE(Forms::isLoaded<frmLogin>());
    EXPECT_EQ(Login().当前岗位代号, QStringLiteral("P02"));
    EXPECT_EQ(Login().当前姓名, QStringLiteral("李四"));
    // The menu follows the new post P02, so switching refreshes the grants.
    EXPECT_TRUE(main->菜单(QStringLiteral("合同信息"))->isEnabled());
}
