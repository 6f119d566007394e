#include "testsupport/Workbooks.h"

#include <gtest/gtest.h>

#include <QDir>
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
// run once more.
constexpr int kRunBoundMs = 180000;       // far beyond a conversion's few seconds: the run hangs
constexpr int kTurnBoundMs = 20 * 60000;  // the runs of every other test program before this one's

QString turnsFile() { return QDir(QDir::tempPath()).filePath(QStringLiteral("corvane-test-spreadsheet-program.lock")); }

enum class RunEnd { Finished, Hung, NotStarted };

RunEnd runOnce(const QString& program, const QStringList& arguments, const QString& folder, QByteArray* said)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    // A process group of its own: the launcher starts the program proper as
    // its child, and a run that hangs is ended whole.
    p.setChildProcessModifier([] { ::setpgid(0, 0); });
    p.start(program, arguments);
    if (!p.waitForStarted(kRunBoundMs)) {
        *said = p.errorString().toLocal8Bit();
        return RunEnd::NotStarted;
    }
    if (p.waitForFinished(kRunBoundMs)) {
        *said = p.readAllStandardOutput() + p.readAllStandardError();
        return RunEnd::Finished;
    }
    ::kill(-pid_t(p.processId()), SIGKILL);
    p.waitForFinished();
    return RunEnd::Hung;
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
                     ? QStringLiteral("the spreadsheet program did not finish, twice")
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
