#pragma once
// Some tests need a tool from outside Corvane that scripts/test installs and
// starts: pdftotext, the print queue, the spreadsheet program, Qt's
// translations. A developer running one such test on a machine without the
// tool gets a skip that names it; under scripts/test, which exports
// CORVANE_TOOLS_REQUIRED=1, the same test fails, so a run that was meant to
// have every tool cannot pass a test that never ran.

#include <gtest/gtest.h>

#include <QString>

namespace corvane::test {

// Whether a missing tool fails a test instead of skipping it.
bool toolsRequired();

// Why pdftotext cannot be run here ("" when it can).
QString pdfReaderMissing();

}  // namespace corvane::test

// The test goes on when `whyMissing` is empty; else it skips, or fails under
// CORVANE_TOOLS_REQUIRED, with the reason.
#define CORVANE_NEEDS_TOOL(whyMissing)                                                                         \
    do {                                                                                                       \
        const QString corvane_why_missing = (whyMissing);                                                      \
        if (corvane_why_missing.isEmpty()) break;                                                              \
        if (::corvane::test::toolsRequired())                                                                  \
            FAIL() << corvane_why_missing.toStdString() << " (CORVANE_TOOLS_REQUIRED: scripts/test needs it)"; \
        GTEST_SKIP() << corvane_why_missing.toStdString();                                                     \
    } while (false)
