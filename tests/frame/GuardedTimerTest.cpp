// A timer handler is never entered twice, even when it waits in a nested
// event loop (a message box or a modal dialog) while its timer fires on.
#include "core/ui/GuardedTimer.h"

#include <QEventLoop>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace korvel::test {
namespace {

TEST(GuardedTimer, ATickDuringTheHandlerReturnsAtOnce)
{
    GuardedTimer timer;
    timer.setInterval(1);
    int entered = 0;
    int deepest = 0;
    int depth = 0;
    timer.setHandler([&] {
        ++entered;
        deepest = std::max(deepest, ++depth);
        if (entered == 1) {
            // Like a box left open for a while: the loop runs, the timer fires.
            QEventLoop loop;
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
            loop.exec();
        }
        --depth;
    });
    timer.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return entered >= 3; }, 5000));
    timer.stop();
    EXPECT_EQ(deepest, 1);
}

TEST(GuardedTimer, AFailingHandlerRunsAgainOnTheNextTick)
{
    GuardedTimer timer;
    timer.setInterval(1);
    int calls = 0;
    timer.setHandler([&] {
        ++calls;
        throw std::out_of_range("index");
    });
    timer.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls >= 3; }, 5000));
    EXPECT_FALSE(timer.running());
}

} // namespace
} // namespace korvel::test
