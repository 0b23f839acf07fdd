/*
 * Checks how ReadDataSet takes the data word out of a read reply and stores it as a signed 16-bit
 * value in the array that belongs to the item. Some items have a follow-up: the status word runs
 * the alarm check, the option word is unpacked into flags, a channel's PV is marked received and a
 * setting item is no longer unconfirmed. Nothing is stored and no follow-up runs when the word is
 * incomplete or an index is out of bounds. The fixture builds replies with readReply and holds the
 * model, which lives for a whole test, so loops that need a clean one replace it.
 */
#include "core/AlarmCheck.h"
#include "core/DataModel.h"
#include "core/poll/ReadDataSet.h"

#include <korvel/KorvelComm10.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvel {
namespace {

// Keeps the unit and channel of each call in order and judges no alarm, so tests can tell whether
// and how often the check ran.
class RecordingAlarmCheck : public AlarmCheck {
public:
    void AlarmChk(int16_t unit, int16_t ch) override { calls.emplace_back(unit, ch); }
    std::vector<std::pair<int, int>> calls;
};

// A standard read reply of 15 characters: ACK, address, sub-address, command
// type, item code, the data word, check code and end mark.
std::string readReply(int unit, int ch, const std::string& item, const std::string& word)
{
    // Unit and channel travel as characters offset by 32: unit 3 becomes '#' and channel 2 a
    // double quote. The check code is a fixed text, not computed from the rest.
    return std::string("\x06") + char(unit + 32) + char(ch == 0 ? ' ' : ch + 32) + ' ' + item + word + "5A\r";
}

class ReadDataSetTest : public ::testing::Test {
protected:
    // The reply carries item code 0000 whatever item is asked for, so where the word lands is
    // decided by the item argument alone.
    void read(const std::string& word, int unit, int ch, int item)
    {
        ReadDataSet(*model, *comm, alarms, readReply(unit, ch, "0000", word), int16_t(unit), int16_t(ch),
                    int16_t(item));
    }

    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    STDCommPtr comm = createSTDComm();
    RecordingAlarmCheck alarms;
};

TEST_F(ReadDataSetTest, TheReplyBuilderGivesTheLibraryItsDataWord)
{
    // 0080 is 128 in hexadecimal. The other tests build on this: if the library did not find the
    // word here, their stored values would mean nothing.
    EXPECT_EQ(comm->GetNData(readReply(3, 2, "0080", "12AB"), 1), "12AB");
    EXPECT_EQ(readReply(3, 2, "0080", "12AB").size(), 15u);
}

// Each item lands in its own array and nowhere else.
TEST_F(ReadDataSetTest, StoresByItem)
{
    using Reader = int (*)(const DataModel&);
    // Each reader looks at unit 2, channel 5, the place the read below addresses. Lambdas without
    // captures convert to the plain function pointer.
    const struct {
        int item;
        Reader stored;
    } cases[] = {
        {128, [](const DataModel& m) { return int(m.PV(2, 5)); }},
        {129, [](const DataModel& m) { return int(m.MV1(2, 5)); }},
        {130, [](const DataModel& m) { return int(m.MV2(2, 5)); }},
        {131, [](const DataModel& m) { return int(m.Item83(2, 5)); }},
        {133, [](const DataModel& m) { return int(m.Status85(2, 5)); }},
        {134, [](const DataModel& m) { return int(m.CT1_T4(2, 5)); }},
        {135, [](const DataModel& m) { return int(m.CT2_T4(2, 5)); }},
        {136, [](const DataModel& m) { return int(m.CT1_T2(2, 5)); }},
        {137, [](const DataModel& m) { return int(m.CT2_T2(2, 5)); }},
        {161, [](const DataModel& m) { return int(m.OptionA1(2, 5)); }},
        {162, [](const DataModel& m) { return int(m.StatusA2(2, 5)); }},
        {1, [](const DataModel& m) { return int(m.Param(2, 5, 1)); }},
        {68, [](const DataModel& m) { return int(m.Param(2, 5, 68)); }},
        {132, [](const DataModel& m) { return int(m.Param(2, 5, 132)); }},
        {191, [](const DataModel& m) { return int(m.Param(2, 5, 191)); }},
        {383, [](const DataModel& m) { return int(m.Param(2, 5, 383)); }},
    };
    for (const auto& c : cases) {
        // A new model per item keeps a value stored by an earlier case from satisfying the checks.
        model = std::make_unique<DataModel>();
        read("0123", 2, 5, c.item);
        EXPECT_EQ(c.stored(*model), 0x123) << "item " << c.item;
        // Item 132 lies inside the 128 to 137 block but has no array of its own, so it is expected
        // in Param.
        const bool ownArray = (c.item >= 128 && c.item <= 137 && c.item != 132) || c.item == 161 || c.item == 162;
        if (ownArray) {
            EXPECT_EQ(model->Param(2, 5, c.item), 0) << "item " << c.item << " reached Param";
        }
        // No other channel or unit was touched.
        EXPECT_EQ(model->Param(2, 4, c.item), 0);
        EXPECT_EQ(model->Param(1, 5, c.item), 0);
        EXPECT_EQ(model->PV(2, 4), 0);
    }
}

TEST_F(ReadDataSetTest, WordsAreSigned16BitValues)
{
    // FC18 is 64536 unsigned; less 65536 that gives -1000. Lower-case digits are accepted as well.
    const struct {
        const char* word;
        int value;
    } cases[] = {
        {"0000", 0}, {"0001", 1}, {"7FFF", 32767}, {"8000", -32768}, {"FFFF", -1},
        {"ffff", -1}, {"FC18", -1000}, {"04D2", 1234},
    };
    for (const auto& c : cases) {
        read(c.word, 0, 1, 128);
        EXPECT_EQ(model->PV(0, 1), c.value) << c.word;
    }
}

TEST_F(ReadDataSetTest, StatusWord8000SetsBit15AndRunsTheAlarmCheck)
{
    read("8000", 4, 16, 133);
    EXPECT_EQ(model->Status85(4, 16), -32768);
    // The negative value is sign-extended to int before the mask, so bit 15 can still be tested
    // this way.
    EXPECT_TRUE(model->Status85(4, 16) & 0x8000);
    // Asserted, because the next line reads the first element.
    ASSERT_EQ(alarms.calls.size(), 1u);
    EXPECT_EQ(alarms.calls[0], std::make_pair(4, 16));
}

TEST_F(ReadDataSetTest, OnlyTheStatusWordRunsTheAlarmCheck)
{
    // Decimal 85 is in the list because the status word is item 133, which is 85 in hexadecimal;
    // mixing the two would run the check here.
    for (int item : {128, 129, 130, 131, 132, 134, 135, 136, 137, 161, 162, 3, 85})
        read("0004", 0, 1, item);
    EXPECT_TRUE(alarms.calls.empty());
    read("0004", 0, 1, 133);
    read("0004", 0, 1, 133);
    EXPECT_EQ(alarms.calls.size(), 2u); // on every stored status word, changed or not
}

TEST_F(ReadDataSetTest, Item131NeverReachesParam)
{
    // The value 77 set beforehand tells an untouched Param from one overwritten with the new word,
    // 0x22.
    model->Param(0, 3, 131) = 77;
    read("0022", 0, 3, 131);
    EXPECT_EQ(model->Item83(0, 3), 0x22);
    EXPECT_EQ(model->Param(0, 3, 131), 77);
}

TEST_F(ReadDataSetTest, UnitItemsWithChannelZeroLandInColumnZero)
{
    // Param and PV have a column 0 for the unit itself. 0258 is 600, a usage in tenths of a
    // percent, and channel 1 must stay at 0.
    read("0001", 7, 0, 5);
    read("0258", 7, 0, 128); // CF-card usage 60.0 %
    EXPECT_EQ(model->Param(7, 0, 5), 1);
    EXPECT_EQ(model->PV(7, 0), 600);
    EXPECT_EQ(model->Param(7, 1, 5), 0);
    EXPECT_EQ(model->PV(7, 1), 0);
}

TEST_F(ReadDataSetTest, ReadingStopsAtTheFirstNonHexCharacter)
{
    const struct {
        const char* word;
        int value;
    } cases[] = {{"12G4", 0x12}, {"1 23", 0x1}, {"G123", 0}, {"00-1", 0}};
    for (const auto& c : cases) {
        // The old 999 shows that a result of 0 was really stored: "G123" has no leading digit and
        // still overwrites the item with 0.
        model->Param(0, 1, 1) = 999;
        read(c.word, 0, 1, 1);
        EXPECT_EQ(model->Param(0, 1, 1), c.value) << c.word;
    }
}

// An ACK cut short carries no value: nothing is stored and no follow-up runs.
TEST_F(ReadDataSetTest, ReplyWithoutAWholeWordStoresNothing)
{
    // Values other than 0 are set first, so that a missing word stored as 0 would show.
    model->Status85(1, 2) = 0x0004; // alarm 1 on
    model->OptionA1(1, 2) = 0x0024;
    model->PV(1, 2) = 250;
    model->Param(1, 2, 1) = 300;
    const std::string shortAck = std::string("\x06") + "!\"" + " 0085" + "000" + "5A\r"; // 14 characters
    ASSERT_EQ(shortAck.size(), 14u);
    ASSERT_TRUE(comm->GetNData(shortAck, 1).empty());

    // A word one character short, a bare ACK and an empty reply are each tried with a status,
    // option, PV and setting item.
    for (const std::string& reply : {shortAck, std::string("\x06"), std::string()}) {
        for (int item : {133, 161, 128, 1})
            ReadDataSet(*model, *comm, alarms, reply, 1, 2, int16_t(item));
    }
    EXPECT_EQ(model->Status85(1, 2), 0x0004);
    EXPECT_EQ(model->OptionA1(1, 2), 0x0024);
    EXPECT_EQ(model->PV(1, 2), 250);
    EXPECT_EQ(model->Param(1, 2, 1), 300);
    EXPECT_TRUE(alarms.calls.empty());
    // OptionA1 was filled directly, so the flags are still empty; they would hold "0" or "1" had
    // the unpacking run.
    EXPECT_TRUE(model->OptionFlag(1, 2, 0).isEmpty());
}

// A channel's PV counts as received once a reply carried one, a 0 too; no
// other item, no reply without a word and no unit item 128 marks it.
TEST_F(ReadDataSetTest, OnlyAStoredPvMarksTheChannelsPvReceived)
{
    const struct {
        const char* what;
        int ch;
        int item;
        std::string reply;
        // The mark is -1 for received and 0 for not received, separate from the PV itself, since a
        // PV of 0 is a real reading.
        int16_t received; // PvReceived(3, 4) afterwards
    } cases[] = {
        {"PV 0", 4, 128, readReply(3, 4, "0080", "0000"), -1},
        {"PV -1", 4, 128, readReply(3, 4, "0080", "FFFF"), -1},
        {"output 1", 4, 129, readReply(3, 4, "0081", "0100"), 0},
        {"status word", 4, 133, readReply(3, 4, "0085", "0000"), 0},
        {"PV without its word", 4, 128, std::string("\x06"), 0},
        {"the unit's card usage", 0, 128, readReply(3, 0, "0080", "0258"), 0},
    };
    for (const auto& c : cases) {
        // The mark would outlast the case that set it, so every case starts with a new model.
        model = std::make_unique<DataModel>();
        ReadDataSet(*model, *comm, alarms, c.reply, 3, int16_t(c.ch), int16_t(c.item));
        EXPECT_EQ(model->PvReceived(3, 4), c.received) << c.what;
        for (int ch = 1; ch <= ChannelCount; ++ch) {
            if (ch != 4) {
                EXPECT_EQ(model->PvReceived(3, ch), 0) << c.what << ", channel " << ch;
            }
        }
    }
}

// Arrays of channels 1..16 have no column for the unit itself.
TEST_F(ReadDataSetTest, ChannelItemWithChannelZeroStoresNothing)
{
    // Item 128 is missing here because PV does have a column 0.
    for (int item : {129, 130, 131, 133, 134, 135, 136, 137, 161, 162})
        EXPECT_NO_THROW(read("1234", 0, 0, item)) << item;
    EXPECT_TRUE(alarms.calls.empty());
    // A refused channel item must not fall through to Param, whose column 0 would accept it.
    EXPECT_EQ(model->Param(0, 0, 133), 0);
    EXPECT_EQ(model->Param(0, 0, 161), 0);
}

// Any index outside the arrays' bounds stores nothing and runs no follow-up.
TEST_F(ReadDataSetTest, IndexesOutsideTheBoundsStoreNothing)
{
    // Valid units are 0 to 94, channels 0 to 16 and items 0 to 383; each row breaks at least one
    // bound, mostly by one. The row with unit 94 and channel 17 checks the channel bound at the
    // last unit.
    const struct {
        int unit, ch, item;
    } cases[] = {
        {95, 1, 1},    {-1, 1, 1},    {0, 17, 1},    {0, -1, 1},   {0, 1, 384},  {0, 1, -1},
        {95, 1, 128},  {0, 17, 128},  {95, 1, 133},  {0, 17, 133}, {-1, 1, 161}, {0, 17, 161},
        {95, 0, 128},  {0, 17, 162},  {94, 17, 137},
    };
    // Whole arrays are compared with an untouched model, so a write that slipped into a
    // neighbouring element would show too.
    const auto before = std::make_unique<DataModel>();
    for (const auto& c : cases) {
        EXPECT_NO_THROW(read("1234", c.unit, c.ch, c.item)) << c.unit << '/' << c.ch << '/' << c.item;
    }
    EXPECT_TRUE(alarms.calls.empty());
    EXPECT_TRUE(model->Param == before->Param);
    EXPECT_TRUE(model->PV == before->PV);
    EXPECT_TRUE(model->Status85 == before->Status85);
    EXPECT_TRUE(model->OptionA1 == before->OptionA1);
    EXPECT_TRUE(model->OptionFlag == before->OptionFlag);
    EXPECT_TRUE(model->StatusA2 == before->StatusA2);
    EXPECT_TRUE(model->CT2_T2 == before->CT2_T2);
}

TEST_F(ReadDataSetTest, OptionWordIsUnpackedByTheUnitsFamily)
{
    // The families must be known before the option word arrives, because unpacking happens while
    // it is stored. Word 0x24 has bits 2 and 5: family 0 takes flag 0 from it, family 2 flags 2, 6
    // and 11.
    model->ModelType(0) = 0;
    model->ModelType(1) = 2;
    read("0024", 0, 1, 161);
    read("0024", 1, 1, 161);
    EXPECT_EQ(model->OptionA1(0, 1), 0x24);
    EXPECT_EQ(model->OptionFlag(0, 1, 0), "1");
    EXPECT_EQ(model->OptionFlag(0, 1, 4), "0");
    EXPECT_EQ(model->OptionFlag(0, 1, 6), "0");
    EXPECT_EQ(model->OptionFlag(1, 1, 0), "0");
    EXPECT_EQ(model->OptionFlag(1, 1, 2), "1");
    EXPECT_EQ(model->OptionFlag(1, 1, 6), "1");
    EXPECT_EQ(model->OptionFlag(1, 1, 11), "1");
}

TEST_F(ReadDataSetTest, AStoredSettingItemIsConfirmedAndAShortReplyLeavesItUnconfirmed)
{
    // One unit item in column 0, and the first and last item numbers that can be owed, 1 and 127.
    const struct {
        int ch;
        int item;
    } owed[] = {{0, 8}, {3, 1}, {3, 127}};
    for (const auto& o : owed)
        model->Unconfirmed.owe(2, o.ch, o.item);
    model->Unconfirmed.owe(2, 3, 2);
    ReadDataSet(*model, *comm, alarms, std::string("\x06\"# 0000"), 2, 3, 2); // no data word
    for (const auto& o : owed)
        read("0010", 2, o.ch, o.item);
    for (const auto& o : owed)
        EXPECT_FALSE(model->Unconfirmed.owes(2, o.ch, o.item)) << o.ch << " " << o.item;
    EXPECT_TRUE(model->Unconfirmed.owes(2, 3, 2)) << "nothing stored: the entered value stands";
    // Without an item, owes asks about the whole channel: item 2 keeps channel 3 owing, while
    // column 0 owed only item 8, which has been read.
    EXPECT_TRUE(model->Unconfirmed.owes(2, 3));
    EXPECT_FALSE(model->Unconfirmed.owes(2, 0));
}

TEST(UnconfirmedItems, OnlySettingItemsOfUnitsAndChannelsInRangeAreKept)
{
    auto items = std::make_unique<DataModel>();
    UnconfirmedItems<Units, UnitAndChannels>& u = items->Unconfirmed;
    const struct {
        int unit;
        int ch;
        int item;
        bool kept;
    } cases[] = {
        {0, 0, 1, true},    {94, 16, 127, true}, {5, 4, 0, false},   {5, 4, 128, false},
        {5, 17, 1, false},  {95, 1, 1, false},   {-1, 1, 1, false},  {5, -1, 1, false},
    };
    // An entry outside units 0 to 94, channels 0 to 16 or items 1 to 127 is dropped by owe without
    // an error. settle empties the channel again, so one object serves all cases.
    for (const auto& c : cases) {
        u.owe(c.unit, c.ch, c.item);
        EXPECT_EQ(u.owes(c.unit, c.ch, c.item), c.kept) << c.unit << " " << c.ch << " " << c.item;
        EXPECT_EQ(u.owes(c.unit, c.ch), c.kept);
        u.settle(c.unit, c.ch, c.item);
        EXPECT_FALSE(u.owes(c.unit, c.ch));
    }
}

TEST(HexWordValue, Conversions)
{
    // Only the low 16 bits count: 00012345 gives 0x2345. ABCD is 43981, less 65536 gives -21555.
    // No digits at all give 0.
    const struct {
        const char* word;
        int value;
    } cases[] = {
        {"", 0}, {"0000", 0}, {"FFFF", -1}, {"8000", -32768}, {"7FFF", 32767}, {"aBcD", -21555},
        {"12", 0x12}, {"00012345", 0x2345}, {"X", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexWordValue(c.word), c.value) << c.word;
}

} // namespace
} // namespace korvel
