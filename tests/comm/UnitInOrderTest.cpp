// Standard protocol on a fake line: a unit that answers every frame, in
// order, however late. The host polls it as the monitor does: a probe of the
// unit, a probe of a channel, a read of the channel. The unit NAKs its probes
// (a normal answer) with a code, and ACKs its reads with a value, that name
// the frame. Stalls, late probes and slowness: each request gets its own
// answer or nothing, never another request's, and once the unit is prompt
// again every request gets its own.
#include "CommFixture.h"
#include "Peers.h"

#include <algorithm>
#include <functional>

using namespace korveltest;

namespace {

constexpr int kSteps = 40;
constexpr int kFaultStep = 12;

// Which request of a poll step.
enum Request { UnitProbe, ChannelProbe, Read };

struct UnitCase {
    std::string name;
    int timeOutMs;
    int16_t tries;
    // How long after its frame the answer to a request comes (from the
    // frame's write; never before the answer ahead).
    std::function<int(int step, Request request)> delayMs;
    // The unit answers nothing from the fault step's first frame for this
    // long, then everything it owes in order.
    int stallMs = 0;
    // Whether the unit is prompt again after the fault.
    bool recovers = true;
};

void PrintTo(const UnitCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string nakOf(size_t index)
{
    return stdReply(NAK, std::string(" ") + static_cast<char>('A' + index % 26));
}

class UnitInOrder : public CommOnFakeLine, public testing::WithParamInterface<UnitCase> {
protected:
    void SetUp() override
    {
        CommOnFakeLine::SetUp();
        comm->setTimeOut(GetParam().timeOutMs);
        line.answer([this](size_t index, const std::string& request) { return answer(index, request); });
    }

    std::vector<Chunk> answer(size_t index, const std::string& request)
    {
        const UnitCase& c = GetParam();
        const bool read = request[3] == ' ';
        const Request kind = read ? Read : request[2] == ' ' ? UnitProbe : ChannelProbe;
        korvel::Millis at = line.now() + c.delayMs(step_, kind);
        if (c.stallMs > 0 && step_ == kFaultStep && stallEnd_ == 0)
            stallEnd_ = line.now() + c.stallMs;
        if (at < stallEnd_)
            at = stallEnd_;
        at = std::max(at, lastArrival_);
        lastArrival_ = at;
        const std::string reply = read ? stdReply(ACK, request.substr(1, 7) + hex4(static_cast<unsigned>(index)))
                                       : nakOf(index);
        answers_.resize(index + 1);
        answers_[index] = reply;
        return {{reply, static_cast<int>(at - line.now())}};
    }

    // One exchange: its reply must be the answer to one of its own frames,
    // or to the same frame sent before (the same request), or nothing.
    std::string exchange(const std::string& sub, const std::string& cmd, const std::string& item)
    {
        const size_t first = line.frames().size();
        const std::string reply = comm->RWcomm(" ", sub, cmd, item, "", GetParam().tries);
        if (reply.empty())
            return reply;
        bool own = false;
        const std::vector<std::string>& frames = line.frames();
        for (size_t i = 0; i < frames.size() && !own; ++i)
            own = (i >= first || frames[i] == frames.back()) && answers_[i] == reply;
        EXPECT_TRUE(own) << "step " << step_ << ": another request's answer to " << frames.back();
        return reply;
    }

    std::vector<std::string> answers_;
    int step_ = 0;
    korvel::Millis stallEnd_ = 0;
    korvel::Millis lastArrival_ = 0;
};

TEST_P(UnitInOrder, EachRequestGetsItsOwnAnswerOrNothing)
{
    int answeredAtTheEnd = 0;
    for (step_ = 0; step_ < kSteps; ++step_) {
        const std::string channel = step_ % 2 == 0 ? "!" : "\"";
        int answered = !exchange(" ", "P", "0000").empty();
        answered += !exchange(channel, "P", "0000").empty();
        answered += !exchange(channel, " ", hex4(0x80 + static_cast<unsigned>(step_))).empty();
        if (step_ >= kSteps - 8)
            answeredAtTheEnd += answered;
    }
    if (GetParam().recovers) {
        EXPECT_EQ(answeredAtTheEnd, 3 * 8) << "every request of the last steps answered";
    }
}

int prompt(int, Request)
{
    return 5;
}

std::vector<UnitCase> unitCases()
{
    std::vector<UnitCase> out;
    // Two probes late, each past its window: from their own frames, and the
    // second counted from the first's answer.
    out.push_back({"TwoProbesLate640And900", 300, 1, [](int step, Request r) {
                       return step != kFaultStep || r == Read ? 5 : r == UnitProbe ? 640 : 900;
                   }});
    out.push_back({"TwoProbesLate640ThenAnother900", 300, 1, [](int step, Request r) {
                       return step != kFaultStep || r == Read ? 5 : r == UnitProbe ? 640 : 640 - 300 + 900;
                   }});
    // Two in a row beyond two time-outs.
    out.push_back({"TwoProbesLate2_1And2_8TimeOuts", 300, 1, [](int step, Request r) {
                       return step != kFaultStep || r == Read ? 5 : r == UnitProbe ? 630 : 840;
                   }});
    for (const int stall : {600, 1200, 1800}) {
        for (const int16_t tries : {1, 3}) {
            UnitCase c{"Stall" + std::to_string(stall) + "ms_" + std::to_string(tries) + "Tries", 300, tries, prompt};
            c.stallMs = stall;
            out.push_back(c);
        }
    }
    // A retry's late NAK: each first attempt of a few steps answered 1.5
    // time-outs late, while its retry waits.
    out.push_back({"RetrysLateNak", 300, 3, [](int step, Request) {
                       return step >= kFaultStep && step < kFaultStep + 3 ? 450 : 5;
                   }});
    // A unit slower than its time-out from the fault on.
    out.push_back({"Slow350msOneTry", 300, 1, [](int step, Request) { return step >= kFaultStep ? 350 : 5; }, 0,
                   false});
    out.push_back({"Slow350msThreeTries", 300, 3, [](int step, Request) { return step >= kFaultStep ? 350 : 5; }});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Faults, UnitInOrder, testing::ValuesIn(unitCases()),
                         [](const testing::TestParamInfo<UnitCase>& info) { return info.param.name; });

} // namespace
