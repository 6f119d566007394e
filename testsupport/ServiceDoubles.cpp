/*
 * Implements the scripted service doubles and the reset that installs fresh ones before a test.
 * The message box, dialogs and shell record every call and answer from their queues or fixed
 * defaults; MemorySettings keeps values in a map keyed by app, section and key. resetServices runs
 * the registered "before" resets, then creates new doubles and keeps raw pointers to them in
 * g_doubles while Services takes ownership. It then gives the program a fresh temporary home,
 * clears global program state, and runs the "after" resets last.
 */
#include "testsupport/ServiceDoubles.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "app/CommandLine.h"
#include "app/LoginContext.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "platform/Http.h"

namespace corvane::test {

int ScriptedMessageBox::show(const QString& text, int style, const QString& title)
{
    shown.append({text, style, title});
    // Scripted answers come first; once they run out, the style's default button answers, so
    // vbYesNo | vbDefaultButton2 gives vbNo.
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    const bool second = style & vbDefaultButton2;
    switch (buttonsOf(style)) {
    case vbYesNo:
    case vbYesNoCancel: return second ? vbNo : vbYes;
    case vbRetryCancel: return second ? vbCancel : vbRetry;
    case vbAbortRetryIgnore: return second ? vbRetry : vbAbort;
    case vbOKCancel: return second ? vbCancel : vbOK;
    // Any other button set, vbOKOnly among them, answers vbOK.
    default: return vbOK;
    }
}

QStringList ScriptedMessageBox::texts() const
{
    QStringList out;
    for (const ShownBox& b : shown) out << b.text;
    return out;
}

static QString nextAnswer(std::deque<QString>& answers)
{
    // An exhausted script answers an empty string.
    if (answers.empty()) return QString();
    QString a = answers.front();
    answers.pop_front();
    return a;
}

QString ScriptedDialogs::openFileName(const QString& title, const QString& filter, const QString& initialDir,
                                      OpenMode mode)
{
    asked << title;
    openModes << mode;
    filters << filter;
    initialDirs << initialDir;
    return nextAnswer(answers);
}
QString ScriptedDialogs::saveFileName(const QString& title, const QString& filter, const QString& initialName)
{
    asked << title;
    filters << filter;
    initialNames << initialName;
    return nextAnswer(answers);
}
QString ScriptedDialogs::folder(const QString& title, const QString& initialDir)
{
    asked << title;
    initialDirs << initialDir;
    return nextAnswer(answers);
}
QString ScriptedDialogs::printer(const QString& title)
{
    asked << title;
    return nextAnswer(answers);
}

bool ScriptedShell::open(const QString& pathOrUrl, QString* error)
{
    opened << pathOrUrl;
    // The error text is written only when the caller passed somewhere to put it; the result
    // follows noProgramToOpen either way.
    if (noProgramToOpen && error) *error = QStringLiteral("没有与之关联的程序");
    return !noProgramToOpen;
}

bool ScriptedShell::startProgram(const QString& program, const QStringList& arguments, QString* error)
{
    // Kept as one space-joined line, so a program "p" with arguments "a", "b" is recorded as "p a
    // b".
    started << (QStringList{program} + arguments).join(QLatin1Char(' '));
    if (!startSucceeds && error) *error = QStringLiteral("系统找不到指定的文件。");
    return startSucceeds;
}

bool ScriptedShell::activateWindow(const QString& title, QString* error)
{
    activated << title;
    for (const QString& w : existingWindows)
        if (w == title || w.startsWith(title)) return true;
    if (error) *error = QStringLiteral("找不到窗口“%1”").arg(title);
    return false;
}

void ScriptedShell::endProgram() { ++endCalls; }

static QString settingsKey(const QString& app, const QString& section, const QString& key)
{
    // Joins the parts with '/', as in "app/section/key", into the map's single key.
    return app + '/' + section + '/' + key;
}

QString MemorySettings::get(const QString& app, const QString& section, const QString& key, const QString& def)
{
    auto it = values.find(settingsKey(app, section, key));
    return it == values.end() ? def : it->second;
}

bool MemorySettings::contains(const QString& app, const QString& section, const QString& key)
{
    return values.count(settingsKey(app, section, key)) > 0;
}

void MemorySettings::set(const QString& app, const QString& section, const QString& key, const QString& value)
{
    values[settingsKey(app, section, key)] = value;
}

namespace {
Doubles g_doubles{};
std::unique_ptr<QTemporaryDir> g_home;

// Function-local statics are built on first use, so a registration made during static
// initialisation still finds its list.
std::vector<std::function<void()>>& otherResets(bool beforeTheDoubles)
{
    static std::vector<std::function<void()>> before, after;
    return beforeTheDoubles ? before : after;
}
}  // namespace

void alsoResetBetweenTests(std::function<void()> reset, bool beforeTheDoubles)
{
    otherResets(beforeTheDoubles).push_back(std::move(reset));
}

Doubles& doubles() { return g_doubles; }

QString programFolder() { return g_home ? g_home->path() : QString(); }

void resetServices()
{
    for (const auto& reset : otherResets(true)) reset();
    auto boxes = std::make_unique<ScriptedMessageBox>();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    auto shell = std::make_unique<ScriptedShell>();
    auto clock = std::make_unique<FixedClock>();
    auto settings = std::make_unique<MemorySettings>();
    auto cursor = std::make_unique<CountingCursor>();
    // The raw pointers are taken before ownership moves into Services, so tests reach the same
    // objects the program uses; the last field starts as nullptr.
    g_doubles = {boxes.get(), dialogs.get(), shell.get(), clock.get(), settings.get(), cursor.get(), nullptr};
    Services::setMessageBox(std::move(boxes));
    Services::setDialogs(std::move(dialogs));
    Services::setShell(std::move(shell));
    Services::setClock(std::move(clock));
    Services::setSettings(std::move(settings));
    Services::setCursor(std::move(cursor));

    // Replacing the pointer destroys the previous QTemporaryDir, which by default removes its
    // folder; CORVANE_HOME then points the program at the new one.
    g_home = std::make_unique<QTemporaryDir>();
    qputenv("CORVANE_HOME", g_home->path().toLocal8Bit());

    // Global program state goes back to a known start: no HTTP service, the standard command
    // timeout, no statement fault hook, a fresh login, and empty startup arguments, company name
    // and command line.
    Http::setService(nullptr);
    SetCommandTimeoutMs(kCommandTimeoutMs);
    setStatementFaultHook(nullptr);
    Login() = LoginContext();
    启动参数.clear();
    公司名称.clear();
    SetProgramCommandLine(QString());
    // The "after" resets run last, so they find the new doubles and the cleared state already in
    // place.
    for (const auto& reset : otherResets(false)) reset();
}

// Installing the doubles is the same as a reset, so the first test starts just as every later one
// does.
void installServiceDoubles() { resetServices(); }

}  // namespace corvane::test
