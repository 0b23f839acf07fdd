// The main of the window tests on screens of several sizes: the offscreen
// platform with the screens that small_screens.json describes, side by side,
// on the fonts of a Japanese desktop when the command line asks for them.
#include "tests/support/JapaneseDesktop.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SMALL_SCREENS_FILE);
    const korvel::test::JapaneseDesktop desktop(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (desktop.skipsTheRun())
        return 0;
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
