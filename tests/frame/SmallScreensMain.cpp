// The main of the window tests on screens of several sizes: the offscreen
// platform with the screens that small_screens.json describes, side by side.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SMALL_SCREENS_FILE);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
