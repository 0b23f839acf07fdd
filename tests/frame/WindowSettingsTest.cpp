// The window state kept between runs and the question at the end.
#include "core/program/ProgramEnd.h"
#include "core/text/StringTable.h"
#include "core/settings/SettingsKeys.h"
#include "core/settings/WindowSettings.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingView.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// Reading goes through defaults alone here: with no key stored, each field must come back valid,
// and readWindowState must not put those defaults into the store.
TEST(WindowSettings, AnEmptyStoreGivesTheFirstStartsState)
{
    MemorySettingsStore settings;
    // The 2 is the highest unit number, not a count: three flags come back, for units 0 to 2.
    const WindowState state = readWindowState(settings, 2);
    EXPECT_EQ(state.page, 0);
    EXPECT_EQ(state.logCycle, 0);
    EXPECT_TRUE(state.continueSave);
    EXPECT_EQ(state.unitLogged, QList<bool>({false, false, false}));
    for (int32_t colour : state.alarmColors)
        EXPECT_EQ(colour, 255);
    EXPECT_TRUE(settings.writes().isEmpty());
}

// Each case stores one key in a fresh store, so a bad value can affect no other case and every
// expected default comes from readWindowState itself.
TEST(WindowSettings, StoredValuesAreReadAndBadOnesReadAsTheDefault)
{
    struct Case {
        QString key;
        QString stored;
        int expected;
    };
    // The pairs sit at the edges of the ranges: page 5 is kept and 6 reads as 0, cycle 11 is kept
    // and 12 reads as 0. A flag other than 0 or 1 is not taken as true but as its default, so "2"
    // gives 1 for Check2 while "5" gives 0 for LogName 1. 16777216 is one more than 24 bits hold
    // and reads as 255. Spaces around a number do no harm.
    const Case cases[] = {
        {"SSTab1", "5", 5},     {"SSTab1", "6", 0},      {"SSTab1", "-1", 0},
        {"SSTab1", "two", 0},   {"SSTab1", " 3 ", 3},    {"Logtim", "11", 11},
        {"Logtim", "12", 0},    {"Logtim", "1.5", 0},    {"Check2", "0", 0},
        {"Check2", "2", 1},     {"Check2", "", 1},       {"LogName 1", "1", 1},
        {"LogName 1", "5", 0},  {"Alm2color", "65280", 65280},
        {"Alm2color", "16777216", 255}, {"Alm2color", "-5", 255}, {"Alm2color", "red", 255},
    };
    for (const Case& c : cases) {
        MemorySettingsStore settings;
        settings.set(SettingsSection, c.key, c.stored);
        const WindowState s = readWindowState(settings, 2);
        // The colour keys count from 1 and the list from 0, so Alm2color is alarmColors[1];
        // LogName keys and unitLogged both count from 0. The last branch takes any key not named
        // before it, so a case with a new key needs its own branch.
        const int got = c.key == "SSTab1"    ? s.page
                        : c.key == "Logtim"  ? s.logCycle
                        : c.key == "Check2"  ? int(s.continueSave)
                        : c.key == "LogName 1" ? int(s.unitLogged[1])
                                               : s.alarmColors[1];
        EXPECT_EQ(got, c.expected) << c.key.toStdString() << "=" << c.stored.toStdString();
    }
}

// Page, cycle and the continue flag differ from their defaults, so a field that is not written or
// not read back shows up in the tests below.
WindowState someState()
{
    WindowState state;
    state.page = 3;
    state.logCycle = 7;
    state.continueSave = false;
    state.logFileName = QStringLiteral("/data/Logging/2006/07/2006_7_4_9_5_7.csv");
    state.unitLogged = {true, false, true};
    state.alarmColors = {255, 65280, 16711680, 255};
    return state;
}

TEST(ProgramEnd, TheStateIsStoredBeforeTheQuestionAlsoOnNo)
{
    const StringTable strings(Language::English);
    for (const View::Answer answer : {View::Answer::No, View::Answer::Yes}) {
        MemorySettingsStore settings;
        RecordingView view;
        // The panel starts with a text, so finding it empty at the end proves that
        // confirmProgramEnd cleared it.
        view.setStatusPanel(1, QStringLiteral("OK"));
        view.scriptAnswers({answer});

        const bool end = confirmProgramEnd(settings, view, strings, someState());

        EXPECT_EQ(end, answer == View::Answer::Yes);
        const QList<QString> keys = settings.keys(SettingsSection);
        // Compared as sets, since the order of the keys does not matter; a missing or an extra key
        // still fails. The three LogName keys come from the three flags in unitLogged.
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
                  QSet<QString>({"SSTab1", "Logtim", "Check2", "Log_Filename", "LogName 0",
                                 "LogName 1", "LogName 2", "Alm1color", "Alm2color", "Alm3color",
                                 "Alm4color"}));
        EXPECT_EQ(settings.fileWrites(), 1) << "the state goes to the file in one write";
        // The fallback "?" equals no expected value, so a key that was never stored cannot pass.
        const auto value = [&](const char* key) { return settings.get(SettingsSection, key, "?"); };
        EXPECT_EQ(value("SSTab1"), "3");
        EXPECT_EQ(value("Logtim"), "7");
        EXPECT_EQ(value("Check2"), "0");
        EXPECT_EQ(value("Log_Filename"), "/data/Logging/2006/07/2006_7_4_9_5_7.csv");
        EXPECT_EQ(value("LogName 0"), "1");
        EXPECT_EQ(value("LogName 1"), "0");
        EXPECT_EQ(value("LogName 2"), "1");
        EXPECT_EQ(value("Alm2color"), "65280");
        EXPECT_EQ(value("Alm3color"), "16711680");

        ASSERT_EQ(view.boxes().size(), 1);
        EXPECT_EQ(view.boxes()[0].text, "Do you want to close the program?");
        EXPECT_EQ(view.boxes()[0].buttons, View::Buttons::YesNo);
        EXPECT_EQ(view.boxes()[0].icon, View::Icon::Warning);
        EXPECT_TRUE(view.boxes()[0].title.isEmpty()); // the program's title
        EXPECT_EQ(view.panel(1), "");
    }
}

TEST(ProgramEnd, WrittenStateReadsBackTheSame)
{
    MemorySettingsStore settings;
    writeWindowState(settings, someState());
    // The highest unit number must match the three flags of someState, or the lists would differ
    // in length.
    const WindowState back = readWindowState(settings, 2);
    const WindowState written = someState();
    EXPECT_EQ(back.page, written.page);
    EXPECT_EQ(back.logCycle, written.logCycle);
    EXPECT_EQ(back.continueSave, written.continueSave);
    EXPECT_EQ(back.unitLogged, written.unitLogged);
    EXPECT_EQ(back.alarmColors, written.alarmColors);
}

} // namespace
} // namespace korvel::test
