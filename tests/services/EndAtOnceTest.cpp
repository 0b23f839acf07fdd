// The end is watched from outside: each case runs in a child process
// started afresh, so that it has its own application object.
#include "core/program/EndAtOnce.h"

#include "tests/services/FakePort.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace korvel {
namespace {

class EndAtOnceTest : public ::testing::Test {
protected:
    // The "threadsafe" style runs the test program again for each EXPECT_EXIT instead of going on
    // in a plain fork. gtest restores its flags after each test, so this is set before every one.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these have
// static lifetime, and the name is a writable array.
int argc = 1;
char programName[] = "services_tests";
char* argv[] = {programName, nullptr};

TEST_F(EndAtOnceTest, BeforeTheEventLoopClosesThePortAndEnds)
{
    // Passes only if the child exits with code 0 and its standard error holds the line that
    // FakePort prints. No application object exists here, so now() has to manage without one.
    EXPECT_EXIT(
        {
            test::FakePort port;
            EndAtOnce end;
            end.registerPort(&port);
            end.now();
        },
        ::testing::ExitedWithCode(0), "PortClose called");
}

TEST_F(EndAtOnceTest, WithoutAPortEndsWithTheGivenCode)
{
    // No port is registered, and 3 differs from the 0 that the other cases expect, so the code
    // given must be the one used.
    EXPECT_EXIT(EndAtOnce().now(3), ::testing::ExitedWithCode(3), "");
}

TEST_F(EndAtOnceTest, InsideTheEventLoopEndsWithoutReturning)
{
    // A zero timer fires only once the loop runs, which puts the call to now() inside exec().
    EXPECT_EXIT(
        {
            QCoreApplication app(argc, argv);
            test::FakePort port;
            EndAtOnce end;
            end.registerPort(&port);
            QTimer::singleShot(0, &app, [&] { end.now(); });
            app.exec();
            std::_Exit(9); // the loop must not have returned
        },
        ::testing::ExitedWithCode(0), "PortClose called");
}

TEST_F(EndAtOnceTest, FromInsideAModalDialogEndsWithoutReturning)
{
    // The platform must be set before QApplication is built; "offscreen" lets the dialog run
    // without a display.
    EXPECT_EXIT(
        {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            QApplication app(argc, argv);
            test::FakePort port;
            EndAtOnce end;
            end.registerPort(&port);
            QTimer::singleShot(0, &app, [&] {
                QMessageBox box(QMessageBox::NoIcon, QStringLiteral("title"), QStringLiteral("Shut down"));
                // This timer belongs to the box and fires in the nested loop that box.exec()
                // starts, so now() is called two loops deep. Exit code 8 would mean that the inner
                // loop returned, 9 the outer one.
                QTimer::singleShot(0, &box, [&] { end.now(); });
                box.exec();
                std::_Exit(8); // the dialog must not have returned
            });
            app.exec();
            std::_Exit(9);
        },
        ::testing::ExitedWithCode(0), "PortClose called");
}

// The set-up dialogs run before the main event loop.
TEST_F(EndAtOnceTest, FromADialogShownBeforeTheEventLoopEndsWithoutReturning)
{
    // app.exec() is never called here; the dialog's own loop is the only one running.
    EXPECT_EXIT(
        {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            QApplication app(argc, argv);
            test::FakePort port;
            EndAtOnce end;
            end.registerPort(&port);
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("title"), QStringLiteral("Shut down"));
            QTimer::singleShot(0, &box, [&] { end.now(); });
            box.exec();
            std::_Exit(8);
        },
        ::testing::ExitedWithCode(0), "PortClose called");
}

TEST_F(EndAtOnceTest, AFailingCloseStillEnds)
{
    // This port throws after it has printed its line. The exception must neither escape now() nor
    // change the exit code.
    EXPECT_EXIT(
        {
            test::FakePort port(true);
            EndAtOnce end;
            end.registerPort(&port);
            end.now(0);
        },
        ::testing::ExitedWithCode(0), "PortClose called");
}

// Closing yields to the window's events while output drains, as the library
// does: no timer of the program may tick in there.
class YieldingPort : public test::FakePort {
public:
    // The flag is set before events are processed, so that a tick in there can be recognised. The
    // base class prints its line last, after the yield has passed without one.
    void PortClose() override
    {
        closing = true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        test::FakePort::PortClose();
    }
    bool closing = false;
};

TEST_F(EndAtOnceTest, TimersStopBeforeThePortCloses)
{
    // With interval 0 the timer is due on every pass of the loop, so if it still ran during the
    // close, processEvents would almost certainly deliver a tick.
    EXPECT_EXIT(
        {
            QCoreApplication app(argc, argv);
            YieldingPort port;
            QTimer poll;
            poll.setInterval(0);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                // Ticks before the close are expected and ignored; one during it ends the child
                // with code 5, which fails the exit check.
                if (port.closing) {
                    std::fputs("tick during the close\n", stderr);
                    std::_Exit(5);
                }
            });
            poll.start();
            EndAtOnce end;
            end.registerPort(&port);
            end.registerTimerStop([&] { poll.stop(); });
            QTimer::singleShot(0, &app, [&] { end.now(); });
            app.exec();
            std::_Exit(9);
        },
        ::testing::ExitedWithCode(0), "PortClose called");
}

} // namespace
} // namespace korvel
