// Standard protocol on a fake line (time-out 300 ms): a NAK names only its
// unit and an ACK does not repeat the data written, so a late reply could
// pass for the reply to a later request. Each frame written owes its own
// reply for two time-outs; a unit answers in order.
#include "CommFixture.h"
#include "Peers.h"

#include <map>
#include <random>

using namespace korveltest;

namespace {

constexpr int kTimeOutMs = 300;

// The request's fields as the unit reads them: sub-address, command type,
// item and data.
struct Asked {
    std::string echo; // sub-address, command type, item
    std::string data;
};

Asked asked(const std::string& request)
{
    return {request.substr(2, 6), request.substr(8, request.size() - 11)};
}

std::string ack(const std::string& request)
{
    const Asked a = asked(request);
    return stdReply(ACK, " " + a.echo + (a.echo[1] == ' ' ? "00FA" : ""));
}

std::string nak(char code)
{
    return stdReply(NAK, std::string(" ") + code);
}

class StandardLateReply : public CommOnFakeLine {
protected:
    // One answer per request: its text ("" for none) and its delay.
    using Answer = std::pair<std::string, int>;

    void serve(std::function<Answer(size_t index, const std::string& request)> answer)
    {
        line.answer([answer](size_t index, const std::string& request) {
            const Answer a = answer(index, request);
            return a.first.empty() ? std::vector<Chunk>{} : std::vector<Chunk>{{a.first, a.second}};
        });
    }

    std::string write(const std::string& sub, const std::string& item, const std::string& data, int16_t tries)
    {
        return comm->RWcomm(" ", sub, "P", item, data, tries);
    }
    std::string read(const std::string& sub, const std::string& item, int16_t tries)
    {
        return comm->RWcomm(" ", sub, " ", item, "", tries);
    }
    std::string probe(const std::string& sub, int16_t tries) { return comm->RWcomm(" ", sub, "P", "0000", "", tries); }
};

// A retry takes its first attempt's late ACK; its own reply, a NAK, is still
// on the way and comes while the next read waits: it is not that read's.
TEST_F(StandardLateReply, RetrysOwnReplyIsStillOwed)
{
    serve([](size_t index, const std::string& request) -> Answer {
        if (index == 0)
            return {ack(request), 400};
        if (index == 1)
            return {nak('1'), 350};
        return {ack(request), 0};
    });
    EXPECT_EQ(write("!", "0080", "0001", 2), stdReply(ACK, " !P0080"));
    EXPECT_EQ(read("!", "0081", 1), stdReply(ACK, " ! 008100FA"));
}

// A NAK of an earlier request comes while a write waits; the write's own
// NAK comes after its time-out but within its window, and the next write's
// ACK at once behind it. Each takes its own.
TEST_F(StandardLateReply, NakPassedOverLeavesTheRequestsOwnReplyOwed)
{
    serve([](size_t index, const std::string& request) -> Answer {
        if (index == 0)
            return {nak('2'), 450};
        if (index == 1)
            return {nak('1'), 400};
        return {ack(request), 0};
    });
    EXPECT_EQ(read("!", "0080", 1), "");
    EXPECT_EQ(write("!", "0081", "0001", 1), nak('1'));
    EXPECT_EQ(write("!", "0082", "0001", 1), stdReply(ACK, " !P0082"));
}

// A write times out and the unit ACKs it late, while the next write of the
// same item, with other data, waits: that ACK never reports the second write
// done. The unit refuses it, or never answers it.
TEST_F(StandardLateReply, LateAckOfAnotherWriteOfTheItemIsNeverTaken)
{
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "unanswered");
        line.sleepUntil(line.now() + 2000);
        const size_t first = line.frames().size();
        serve([first, refused](size_t index, const std::string& request) -> Answer {
            if (index == first)
                return {ack(request), 450};
            if (index == first + 1)
                return {refused ? nak('2') : "", 0};
            return {ack(request), 0};
        });
        EXPECT_EQ(write("!", "0080", "0001", 1), "");
        EXPECT_EQ(write("!", "0080", "0002", 1), refused ? nak('2') : "");
    }
}

// A read times out; while the next read waits, the host is held up past its
// deadline and past the first read's window, and the first read's NAK and
// the second's own ACK come during the hold-up. They are judged as when they
// came: the NAK may be the first read's, and the ACK answers the second.
TEST_F(StandardLateReply, HeldUpHostJudgesTheRepliesAsWhenTheyCame)
{
    serve([](size_t index, const std::string& request) -> Answer {
        if (index == 0)
            return {nak('2'), 310};
        return {ack(request), 100};
    });
    EXPECT_EQ(read("%", "0080", 1), "");
    bool heldUp = false;
    comm->setEventsCheck(false);
    comm->setYieldCallback([&] {
        if (!heldUp) {
            heldUp = true;
            line.sleepUntil(line.now() + kTimeOutMs + 50);
        }
    });
    EXPECT_EQ(read("!", "0080", 1), stdReply(ACK, " ! 008000FA"));
    EXPECT_TRUE(heldUp);
}

// A unit 350 ms slow at a time-out of 300 ms, one attempt: it refuses a
// write, and takes the write of other data to the same item sent at once
// after it. The second write's ACK comes after the first write's window has
// closed, and after its NAK: only the second write can have sent it.
TEST_F(StandardLateReply, SlowUnitsAckOfTheWriteAfterARefusedOneIsTaken)
{
    korvel::Millis lastArrival = 0;
    line.answer([&](size_t, const std::string& request) {
        const korvel::Millis at = std::max(line.now() + 350, lastArrival);
        lastArrival = at;
        const bool refused = asked(request).data == "0001";
        return std::vector<Chunk>{{refused ? nak('4') : ack(request), static_cast<int>(at - line.now())}};
    });
    for (int pair = 0; pair < 4; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        const std::string item = "008" + std::to_string(pair);
        EXPECT_EQ(write("!", item, "0001", 1), "");
        EXPECT_EQ(write("!", item, "0002", 1), stdReply(ACK, " !P" + item));
    }
}

// A write times out; the host is held up inside the next write to the same
// item, with other data, while the first write's late ACK comes. The ACK is
// judged as when it came, when the first write's window was still open: it
// does not report the second write done, whether the unit then refuses it,
// takes it, or never got it.
TEST_F(StandardLateReply, HostHeldUpInAWriteTakesNoEarlierWritesAck)
{
    enum class Second { Refused, Taken, Lost };
    for (const Second second : {Second::Refused, Second::Taken, Second::Lost}) {
        SCOPED_TRACE(second == Second::Refused ? "refused" : second == Second::Taken ? "taken" : "lost");
        line.sleepUntil(line.now() + 4000);
        const size_t first = line.frames().size();
        line.answer([first, second](size_t index, const std::string& request) -> std::vector<Chunk> {
            if (index == first)
                return {{ack(request), 450}};
            return {{second == Second::Refused ? nak('2') : ack(request), 0}};
        });
        line.holdUpInWrite([&, second](const std::string& frame) -> FakeLine::WriteHoldUp {
            if (line.frames().size() != first + 1 || asked(frame).data != "0002")
                return {};
            return {600, second == Second::Lost};
        });
        EXPECT_EQ(write("!", "0080", "0001", 1), "");
        const std::string reply = write("!", "0080", "0002", 1);
        switch (second) {
        case Second::Refused:
            EXPECT_EQ(reply, nak('2'));
            break;
        case Second::Taken:
            EXPECT_EQ(reply, stdReply(ACK, " !P0080"));
            break;
        case Second::Lost:
            EXPECT_EQ(reply, "");
            break;
        }
        line.holdUpInWrite({});
    }
}

struct SilentChannelCase {
    const char* name;
    int16_t tries;
};

void PrintTo(const SilentChannelCase& c, std::ostream* os)
{
    *os << c.name;
}

class SilentChannel : public StandardLateReply, public testing::WithParamInterface<SilentChannelCase> {};

// One channel of the unit never answers; the unit NAKs every probe and write
// of its other channel at once and ACKs its reads. Cycle after cycle, the
// healthy channel's NAKs are heard at once, a refused write among them.
TEST_P(SilentChannel, LeavesThePromptNaksOfTheOtherChannelsHeard)
{
    const int16_t tries = GetParam().tries;
    serve([](size_t, const std::string& request) -> Answer {
        if (request[2] == '%')
            return {"", 0};
        return {request[3] == ' ' ? ack(request) : nak('2'), 5};
    });
    for (int cycle = 0; cycle < 4; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        EXPECT_EQ(probe("%", tries), "");
        EXPECT_EQ(read("%", "0080", tries), "");
        korvel::Millis start = line.now();
        EXPECT_EQ(probe(" ", tries), nak('2'));
        EXPECT_EQ(probe("!", tries), nak('2'));
        EXPECT_EQ(read("!", "0080", tries), stdReply(ACK, " ! 008000FA"));
        EXPECT_EQ(write("!", "0081", "0001", tries), nak('2'));
        EXPECT_LT(line.now() - start, kTimeOutMs) << "the healthy channel's exchanges together";
    }
}

INSTANTIATE_TEST_SUITE_P(Attempts, SilentChannel,
                         testing::Values(SilentChannelCase{"One", 1}, SilentChannelCase{"Three", 3}),
                         [](const testing::TestParamInfo<SilentChannelCase>& info) {
                             return std::string(info.param.name);
                         });

// A NAK whose code names the frame it answers: the units' codes are one
// character, and 26 frames in a row get different ones.
std::string nakOf(size_t index)
{
    return nak(static_cast<char>('A' + index % 26));
}

// Requests of every kind to the channels of one unit, with 1 to 3 attempts;
// the unit ACKs, refuses or ignores each frame at random, promptly or up to
// 1.9 time-outs late, in order. Half the writes go to one item with one of
// two values. A request gets its own answer or nothing: no write is reported
// done unless the unit ACKed that write (the same data to the same item),
// no read gets a value sent for another item, and no NAK answers a request
// that the unit did not refuse (the same request sent shortly before aside).
TEST_F(StandardLateReply, RandomLatenessRefusalsAndSilenceGiveEachRequestItsOwnAnswer)
{
    struct Sent {
        std::string item;
        bool acked = false;
        bool naked = false;
    };
    for (const uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::vector<Sent> sent;
        korvel::Millis lastArrival = 0;
        line.sleepUntil(line.now() + 4000);
        line.answer([&](size_t index, const std::string& request) {
            sent.resize(index + 1);
            Sent& s = sent[index];
            const Asked a = asked(request);
            s.item = a.echo.substr(2);
            std::uniform_int_distribution<int> percent(0, 99);
            const bool silentChannel = a.echo[0] == '#';
            const int late = percent(rng) < 40 ? kTimeOutMs + percent(rng) * 9 * kTimeOutMs / 1000 : percent(rng);
            const korvel::Millis at = std::max(line.now() + late, lastArrival);
            if (silentChannel || percent(rng) < 10 || at > line.now() + 19 * kTimeOutMs / 10)
                return std::vector<Chunk>{};
            lastArrival = at;
            std::string reply;
            if (a.echo[1] == ' ') {
                // A read: its value names the frame that it answers.
                reply = percent(rng) < 10 ? nakOf(index) : stdReply(ACK, " " + a.echo + hex4(static_cast<unsigned>(index)));
            } else {
                reply = a.data.empty() || percent(rng) < 50 ? nakOf(index) : stdReply(ACK, " " + a.echo);
            }
            s.acked = reply[0] == ACK;
            s.naked = reply[0] == NAK;
            return std::vector<Chunk>{{reply, static_cast<int>(at - line.now())}};
        });
        int writesAcked = 0;
        int writesRefused = 0;
        int naksTaken = 0;
        for (int exchange = 0; exchange < 3000; ++exchange) {
            std::uniform_int_distribution<int> pick(0, 99);
            const std::string sub(1, "! \"#"[pick(rng) % 4]);
            const int16_t tries = static_cast<int16_t>(1 + pick(rng) % 3);
            const int kind = pick(rng) % 3;
            const bool oneItem = pick(rng) < 50;
            const std::string item = kind == 1 && oneItem ? "0080" : "008" + std::to_string(pick(rng) % 3);
            const std::string data = oneItem ? "000" + std::to_string(1 + pick(rng) % 2) : "000" + std::to_string(pick(rng) % 3);
            const size_t first = line.frames().size();
            const std::string reply = kind == 0   ? read(sub, item, tries)
                                      : kind == 1 ? write(sub, item, data, tries)
                                                  : probe(sub, tries);
            // The answer to this request's frames, or to the same frame sent
            // shortly before, whose reply could still come.
            bool ackedHere = false;
            bool refusedHere = false;
            bool nakHere = false;
            const std::string& frameText = line.frames().back();
            const korvel::Millis since = line.writeTimes()[first] - 12 * kTimeOutMs;
            for (size_t i = line.frames().size(); i-- > 0 && line.writeTimes()[i] >= since;) {
                const bool mine = i >= first || line.frames()[i] == frameText;
                ackedHere = ackedHere || (sent[i].acked && line.frames()[i] == frameText);
                refusedHere = refusedHere || (i >= first && sent[i].naked);
                nakHere = nakHere || (mine && sent[i].naked && nakOf(i) == reply);
            }
            const bool ackTaken = !reply.empty() && reply[0] == ACK;
            if (kind == 1) {
                writesRefused += refusedHere;
                writesAcked += ackTaken;
                EXPECT_TRUE(!ackTaken || ackedHere) << "exchange " << exchange << ": a refused write reported done";
            }
            if (!reply.empty() && reply[0] == NAK) {
                ++naksTaken;
                EXPECT_TRUE(nakHere) << "exchange " << exchange << ": another request's NAK";
            }
            if (kind == 0 && ackTaken) {
                // The latest frame whose number the value's 16 bits hold.
                size_t frame = std::stoul(comm->GetNData(reply, 1), nullptr, 16);
                ASSERT_LT(frame, sent.size());
                frame += (sent.size() - 1 - frame) / 0x10000 * 0x10000;
                EXPECT_EQ(sent[frame].item, item) << "exchange " << exchange << ": another item's value";
            }
        }
        EXPECT_GT(writesRefused, 100);
        EXPECT_GT(writesAcked, 100);
        EXPECT_GT(naksTaken, 300);
    }
}

} // namespace
