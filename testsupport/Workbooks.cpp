#include "testsupport/Workbooks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <signal.h>
#include <unistd.h>

namespace corvane::test {

xlsx::ReadSheet readSheet(const QString& path, const QString& name)
{
    xlsx::WorkbookReader r;
    QString error;
    EXPECT_TRUE(r.open(path, &error)) << error.toStdString();
    auto s = r.sheet(name, &error);
    EXPECT_TRUE(s.has_value()) << error.toStdString();
    return s.value_or(xlsx::ReadSheet{});
}

QString spreadsheetProgram()
{
    for (const char* name : {"soffice", "libreoffice"})
        if (const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name)); !found.isEmpty())
            return found;
    return {};
}

QString spreadsheetProgramMissing()
{
    if (spreadsheetProgram().isEmpty())
        return QStringLiteral("no spreadsheet program installed (libreoffice-calc-nogui)");
    return {};
}

namespace {

// Started by several test programs at once on a busy machine, the
// spreadsheet program now and then hung at its start. Its runs take turns
// across test programs (a lock file in the temporary folder), each with a
// profile of its own; a run that hangs is ended, with what it started, and
// run once more. A run is judged by what it does, not by the clock: on a
// machine loaded many times over a conversion can take minutes, but while
// it runs it uses processor time; a run whose processes use none for
// kStillBoundMs is waiting on something that will not come.
constexpr int kStillBoundMs = 90000;
constexpr int kRunBoundMs = 30 * 60000;  // whatever else: a run this long is ended
// The runs of every other test program before this one's, each of them
// retried once: waiting less would fail a test behind a slow run that works.
constexpr int kTurnBoundMs = 3 * 2 * (kRunBoundMs + kStillBoundMs);  // three tests start it

QString turnsFile() { return QDir(QDir::tempPath()).filePath(QStringLiteral("corvane-test-spreadsheet-program.lock")); }

enum class RunEnd { Finished, Hung, NotStarted };

// The processor time, in clock ticks, the processes of group `group` have
// used, with that of their children they have waited for.
qint64 groupTicks(pid_t group)
{
    qint64 ticks = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        // After the command's name in brackets: state, ppid, pgrp, ... utime is field 14.
        const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (f.size() < 15 || f[2].toLongLong() != group) continue;
        for (int i = 11; i <= 14; ++i) ticks += f[i].toLongLong();
    }
    return ticks;
}

RunEnd runOnce(const QString& program, const QStringList& arguments, const QString& folder, QByteArray* said)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    // A process group of its own: the launcher starts the program proper as
    // its child, and a run that hangs is ended whole.
    p.setChildProcessModifier([] { ::setpgid(0, 0); });
    p.start(program, arguments);
    if (!p.waitForStarted(kStillBoundMs)) {
        *said = p.errorString().toLocal8Bit();
        return RunEnd::NotStarted;
    }
    const auto group = pid_t(p.processId());
    QElapsedTimer run, still;
    run.start();
    still.start();
    qint64 ticks = -1;
    while (p.state() != QProcess::NotRunning && !p.waitForFinished(1000)) {
        if (const qint64 now = groupTicks(group); now != ticks) {
            ticks = now;
            still.restart();
        }
        if (still.hasExpired(kStillBoundMs) || run.hasExpired(kRunBoundMs)) {
            ::kill(-group, SIGKILL);
            p.waitForFinished();
            return RunEnd::Hung;
        }
    }
    *said = p.readAllStandardOutput() + p.readAllStandardError();
    return RunEnd::Finished;
}

}  // namespace

QString sheetAsSpreadsheetProgramShowsIt(const QString& file, const QString& sheetName, QString* error)
{
    const int sheet = int(sheetNames(file).indexOf(sheetName)) + 1;
    if (sheet < 1) {
        *error = QStringLiteral("no sheet ") + sheetName;
        return {};
    }
    const QString program = spreadsheetProgram();
    QTemporaryDir work;
    if (program.isEmpty() || !work.isValid()) {
        *error = QStringLiteral("no spreadsheet program");
        return {};
    }
    QLockFile turn(turnsFile());
    turn.setStaleLockTime(0);  // a run may take long; a turn whose program died is taken over still
    if (!turn.tryLock(kTurnBoundMs)) {
        *error = QStringLiteral("the spreadsheet program's turn did not come: ") + turnsFile();
        return {};
    }
    const QString out = work.filePath(QStringLiteral("out"));
    // Comma, double quote, UTF-8, from row 1, cells as shown, the sheet's number.
    const QString filter =
        QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,%1").arg(sheet);
    QByteArray said;
    RunEnd end = RunEnd::Hung;
    for (int attempt = 1; attempt <= 2 && end == RunEnd::Hung; ++attempt) {
        const QString profile = work.filePath(QStringLiteral("profile-%1").arg(attempt));
        end = runOnce(program,
                      {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                       QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                       QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), out, file},
                      work.path(), &said);
    }
    if (end != RunEnd::Finished) {
        *error = end == RunEnd::Hung
                     ? QStringLiteral("the spreadsheet program stopped working before it finished, twice")
                     : QStringLiteral("the spreadsheet program did not start: ") + QString::fromLocal8Bit(said);
        return {};
    }
    const QFileInfoList made = QDir(out).entryInfoList({QStringLiteral("*.csv")}, QDir::Files);
    if (made.isEmpty()) {
        *error = QStringLiteral("the spreadsheet program wrote nothing: ") + QString::fromLocal8Bit(said);
        return {};
    }
    QFile csv(made.front().filePath());
    if (!csv.open(QIODevice::ReadOnly)) {
        *error = csv.errorString();
        return {};
    }
    return QString::fromUtf8(csv.readAll());
}

QStringList sheetNames(const QString& path)
{
    xlsx::WorkbookReader r;
    r.open(path);
    return r.sheetNames();
}

}  // namespace corvane::test
