// What runs while the splash paints a step of the start-up read, which holds
// the window thread: calls already queued run, timers do not.
#include "core/text/StringTable.h"
#include "core/ui/OpuningDisp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace korvel::test {
namespace {

TEST(SplashStep, RunsQueuedCallsButNoTimer)
{
    const StringTable strings{Language::English};
    OpuningDisp splash(strings);
    splash.showNow();

    QObject receiver;
    bool queued = false;
    bool zeroShot = false;
    int zeroTimer = 0;
    int shortTimer = 0;
    QMetaObject::invokeMethod(&receiver, [&] { queued = true; }, Qt::QueuedConnection);
    QTimer::singleShot(0, &receiver, [&] { zeroShot = true; });
    QTimer zero;
    QObject::connect(&zero, &QTimer::timeout, [&] { ++zeroTimer; });
    zero.start(0);
    QTimer soon;
    soon.setTimerType(Qt::PreciseTimer);
    QObject::connect(&soon, &QTimer::timeout, [&] { ++shortTimer; });
    soon.start(1);
    QThread::msleep(20); // the 1 ms timer is overdue

    splash.setProgressMaximum(3);
    splash.setProgressValue(1);

    EXPECT_TRUE(queued);
    EXPECT_TRUE(zeroShot);
    EXPECT_EQ(zeroTimer, 0);
    EXPECT_EQ(shortTimer, 0);
    QCoreApplication::processEvents();
    EXPECT_GT(shortTimer + zeroTimer, 0) << "they run once the step has given the thread back";
}

} // namespace
} // namespace korvel::test
