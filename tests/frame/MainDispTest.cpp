// The main window: captions, menus, lists, the saved state, the end, and what
// the logic shows through it.
#include "chart/ui/Korvel_ChartCtl.h"
#include "core/history/AlarmChk.h"
#include "core/history/AlarmHistory.h"
#include "core/DataModel.h"
#include "core/MonitorContext.h"
#include "core/poll/PollState.h"
#include "core/poll/PortSetup.h"
#include "core/settings/SerialSettings.h"
#include "core/text/StringTable.h"
#include "core/settings/SettingsKeys.h"
#include "core/ui/LoggingPage.h"
#include "chart/ui/Korvel_ChartCtl.h"
#include "app/MainDisp.h"
#include "core/ui/MessageView.h"
#include "core/ui/OpuningDisp.h"
#include "tests/frame/FrameWidgets.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/FakeElapsedTime.h"
#include "tests/support/FixedClock.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace korvel::test {
namespace {

// Fixture for a main window wired to in-memory settings, a fixed clock and a real model. The
// window isn't built in SetUp but by load(), so a test can first seed the store, the model or the
// poll state and then see what Form_Load makes of them. Reading the saved state is a further step,
// regRead(), which each test calls itself when it needs it.
class MainDispTest : public MonitorTest {
protected:
    void SetUp() override
    {
        // The base part goes first, then the model is filled for the small installation that the
        // expected list lengths below rely on.
        MonitorTest::SetUp();
        // The highest unit index, not a count: 2 means the units 0, 1 and 2, so the unit lists are
        // expected to hold three entries.
        model->MaxUnitIndex = 2;
        // Stored as the channel count minus one, which is why the channel name list of unit 0 must
        // show four entries.
        model->ChCountM1(0) = 3; // 4 channels on unit 0
        model->ChCountM1(1) = 15;
        // Items count from 1 while combo box rows count from 0, so "Item 1" is expected in row 0
        // and "Item 127" in row 126.
        for (int i = 1; i <= 127; ++i)
            model->ItemName(0, i) = QStringLiteral("Item %1").arg(i);
    }

    // Builds a fresh window with the given texts and runs Form_Load, but neither shows it nor
    // calls regRead(). A second call in the same test replaces the earlier window, so pointers to
    // its controls must not be kept across calls.
    MainDisp& load(const Strings& table)
    {
        // The end handler only records the exit code in `ends`. The test process runs on, and a
        // test can check both the code and how often the end was asked for.
        window = std::make_unique<MainDisp>(*model, poll, settings, table, messages,
                                            program.folder(), clock,
                                            [this](int code) { ends.append(code); });
        window->Form_Load();
        return *window;
    }
    MainDisp& load() { return load(strings); }

    // Finds a control by type and object name, passing over those inside the chart control, which
    // reuses some names. A plain findChild could return the chart's control instead. Actions
    // aren't widgets, so the cast gives null for them, the ancestor test is false and they are
    // kept.
    template <class W>
    W* child(const QString& name) const
    {
        W* found = nullptr;
        for (W* w : window->findChildren<W*>(name))
            if (!found && !window->chart().isAncestorOf(qobject_cast<const QWidget*>(w)))
                found = w;
        // EXPECT rather than ASSERT, because ASSERT macros return without a value and can't be
        // used in a function that returns a pointer. A missing control is reported by name, and
        // null still goes back to the caller.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // The text of the first object with this name outside the chart. It searches the window's
    // descendants only, so the window's own title can't be read this way.
    QString caption(const QString& name) const
    {
        // The chart control has controls of its own under some of the same names.
        for (const QObject* o : window->findChildren<QObject*>(name))
            if (!window->chart().isAncestorOf(qobject_cast<const QWidget*>(o)))
                return captionOf(o);
        // A missing control yields a text no real caption has, so the comparison in the test fails
        // and its message names the control.
        return QStringLiteral("<missing %1>").arg(name);
    }
    QString stored(const QString& key) const { return settings.get(SettingsSection, key, "<none>"); }

    StringTable strings{Language::English};
    MemorySettingsStore settings;
    FixedClock clock;
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    PollState poll;
    MessageView messages{strings};
    // Exit codes in the order they were reported; empty as long as nothing has asked the program
    // to end.
    QList<int> ends;
    // Declared last, so it is destroyed before the model, store, clock and message objects that
    // its constructor was given.
    std::unique_ptr<MainDisp> window;
};

// One expected caption: the object name of the control and its UTF-8 text in each language.
struct Caption {
    const char* control;
    const char* english;
    const char* japanese;
};

// The captions of the window, its menus and its pages, in both languages.
const Caption MenuAndPageCaptions[] = {
    {"MainDisp", "VKD-100 Monitoring software", "VKD-100モニタソフトウェア"},
    {"mnuFile", "File(&F)", "ファイル(&F)"},
    {"mnuFilePrint", "Print(&P)", "印刷(&P)"},
    {"mnuEnd", "End(&E)", "終了(&E)"},
    {"mnuSetting", "Setting(&S)", "設定(&S)"},
    {"mnuCHname", "Channel name(&C)", "チャンネル名登録(&C)"},
    {"mnuColor", "Alarm color(&A)", "警報表示色(&A)"},
    {"mnuClear", "Data clear(&L)", "データクリア(&L)"},
    {"mnuTime", "Time out period selection(&T)", "タイムアウト時間選択(&T)"},
    {"mnuUser", "User(&U)", "ユーザー(&U)"},
    {"mnuSave", "Set value Save/Load(&G)", "設定値のセーブ/ロード(&G)"},
    {"mnuSave_CH", "Channel(&C)", "チャンネル単位(&C)"},
    {"mnuSave_ALL", "All channels(&A)", "全チャンネル一括(&A)"},
    {"numhyst", "Alarm history(&A)", "アラームヒストリ(&A)"},
    {"numhelp", "Help(&H)", "ヘルプ(&H)"},
    {"numhelp2", "Help(&M)", "ヘルプ(&M)"},
    {"numabout", "Version information(&V)", "バージョン情報(&V)"},
};

// English and Japanese tab captions in tab order. The position is the page index that the setting
// SSTab1 stores: "4" is the logging page.
const std::array<std::pair<const char*, const char*>, 6> PageCaptions = {{
    {"Main display", "メイン画面"},
    {"1 Channel display", "1チャンネル画面"},
    {"Setting display", "設定画面"},
    {"VKD-100 setting display", "VKD-100設定画面"},
    {"Logging display", "ロギング画面"},
    {"Chart display", "チャート画面"},
}};

// Loads the window once per language and compares the same controls against the matching column of
// the tables.
TEST_F(MainDispTest, MenusAndPagesAreCaptionedInTheUsersLanguage)
{
    for (const Language language : {Language::English, Language::Japanese}) {
        const StringTable table(language);
        load(table);
        const bool en = language == Language::English;
        for (const Caption& c : MenuAndPageCaptions) {
            // findChild looks at descendants only, so the entry for the window itself, "MainDisp",
            // has to be matched against the window's own name.
            const QObject* o = window->objectName() == c.control
                                   ? window.get()
                                   : window->findChild<QObject*>(c.control);
            ASSERT_NE(o, nullptr) << c.control;
            const QString expected = QString::fromUtf8(en ? c.english : c.japanese);
            EXPECT_EQ(captionOf(o), expected) << c.control;
        }
        const QTabWidget* tabs = window->SSTab1();
        // ASSERT, since the loop below indexes both the tabs and the six expected captions.
        ASSERT_EQ(tabs->count(), 6);
        for (int p = 0; p < 6; ++p)
            EXPECT_EQ(tabs->tabText(p),
                      QString::fromUtf8(en ? PageCaptions[p].first : PageCaptions[p].second));
    }
}

// Compares object names, not captions, so the order is checked independently of the language. A
// separator counts as an entry and shows as "-".
TEST_F(MainDispTest, MenusHoldEveryEntryInOrder)
{
    load();
    QStringList bar;
    for (const QAction* a : window->menuBar()->actions())
        bar.append(a->objectName());
    EXPECT_EQ(bar, QStringList({"mnuFile", "mnuSetting", "mnuUser", "numhelp"}));
    EXPECT_EQ(entryNames(child<QMenu>("mnuFile")), QStringList({"mnuFilePrint", "-", "mnuEnd"}));
    EXPECT_EQ(entryNames(child<QMenu>("mnuSetting")),
              QStringList({"mnuCHname", "mnuColor", "mnuClear", "mnuTime"}));
    EXPECT_EQ(entryNames(child<QMenu>("mnuUser")), QStringList({"mnuSave", "-", "numhyst"}));
    EXPECT_EQ(entryNames(child<QMenu>("mnuSave")), QStringList({"mnuSave_CH", "mnuSave_ALL"}));
    EXPECT_EQ(entryNames(child<QMenu>("numhelp")), QStringList({"numhelp2", "-", "numabout"}));
    // The expected names are generated: mnuTime1_0 to mnuTime1_13, one for each of the fourteen
    // timeouts.
    QStringList times;
    for (int i = 0; i < 14; ++i)
        times.append(QStringLiteral("mnuTime1_%1").arg(i));
    EXPECT_EQ(entryNames(child<QMenu>("mnuTime")), times);
}

TEST_F(MainDispTest, PageControlsAreCaptionedFromTheStringTable)
{
    load();
    // Leading colons and trailing spaces belong to the expected texts; the comparison is exact.
    const std::pair<const char*, const char*> fixed[] = {
        {"Lbl_No", ": VKD-100 instrument number "},
        {"Label1", ": VKD-100 instrument number "},
        {"Label5", ": VKD-100 instrument number "},
        {"Label8", ": VKD-100 instrument number "},
        {"Lbl_Type", ": Controller model"},
        {"Lbl_Type1", ": Controller model"},
        {"Lbl_Type2", ": Controller model"},
        {"Lbl_Type3", ": Controller model"},
        {"Label2", ": Channel name"},
        {"Check1", "1 to 16 channel selection"},
        {"Frame1", "Control information"},
        {"Lbl_CT_0", "CT1 input value"},
        {"Lbl_CT_1", "CT2 input value"},
        {"Cmd_Alm_0", "Alarm HOLD reset 1"},
        {"Cmd_Alm_1", "Alarm HOLD reset 2"},
        {"Frame2", "Output MV information"},
        {"tb3_OUTOFF", "Control OUT/OFF"},
        {"Lbl_CF", "CF card memory usage capacity indication"},
        {"Frame_logging", "VKD-100 instrument number "},
        {"Lbl_Time", "Data logging time"},
        {"Lbl_File", "File name for saving data logging. "},
        {"Check2", "Continue to save data "},
        {"Command1_0", "Start"},
        {"Command1_1", "Stop"},
        {"Command1_2", "Browse"},
        {"Text_notConnect", "Communication error"},
        {"Text_readmsg2", "Communication error"},
        {"Cmd_VKD_1", "PV logging"},
        {"Cmd_VKD_6", "Start time setting"},
        {"Cmd_VKD_7", "End time setting"},
        {"Cmd_VKD_11", "MV2 logging"},
    };
    for (const auto& [control, text] : fixed)
        EXPECT_EQ(caption(control), QString::fromUtf8(text)) << control;
    // The error marks are numbered from 1 to 16, one per channel, unlike Lbl_CT and Cmd_Alm, which
    // start at 0.
    for (int ch = 1; ch <= 16; ++ch)
        EXPECT_EQ(caption(QStringLiteral("Lbl_Error_%1").arg(ch)), "Communication error");
    for (const char* box : {"Text_readmsg3", "Text_readmsg4", "Text_readmsg5"})
        EXPECT_EQ(caption(box), "The controller is being operated with key. Setting value cannot be changed.");
    const char* unitItemButtons[] = {"PV logging", "SV logging", "MV1 logging", "Status logging",
                                     "Auto-start", "Start time setting", "End time setting",
                                     "Logging cycle", "External operation input priority",
                                     "Logging Start/Stop", "MV2 logging"};
    // The buttons count from 1 and the array from 0: Cmd_VKD_7 is compared with entry 6, "End time
    // setting".
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(caption(QStringLiteral("Cmd_VKD_%1").arg(i)), unitItemButtons[i - 1]) << i;

    const auto* cycle = child<QComboBox>("Logging_time");
    QStringList cycles;
    for (int i = 0; i < cycle->count(); ++i)
        cycles.append(cycle->itemText(i));
    // The order matters as much as the texts, because the setting Logtim stores the row: 5 stands
    // for " 2 min" and 9 for "20 min". One-digit minutes carry a leading space.
    EXPECT_EQ(cycles, QStringList({"10 sec", "15 sec", "20 sec", "30 sec", " 1 min", " 2 min",
                                   " 5 min", "10 min", "15 min", "20 min", "30 min", "60 min"}));
    // Boxes exist for all 95 possible units, whatever number is configured, and each is captioned
    // with its unit number.
    for (int u = 0; u < 95; ++u)
        EXPECT_EQ(caption(QStringLiteral("Chk_VKD_%1").arg(u)), QString::number(u));
}

TEST_F(MainDispTest, FormLoadFillsTheListsAndStartsOnlyTheBoxTimer)
{
    // Seeded before load(), since Form_Load is what must pick it up. The key counts channels from
    // 1, so "Chname02" lands in row 1 of the list, while channels without a stored name get
    // "Ch01", "Ch04" and so on.
    settings.set(SettingsSection, "Chname02", "Pump");
    // Values other than zero, so that the zeros expected after load() prove a reset.
    poll.PollPhase = 7;
    poll.PollChDone = 3;
    load();

    for (const char* name : {"Cmb_ChNo", "Cmb_VKDNo", "Cmb_ChNo1", "Cmb_ChNo2"}) {
        const auto* list = child<QComboBox>(name);
        ASSERT_EQ(list->count(), 3) << name;
        EXPECT_EQ(list->itemText(0), "0");
        EXPECT_EQ(list->itemText(2), "2");
        EXPECT_EQ(list->currentIndex(), 0) << name;
    }
    const auto* names = child<QComboBox>("Cmb_CHName");
    // Four rows, because unit 0 is selected and its ChCountM1 is 3.
    ASSERT_EQ(names->count(), 4);
    EXPECT_EQ(names->itemText(0), "Ch01");
    EXPECT_EQ(names->itemText(1), "Pump");
    EXPECT_EQ(names->itemText(3), "Ch04");
    EXPECT_EQ(caption("label_setdata_2"), "Pump");
    const auto* items = child<QComboBox>("Select_Command");
    ASSERT_EQ(items->count(), 127);
    EXPECT_EQ(items->itemText(0), "Item 1");
    EXPECT_EQ(items->itemText(126), "Item 127");
    EXPECT_EQ(items->currentIndex(), 0);

    EXPECT_EQ(poll.PollPhase, 0);
    EXPECT_EQ(poll.PollChDone, 0);
    // Form_Load leaves the window hidden; closeSplashAndShowMain() is what shows it.
    EXPECT_FALSE(window->isVisible());

    // Intervals in milliseconds. Each timer has its interval after loading, but only Timer5 may be
    // running; the others wait until setTimerEnabled() switches them on.
    const std::pair<const char*, int> timers[] = {{"Timer1", 1}, {"Timer2", 200}, {"Timer3", 2000},
                                                  {"Timer4", 1000}, {"Timer5", 500}, {"Timer6", 1000},
                                                  {"Timer7", 1000}};
    for (const auto& [name, interval] : timers) {
        const auto* t = window->findChild<QTimer*>(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->interval(), interval) << name;
        EXPECT_EQ(t->isActive(), QString(name) == "Timer5") << name;
    }
    EXPECT_EQ(window->findChild<QTimer*>("Timer1")->timerType(), Qt::PreciseTimer);
}

TEST_F(MainDispTest, RegReadOnAnEmptyStoreGivesTheFirstStartsWindow)
{
    // Cleared first, so that the 255 expected for these two colours can't be a value left in the
    // model from before.
    model->AlarmColor1 = model->AlarmColor4 = 0;
    load();
    // The page and the box are moved away from their defaults, so the checks below show that
    // regRead() sets them even when the store has no keys.
    window->SSTab1()->setCurrentIndex(3);
    child<QCheckBox>("Check2")->setChecked(false);
    window->regRead();

    EXPECT_EQ(window->SSTab1()->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>("Logging_time")->currentIndex(), 0);
    EXPECT_TRUE(child<QCheckBox>("Check2")->isChecked());
    for (int u = 0; u < 95; ++u)
        EXPECT_FALSE(child<QCheckBox>(QStringLiteral("Chk_VKD_%1").arg(u))->isChecked());
    for (int32_t colour : {model->AlarmColor1, model->AlarmColor2, model->AlarmColor3, model->AlarmColor4})
        EXPECT_EQ(colour, 255);
    // An empty store is a normal first start and must not end the program, unlike a missing
    // channel name file.
    EXPECT_TRUE(ends.isEmpty());
}

TEST_F(MainDispTest, RegReadShowsTheStoredStateAndTheChannelNames)
{
    // These values differ from the defaults that an empty store gives, so each check below can
    // only pass if the stored value was used.
    settings.set(SettingsSection, "SSTab1", "4");
    settings.set(SettingsSection, "Logtim", "5");
    settings.set(SettingsSection, "Check2", "0");
    settings.set(SettingsSection, "LogName 1", "1");
    settings.set(SettingsSection, "LogName 3", "1"); // not a configured unit
    settings.set(SettingsSection, "Alm3color", "65280");
    // Replaces the folder's name file with one whose names carry their own line number, so a name
    // that lands in the wrong place shows where it came from.
    QFile names(program.filePath("ChName.dat"));
    ASSERT_TRUE(names.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 1520 lines are 95 units of 16 channels, unit after unit. Each line is a quoted name ended by
    // CR LF.
    for (int line = 0; line < 1520; ++line)
        names.write(QStringLiteral("\"N%1\"\r\n").arg(line).toLatin1());
    // Closing writes out buffered data; regRead() opens the file by itself and must find it
    // complete.
    names.close();

    load();
    window->regRead();

    EXPECT_EQ(window->SSTab1()->currentIndex(), 4);
    EXPECT_EQ(child<QComboBox>("Logging_time")->currentIndex(), 5);
    EXPECT_FALSE(child<QCheckBox>("Check2")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("Chk_VKD_1")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("Chk_VKD_0")->isChecked());
    // The store ticks unit 3, but the highest configured unit is 2, so the box has to stay clear.
    EXPECT_FALSE(child<QCheckBox>("Chk_VKD_3")->isChecked());
    EXPECT_EQ(model->AlarmColor3, 65280);
    // No key was stored for this colour, so it falls back to the default although Alm3color was
    // present.
    EXPECT_EQ(model->AlarmColor1, 255);

    // Unit 0 is shown: its names caption the frames, labels and channel list.
    EXPECT_EQ(model->ChannelName(1, 2), "N17");
    for (int ch = 1; ch <= 16; ++ch) {
        EXPECT_EQ(caption(QStringLiteral("Frame_All_%1").arg(ch)), QStringLiteral("N%1").arg(ch - 1));
        EXPECT_EQ(caption(QStringLiteral("label_setdata_%1").arg(ch)), QStringLiteral("N%1").arg(ch - 1));
    }
    const auto* list = child<QComboBox>("Cmb_CHName");
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemText(3), "N3");
    EXPECT_EQ(list->currentIndex(), 0);
}

TEST_F(MainDispTest, AMissingChannelNameFileEndsTheProgram)
{
    // The folder comes with a name file; if the removal failed, the test would examine an ordinary
    // start.
    ASSERT_TRUE(QFile::remove(program.filePath("ChName.dat")));
    load();
    ModalDriver driver;
    // The answer is queued before regRead(), because the message box is modal and the call doesn't
    // return until it is closed.
    driver.thenAnswer(QMessageBox::Ok);
    window->regRead();
    EXPECT_TRUE(driver.finished());
    ASSERT_EQ(driver.boxes().size(), 1);
    // Only the start and the end of the message are compared; the reason between them is left
    // open.
    EXPECT_TRUE(driver.boxes()[0].text.startsWith("The monitoring software cannot be started because"));
    EXPECT_TRUE(driver.boxes()[0].text.endsWith("The monitoring software will shut down."));
    EXPECT_EQ(driver.boxes()[0].title, "VKD-100 Monitoring software");
    // Exit code 1 marks a failed start. An end confirmed by the user gives 0.
    EXPECT_EQ(ends, QList<int>({1}));
}

// How the user ends the program: the window's frame or the menu entry End.
enum class EndBy { Close, MenuEnd };

// GoogleTest finds this by argument type and prints the name in failure messages instead of the
// raw value.
void PrintTo(EndBy by, std::ostream* os)
{
    *os << (by == EndBy::Close ? "Close" : "MenuEnd");
}

// Runs each test once for each way of ending, so both are held to the same question, the same
// stored state and the same exit code.
class MainDispEndTest : public MainDispTest, public ::testing::WithParamInterface<EndBy> {
protected:
    // True when the window closed.
    bool end()
    {
        // Form_Load leaves the window hidden, so it is shown first, as it is when a user ends the
        // program.
        window->show();
        if (GetParam() == EndBy::Close)
            return window->close();
        // trigger() runs the connected handlers before it returns but reports no result. The false
        // below therefore says nothing about the window, and only the Close case can test the
        // returned value.
        child<QAction>("mnuEnd")->trigger();
        return false;
    }
};

// The state is stored even when the user answers No, so each control is first set to something
// other than what regRead() gave it.
TEST_P(MainDispEndTest, NoKeepsTheProgramRunningWithTheStateStored)
{
    load();
    window->regRead();
    window->SSTab1()->setCurrentIndex(2);
    child<QComboBox>("Logging_time")->setCurrentIndex(9);
    child<QCheckBox>("Check2")->setChecked(false);
    child<QCheckBox>("Chk_VKD_2")->setChecked(true);
    window->loggingPage()->setFileNameText("/x/Logging/2006/07/a.csv");
    // Filled so that the empty panel expected after the question proves that it was cleared.
    window->setStatusPanel(1, "OK");

    ModalDriver driver;
    // Must be queued before end(), which blocks in the modal question until it is answered.
    driver.thenAnswer(QMessageBox::No);
    EXPECT_FALSE(end());

    EXPECT_TRUE(driver.finished());
    ASSERT_EQ(driver.boxes().size(), 1);
    EXPECT_EQ(driver.boxes()[0].text, "Do you want to close the program?");
    EXPECT_EQ(driver.boxes()[0].title, "VKD-100 Monitoring software");
    EXPECT_EQ(driver.boxes()[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_EQ(messages.statusPanel(1), "");
    EXPECT_EQ(stored("SSTab1"), "2");
    EXPECT_EQ(stored("Logtim"), "9");
    EXPECT_EQ(stored("Check2"), "0");
    EXPECT_EQ(stored("Log_Filename"), "/x/Logging/2006/07/a.csv");
    EXPECT_EQ(stored("LogName 0"), "0");
    EXPECT_EQ(stored("LogName 2"), "1");
    // Ticks are stored for configured units only: 0 to 2 have a key, unit 3 gets none.
    EXPECT_EQ(stored("LogName 3"), "<none>");
    // The colours weren't changed in this test, so the defaults that regRead() put into the model
    // are what gets written.
    for (const char* key : {"Alm1color", "Alm2color", "Alm3color", "Alm4color"})
        EXPECT_EQ(stored(key), "255") << key;
}

TEST_P(MainDispEndTest, YesEndsTheProgramAtOnce)
{
    load();
    window->regRead();
    ModalDriver driver;
    driver.thenAnswer(QMessageBox::Yes);
    const bool closed = end();
    EXPECT_TRUE(driver.finished());
    // The whole list is compared: the end is reported exactly once, with code 0, by either way.
    EXPECT_EQ(ends, QList<int>({0}));
    if (GetParam() == EndBy::Close) {
        EXPECT_TRUE(closed);
    }
    // Answering Yes stores the state too; "0" is the page that regRead() chose from the empty
    // store.
    EXPECT_EQ(stored("SSTab1"), "0");
}

INSTANTIATE_TEST_SUITE_P(Frame, MainDispEndTest, ::testing::Values(EndBy::Close, EndBy::MenuEnd),
                         [](const auto& info) {
                             // The name becomes part of the test's name and may hold only letters,
                             // digits and underscores.
                             return std::string(info.param == EndBy::Close ? "Close" : "MenuEnd");
                         });

// Joins the real window, a PortSetup and the menu, then follows one choice from the menu entry
// through mnuTime1_Click to the model, the store and the tick mark.
TEST_F(MainDispTest, TheTimeoutMenuIsOneRadioGroupThatForwardsItsChoice)
{
    load();
    RecordingView view;
    AlarmHistory history(*model, settings, strings, clock, view);
    AlarmEdgeDetector alarms(*model, history);
    FakeElapsedTime elapsed;
    MonitorContext ctx{*model, poll, window->VKD100Com(), settings, strings, *window, history, alarms, elapsed};
    SerialChoice choice;
    PortSetup port(ctx, choice);
    // The test makes this connection itself. The index is captured by value because the loop
    // variable is gone when an entry is triggered; `port` is captured by reference and must live
    // as long as entries are triggered.
    for (int i = 0; i < 14; ++i)
        QObject::connect(window->timeoutMenuItem(i), &QAction::triggered, window.get(),
                         [&port, i] { port.mnuTime1_Click(i); });

    // Steps of 100 msec up to 1000, then wider ones, so the index isn't proportional to the time:
    // 9 is 1000 msec, 10 is 1500 and 12 is 3000.
    const char* captions[] = {"100 msec(&Q)", "200 msec(&W)", "300 msec(&E)", "400 msec(&R)",
                              "500 msec(&T)", "600 msec(&Y)", "700 msec(&U)", "800 msec(&I)",
                              "900 msec(&O)", "1000 msec(&P)", "1500 msec(&A)", "2000 msec(&S)",
                              "3000 msec(&D)", "4000 msec(&F)"};
    for (int i = 0; i < 14; ++i) {
        QAction* item = child<QAction>(QStringLiteral("mnuTime1_%1").arg(i));
        EXPECT_EQ(item->text(), captions[i]);
        EXPECT_TRUE(item->isCheckable());
    }

    // Sets the mark from code. Exactly one entry may be checked afterwards.
    window->checkTimeoutMenuItem(10);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(window->timeoutMenuItem(i)->isChecked(), i == 10) << i;

    // Acts like a user's click: the index, not the time, goes to the model and the store, and the
    // mark moves from entry 10 to 12.
    window->timeoutMenuItem(12)->trigger();
    EXPECT_EQ(model->TimeoutIndex, 12);
    EXPECT_EQ(stored("Time_Count"), "12");
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(window->timeoutMenuItem(i)->isChecked(), i == 12) << i;

    window->checkTimeoutMenuItem(14); // outside the menu: nothing changes
    EXPECT_TRUE(window->timeoutMenuItem(12)->isChecked());
}

TEST_F(MainDispTest, BoxesAndMarksShowAndHideAsTheLogicAsks)
{
    load();
    // isHidden() and not isVisible(): the window isn't shown in this test, so isVisible() would be
    // false for every control, whatever the logic had asked for.
    const auto hidden = [&](const QString& name) { return child<QWidget>(name)->isHidden(); };
    for (const char* box : {"Text_readmsg2", "Text_readmsg3", "Text_readmsg4", "Text_readmsg5", "Lbl_Error_7"})
        EXPECT_TRUE(hidden(box)) << box;

    // The communication box and the three key operation boxes are switched separately; showing one
    // kind must leave the other as it was.
    window->setCommErrorBoxVisible(true);
    EXPECT_FALSE(hidden("Text_readmsg2"));
    EXPECT_TRUE(hidden("Text_readmsg3"));
    window->setKeyOperationBoxesVisible(true);
    for (const char* box : {"Text_readmsg3", "Text_readmsg4", "Text_readmsg5"})
        EXPECT_FALSE(hidden(box)) << box;
    window->setKeyOperationBoxesVisible(false);
    window->setCommErrorBoxVisible(false);
    for (const char* box : {"Text_readmsg2", "Text_readmsg3", "Text_readmsg4", "Text_readmsg5"})
        EXPECT_TRUE(hidden(box)) << box;

    window->setChannelErrorMarkVisible(7, true);
    for (int ch = 1; ch <= 16; ++ch)
        EXPECT_EQ(hidden(QStringLiteral("Lbl_Error_%1").arg(ch)), ch != 7) << ch;
    // Marks exist for channels 1 to 16. The numbers just outside, 0 and 17, must be accepted
    // without effect.
    window->setChannelErrorMarkVisible(0, true);
    window->setChannelErrorMarkVisible(17, true);
    window->setChannelErrorMarkVisible(7, false);
    EXPECT_TRUE(hidden("Lbl_Error_7"));
}

TEST_F(MainDispTest, TimersRunAsTheLogicSwitchesThem)
{
    load();
    window->setTimerEnabled(MonitorTimer::Timer6, true);
    EXPECT_TRUE(window->timerEnabled(MonitorTimer::Timer6));
    // Timer5 is the one that Form_Load started, so this really stops a running timer.
    window->setTimerEnabled(MonitorTimer::Timer5, false);
    EXPECT_FALSE(window->timerEnabled(MonitorTimer::Timer5));

    auto* timer1 = window->findChild<QTimer*>("Timer1");
    // Switched on before the intervals change, so the checks show that a new interval leaves a
    // running timer running.
    window->setTimerEnabled(MonitorTimer::Timer1, true);
    window->setTimerInterval(MonitorTimer::Timer1, SequencerIntervalDemoMs);
    EXPECT_TRUE(timer1->isActive());
    EXPECT_EQ(timer1->interval(), 16);
    // The timer type follows the interval: coarse at the 16 ms of the demo, precise at the 1 ms
    // used with a port.
    EXPECT_EQ(timer1->timerType(), Qt::CoarseTimer);
    window->setTimerInterval(MonitorTimer::Timer1, SequencerIntervalPortMs);
    EXPECT_TRUE(timer1->isActive());
    EXPECT_EQ(timer1->interval(), 1);
    EXPECT_EQ(timer1->timerType(), Qt::PreciseTimer);

    int ticks = 0;
    window->setTimerHandler(MonitorTimer::Timer6, [&] { ++ticks; });
    // Timer6 has been running since the start of the test. Its interval of 1000 ms is cut to 10 so
    // that two ticks come quickly; the 5000 ms below is only the limit for a slow machine.
    window->setTimerInterval(MonitorTimer::Timer6, 10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
}

TEST_F(MainDispTest, LoggingBoxesFollowTheStartupStep)
{
    load();
    window->regRead();
    LoggingPage* page = window->loggingPage();
    auto* box1 = child<QCheckBox>("Chk_VKD_1");
    box1->setChecked(true);
    EXPECT_TRUE(page->unitBoxTicked(1));
    // Disabling a box also clears its tick, so a unit that can't be logged doesn't stay chosen.
    page->setUnitBoxEnabled(1, false);
    EXPECT_FALSE(box1->isEnabled());
    EXPECT_FALSE(box1->isChecked());
    EXPECT_FALSE(page->unitBoxTicked(1));
    page->setUnitBoxEnabled(1, true);
    EXPECT_TRUE(box1->isEnabled());

    page->hideUnitBoxesFrom(3);
    // The number passed is the first box to hide: with 3, the boxes 0 to 2 stay and 3 to 94 go.
    for (int u = 0; u < 95; ++u)
        EXPECT_EQ(child<QCheckBox>(QStringLiteral("Chk_VKD_%1").arg(u))->isHidden(), u >= 3) << u;

    page->setFileNameText("/p/Logging/2006/07/x.csv");
    EXPECT_EQ(caption("Savename_text"), "/p/Logging/2006/07/x.csv");
}

TEST_F(MainDispTest, TheSplashShowsProgressUntilTheMainWindowShows)
{
    load();
    // Created without a parent and never deleted here: closing it through the window also destroys
    // it, as the check at the end of the test shows.
    auto* splash = new OpuningDisp(strings);
    window->setSplash(splash);
    splash->showNow();
    EXPECT_EQ(splash->windowTitle(), "VKD-100 Monitoring software");
    EXPECT_EQ(captionOf(splash->findChild<QLabel*>("Label1")), strings.text(2));
    EXPECT_EQ(captionOf(splash->findChild<QLabel*>("Label3")), "Wait for a moment.");

    // The window passes both progress calls on to the bar of the splash it was given.
    window->setProgressMaximum(26);
    window->setProgressValue(20);
    auto* bar = splash->findChild<QProgressBar*>("ProgressBar1");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 26);
    EXPECT_EQ(bar->value(), 20);

    // A QPointer turns null when its object is destroyed, so the end of the splash can be observed
    // without touching a dangling pointer.
    QPointer<OpuningDisp> watch(splash);
    window->closeSplashAndShowMain();
    EXPECT_TRUE(window->isVisible());
    // The main window must be visible at once, but the splash may go later from the event loop, so
    // its destruction is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.isNull(); }, 5000));
    window->setProgressValue(3); // no splash any more: nothing happens
}

} // namespace
} // namespace korvel::test
