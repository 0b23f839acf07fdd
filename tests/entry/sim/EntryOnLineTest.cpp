// Values entered in the entry dialogs travel through the request record and
// the sequencer's write steps to the simulated units, and read back.
#include "RecordingDialogs.h"
#include "SimFixture.h"

#include "entry/SettingEntry.h"
#include "entry/ui/OptionFrameBox.h"
#include "entry/ui/Select2_Disp.h"
#include "entry/ui/Select_Disp.h"
#include "entry/ui/Setting2_Disp.h"
#include "entry/ui/Setting_Disp.h"
#include "entry/ui/TenKeyPad.h"

#include <QPushButton>
#include <QRadioButton>

namespace korvel::test {
namespace {

class EntryOnLineTest : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        configure({{0, 0, 4, 4}});
        for (int ch = 1; ch <= 4; ++ch) {
            // The items are set on the simulated bus before monitoring starts, so that the
            // start-up reads carry them into the model.
            bus.setItem(0, ch, 68, 0);     // K, whole degrees
            bus.setItem(0, ch, 24, 1370);
            // The bus holds unsigned 16-bit words: 65536 - 200 = 65336.
            bus.setItem(0, ch, 25, 65336); // -200
        }
        for (int i = 1; i <= 127; ++i)
            model.ItemValid(0, i) = QStringLiteral("1");
        startMonitor();
        // Discards the start-up traffic, so that a test compares only the requests it caused.
        takeRequests();
    }
    static void pad(TenKeyPad* p, const char* keys)
    {
        // Uses the character as a button index, so the string may hold digits only.
        for (const char* k = keys; *k; ++k)
            p->Ten_key[std::size_t(*k - '0')]->click();
    }
    // Keeps the write commands and drops the read-backs between them, for tests that compare only
    // what was sent.
    std::vector<Req> writes() const
    {
        std::vector<Req> out;
        for (const Req& r : requests())
            if (r.cmd == 'P')
                out.push_back(r);
        return out;
    }

    // Records the calls and opens no window, so a test builds the dialog itself after the click
    // has prepared the entry.
    RecordingDialogs dialogs;
    SettingEntry entry{model, settings, strings, view, dialogs};
};

// 350 is 015E in hexadecimal. One timer tick sends the write and reads the item back, after which
// the sequencer is in state 1 again.
TEST_F(EntryOnLineTest, SvFromOneChannelPageReachesTheChannelAndReadsBack)
{
    ASSERT_EQ(model.Param(0, 2, 24), 1370);
    entry.Cmd_1ch_sv_Click(0, 2);
    Setting_Disp d(entry);
    pad(d.pad, "350");
    d.pad->Command3->click();
    ASSERT_EQ(model.SeqState, 4);
    seq.Timer1_Timer();
    EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 2, "0001", "015E"), Read(0, 2, "0001")}));
    EXPECT_EQ(bus.item(0, 2, 1), 350);
    EXPECT_EQ(model.Param(0, 2, 1), 350);
    EXPECT_EQ(model.SeqState, 1);
}

TEST_F(EntryOnLineTest, OptionWithChannelSelectionReachesEveryChannel)
{
    entry.Check1_Click();
    model.SelItem = 69;
    entry.Cmd_change2_Click(3, 0);
    Select_Disp d(entry);
    // The position of the option is the value written, here 1.
    d.frame->options[1]->setChecked(true);
    d.Command1->click();
    ASSERT_EQ(model.SeqState, 6);
    // A single tick serves the four channels in order, although the click named channel 3.
    seq.Timer1_Timer();
    EXPECT_EQ(writes(), (std::vector<Req>{Write(0, 1, "0045", "0001"), Write(0, 2, "0045", "0001"),
                                          Write(0, 3, "0045", "0001"), Write(0, 4, "0045", "0001")}));
    for (int ch = 1; ch <= 4; ++ch) {
        EXPECT_EQ(bus.item(0, ch, 69), 1) << ch;
        EXPECT_EQ(model.Param(0, ch, 69), 1) << ch;
    }
}

TEST_F(EntryOnLineTest, InputTypeChangeIsFollowedByTheChannelsReread)
{
    model.SelItem = 68;
    entry.Cmd_change2_Click(1, 0);
    Select_Disp d(entry);
    d.frame->options[11]->setChecked(true);
    d.Command1->click();
    seq.Timer1_Timer(); // the write
    EXPECT_EQ(bus.item(0, 1, 68), 11);
    // The write of item 68 leads to state 2 instead of 1, and the next tick then reads the channel
    // again. The requests are emptied in between so that the count covers the re-read alone.
    EXPECT_EQ(model.SeqState, 2);
    takeRequests();
    seq.Timer1_Timer(); // the re-read of the channel
    const std::vector<Req> reread = requests();
    int reads = 0;
    for (const Req& r : reread) {
        EXPECT_EQ(r.unit, 0);
        EXPECT_EQ(r.ch, 1);
        reads += r.cmd == ' ' ? 1 : 0;
    }
    EXPECT_GT(reads, 100);
    EXPECT_EQ(model.SeqState, 1);
}

TEST_F(EntryOnLineTest, UnitLoggingItemReachesTheUnitEvenWithChannelSelection)
{
    entry.Check1_Click();
    entry.Cmd_VKD_Click(8, 0);
    Select2_Disp d(entry, 0);
    d.frame->options[3]->setChecked(true);
    d.Command1->click();
    // State 4 despite the channel selection: item 8 belongs to the unit and goes out once, with
    // channel 0.
    ASSERT_EQ(model.SeqState, 4);
    seq.Timer1_Timer();
    EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 0, "0008", "0003"), Read(0, 0, "0008")}));
    EXPECT_EQ(bus.item(0, 0, 8), 3);
    EXPECT_EQ(model.SeqState, 1);
}

TEST_F(EntryOnLineTest, StartTimeReachesTheUnit)
{
    model.Param(0, 0, 5) = 1; // auto-start, as the unit setting page shows it
    entry.Cmd_VKD_Click(6, 0);
    Setting2_Disp d(entry, 0);
    pad(d.pad, "7");
    // Moves from the hours to the minutes. The unit gets minutes since midnight: 7 * 60 + 30 =
    // 450, or 01C2.
    d.Disp_setdata3_Click();
    pad(d.pad, "30");
    d.pad->Command3->click();
    seq.Timer1_Timer();
    EXPECT_EQ(writes(), (std::vector<Req>{Write(0, 0, "0006", "01C2")}));
    EXPECT_EQ(bus.item(0, 0, 6), 450);
}

TEST_F(EntryOnLineTest, AtCommandReachesItsChannel)
{
    // Needs no dialog; the click itself sets item 3 to 1 and files the request.
    entry.Cmd_AT_Click(0, 3);
    seq.Timer1_Timer();
    EXPECT_EQ(writes(), (std::vector<Req>{Write(0, 3, "0003", "0001")}));
    EXPECT_EQ(bus.item(0, 3, 3), 1);
}

} // namespace
} // namespace korvel::test
