// The whole start of the program through its dialogs, in demonstration mode,
// and its end; and "Shut down" from each start dialog.
#include "core/DataModel.h"
#include "core/program/EndAtOnce.h"
#include "core/settings/IniSettingsStore.h"
#include "core/text/StringTable.h"
#include "core/settings/SettingsKeys.h"
#include "app/MainDisp.h"
#include "app/MonitorProgram.h"
#include "display/ui/MainDisplayPage.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/FixedClock.h"
#include "tests/support/OpenMessageBoxes.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/StandInXdgOpen.h"
#include "tests/support/TempProgramFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace korvel::test {
namespace {

class ProgramStartTest : public MonitorTest {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        // Two units of four channels, as the set-up dialog will show them.
        settings.set(SettingsSection, "VKD_No", "1");
        for (const char* key : {"VKD_Control0", "VKD_Control1"})
            settings.set(SettingsSection, key, "3");
        program_ = std::make_unique<MonitorProgram>(settings, strings, clock, program.folder(),
                                                    endAtOnce, [this](int code) { ends.append(code); });
    }
    void TearDown() override
    {
        program_.reset();
        QDir::setCurrent(startFolder_); // the start made the program folder current
    }

    // A start through both dialogs in demonstration mode.
    void startDemonstration()
    {
        ModalDriver driver;
        driver.then("SubDisp_set", clickOk).then("SubDisp_comm", demoOk);
        program_->start();
        ASSERT_TRUE(driver.finished()) << driver.seen().join(", ").toStdString();
        ASSERT_NE(program_->mainWindow(), nullptr);
    }

    static void clickOk(QWidget* dialog) { ModalDriver::click(dialog, "Command1"); }
    static void demoOk(QWidget* dialog)
    {
        dialog->findChild<QCheckBox*>("Chk_demo")->setChecked(true);
        ModalDriver::click(dialog, "Command1");
    }

    StringTable strings{Language::English};
    IniSettingsStore settings; // in the test's own XDG_CONFIG_HOME
    FixedClock clock;          // 2006-07-04 09:05:07
    EndAtOnce endAtOnce;       // only registers the port here; the end is recorded
    QList<int> ends;
    std::unique_ptr<MonitorProgram> program_;
    const QString startFolder_ = QDir::currentPath();
};

TEST_F(ProgramStartTest, ADemonstrationStartsThroughBothDialogsAndShowsTheMainWindow)
{
    ModalDriver driver;
    driver.then("SubDisp_set", clickOk).then("SubDisp_comm", demoOk);
    program_->start();
    ASSERT_TRUE(driver.finished()) << driver.seen().join(", ").toStdString();

    // The start ends with the sequencer switched on; its first steps show the window.
    MainDisp* window = program_->mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return program_->splash() == nullptr; }, 5000));

    const DataModel& m = program_->model();
    EXPECT_EQ(m.MaxUnitIndex, 1);
    EXPECT_EQ(m.DemoMode, -1);
    EXPECT_EQ(m.UnitPresent(94), -1);
    EXPECT_EQ(m.ChEnabled(1, 4), -1);
    EXPECT_EQ(m.PV(1, 4), 30);
    auto* timer1 = window->findChild<QTimer*>("Timer1");
    EXPECT_TRUE(timer1->isActive());
    EXPECT_EQ(timer1->interval(), 16);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m.SeqState == 1; }, 5000));
    // The demonstration's values are shown as values the units sent.
    EXPECT_EQ(window->SSTab1()->currentIndex(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->mainDisplayPage()->DispPv[1]->text().isEmpty(); }, 5000));
    EXPECT_TRUE(window->findChild<QCheckBox*>("Chk_VKD_2")->isHidden());
    EXPECT_FALSE(window->findChild<QCheckBox*>("Chk_VKD_1")->isHidden());
    EXPECT_EQ(window->findChild<QLabel*>("StatusBar1_2")->text(), "Logging standby");

    // Files of the start.
    EXPECT_TRUE(QFileInfo(program.filePath("Logging/2006/07")).isDir());
    EXPECT_TRUE(QFileInfo(program.filePath("Setdata")).isDir());
    QFile history(program.filePath("History/His_2006_7_4_9_5.txt"));
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    EXPECT_TRUE(history.readAll().startsWith("\"VKD-100 Alarm history\",\"    Data  : \",\"2006/07/04\"\r\n"
                                             "\"Time\",\"Connect No\",\"Channel\",\"Contain\"\r\n"));

    // The end through the menu, confirmed: the state is in the settings file.
    window->SSTab1()->setCurrentIndex(5);
    driver.thenAnswer(QMessageBox::Yes);
    window->findChild<QAction*>("mnuEnd")->trigger();
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(ends, QList<int>({0}));
    QSettings file(program.settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(file.value("TQV-VKD01M_R103/SSTab1").toString(), "5");
    EXPECT_EQ(file.value("TQV-VKD01M_R103/LogName 1").toString(), "0");
    EXPECT_FALSE(file.contains("TQV-VKD01M_R103/LogName 2"));
    EXPECT_EQ(file.value("TQV-VKD01M_R103/Check2").toString(), "1");
}

TEST_F(ProgramStartTest, EachMenuCommandReachesThePartThatDoesItsWork)
{
    ASSERT_NO_FATAL_FAILURE(startDemonstration());
    MainDisp* window = program_->mainWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 10000));

    const auto close = [](QWidget* d) { d->close(); };
    const struct {
        const char* menu;
        const char* window;
        ModalDriver::Action action;
    } commands[] = {
        {"mnuFilePrint", "prnselect", [](QWidget* d) { ModalDriver::click(d, "prnCancel"); }},
        {"mnuCHname", "SubDisp_Chname", close},
        {"mnuColor", "SubDisp_Alarm", close},
        {"mnuSave_CH", "SubDisp_SaveLoad", close},
        {"mnuSave_ALL", "SubDisp_AllSaveLoad", close},
        {"numhyst", "SubDisp_History", close},
        {"numabout", "SubDisp_About", close},
    };
    for (const auto& c : commands) {
        ModalDriver opened;
        opened.then(c.window, c.action);
        window->findChild<QAction*>(c.menu)->trigger();
        EXPECT_TRUE(opened.finished()) << c.menu << ": " << opened.seen().join(", ").toStdString();
        EXPECT_EQ(opened.seen(), QStringList(c.window)) << c.menu;
    }

    window->findChild<QAction*>("mnuTime1_3")->trigger();
    EXPECT_EQ(settings.get(SettingsSection, "Time_Count", ""), "3");
    EXPECT_TRUE(window->timeoutMenuItem(3)->isChecked());
}

// Help > Help where no program takes the page: no launcher on the search
// path, or a launcher (xdg-open) that finds no browser and ends with status
// 3. The box comes once the launcher has answered, and names the page.
TEST_F(ProgramStartTest, HelpOnADesktopWithoutABrowserSaysSoAndNamesThePage)
{
    ASSERT_NO_FATAL_FAILURE(startDemonstration());
    MainDisp* window = program_->mainWindow();
    const QString page = program.filePath("TQV-VKD01M_E.html");
    ASSERT_TRUE(QFileInfo(page).isFile());

    const struct {
        const char* desktop;
        const char* launcher; // the stand-in xdg-open's body; null: none
    } desktops[] = {
        {"no launcher, no browser", nullptr},
        {"a launcher that finds no browser", "echo 'xdg-open: no method available' >&2; exit 3"},
    };
    const QByteArray path = qgetenv("PATH");
    for (const auto& d : desktops) {
        SCOPED_TRACE(d.desktop);
        QTemporaryDir bin;
        if (d.launcher) {
            ASSERT_TRUE(WriteStandInXdgOpen(bin.path(), d.launcher));
        }
        // The stand-in's folder alone on the search path: no browser either.
        qputenv("PATH", QFile::encodeName(bin.path()));
        ModalDriver help;
        help.thenAnswer(QMessageBox::Ok);
        window->findChild<QAction*>("numhelp2")->trigger();
        // The box is answered (and recorded) once it has shown.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !help.boxes().isEmpty(); }, 60000))
            << help.seen().join(", ").toStdString();
        qputenv("PATH", path);

        ASSERT_EQ(help.boxes().size(), 1);
        EXPECT_EQ(help.boxes()[0].text.toStdString(),
                  ("No program was found to open the help file. Open this file in a web browser:\n" + page)
                      .toStdString());
    }
}

TEST_F(ProgramStartTest, WhileNoUnitAnswersTheSerialDialogComesBackUntilDemonstrationIsChosen)
{
    // COM1 leads nowhere: the port does not open and no unit answers.
    settings.set("Ports", "COM1", program.filePath("no-such-device"));
    settings.set(SettingsSection, "Time_Count", "0");
    settings.set(SettingsSection, "Retry", "0");
    // The dialog that comes back has no splash behind it and stands in the
    // middle of the screen: there is no main window to stand over yet.
    bool splashGone = false;
    QPoint offCentre(-1, -1);
    const auto comesBack = [&](QWidget* d) {
        splashGone = program_->splash() == nullptr;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        offCentre = d->frameGeometry().center() - screen.center();
        d->close();
    };
    ModalDriver driver;
    driver.then("SubDisp_set", clickOk)
        .then("SubDisp_comm", clickOk) // at the start: no demonstration
        .then("SubDisp_comm", comesBack) // again: closed, settings kept
        .then("SubDisp_comm", demoOk);   // and again: demonstration
    program_->start();
    EXPECT_TRUE(splashGone);
    EXPECT_LE(offCentre.manhattanLength(), 10) << offCentre.x() << "," << offCentre.y();

    MainDisp* window = program_->mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 20000))
        << driver.seen().join(", ").toStdString();
    EXPECT_TRUE(driver.finished());
    EXPECT_TRUE(ends.isEmpty());
    const DataModel& m = program_->model();
    EXPECT_EQ(m.DemoMode, -1);
    EXPECT_EQ(m.UnitPresent(0), -1);
    EXPECT_EQ(m.ChEnabled(1, 4), -1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->findChild<QTimer*>("Timer1")->interval() == 16; }, 5000));
}

TEST_F(ProgramStartTest, ShutDownInTheUnitDialogEndsTheStart)
{
    ModalDriver driver;
    driver.then("SubDisp_set", [](QWidget* d) { ModalDriver::click(d, "Command3"); })
        .thenAnswer(QMessageBox::Ok);
    program_->start();
    EXPECT_TRUE(driver.finished()) << driver.seen().join(", ").toStdString();
    ASSERT_EQ(driver.boxes().size(), 1);
    EXPECT_EQ(driver.boxes()[0].text, "The software will shut down.");
    EXPECT_EQ(ends, QList<int>({0}));
    EXPECT_EQ(program_->mainWindow(), nullptr);
    EXPECT_EQ(program_->splash(), nullptr);
}

TEST_F(ProgramStartTest, ShutDownOrClosingTheSerialDialogEndsTheStart)
{
    const std::function<void(QWidget*)> ways[] = {
        [](QWidget* d) { ModalDriver::click(d, "Command3"); },
        [](QWidget* d) { d->close(); },
    };
    for (const auto& way : ways) {
        ends.clear();
        program_ = std::make_unique<MonitorProgram>(settings, strings, clock, program.folder(),
                                                    endAtOnce, [this](int code) { ends.append(code); });
        ModalDriver driver;
        driver.then("SubDisp_set", clickOk).then("SubDisp_comm", way).thenAnswer(QMessageBox::Ok);
        program_->start();
        EXPECT_TRUE(driver.finished()) << driver.seen().join(", ").toStdString();
        ASSERT_EQ(driver.boxes().size(), 1);
        EXPECT_EQ(driver.boxes()[0].text, "The software will shut down.");
        EXPECT_EQ(driver.boxes()[0].title, "VKD-100 Monitoring software");
        EXPECT_EQ(ends, QList<int>({0}));
        EXPECT_EQ(program_->mainWindow(), nullptr);
    }
}

// Settings that cannot be written are said in a box that nobody waits for,
// in the running language.
class ProgramSettingsTest : public MonitorTest {};

TEST_F(ProgramSettingsTest, AWriteThatFailsIsSaid)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    const struct {
        Language language;
        const char* message;
    } cases[] = {
        {Language::English,
         "The settings cannot be saved. The previous settings file has been kept.\n"
         "Writing to the file is not permitted."},
        // A box starts each Japanese sentence on a line of its own.
        {Language::Japanese, "設定を保存できません。\n前の設定ファイルはそのまま残っています。\n"
                             "ファイルへの書き込みが許可されていません。"},
    };
    IniSettingsStore settings(disk.filePath(QStringLiteral("TQV-VKD01M_R103.ini")));
    ASSERT_TRUE(disk.makeReadOnly());
    FixedClock clock;
    EndAtOnce endAtOnce;
    for (const auto& c : cases) {
        const StringTable strings{c.language};
        {
            MonitorProgram running(settings, strings, clock, program.folder(), endAtOnce, [](int) {});
            settings.set(SettingsSection, QStringLiteral("Port"), QStringLiteral("1"));
            const QList<QMessageBox*> boxes = OpenMessageBoxes();
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0]->text(), QString::fromUtf8(c.message));
        }
        settings.set(SettingsSection, QStringLiteral("Port"), QStringLiteral("2"));
        EXPECT_TRUE(OpenMessageBoxes().isEmpty()) << "the program is gone, and its handler with it";
    }
}

// A settings file with a line that QSettings cannot read is kept; a setting
// that the file cannot keep in a form that reads back (here a key that
// begins with a slash, which QSettings never looks up) is dropped; a folder
// or a link to no file where the file's lock goes stops every write. The box
// says which.
TEST_F(ProgramSettingsTest, ASettingsFileTheStoreCannotWriteIsSaid)
{
    enum class LockPlace { Free, Folder, LinkToNothing };
    const struct {
        const char* what;
        QByteArray file;
        const char* key;
        LockPlace lockPlace;
        QString message;
    } cases[] = {
        {"a line that is no setting", "[TQV-VKD01M_R103]\nPort=1\nCOM1 is the adapter on the left\n", "Port",
         LockPlace::Free,
         QStringLiteral("The settings cannot be saved. The previous settings file has been kept.\n"
                        "The previous file cannot be read in full, so it is not written over.")},
        {"a setting that cannot read back", "[TQV-VKD01M_R103]\nPort=1\n", "/Port", LockPlace::Free,
         QStringLiteral("Settings that the settings file cannot keep in a form that reads back have not been saved.")},
        {"a folder where the lock goes", "[TQV-VKD01M_R103]\nPort=1\n", "Port", LockPlace::Folder,
         QStringLiteral("The settings cannot be saved. The previous settings file has been kept.\n"
                        "It is a folder, not a file.")},
        {"a link to no file where the lock goes", "[TQV-VKD01M_R103]\nPort=1\n", "Port", LockPlace::LinkToNothing,
         QStringLiteral("The settings cannot be saved. The previous settings file has been kept.\n"
                        "It is a symbolic link that leads to no file.")},
    };
    const QString lock = program.settingsFile() + QStringLiteral(".lock");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(QFileInfo(program.settingsFile()).absolutePath());
        QFile file(program.settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.file);
        file.close();
        if (c.lockPlace == LockPlace::Folder) {
            ASSERT_TRUE(QDir().mkdir(lock));
        } else if (c.lockPlace == LockPlace::LinkToNothing) {
            ASSERT_TRUE(QFile::link(QStringLiteral("nothing"), lock));
        }
        IniSettingsStore settings;
        const StringTable strings{Language::English};
        FixedClock clock;
        EndAtOnce endAtOnce;
        MonitorProgram running(settings, strings, clock, program.folder(), endAtOnce, [](int) {});
        settings.set(SettingsSection, QString::fromLatin1(c.key), QStringLiteral("2"));
        QDir().rmdir(lock);
        QFile::remove(lock);
        const QList<QMessageBox*> boxes = OpenMessageBoxes();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0]->text(), c.message);
        for (QMessageBox* box : boxes)
            box->close();
    }
}

} // namespace
} // namespace korvel::test
