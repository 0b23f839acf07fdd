/*
 * These tests follow a status word until it becomes history lines. A word is stored in the model,
 * AlarmChk compares its bits with the state kept per row, unit and channel, and a change goes to a
 * HistoryWriter. The first fixture records those calls in a list, so kind, numbers and order can
 * be compared exactly; the second sends raw reply text through ReadDataSet into a real history and
 * reads the messages back. The detector remembers between calls, so the order of the words within
 * a test matters.
 */
#include "core/history/AlarmChk.h"
#include "core/HistoryWriter.h"
#include "core/poll/ReadDataSet.h"
#include "HistoryFixture.h"

#include <korvel/KorvelComm10.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvel::test {
namespace {

// One recorded call; state is -1 for a bit that came on and 0 for one that went off.
struct Event {
    QString kind;
    int unit;
    int ch;
    int state;
    bool operator==(const Event&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in Event's namespace
// for failed comparisons to print the fields.
void PrintTo(const Event& e, std::ostream* os)
{
    *os << "{\"" << e.kind.toStdString() << "\", " << e.unit << ", " << e.ch << ", " << e.state << "}";
}

class RecordingWriter : public HistoryWriter {
public:
    void History_Write(const QString& kind, int16_t unit, int16_t ch, int16_t state) override
    {
        events.push_back({kind, unit, ch, state});
    }
    std::vector<Event> events;
};

class AlarmChkTest : public ::testing::Test {
protected:
    // The word goes in first, because AlarmChk is given just the unit and channel and takes the
    // word from the model.
    void status(int unit, int ch, int word)
    {
        model->Status85(unit, ch) = int16_t(word);
        detector.AlarmChk(int16_t(unit), int16_t(ch));
    }

    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    RecordingWriter writer;
    // Members are initialised in the order of declaration, so this stays below the model and the
    // writer it is built from.
    AlarmEdgeDetector detector{*model, writer};
};

// k is the row index that AlarmPrev takes, mask the one bit the row watches.
struct EdgeRow {
    int k;
    int mask;
    const char* kind; // empty: no history line
    bool family2Only;
};

// The rows are not in bit order: row 5 watches 0x1000 and row 6 watches 0x0080. Row 9 has no kind,
// yet its state is tracked like the others.
const EdgeRow edgeRows[] = {
    {0, 0x0004, "Alarm1", false}, {1, 0x0008, "Alarm2", false}, {2, 0x0010, "Alarm3", false},
    {3, 0x0020, "Alarm4", false}, {4, 0x0040, "HB1", false},    {5, 0x1000, "HB2", true},
    {6, 0x0080, "LP", false},     {7, 0x0100, "UPS", false},    {8, 0x0200, "DOWNS", false},
    {9, 0x0800, "", false},       {10, 0x0400, "HB1_1", true},  {11, 0x2000, "HB2_1", true},
};

// Every row on a family-2 unit: one line when the bit comes on, one when it
// goes off, none while it stays.
TEST_F(AlarmChkTest, EachBitGivesOneLineOnEachEdgeOnFamily2)
{
    // One detector serves the whole loop. Each round leaves its row at 0, so no edge is carried
    // into the next round.
    for (const EdgeRow& row : edgeRows) {
        SCOPED_TRACE(row.kind);
        writer.events.clear();
        model->ModelType(3) = 2;
        status(3, 7, row.mask);
        EXPECT_EQ(detector.AlarmPrev(row.k, 3, 7), -1);
        status(3, 7, row.mask);
        status(3, 7, 0);
        EXPECT_EQ(detector.AlarmPrev(row.k, 3, 7), 0);
        status(3, 7, 0);
        if (*row.kind) {
            const std::vector<Event> expected = {{row.kind, 3, 7, -1}, {row.kind, 3, 7, 0}};
            EXPECT_EQ(writer.events, expected);
        } else {
            EXPECT_TRUE(writer.events.empty());
        }
    }
}

// On every other model type the family-2 rows are passed over and keep their
// last state; the others work as on family 2.
TEST_F(AlarmChkTest, Family2RowsArePassedOverOnOtherTypes)
{
    for (int type : {0, 1, 3, 4, 7}) {
        for (const EdgeRow& row : edgeRows) {
            SCOPED_TRACE(testing::Message() << "type " << type << " " << row.kind);
            writer.events.clear();
            model->ModelType(1) = int16_t(type);
            status(1, 2, row.mask);
            status(1, 2, 0);
            const bool seen = !row.family2Only && *row.kind;
            EXPECT_EQ(writer.events.size(), seen ? 2u : 0u);
            // True for both sorts of row: one that is looked at has returned to 0, one that is
            // passed over has kept its starting 0.
            EXPECT_EQ(detector.AlarmPrev(row.k, 1, 2), 0);
        }
    }
}

TEST_F(AlarmChkTest, SkippedRowKeepsItsStateUntilTheTypeLooksAtIt)
{
    model->ModelType(0) = 2;
    status(0, 1, 0x1000);
    ASSERT_EQ(detector.AlarmPrev(5, 0, 1), -1);
    model->ModelType(0) = 1;
    status(0, 1, 0); // the row is not looked at: no falling edge
    EXPECT_EQ(detector.AlarmPrev(5, 0, 1), -1);
    model->ModelType(0) = 2;
    status(0, 1, 0);
    const std::vector<Event> expected = {{"HB2", 0, 1, -1}, {"HB2", 0, 1, 0}};
    EXPECT_EQ(writer.events, expected);
}

// Several bits in one word: lines in the order of the table, not of the bits.
TEST_F(AlarmChkTest, LinesFollowTheOrderOfTheTable)
{
    model->ModelType(4) = 2;
    // HB2 comes before LP although 0x1000 is the higher bit, because row 5 stands before row 6.
    status(4, 16, 0x2000 | 0x0400 | 0x0200 | 0x1000 | 0x0080 | 0x0004);
    const std::vector<Event> expected = {
        {"Alarm1", 4, 16, -1}, {"HB2", 4, 16, -1},   {"LP", 4, 16, -1},
        {"DOWNS", 4, 16, -1},  {"HB1_1", 4, 16, -1}, {"HB2_1", 4, 16, -1},
    };
    EXPECT_EQ(writer.events, expected);
}

// State shared between channels would give an off line at the zero word for channel 4; state
// shared between units would give one at the zero word for unit 5.
TEST_F(AlarmChkTest, ChannelsKeepTheirOwnState)
{
    status(2, 3, 0x0008);
    status(2, 4, 0x0000);
    status(2, 4, 0x0008);
    status(5, 3, 0x0000);
    const std::vector<Event> expected = {{"Alarm2", 2, 3, -1}, {"Alarm2", 2, 4, -1}};
    EXPECT_EQ(writer.events, expected);
    EXPECT_EQ(detector.AlarmPrev(1, 2, 3), -1);
    EXPECT_EQ(detector.AlarmPrev(1, 5, 3), 0);
}

TEST_F(AlarmChkTest, EndOfAutoTuningTurnsItsRequestItemOff)
{
    model->Param(6, 9, 3) = 1;
    status(6, 9, 0x0800);
    EXPECT_EQ(model->Param(6, 9, 3), 1) << "running auto-tuning leaves the request";
    status(6, 9, 0x0800);
    // Sets the request again, so that the 0 expected below can come from the falling edge alone.
    model->Param(6, 9, 3) = 1;
    status(6, 9, 0x0000);
    EXPECT_EQ(model->Param(6, 9, 3), 0);
    EXPECT_TRUE(writer.events.empty());
    // Only the falling edge clears it.
    model->Param(6, 9, 3) = 1;
    status(6, 9, 0x0000);
    EXPECT_EQ(model->Param(6, 9, 3), 1);
    EXPECT_EQ(model->Param(6, 8, 3), 0);
}

TEST_F(AlarmChkTest, BitsOutsideTheTableAreIgnored)
{
    // Type 2 has all rows looked at, so a silent result cannot come from a row being passed over.
    // The four bits below are those of the 16 that no row watches.
    model->ModelType(0) = 2;
    status(0, 1, 0x8000 | 0x4000 | 0x0002 | 0x0001);
    EXPECT_TRUE(writer.events.empty());
}

TEST_F(AlarmChkTest, ChannelOutsideItsRangeIsIgnored)
{
    // Calls AlarmChk directly, since status() would first index the model with these numbers.
    detector.AlarmChk(0, 0);
    detector.AlarmChk(95, 1);
    detector.AlarmChk(0, 17);
    EXPECT_TRUE(writer.events.empty());
}

// The parser's status word through the detector into the history: the
// status words 0, 4, 4, 0 give the two lines of alarm 1.
class AlarmChkHistoryTest : public HistoryTest {
protected:
    // Unit and channel travel as one character each, offset by 32: unit 0 is a space and channel 1
    // is '!'. The word is hexadecimal text, so "1000" sets bit 12, and the last argument, 133, is
    // 0x85, matching the "0085" in the reply.
    void statusReply(int unit, int ch, const std::string& word)
    {
        const std::string reply =
            std::string("\x06") + char(unit + 32) + char(ch + 32) + ' ' + "0085" + word + "5A\r";
        ReadDataSet(*model, *comm, detector, reply, int16_t(unit), int16_t(ch), 133);
    }

    STDCommPtr comm = createSTDComm();
    AlarmEdgeDetector detector{*model, history};
};

TEST_F(AlarmChkHistoryTest, StatusWordsGiveAlarmLines)
{
    for (const char* word : {"0000", "0004", "0004", "0000"})
        statusReply(0, 1, word);
    // HistRow is the next row to be written, so 3 means two lines: the first 0000 and the second
    // 0004 changed nothing.
    EXPECT_EQ(history.HistRow(), 3);
    EXPECT_EQ(history.text(4, 1), "Alarm 1 was turned on.");
    EXPECT_EQ(history.text(4, 2), "Alarm 1 was turned off.");
}

TEST_F(AlarmChkHistoryTest, Bit12OnlyOnFamily2)
{
    model->ModelType(0) = 1;
    statusReply(0, 1, "1000");
    EXPECT_EQ(history.HistRow(), 1);
    model->ModelType(1) = 2;
    statusReply(1, 1, "1000");
    EXPECT_EQ(history.text(4, 1), "Heater burnout alarm 2 was turned on.");
}

TEST_F(AlarmChkHistoryTest, FirstStatusWordWithABitSetIsAnEdge)
{
    // A new detector takes every bit as clear, so a bit already set in the first word counts as
    // coming on. 0x0100 is row 7, UPS.
    statusReply(2, 5, "0100");
    EXPECT_EQ(history.text(4, 1), "PV is in overscale.");
    EXPECT_EQ(history.text(3, 1), model->ChannelName(2, 5));
}

} // namespace
} // namespace korvel::test
