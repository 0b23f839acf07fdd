// The unit sync's rebuild rule and memories, the channel kept after a
// rebuild, and the chart pen feed's slots.
#include "core/DataModel.h"
#include "core/text/StringTable.h"
#include "core/text/ValueFormat.h"
#include "display/DisplayState.h"
#include "display/PenFeed.h"
#include "display/UnitSync.h"

#include <gtest/gtest.h>

#include <memory>

namespace korvel::test {
namespace {

// Gives each test a fresh model and state, so every remembered unit starts at 0 and syncing to
// unit 0 is not a change by itself.
class UnitSyncTest : public ::testing::Test {
protected:
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    DisplayState state;
    // Units 0 to 4 exist: 4 is the last index a page accepts and 5 the first it skips.
    void SetUp() override { model->MaxUnitIndex = 4; }
};

TEST_F(UnitSyncTest, MainPagesRebuildOnAUnitChangeOrAPendingRebuild)
{
    // With unit 0 already remembered, the pending flag is the sole reason for the first rebuild.
    // That call also clears it, so the OneChannel sync after it finds nothing to do.
    model->DispRefresh = -1;
    SyncResult r = syncUnit(SyncPage::Main, 0, state, *model);
    EXPECT_TRUE(r.run);
    EXPECT_TRUE(r.rebuild);
    EXPECT_EQ(model->DispRefresh, 0);
    r = syncUnit(SyncPage::OneChannel, 0, state, *model);
    EXPECT_FALSE(r.rebuild); // pages 0 and 1 share their memory
    r = syncUnit(SyncPage::OneChannel, 3, state, *model);
    EXPECT_TRUE(r.rebuild);
    EXPECT_EQ(r.unit, 3);
    EXPECT_EQ(state.LastUnitMain, 3);
    EXPECT_EQ(model->CurViewUnit, 3);
}

TEST_F(UnitSyncTest, SettingPageIgnoresThePendingRebuild)
{
    // The Setting page rebuilds on a unit change alone and leaves the flag at -1, so a page that
    // does honour it can still use it up later.
    model->DispRefresh = -1;
    SyncResult r = syncUnit(SyncPage::Setting, 0, state, *model);
    EXPECT_FALSE(r.rebuild);
    EXPECT_EQ(model->DispRefresh, -1);
    r = syncUnit(SyncPage::Setting, 2, state, *model);
    EXPECT_TRUE(r.rebuild);
    EXPECT_EQ(model->DispRefresh, -1);
    EXPECT_EQ(state.LastUnitSet, 2);
    EXPECT_EQ(model->CurViewUnit, 0); // only pages 0 and 1 set the unit viewed
}

TEST_F(UnitSyncTest, UnitPageHasItsOwnMemory)
{
    SyncResult r = syncUnit(SyncPage::Unit, 4, state, *model);
    EXPECT_TRUE(r.rebuild);
    EXPECT_EQ(state.LastUnitVkd, 4);
    EXPECT_EQ(state.LastUnitMain, 0);
    // Unit 4 is remembered by now, so this second rebuild comes from the flag, which the Unit page
    // clears as the main pages do.
    model->DispRefresh = -1;
    r = syncUnit(SyncPage::Unit, 4, state, *model);
    EXPECT_TRUE(r.rebuild);
    EXPECT_EQ(model->DispRefresh, 0);
}

TEST_F(UnitSyncTest, AListWithoutASelectionSkipsThePage)
{
    // The flag is raised to show that a skipped call leaves it pending and does not touch the
    // remembered unit.
    model->DispRefresh = -1;
    for (SyncPage page : {SyncPage::Main, SyncPage::OneChannel, SyncPage::Setting, SyncPage::Unit}) {
        EXPECT_FALSE(syncUnit(page, -1, state, *model).run);
        EXPECT_FALSE(syncUnit(page, 5, state, *model).run); // beyond the configured units
    }
    EXPECT_EQ(model->DispRefresh, -1);
    EXPECT_EQ(state.LastUnitMain, 0);
}

TEST_F(UnitSyncTest, ChannelKeptWhenTheUnitHasEnoughChannels)
{
    // The second argument is the highest channel index allowed, inclusive: 4 survives a limit of 4
    // but falls back to 0 at 3, and the fallback is stored in the state. A selection of -1 is not
    // above the limit and stays.
    state.SelChIdx = 4;
    EXPECT_EQ(channelAfterRebuild(state, 15), 4);
    EXPECT_EQ(state.SelChIdx, 4);
    EXPECT_EQ(channelAfterRebuild(state, 4), 4);
    EXPECT_EQ(channelAfterRebuild(state, 3), 0);
    EXPECT_EQ(state.SelChIdx, 0);
    state.SelChIdx = -1;
    EXPECT_EQ(channelAfterRebuild(state, 3), -1);
}

// What the feed needs of a chart: the unit ticks and the pen texts.
struct PenRecorder {
    FixedArray<int16_t, Units> ChartUnitSel;
    // Pens count from 1 to 80, so entry 0 is spare. A write to pen 81 makes at() throw and fails
    // the test.
    std::array<QString, 81> pens;
    void setPvCaption(int pen, const QString& text) { pens.at(std::size_t(pen)) = text; }
    QString PvCaption(int pen) const { return pens.at(std::size_t(pen)); }
};

class PenFeedTest : public ::testing::Test {
protected:
    StringTable strings{Language::English};
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    PenRecorder chart;
    void SetUp() override
    {
        model->MaxUnitIndex = 6;
        for (int u = 0; u <= 6; ++u) {
            model->ModelName(u) = QStringLiteral("PRS-10A");
            model->ItemValid(u, 128) = QStringLiteral("1");
            for (int ch = 1; ch <= 16; ++ch) {
                model->ChEnabled(u, ch) = -1;
                // Gives each channel its own value, such as 201 for unit 2 channel 1 and 501 for
                // unit 5 channel 1, so a pen fed from the wrong channel shows up.
                model->PV(u, ch) = int16_t(100 * u + ch);
                model->PvReceived(u, ch) = -1;
            }
        }
        // A pen that still reads "old" was not written, which an empty caption could not prove.
        for (int pen = 1; pen <= 80; ++pen)
            chart.setPvCaption(pen, QStringLiteral("old"));
    }
    // Expected texts come from the formatter itself, so these tests check which pen gets a value,
    // not how it is formatted.
    QString pv(int u, int ch) const { return FormatParamValue(*model, strings, u, ch, 128); }
};

TEST_F(PenFeedTest, NoUnitTickedWritesNoPen)
{
    feedPens(*model, strings, chart);
    for (int pen = 1; pen <= 80; ++pen)
        EXPECT_EQ(chart.PvCaption(pen), "old");
}

TEST_F(PenFeedTest, TickedUnitsFillSlotsInAscendingOrder)
{
    // Unit 2 takes pens 1 to 16 and unit 5 pens 17 to 32; the third slot, from pen 33, stays
    // untouched.
    chart.ChartUnitSel(2) = -1;
    chart.ChartUnitSel(5) = -1;
    feedPens(*model, strings, chart);
    for (int ch = 1; ch <= 16; ++ch) {
        EXPECT_EQ(chart.PvCaption(ch), pv(2, ch));
        EXPECT_EQ(chart.PvCaption(16 + ch), pv(5, ch));
        EXPECT_EQ(chart.PvCaption(32 + ch), "old");
    }
    // Equal texts for both units would let the slot checks pass even with the units swapped.
    EXPECT_NE(pv(2, 1), pv(5, 1));
}

TEST_F(PenFeedTest, ChannelsThatDidNotAnswerKeepTheirPens)
{
    // A skipped channel leaves a gap: its pen keeps the old text and the later channels do not
    // move up.
    chart.ChartUnitSel(0) = -1;
    for (int ch = 5; ch <= 16; ++ch)
        model->ChEnabled(0, ch) = 0;
    model->ChCommError(0, 2) = -1; // an error still feeds the last value
    feedPens(*model, strings, chart);
    for (int ch = 1; ch <= 4; ++ch)
        EXPECT_EQ(chart.PvCaption(ch), pv(0, ch));
    for (int ch = 5; ch <= 16; ++ch)
        EXPECT_EQ(chart.PvCaption(ch), "old");
}

TEST_F(PenFeedTest, OverscaleIsNotDashedAndASixthUnitHasNoPens)
{
    // Six units are ticked for five slots of 16 pens. Pen 80 belongs to unit 4 channel 16, and
    // unit 5 would start at pen 81, outside the recorder.
    for (int u = 0; u <= 5; ++u)
        chart.ChartUnitSel(u) = -1;
    model->Status85(0, 1) = 0x0100;
    feedPens(*model, strings, chart);
    EXPECT_EQ(chart.PvCaption(1), pv(0, 1));
    EXPECT_NE(chart.PvCaption(1), "- - - -");
    EXPECT_EQ(chart.PvCaption(80), pv(4, 16));
}

TEST_F(PenFeedTest, EveryTickedUnitCountsEvenOneThatIsAbsent)
{
    chart.ChartUnitSel(1) = -1;
    chart.ChartUnitSel(3) = -1;
    // Unit 1 still uses up the first slot, so unit 3 starts at pen 17 rather than pen 1.
    model->UnitPresent(1) = 0;
    for (int ch = 1; ch <= 16; ++ch)
        model->ChEnabled(1, ch) = 0;
    feedPens(*model, strings, chart);
    EXPECT_EQ(chart.PvCaption(1), "old");
    EXPECT_EQ(chart.PvCaption(17), pv(3, 1));
}

} // namespace
} // namespace korvel::test
