/*
 * Reads the environment switch that turns a missing tool into a failure, and looks for pdftotext
 * on the PATH.
 */
#include "testsupport/NeededTools.h"

#include <QStandardPaths>

namespace corvane::test {

bool toolsRequired() { return qEnvironmentVariableIntValue("CORVANE_TOOLS_REQUIRED") != 0; }

QString pdfReaderMissing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return QStringLiteral("pdftotext is missing (poppler-utils)");
    return {};
}

}  // namespace corvane::test
