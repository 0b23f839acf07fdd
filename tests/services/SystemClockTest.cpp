/*
 * Checks that a SystemClock takes its display formats from the locale it is given, with seconds
 * but no time zone in the time, and that its current time is the system's local time.
 */
#include "core/program/SystemClock.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

class SystemClockFormats : public ::testing::TestWithParam<const char*> {};

TEST_P(SystemClockFormats, TimeFormatHasSecondsAndNoZone)
{
    const QLocale locale(QString::fromLatin1(GetParam()));
    const SystemClock clock(locale);
    const QString format = clock.timeFormat();
    EXPECT_TRUE(format.contains(QStringLiteral("ss"))) << format.toStdString();
    // In Qt's time formats the letter t stands for the time zone.
    EXPECT_FALSE(format.contains(u't')) << format.toStdString();
    // No blank may remain at either end, such as one that stood beside a zone.
    EXPECT_EQ(format, format.trimmed());
    EXPECT_EQ(clock.shortDateFormat(), locale.dateFormat(QLocale::ShortFormat));
    // The format renders a time of day with its seconds.
    EXPECT_TRUE(locale.toString(QTime(15, 5, 9), format).contains(QStringLiteral("09")))
        << locale.toString(QTime(15, 5, 9), format).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locales, SystemClockFormats,
                         ::testing::Values("C", "en_US", "en_GB", "ja_JP", "de_DE", "fr_FR", "fi_FI", "zh_CN"));

TEST(SystemClock, NowIsTheSystemTime)
{
    const SystemClock clock;
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = clock.now();
    // A minute of tolerance keeps a slow machine from failing the test.
    EXPECT_LE(qAbs(before.secsTo(now)), 60);
    EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
}

} // namespace
} // namespace korvel
