// Standard protocol: the frames written whose reply may still come. A NAK
// names only its unit and an ACK does not repeat the data written, so a late
// reply to an earlier frame could pass for the reply to the frame under way.
// A unit answers its frames in order, each at most once; a frame's reply is
// waited for until its window closes (two time-outs after it was written).
#pragma once

#include "Clock.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace korvel {

// Whether a standard reply comes from the unit of that address; one too
// short to hold an address cannot be told apart, and may.
bool namesUnit(const std::string& reply, const std::string& unit);

struct SentFrame {
    std::string unit;    // the address
    std::string channel; // the sub-address
    std::string echo;    // what its ACK repeats: sub-address, command type, item
    std::string text;    // the frame: two frames mean the same when their texts do
    Millis written = 0;
    Millis closes = 0; // its reply is not waited for after this
};

class OwedReplies {
public:
    enum class Verdict {
        Other,       // not the frame's reply
        Own,         // the frame's reply: no frame owed can have sent it
        SameRequest, // the frame's reply or an earlier attempt's at the same frame
        Unsure,      // the frame's reply, or the reply to an owed frame that means something else
    };

    // Forgets the frames whose window has closed. A frame whose window closed
    // with nothing heard from its unit had no reply: its channel is presumed
    // silent, and sends no NAK, until one of its frames is answered.
    void expire(Millis now);
    // What a reply from the unit of `current`, the frame written last, is.
    Verdict judge(const std::string& reply, const SentFrame& current) const;
    // A reply came that is not taken for the frame under way. An ACK answers
    // the first owed frame it echoes, and the frames before it get no reply
    // any more. A NAK names no frame: the first one it can answer, and those
    // before, send no NAK any more, but may still send an ACK until their
    // window closes, so that a write is never reported done by the ACK of
    // another.
    void came(const std::string& reply);
    // The reply to `current` came: nothing written before it is still to
    // come, and what had heard nothing since it was written had no reply. A
    // NAK names no frame: while the unit owes others, `current` may still
    // send an ACK until its window closes.
    void answered(const SentFrame& current, const std::string& reply);
    // The frame's reply may still come until its window closes; `heard`:
    // something came from its unit after it was written.
    void owe(const SentFrame& frame, bool heard);

    bool empty() const { return units_.empty(); }
    // Frames of the unit whose reply may still come, and of those the ones
    // that may still send a NAK.
    size_t count(const std::string& unit) const;
    size_t nakCount(const std::string& unit) const;
    bool presumedSilent(const std::string& unit, const std::string& channel) const;

private:
    struct Owed {
        SentFrame frame;
        bool heard = false;
        bool nakSpent = false;
    };
    using Frames = std::vector<Owed>;

    // Whether the reply can answer the owed frame: an ACK the frames it
    // echoes, a NAK any that may still send one.
    bool mayAnswer(const std::string& reply, const Owed& owed) const;
    bool nakLike(const std::string& reply, const SentFrame& frame) const;
    void setSilent(const SentFrame& frame, bool silent);
    // Marks the channels of the frames that heard nothing silent; all have heard now.
    void heardNow(Frames& frames, bool unheardAreSilent);

    std::map<std::string, Frames> units_;
    std::map<std::pair<std::string, std::string>, bool> silent_;
};

} // namespace korvel
