// What the simulated units answer, request by request, without the line.
#include "RawClient.h"
#include "SimResponder.h"

#include <gtest/gtest.h>

using namespace korvel::sim;
using korvel::sim::test::request;

namespace {
const std::string ETX(1, '\x03');
const std::string ACK(1, '\x06');
const std::string NAK(1, '\x15');

// Runs request bytes through a FrameReader, because answer() takes a Frame. The first complete
// frame wins; with none the test is marked as failed but goes on with an empty Frame.
Frame frameOf(const std::string& bytes)
{
    FrameReader r;
    for (char c : bytes) {
        if (auto f = r.push(c))
            return *f;
    }
    ADD_FAILURE() << "no frame in the request";
    return {};
}

class Responder : public ::testing::Test {
protected:
    // Each test starts from this image, so nothing carries over between tests. Channel 1 of unit 0
    // holds a PV of 30, read as 001E, and 0x0040 in item 0, which the read probe returns.
    void SetUp() override
    {
        UnitImage& u0 = sim.units().unit(0);
        u0.present = true;
        u0.channels = 2;
        sim.units().channel(0, 1).items[kItemPV] = 30;
        sim.units().channel(0, 1).items[0] = 0x0040;
        sim.units().channel(0, 1).specialWord = 0x0600;
    }

    // All bytes the answer sends, and the plan for a closer look.
    std::string ask(const std::string& req, int64_t nowUs = 0)
    {
        // The plan stays in last, so a test can look at delays and the log entry after the joined
        // bytes; the next ask() overwrites it.
        last = sim.answer(frameOf(req), nowUs);
        std::string out;
        for (const Chunk& c : last.chunks)
            out += c.bytes;
        return out;
    }

    SimResponder sim;
    Plan last;
};

struct Exchange {
    const char* what;
    std::string request;
    std::string reply;
};

TEST_F(Responder, AnswersTheRequestsOfTheMonitorInOrder)
{
    // The rows share one responder, and their order matters: special reads get NAK 3 until the
    // access code row, and again after the q row ends the mode; the read back returns what the row
    // before it wrote. Address characters count up from 0x20, so '!' in second place is channel 1,
    // and '#' is channel 3, above the count of two and therefore silent.
    const Exchange table[] = {
        {"PV read (sum D7)", request(' ', '!', ' ', "0080"), ACK + " ! 0080001E01" + ETX},
        {"unit write probe (sum B0)", request(' ', ' ', 'P', "0000"), ACK + "  P0000B0" + ETX},
        {"channel read probe", request(' ', '!', ' ', "0000"), ACK + " ! 000000401B" + ETX},
        {"absent unit", request('!', ' ', 'P', "0000"), ""},
        {"channel above the count", request(' ', '#', ' ', "0080"), ""},
        {"unknown command", request(' ', '!', 'X', "0000"), NAK + " 1AF" + ETX},
        {"unit write", request(' ', ' ', 'P', "0005", "0001"), ACK + "  P0005AB" + ETX},
        {"read back", request(' ', ' ', ' ', "0005"), ACK + "   000500011A" + ETX},
        {"negative value", request(' ', ' ', 'P', "0005", "FFFF"), ACK + "  P0005AB" + ETX},
        {"special read before the access code", request(' ', '!', 'a', "FBAC"), NAK + " 3AD" + ETX},
        {"access code", request(' ', '!', 'P', "0000", "A55A"), ACK + " !P0000AF" + ETX},
        {"special read", request(' ', '!', 'a', "FBAC"), ACK + " !aFBAC06008C" + ETX},
        {"special read, family 1", request(' ', '!', 'a', "FBB0"), ACK + " !aFBB006009E" + ETX},
        {"end of special", request(' ', '!', 'q', "0000", "0000"), ACK + " !q00008E" + ETX},
        {"special read after its end", request(' ', '!', 'a', "FBAC"), NAK + " 3AD" + ETX},
        {"item 112 before a re-read", request(' ', '!', 'P', "0070", "0001"), ACK + " !P0070A8" + ETX},
        {"data clear", request(' ', '!', 'P', "0000", "1234"), ACK + " !P0000AF" + ETX},
        {"item 0 with another word", request(' ', '!', 'P', "0000", "0001"), NAK + " 2AE" + ETX},
        {"item beyond 383", request(' ', '!', ' ', "0180"), NAK + " 2AE" + ETX},
        {"write without data", request(' ', '!', 'P', "0005"), NAK + " 2AE" + ETX},
    };
    for (const Exchange& x : table)
        EXPECT_EQ(ask(x.request), x.reply) << x.what;
    // Channel 0 stands for the unit itself. The value written as FFFF is kept as the unsigned word
    // 0xFFFF, not as -1.
    EXPECT_EQ(sim.units().channel(0, 0).items[5], 0xFFFF);
    EXPECT_EQ(sim.units().channel(0, 1).items[kItemDataRead], 1);
}

TEST_F(Responder, ARequestWithAWrongSumIsLoggedAndNotAnswered)
{
    std::string req = request(' ', '!', ' ', "0080");
    req[req.size() - 2] = '8'; // D7 -> D8
    EXPECT_EQ(ask(req), "");
    EXPECT_FALSE(last.entry.sumOk);
    EXPECT_EQ(last.entry.note, "bad request sum");
    // A wrong sum stops the answer, not the decoding: the log still names the item asked for.
    EXPECT_EQ(last.entry.item, "0080");
}

TEST_F(Responder, TheLogLineHoldsTheRequestAndItsAnswer)
{
    ask(request(' ', '"', 'P', "0003", "012C"), 1234567); // channel 2, item 3
    // '"' is 0x22, which is channel 2, and 012C is 300. The reply echoes address, command and
    // item, but not the data written.
    const LogEntry& e = last.entry;
    EXPECT_EQ(e.receivedUs, 1234567);
    EXPECT_EQ(e.unit, 0);
    EXPECT_EQ(e.channel, 2);
    EXPECT_EQ(e.cmd, 'P');
    EXPECT_EQ(e.item, "0003");
    EXPECT_EQ(e.data, "012C");
    EXPECT_EQ(e.answer, Answer::Ack);
    EXPECT_EQ(e.reply, ACK + " \"P0003AB" + ETX);
    EXPECT_EQ(sim.units().channel(0, 2).items[3], 300);
}

TEST_F(Responder, KeysInUseRefuseWritesAndTheEndIsReported)
{
    sim.units().channel(0, 1).keys.hold(true);
    // This probe during the operation matters: a window that no probe saw leaves no end code
    // behind, as the KeyOps tests show.
    EXPECT_EQ(ask(request(' ', '!', 'P', "0000")), NAK + " 5AB" + ETX);
    EXPECT_EQ(ask(request(' ', '!', 'P', "0005", "0001")), NAK + " 5AB" + ETX);
    EXPECT_EQ(last.entry.note, "keys in use");
    EXPECT_EQ(ask(request(' ', '!', ' ', "0080")), ACK + " ! 0080001E01" + ETX) << "reads still answer";
    EXPECT_EQ(ask(request(' ', ' ', 'P', "0000")), ACK + "  P0000B0" + ETX) << "the unit's keys are free";
    sim.units().channel(0, 1).keys.hold(false);
    // The first probe after the release gets the end code, '0' here, as a refusal. That uses it
    // up, and the next probe gets its ACK.
    EXPECT_EQ(ask(request(' ', '!', 'P', "0000")), NAK + " 0B0" + ETX);
    EXPECT_EQ(last.entry.note, "key operation ended");
    EXPECT_EQ(ask(request(' ', '!', 'P', "0000")), ACK + " !P0000AF" + ETX);
}

TEST_F(Responder, ProbeAnswersAreConfigurable)
{
    sim.units().channel(0, 2).readProbe = {ProbeAnswer::Kind::Silent, '0'};
    sim.units().channel(0, 2).writeProbe = {ProbeAnswer::Kind::Nak, '7'};
    EXPECT_EQ(ask(request(' ', '"', ' ', "0000")), "");
    EXPECT_EQ(ask(request(' ', '"', 'P', "0000")), NAK + " 7A9" + ETX);
}

TEST_F(Responder, AUnitTakesOnlyItsOwnSpecialAddress)
{
    sim.units().unit(0).specialAddress = "FBB0";
    // The access code comes first so that the refusal is about the address, NAK 2, and not about
    // the missing code, NAK 3.
    ask(request(' ', '!', 'P', "0000", "A55A"));
    EXPECT_EQ(ask(request(' ', '!', 'a', "FBAC")), NAK + " 2AE" + ETX);
    EXPECT_EQ(last.entry.answer, Answer::Nak);
    EXPECT_EQ(last.entry.nakCode, '2');
}

TEST_F(Responder, ScriptedStatusWordFollowsItsSequence)
{
    // 0x0085 is item 133. Each read takes the next value of the sequence, so the same request gets
    // 0, 4 and 0.
    sim.units().channel(0, 1).scripts.insert_or_assign(kItemStatus, ValueScript::sequence({0, 4, 0}));
    EXPECT_EQ(ask(request(' ', '!', ' ', "0085")), ACK + " ! 0085000012" + ETX);
    EXPECT_EQ(ask(request(' ', '!', ' ', "0085")), ACK + " ! 008500040E" + ETX);
    EXPECT_EQ(ask(request(' ', '!', ' ', "0085")), ACK + " ! 0085000012" + ETX);
}

// ---- faults shape the answer ---------------------------------------------

class Shaped : public Responder {
protected:
    // Adds one rule and sends the PV read it will hit. Call it once in a test: rules add up and
    // the first match decides, so an earlier rule could still win.
    std::string faulty(Action action, int count = 0, int ms = 0)
    {
        Fault f;
        f.action = action;
        f.count = count;
        f.ms = ms;
        f.code = '9';
        sim.faults().add(f);
        return ask(request(' ', '!', ' ', "0080"));
    }
    // The answer with no fault, 15 characters long. Its body adds up to 0x1FF, and 0x100 - 0xFF
    // gives the sum 01.
    const std::string right = ACK + " ! 0080001E01" + ETX;
};

TEST_F(Shaped, Silent)
{
    EXPECT_EQ(faulty(Action::Silent), "");
    EXPECT_EQ(last.entry.answer, Answer::Silent);
}

TEST_F(Shaped, Nak)
{
    EXPECT_EQ(faulty(Action::Nak), NAK + " 9A7" + ETX);
}

TEST_F(Shaped, BadSumKeepsEverythingButTheSum)
{
    const std::string got = faulty(Action::BadSum);
    EXPECT_EQ(got, ACK + " ! 0080001E02" + ETX);
}

TEST_F(Shaped, WrongEchoCarriesItsOwnRightSum)
{
    // Item 0081 in place of 0080 raises the total from 0x1FF to 0x200, so the right sum is 00. A
    // client can find this error only by comparing the echo with its request.
    EXPECT_EQ(faulty(Action::WrongEcho), ACK + " ! 0081001E" + "00" + ETX);
}

TEST_F(Shaped, WrongEchoThenTheRightReply)
{
    faulty(Action::WrongEchoThenRight);
    ASSERT_EQ(last.chunks.size(), 2u);
    EXPECT_EQ(last.chunks[0].bytes, ACK + " ! 0081001E" + "00" + ETX);
    EXPECT_EQ(last.chunks[1].bytes, right);
}

TEST_F(Shaped, NoiseBeforeTheAck)
{
    const std::string got = faulty(Action::Noise, 5);
    ASSERT_EQ(got.size(), right.size() + 5);
    EXPECT_EQ(got.substr(5), right);
    EXPECT_EQ(got.find('\x06'), 5u);
}

TEST_F(Shaped, SecondAckMidReply)
{
    // 15 / 2 is 7: the reply breaks off after ACK and six body characters, then starts again in
    // full.
    EXPECT_EQ(faulty(Action::SecondAck), right.substr(0, right.size() / 2) + right);
}

TEST_F(Shaped, SplitIntoPiecesWithPauses)
{
    EXPECT_EQ(faulty(Action::Split, 3, 40), right);
    ASSERT_EQ(last.chunks.size(), 3u);
    EXPECT_EQ(last.chunks[0].delayUs, 0);
    // Each delay counts from the piece before, so the third piece is due 80 ms after the first.
    EXPECT_EQ(last.chunks[1].delayUs, 40000);
    EXPECT_EQ(last.chunks[2].delayUs, 40000);
    EXPECT_EQ(last.chunks[0].bytes.size(), 5u);
}

TEST_F(Shaped, Late)
{
    EXPECT_EQ(faulty(Action::Late, 0, 250), right);
    ASSERT_EQ(last.chunks.size(), 1u);
    EXPECT_EQ(last.chunks[0].delayUs, 250000);
}

// A late answer's delay runs from when the answer ahead is out; a slow
// unit's from its request; neither goes out before the answer ahead.
TEST(PiecesDue, LateCountsFromTheAnswerAheadSlowFromTheRequest)
{
    // A late plan takes the later of request and free line, then adds its delay: max(1000, 200000)
    // + 250000 = 450000. A slow plan adds the delay to the request and only then waits for the
    // line: max(1000 + 250000, 400000) = 400000. In the split case each delay adds to the time of
    // the piece before.
    const struct {
        const char* name;
        bool fromRequest;
        int64_t requestUs, lineFreeUs;
        std::vector<int64_t> delaysUs, expected;
    } cases[] = {
        {"late, line free", false, 1000, 0, {250000}, {251000}},
        {"late, behind another", false, 1000, 200000, {250000}, {450000}},
        {"slow, behind another", true, 1000, 200000, {250000}, {251000}},
        {"slow, the one ahead later still", true, 1000, 400000, {250000}, {400000}},
        {"split late pieces", false, 0, 10000, {0, 40000, 40000}, {10000, 50000, 90000}},
    };
    for (const auto& c : cases) {
        Plan plan;
        plan.fromRequest = c.fromRequest;
        for (int64_t d : c.delaysUs)
            plan.chunks.push_back({d, "x"});
        EXPECT_EQ(piecesDue(plan, c.requestUs, c.lineFreeUs), c.expected) << c.name;
    }
}

TEST_F(Shaped, Slow)
{
    EXPECT_EQ(faulty(Action::Slow, 0, 350), right);
    ASSERT_EQ(last.chunks.size(), 1u);
    EXPECT_EQ(last.chunks[0].delayUs, 350000);
    // Late and Slow plan the same kind of chunk; this flag is what makes piecesDue() count from
    // the request.
    EXPECT_TRUE(last.fromRequest);
}

TEST_F(Responder, WireTimingIsTenBitsACharacterPlusTurnaround)
{
    // 11 request and 15 reply characters at 9600 baud: 26 * 10 / 9600 s.
    sim.setWire({9600, 3});
    ask(request(' ', '!', ' ', "0080"));
    ASSERT_EQ(last.chunks.size(), 1u);
    // In whole microseconds 260000000 / 9600 is 27083, and the 3 ms turnaround brings it to 30083.
    EXPECT_EQ(last.chunks[0].delayUs, 26 * 10 * 1000000 / 9600 + 3000);

    sim.setWire({19200, 0});
    ask(request(' ', ' ', 'P', "0000")); // 11 + 11 characters
    EXPECT_EQ(last.chunks[0].delayUs, 22 * 10 * 1000000 / 19200);
}

TEST_F(Responder, WireTimingPacesEveryPieceOfASplitReply)
{
    sim.setWire({9600, 0});
    Fault f;
    f.action = Action::Split;
    f.count = 3;
    f.ms = 10;
    sim.faults().add(f);
    ask(request(' ', '!', ' ', "0080"));
    ASSERT_EQ(last.chunks.size(), 3u);
    // Pieces of 5 characters each after the 11 of the request.
    EXPECT_EQ(last.chunks[0].delayUs, 16 * 10 * 1000000 / 9600);
    // The first piece also carries the time of the request: 16 characters take 16666 us. This one
    // needs its pause of 10000 us plus 5208 us for its own five characters, 15208 in all.
    EXPECT_EQ(last.chunks[1].delayUs, 10000 + 5 * 10 * 1000000 / 9600);
}

} // namespace
