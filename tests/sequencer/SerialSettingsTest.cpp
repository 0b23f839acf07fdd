// The serial-settings dialog's logic: keys, defaults, OK.
#include "core/DataModel.h"
#include "core/settings/SerialSettings.h"
#include "core/text/StringTable.h"
#include "core/settings/SettingsKeys.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingView.h"

#include <gtest/gtest.h>

namespace korvel::test {
namespace {

// Checks how the dialog's logic carries values between the settings store, the model and the port
// choice. load() replaces what is in force by the stored values, with a default for text that is
// absent or not in its list, and writes nothing. accept() takes list positions, counted from 0,
// and puts them both in the store and in force; the model's retry count is the position plus one.
// A test gets a new store in memory, so no values pass from one to the next.
class SerialSettingsTest : public ::testing::Test {
protected:
    void store(const QString& key, const QString& value) { settings.set(SettingsSection, key, value); }
    // The fallback text tells a key that is absent from one stored as empty.
    QString stored(const QString& key) const { return settings.get(SettingsSection, key, "<none>"); }

    DataModel model;
    SerialChoice choice;
    MemorySettingsStore settings;
    // Declared last, because members are built in the order of declaration and this one is built
    // from the three above.
    SerialSettings dialog{model, choice, settings};
};

TEST_F(SerialSettingsTest, EmptyStoreGivesTheDefaults)
{
    dialog.load();
    EXPECT_EQ(choice.PortIndex, 0);
    EXPECT_EQ(choice.SpeedIndex, 0);
    EXPECT_EQ(choice.RetryIndex, 2);
    EXPECT_EQ(model.RetryCount, 3);
    EXPECT_EQ(model.TimeoutIndex, 2);
    EXPECT_EQ(dialog.portPosition(), 0);
    EXPECT_EQ(dialog.speedPosition(), 0);
    EXPECT_EQ(dialog.retryPosition(), 2);
    EXPECT_EQ(dialog.timeoutPosition(), 2);
    EXPECT_TRUE(settings.writes().isEmpty()) << "loading writes nothing";
}

// These are the last positions of their lists: 7 of eight ports, 1 of two speeds, 4 of five retry
// counts, which gives 5 retries, and 13 of fourteen time-outs.
TEST_F(SerialSettingsTest, StoredValuesAreInForceAtLoad)
{
    store("Port", "7");
    store("Speed", "1");
    store("Retry", "4");
    store("Time_Count", "13");
    dialog.load();
    EXPECT_EQ(choice.PortIndex, 7);
    EXPECT_EQ(choice.SpeedIndex, 1);
    EXPECT_EQ(choice.RetryIndex, 4);
    EXPECT_EQ(model.RetryCount, 5);
    EXPECT_EQ(model.TimeoutIndex, 13);
}

TEST_F(SerialSettingsTest, ValuesOutsideTheirListsReadAsDefaults)
{
    struct Row {
        const char* key;
        const char* text;
    };
    // 8, 2, 5 and 14 are one past the end of their lists; the others are negative, empty or not
    // whole numbers. A row stores one key only, so the remaining ones take their defaults because
    // they are absent.
    const Row rows[] = {{"Port", "8"}, {"Port", "-1"}, {"Port", "COM2"}, {"Speed", "2"}, {"Speed", ""},
                        {"Retry", "5"}, {"Retry", "x"}, {"Time_Count", "14"}, {"Time_Count", "1.5"}};
    for (const Row& r : rows) {
        MemorySettingsStore s;
        DataModel m;
        SerialChoice c;
        c.PortIndex = 3; // a value from before: the load replaces it
        s.set(SettingsSection, r.key, r.text);
        SerialSettings(m, c, s).load();
        SCOPED_TRACE(std::string(r.key) + "=" + r.text);
        EXPECT_EQ(c.PortIndex, 0);
        EXPECT_EQ(c.SpeedIndex, 0);
        EXPECT_EQ(c.RetryIndex, 2);
        EXPECT_EQ(m.RetryCount, 3);
        EXPECT_EQ(m.TimeoutIndex, 2);
    }
}

TEST_F(SerialSettingsTest, OkStoresThePositionsAndSetsDemonstration)
{
    dialog.load();
    // Drops earlier writes from the record, so the count of one below shows that OK stores all
    // four keys in a single write of the file.
    settings.clearWrites();
    dialog.accept(2, 1, 2, 10, true); // retries "3" selected
    EXPECT_EQ(settings.fileWrites(), 1);
    EXPECT_EQ(model.RetryCount, 3);
    EXPECT_EQ(stored("Retry"), "2");
    EXPECT_EQ(stored("Port"), "2");
    EXPECT_EQ(stored("Speed"), "1");
    EXPECT_EQ(stored("Time_Count"), "10");
    EXPECT_EQ(choice.PortIndex, 2);
    EXPECT_EQ(model.TimeoutIndex, 10);
    EXPECT_EQ(model.DemoMode, -1);

    // The lowest position still means one retry, and leaving the demonstration unticked resets a
    // mode that was on.
    dialog.accept(0, 0, 0, 0, false);
    EXPECT_EQ(model.DemoMode, 0);
    EXPECT_EQ(model.RetryCount, 1);
}

TEST_F(SerialSettingsTest, OkWithoutASelectionKeepsTheValueInForce)
{
    store("Port", "4");
    dialog.load();
    // -1 is a list with nothing selected: the port stays 4 in force and in the store, rather than
    // becoming -1 or the default 0.
    dialog.accept(-1, 0, 0, 0, false);
    EXPECT_EQ(choice.PortIndex, 4);
    EXPECT_EQ(stored("Port"), "4");
}

TEST_F(SerialSettingsTest, ListsOfTheDialog)
{
    EXPECT_EQ(SerialSettings::portTexts().first(), "COM1");
    EXPECT_EQ(SerialSettings::portTexts().size(), 8);
    EXPECT_EQ(SerialSettings::speedTexts(), QStringList({"9600", "19200"}));
    EXPECT_EQ(SerialSettings::retryTexts(), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(SerialSettings::timeoutTexts().size(), 14);
    // Ties position to text: the 10 stored by the OK test stands for this entry.
    EXPECT_EQ(SerialSettings::timeoutTexts().at(10), "1500");
}

TEST(SerialSettingsShutDown, MessageWithTheProgramTitle)
{
    RecordingView view;
    StringTable strings(Language::English);
    AnnounceShutDown(view, strings);
    // An assertion that stops the test, since the lines below index the first box.
    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].text, "The software will shut down.");
    EXPECT_EQ(view.boxes()[0].title, "VKD-100 Monitoring software");
    EXPECT_EQ(view.boxes()[0].buttons, View::Buttons::Ok);
}

} // namespace
} // namespace korvel::test
