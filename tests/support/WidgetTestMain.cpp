// The main of every widget test: one QApplication for the whole run, on the
// offscreen platform unless the environment names another (an X server), on
// the fonts of a Japanese desktop when the command line asks for them.
#include "tests/support/JapaneseDesktop.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const korvel::test::JapaneseDesktop desktop(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (desktop.skipsTheRun())
        return 0;
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
