// MEWTOCOL-COM exchanges and the drain after the one item that needs it, on
// a fake line: the drain ends by how long the line stays quiet.
#include "CommFixture.h"

using namespace korveltest;

namespace {

std::string mewReply(const std::string& body)
{
    // The check characters cover the body from '%' on, and the carriage return comes after them,
    // outside the check.
    return body + bcc(body) + "\r";
}

std::vector<Chunk> chatter(int count)
{
    std::vector<Chunk> chunks;
    // A count of 6 stretches over 300 ms: one character every 50 ms.
    for (int i = 0; i < count; ++i)
        chunks.push_back({"x", 50});
    return chunks;
}

class Mewtocol : public CommOnFakeLine {
protected:
    void SetUp() override
    {
        CommOnFakeLine::SetUp();
        comm->setSelectProtocol(1);
    }
    void answer(Responder responder) { line.answer(std::move(responder)); }
    std::string readItem(const std::string& item)
    {
        return comm->RWcomm("01", "", "RD", item, "", 1);
    }
};

TEST_F(Mewtocol, ReadReplyAndItsSwappedWords)
{
    const std::string reply = mewReply("%01$RD12345678");
    // The leading "zz" is noise before the frame: the expected result is the reply without it.
    answer([reply](size_t, const std::string&) { return std::vector<Chunk>{{"zz" + reply}}; });
    const std::string got = readItem("0000000001");
    EXPECT_EQ(got, reply);
    EXPECT_EQ(line.frames()[0], mewReply("%01#RDD0000000001"));
    EXPECT_TRUE(comm->getMewtcolflg());
    // Each word is swapped byte by byte: 1234 becomes 3412 and 5678 becomes 7856. Index 1 gives
    // the first word, 0 gives both joined.
    EXPECT_EQ(comm->GetNData(got, 1), "3412");
    EXPECT_EQ(comm->GetNData(got, 0), "34127856");
}

TEST_F(Mewtocol, WrongBccIsACheckFailure)
{
    // The frame is complete up to its carriage return, so only the FF in the check place can fail
    // it. The failure comes back as the one character 1B, not as an exception.
    answer([](size_t, const std::string&) { return std::vector<Chunk>{{"%01$RD12345678FF\r"}}; });
    EXPECT_EQ(readItem("0000000001"), "\x1b");
}

TEST_F(Mewtocol, ChatterAfterTheDrainedItemIsReadAway)
{
    const std::string reply = mewReply("%01$RD0001");
    answer([reply](size_t, const std::string&) {
        std::vector<Chunk> chunks{{reply}};
        for (const Chunk& c : chatter(6))
            chunks.push_back(c);
        return chunks;
    });
    EXPECT_EQ(readItem("0010000100"), reply);
    // Had the exchange ended at the reply, three characters would have arrived by now, at 50, 100
    // and 150 ms.
    line.sleepUntil(line.now() + 150);
    EXPECT_EQ(comm->getInputBuffer(), "");
}

TEST_F(Mewtocol, ChatterAfterAnotherItemStaysWaiting)
{
    const std::string reply = mewReply("%01$RD0001");
    answer([reply](size_t, const std::string&) {
        std::vector<Chunk> chunks{{reply}};
        for (const Chunk& c : chatter(6))
            chunks.push_back(c);
        return chunks;
    });
    EXPECT_EQ(readItem("0000100001"), reply);
    // All six characters are in after 300 ms, yet one call hands out a single character.
    line.sleepUntil(line.now() + 500);
    EXPECT_EQ(comm->getInputBuffer(), "x");
}

TEST_F(Mewtocol, DrainEndsEvenWhileTheLineChatters)
{
    const std::string reply = mewReply("%01$RD0001");
    answer([reply](size_t, const std::string&) {
        std::vector<Chunk> chunks{{reply}};
        for (const Chunk& c : chatter(100)) // five seconds of chatter
            chunks.push_back(c);
        return chunks;
    });
    const korvel::Millis start = line.now();
    EXPECT_EQ(readItem("0010000100"), reply);
    EXPECT_LE(line.now() - start, 2000) << "the drain's limit, while the chatter goes on for 5 s";
}

} // namespace
