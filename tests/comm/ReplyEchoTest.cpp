// MEWTOCOL-COM and Modbus replies carry more of their request than its
// address and command: a late reply to another request that they tell apart
// is passed over, noise that ends like a reply leaves the real reply owed,
// and a Modbus RTU reply is found again after noise. On a fake line, one
// attempt of 300 ms.
#include "CommFixture.h"
#include "Peers.h"

using namespace korveltest;

namespace {

constexpr int kTimeOutMs = 300;

// How late the first request's reply comes, and the attempts of the request
// under way meanwhile: within the first one's window (1.5 time-outs), or
// past it (2.3), while the second request's retry waits.
struct Lateness {
    const char* name;
    int lateMs;
    int16_t tries;
};
constexpr Lateness kLateness[] = {{"within its window", 450, 1}, {"past its window", 690, 2}};

std::string asciiFrame(const std::string& hexBody)
{
    return ":" + hexBody + lrc(hexBody) + "\r\n";
}

std::string rtuFrame(const std::string& bytes)
{
    const uint16_t crc = crc16(bytes);
    return bytes + static_cast<char>(crc & 0xFF) + static_cast<char>(crc >> 8);
}

std::string rtuBytes(const std::string& hexBody)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hexBody.size(); i += 2)
        bytes += static_cast<char>(std::stoul(hexBody.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string mewFrame(const std::string& body)
{
    return body + bcc(body) + "\r";
}

// A Modbus reply of a hex body in ASCII (protocol 2) or RTU (3).
std::string modbusReply(int protocol, const std::string& hexBody)
{
    return protocol == 2 ? asciiFrame(hexBody) : rtuFrame(rtuBytes(hexBody));
}

class ReplyEcho : public CommOnFakeLine {
protected:
    void SetUp() override
    {
        CommOnFakeLine::SetUp();
        comm->setTimeOut(kTimeOutMs);
        comm->setModRTUspeed(0);
    }

    // The k-th request from now on is answered by replies[k], each
    // `delays[k]` after it (never before the answer ahead); later ones not.
    void serve(std::vector<std::string> replies, std::vector<int> delays)
    {
        line.sleepUntil(line.now() + 4 * kTimeOutMs); // what a case before left comes and goes
        const size_t first = line.frames().size();
        line.answer([replies, delays, first](size_t index, const std::string&) {
            if (index < first || index - first >= replies.size())
                return std::vector<Chunk>{};
            return std::vector<Chunk>{{replies[index - first], delays[index - first]}};
        });
    }
};

struct WriteCase {
    const char* name;
    int protocol;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class LateWriteAck : public ReplyEcho, public testing::WithParamInterface<WriteCase> {};

// A write of 0001 to register 0010 times out; its ACK comes late, while the
// next write, of 0002, waits for the device to refuse it. The first write's
// ACK repeats its value: it does not answer the second.
TEST_P(LateWriteAck, DoesNotReportARefusedWriteDone)
{
    const int protocol = GetParam().protocol;
    comm->setSelectProtocol(static_cast<int16_t>(protocol));
    const std::string firstAck = modbusReply(protocol, "010600100001");
    const std::string refusal = modbusReply(protocol, "018602");
    for (const Lateness& late : kLateness) {
        SCOPED_TRACE(late.name);
        serve({firstAck, refusal}, {late.lateMs, 0});
        EXPECT_EQ(comm->RWcomm("01", "", "06", "0010", "0001", 1), "");
        const std::string reply = comm->RWcomm("01", "", "06", "0010", "0002", late.tries);
        ASSERT_FALSE(reply.empty());
        EXPECT_EQ(reply.substr(0, 5), ":0186");
    }
}

INSTANTIATE_TEST_SUITE_P(Modbus, LateWriteAck, testing::Values(WriteCase{"Ascii", 2}, WriteCase{"Rtu", 3}),
                         [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

struct ReadCase {
    const char* name;
    int protocol;
    std::string cmd;
    std::string twoWords;
    std::string oneWord;
    std::string twoWordReply;
    std::string oneWordReply;
    std::string oneWordValue; // the data word of the one-word reply
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class LateReadReply : public ReplyEcho, public testing::WithParamInterface<ReadCase> {};

// A read of two words times out; its reply comes late, during the read of
// one word that follows. The reply of another length is passed over, and the
// second read takes its own.
TEST_P(LateReadReply, OfAnotherLengthAnswersNoLaterRead)
{
    const ReadCase& c = GetParam();
    comm->setSelectProtocol(static_cast<int16_t>(c.protocol));
    for (const Lateness& late : kLateness) {
        SCOPED_TRACE(late.name);
        serve({c.twoWordReply, c.oneWordReply}, {late.lateMs, 0});
        EXPECT_EQ(comm->RWcomm("01", "", c.cmd, c.twoWords, "", 1), "");
        const std::string reply = comm->RWcomm("01", "", c.cmd, c.oneWord, "", late.tries);
        EXPECT_EQ(comm->GetNData(reply, 1), c.oneWordValue);
        EXPECT_EQ(comm->isDataNum(reply), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, LateReadReply,
    testing::Values(ReadCase{"Mewtocol", 1, "RD", "0001000011", "0001200012", mewFrame("%01$RD11112222"),
                             mewFrame("%01$RD3412"), "1234"},
                    ReadCase{"ModbusAscii", 2, "03", "00100002", "00120001", asciiFrame("01030411112222"),
                             asciiFrame("0103021234"), "1234"},
                    ReadCase{"ModbusRtu", 3, "03", "00100002", "00120001", rtuFrame(rtuBytes("01030411112222")),
                             rtuFrame(rtuBytes("0103021234")), "1234"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

class NoiseThatEndsLikeAReply : public ReplyEcho, public testing::WithParamInterface<Peer> {};

// Noise that happens to end like a frame comes just before the real reply:
// the attempt ends on a check error, and the real reply, still owed, is
// dropped rather than taken by the next read.
TEST_P(NoiseThatEndsLikeAReply, LeavesTheRealReplyToNoLaterRead)
{
    const Peer peer = GetParam();
    comm->setSelectProtocol(peer.protocol);
    const std::string noise = peer.protocol == 1 ? "%\r" : ":\r\n";
    line.answer([peer, noise](size_t index, const std::string& request) {
        const std::string own = peer.reply(request, valueAt(peer.regOf(request)));
        if (index == 0)
            return std::vector<Chunk>{{noise}, {own, 20}};
        return std::vector<Chunk>{{own}};
    });
    const std::string first = comm->RWcomm(peer.addr, peer.sub, peer.cmd, peer.item(0x80), "", 1);
    EXPECT_EQ(first, "\x1b");
    const std::string second = comm->RWcomm(peer.addr, peer.sub, peer.cmd, peer.item(0x81), "", 1);
    EXPECT_EQ(comm->GetNData(second, 1), hex4(valueAt(0x81)));
}

INSTANTIATE_TEST_SUITE_P(Protocols, NoiseThatEndsLikeAReply, testing::Values(peers()[1], peers()[2]),
                         [](const testing::TestParamInfo<Peer>& info) { return std::string(info.param.name); });

// Modbus RTU: noise before a good reply, even noise that makes its first
// bytes look like the start of a long frame, does not hide the reply.
TEST_F(ReplyEcho, RtuReplyIsFoundAfterNoise)
{
    comm->setSelectProtocol(3);
    const std::string reply = rtuFrame(rtuBytes("0103021234"));
    for (const char* noise : {"02037A", "01037A", "FF", "0106"}) {
        SCOPED_TRACE(noise);
        const std::string sent = rtuBytes(noise) + reply;
        line.answer([sent](size_t, const std::string&) { return std::vector<Chunk>{{sent}}; });
        EXPECT_EQ(comm->GetNData(comm->RWcomm("01", "", "03", "00100001", "", 1), 1), "1234");
    }
}

} // namespace
