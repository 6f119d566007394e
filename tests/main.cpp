#include <gtest/gtest.h>
#include <QApplication>

#include "platform/Application.h"
#include "testsupport/TestEnvironment.h"

namespace {

// Every test starts from the state the program starts in, whatever test ran
// before it (the order is shuffled with --gtest_shuffle).
class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { corvane::test::resetServices(); }
};

}  // namespace

// Widgets need an application object; the services are replaced by
// scripted doubles before any test runs.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // The program's own application, so an error a handler raises reaches
    // the same dispatch as in the program.
    corvane::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    corvane::test::installTestEnvironment();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return RUN_ALL_TESTS();
}
