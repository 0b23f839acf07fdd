// The serial-settings dialog, and "Shut down" in both start dialogs.
#include "core/DataModel.h"
#include "core/settings/SerialSettings.h"
#include "core/text/StringTable.h"
#include "core/setup/UnitSetup.h"
#include "core/ui/SubDisp_comm.h"
#include "core/ui/SubDisp_set.h"
#include "tests/frame/FrameWidgets.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/Unclipped.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace korvel::test {
namespace {

using FrameClose = SubDisp_comm::FrameClose;

// The names of the first `count` controls that Tab visits, from the dialog
// on, in order.
std::string tabStops(QWidget& dialog, int count)
{
    QStringList names;
    // The focus chain is a ring, so coming back to the dialog ends the walk. Asking for more names
    // than there are stops returns just those that exist.
    for (QWidget* w = dialog.nextInFocusChain(); w != &dialog && names.size() < count;
         w = w->nextInFocusChain()) {
        // The chain also holds widgets that Tab passes over, such as labels. Hidden or disabled
        // widgets are not filtered out here.
        if (w->focusPolicy() & Qt::TabFocus)
            names.append(w->objectName());
    }
    return names.join(u' ').toStdString();
}

// Each test gets fresh settings, model and view. The dialog's callback for ending the program only
// notes the exit code in `ends`, so the test runs on and can check it.
class SubDispCommTest : public ::testing::Test {
protected:
    // Form_Load fills the dialog from the settings before it is shown, so a test must store its
    // settings before it calls this.
    std::unique_ptr<SubDisp_comm> open(FrameClose frameClose)
    {
        auto dialog = std::make_unique<SubDisp_comm>(serial, strings, view,
                                                     [this](int code) { ends.append(code); },
                                                     frameClose);
        dialog->Form_Load();
        dialog->show();
        return dialog;
    }
    // A wrong name or widget type is reported here with the name, before the caller uses the
    // pointer.
    template <class W>
    static W* child(QWidget* dialog, const char* name)
    {
        W* w = dialog->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QStringList entries(const QComboBox* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->itemText(i));
        return texts;
    }

    StringTable strings{Language::English};
    MemorySettingsStore settings;
    RecordingView view;
    // Declared before `serial`, whose initialiser dereferences it; members are constructed in the
    // order they are declared.
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    SerialChoice choice;
    SerialSettings serial{*model, choice, settings};
    QList<int> ends;
};

// The list contents matter beyond their wording: the settings store positions in these lists, so a
// changed order would give stored values another meaning. Position 13 of the time-out list, for
// example, is 4000 msec.
TEST_F(SubDispCommTest, ItIsCaptionedAndItsListsCannotBeTypedIn)
{
    auto dialog = open(FrameClose::ShutDown);
    EXPECT_EQ(dialog->windowTitle(), "Communication condition setting display");
    const std::pair<const char*, const char*> captions[] = {
        {"Label1", "Communication port selection"}, {"Label2", "Communication speed selection"},
        {"Label3", "Number of retry"},              {"Label4", "Time out period selection"},
        {"Chk_demo", "Starting the demonstration screen"},
        {"Command1", "OK"},                         {"Command3", "Shut down"},
        {"Lbl_bps", "bps"},                         {"Lbl_msec", "msec"},
    };
    for (const auto& [name, text] : captions)
        EXPECT_EQ(captionOf(child<QWidget>(dialog.get(), name)), text) << name;

    EXPECT_EQ(entries(child<QComboBox>(dialog.get(), "Combo_Port")),
              QStringList({"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}));
    EXPECT_EQ(entries(child<QComboBox>(dialog.get(), "Combo_Speed")), QStringList({"9600", "19200"}));
    EXPECT_EQ(entries(child<QComboBox>(dialog.get(), "Combo_Retry")), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(entries(child<QComboBox>(dialog.get(), "Combo1")),
              QStringList({"100", "200", "300", "400", "500", "600", "700", "800", "900", "1000",
                           "1500", "2000", "3000", "4000"}));
    for (const char* name : {"Combo_Port", "Combo_Speed", "Combo_Retry", "Combo1"})
        EXPECT_FALSE(child<QComboBox>(dialog.get(), name)->isEditable()) << name;
}

// In Japanese every caption that the table gives in Japanese reads so, and
// the dialog grows to fit it.
TEST_F(SubDispCommTest, JapaneseCaptionsComeFromTheTableAndFit)
{
    // The dialog is built by hand because open() uses the fixture's English table.
    const StringTable japanese{Language::Japanese};
    SubDisp_comm dialog(serial, japanese, view, [](int) {}, FrameClose::ShutDown);
    dialog.Form_Load();
    EXPECT_EQ(dialog.windowTitle(), japanese.text(252));
    const std::pair<const char*, int> captions[] = {
        {"Label1", 253}, {"Label2", 254}, {"Label3", 37}, {"Label4", 49}, {"Chk_demo", 99}, {"Command3", 255},
    };
    for (const auto& [name, id] : captions) {
        const QString shown = captionOf(child<QWidget>(&dialog, name));
        EXPECT_EQ(shown, japanese.text(id)) << name;
        // The check above would also pass if the table gave the English words for Japanese. This
        // one shows that the two differ, which is why captions such as "OK" and "bps" are not in
        // the list.
        EXPECT_NE(shown, japanese.text(id, Language::English)) << name;
    }
    ExpectUnclipped(dialog);
    SaveScreenshot(dialog, QStringLiteral("SubDisp_comm_ja"));
}

// What is stored is a position counted from 0, not the text shown. A value that is missing, not a
// whole number or outside its list gives the default position: 0 for port and speed, 2 for retry
// and time-out, which read COM1, 9600, 3 and 300.
TEST_F(SubDispCommTest, LoadShowsTheStoredSettingsAndPutsThemInForce)
{
    struct Case {
        const char* port;
        const char* speed;
        const char* retry;
        const char* timeout;
        int positions[4]; // port, speed, retry, time-out
    };
    // The third row sits just past the end for three lists: 8 ports, 2 speeds and 14 time-outs
    // have last positions 7, 1 and 13. The retry value 9 is well past its last position, 4.
    const Case cases[] = {
        {"3", "1", "4", "10", {3, 1, 4, 10}},
        {nullptr, nullptr, nullptr, nullptr, {0, 0, 2, 2}}, // first start
        {"8", "2", "9", "14", {0, 0, 2, 2}},                // outside the lists
        {"x", "", "-1", "2.5", {0, 0, 2, 2}},               // not numbers
    };
    for (const Case& c : cases) {
        // Drops the keys of the previous row; otherwise the row with null values would find them
        // and not be a first start.
        settings = MemorySettingsStore();
        const std::pair<const char*, const char*> keys[] = {
            {"Port", c.port}, {"Speed", c.speed}, {"Retry", c.retry}, {"Time_Count", c.timeout}};
        for (const auto& [key, value] : keys)
            if (value)
                settings.set(SettingsSection, key, value);
        // Forgets the writes made by the test itself, so that the last check of the loop sees only
        // those made by loading.
        settings.clearWrites();
        // Set to on beforehand to show that the check box starts clear whatever the model holds.
        model->DemoMode = -1;

        auto dialog = open(FrameClose::ShutDown);
        const char* lists[] = {"Combo_Port", "Combo_Speed", "Combo_Retry", "Combo1"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(child<QComboBox>(dialog.get(), lists[i])->currentIndex(), c.positions[i]) << lists[i];
        EXPECT_EQ(choice.PortIndex, c.positions[0]);
        EXPECT_EQ(choice.SpeedIndex, c.positions[1]);
        // The retry count is the position plus one, so a stored "4" means 5. The time-out stays a
        // position in the model.
        EXPECT_EQ(model->RetryCount, c.positions[2] + 1);
        EXPECT_EQ(model->TimeoutIndex, c.positions[3]);
        EXPECT_FALSE(child<QCheckBox>(dialog.get(), "Chk_demo")->isChecked());
        EXPECT_TRUE(settings.writes().isEmpty());
    }
}

// The number in force and the number stored differ for the retries: choosing "3" at position 2
// gives a RetryCount of 3 but stores "2". The other lists store their positions as well.
TEST_F(SubDispCommTest, OkTakesTheChoicesAndStoresThem)
{
    auto dialog = open(FrameClose::ShutDown);
    child<QComboBox>(dialog.get(), "Combo_Port")->setCurrentIndex(5);
    child<QComboBox>(dialog.get(), "Combo_Speed")->setCurrentIndex(1);
    child<QComboBox>(dialog.get(), "Combo_Retry")->setCurrentIndex(2); // "3"
    child<QComboBox>(dialog.get(), "Combo1")->setCurrentIndex(13);
    child<QCheckBox>(dialog.get(), "Chk_demo")->setChecked(true);
    child<QPushButton>(dialog.get(), "Command1")->click();

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(model->RetryCount, 3);
    // The "?" is returned for a key that was never written, so a missing write fails the
    // comparison.
    EXPECT_EQ(settings.get(SettingsSection, "Retry", "?"), "2");
    EXPECT_EQ(settings.get(SettingsSection, "Port", "?"), "5");
    EXPECT_EQ(settings.get(SettingsSection, "Speed", "?"), "1");
    EXPECT_EQ(settings.get(SettingsSection, "Time_Count", "?"), "13");
    // The demonstration mode uses -1 for on and 0 for off.
    EXPECT_EQ(model->DemoMode, -1);
    EXPECT_TRUE(ends.isEmpty());
}

// Nothing is changed before the key press, so OK stores the default retry position, 2, although
// the settings were empty.
TEST_F(SubDispCommTest, ReturnPressesOk)
{
    auto dialog = open(FrameClose::ShutDown);
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(settings.get(SettingsSection, "Retry", "?"), "2");
}

TEST_F(SubDispCommTest, TabGoesDownTheChoicesToOkAndShutDown)
{
    auto dialog = open(FrameClose::ShutDown);
    // Eight names are asked for and seven come back, which shows that no further stop follows
    // Command3.
    EXPECT_EQ(tabStops(*dialog, 8), "Combo_Port Combo_Speed Combo_Retry Combo1 Chk_demo Command1 Command3");
}

// A QDialog by default rejects itself on Escape, which would hide it. KeepLoaded is the mode where
// closing is allowed without a message, so the key has to be stopped separately from the close.
TEST_F(SubDispCommTest, EscapeDoesNotCloseIt)
{
    auto dialog = open(FrameClose::KeepLoaded);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(ends.isEmpty());
}

// The button ends the program in both modes, as FrameClose only decides what closing the window
// does.
TEST_F(SubDispCommTest, ShutDownAnnouncesAndEndsTheProgram)
{
    for (const FrameClose frameClose : {FrameClose::ShutDown, FrameClose::KeepLoaded}) {
        view.clear();
        ends.clear();
        auto dialog = open(frameClose);
        child<QPushButton>(dialog.get(), "Command3")->click();
        // ASSERT rather than EXPECT, because the lines below read the first box and there may be
        // none.
        ASSERT_EQ(view.boxes().size(), 1);
        EXPECT_EQ(view.boxes()[0].text, "The software will shut down.");
        EXPECT_EQ(view.boxes()[0].title, "VKD-100 Monitoring software");
        EXPECT_EQ(view.boxes()[0].buttons, View::Buttons::Ok);
        // Exactly one entry: hiding the dialog must not report the end a second time.
        EXPECT_EQ(ends, QList<int>({0}));
        EXPECT_FALSE(dialog->isVisible());
    }
}

// With ShutDown, closing the window takes the same path as the button: one message, then exit code
// 0.
TEST_F(SubDispCommTest, ClosingItAtTheStartIsShutDown)
{
    auto dialog = open(FrameClose::ShutDown);
    dialog->close();
    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].text, "The software will shut down.");
    EXPECT_EQ(ends, QList<int>({0}));
}

// The settings were put in force when the dialog loaded, and closing leaves them so. The changed
// port and check box are dropped: PortIndex stays 6 rather than 1, and the stored retry position 0
// still gives a RetryCount of 1.
TEST_F(SubDispCommTest, ClosingItLaterKeepsTheLoadedSettingsAndWritesNothing)
{
    settings.set(SettingsSection, "Port", "6");
    settings.set(SettingsSection, "Retry", "0");
    settings.clearWrites();
    auto dialog = open(FrameClose::KeepLoaded);
    child<QComboBox>(dialog.get(), "Combo_Port")->setCurrentIndex(1);
    child<QCheckBox>(dialog.get(), "Chk_demo")->setChecked(true);
    // close() returns true only if the dialog accepts the close event.
    EXPECT_TRUE(dialog->close());

    EXPECT_TRUE(view.boxes().isEmpty());
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_TRUE(settings.writes().isEmpty());
    EXPECT_EQ(choice.PortIndex, 6);
    EXPECT_EQ(model->RetryCount, 1);
    EXPECT_EQ(model->DemoMode, 0);
}

// UnitSetup works on the program folder that MonitorTest provides. It is declared last because its
// initialiser uses the members above it.
class SubDispSetTest : public MonitorTest {
protected:
    StringTable strings{Language::English};
    MemorySettingsStore settings;
    RecordingView view;
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    UnitSetup setup{*model, settings, strings, view, program.folder()};
};

TEST_F(SubDispSetTest, ShutDownAnnouncesAndEndsTheProgram)
{
    // Declared before the dialog, whose callback refers to it, so that it is destroyed after the
    // dialog.
    QList<int> ends;
    SubDisp_set dialog(setup, strings, [&](int code) { ends.append(code); });
    // The dialog is shown only after load() has succeeded; a failure ends the test here.
    ASSERT_TRUE(dialog.load());
    dialog.show();
    dialog.findChild<QPushButton*>("Command3")->click();

    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].text, "The software will shut down.");
    EXPECT_EQ(view.boxes()[0].buttons, View::Buttons::Ok);
    EXPECT_EQ(ends, QList<int>({0}));
    EXPECT_FALSE(dialog.isVisible());
}

// Only the first five stops are compared, which reaches the first row's two lists. The buttons
// come before the rows, so OK can be reached without tabbing through every unit.
TEST_F(SubDispSetTest, TabGoesFromTheUnitCountToOkAndShutDownAndThenToTheRows)
{
    SubDisp_set dialog(setup, strings, [](int) {});
    ASSERT_TRUE(dialog.load());
    dialog.show();
    EXPECT_EQ(tabStops(dialog, 5), "Cmb_VKD Command1 Command3 Cmb_Select_0 Cmb_No_0");
}

} // namespace
} // namespace korvel::test
