// The frames sent whose reply may still come, in every protocol, and whose
// reply a reply that came can be. A reply does not always say which request
// it answers (a standard NAK names its unit only; a Modbus or MEWTOCOL-COM
// read's reply names no register), so a late reply could pass for the reply
// to a later request. What the library knows instead:
//
// - A device answers its frames in order, each at most once. A reply can be
//   the reply of the first frame it may answer or of a later one, never of
//   an earlier one: it settles that first frame and every frame before it.
// - A frame's reply is waited for until its window closes, one time-out
//   after its own time-out; a frame left unanswered stays owed past its
//   window while its device may only be stalled, so that the replies that
//   come after a stall are paired by order, not handed to the request under
//   way. A device asked in vain for longer than a stall was away: when it
//   speaks again, what was sent to it meanwhile is lost.
// - A channel never heard is silent once a window has closed on it: its
//   frames answer only a reply that names them, within their window.
// - The frame under way always answers its own reply.
//
// Each reply is judged as at the earliest moment it can have come: a host
// held up before, during or after a write must not take a frame's window
// for closed when the reply came in time.
#pragma once

#include "Clock.h"
#include "Frame.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace korvel {

class OwedReplies {
public:
    // Whose a reply is, for the frame under way.
    enum class Verdict {
        Own,   // its reply, or that of the same frame sent before
        Doubt, // its reply, or an earlier frame's that means something else
        Other, // an earlier frame's, or no owed frame's at all
    };

    // A frame has gone out at `written`: it is the frame under way until
    // attemptOver(). Its window, one time-out after its own time-out, closes
    // at `closes`.
    void sent(const Frame& frame, Millis written, Millis closes);
    void attemptOver() { current_ = 0; }
    // A complete reply of the protocol came, at `at` at the earliest: whose
    // it is, for the frame under way if any. A reply whose check code matches
    // settles what it answers; one that does not tells only whether it may
    // be the frame's own (Own) or not (Other).
    Verdict came(Protocol protocol, const std::string& reply, bool checkMatches, Millis at);
    // Nothing sent before can be answered any more (the port closed).
    void clear();
    // The frame sent last, if any.
    const std::optional<Frame>& lastFrame() const { return last_; }

private:
    struct Owed {
        uint64_t serial;
        Frame frame;
        Millis closes;
    };
    using Device = std::pair<Protocol, std::string>;
    using Frames = std::deque<Owed>;
    struct DeviceState {
        Frames frames;
        std::optional<Millis> spoke;      // its last reply
        std::optional<Millis> askedSince; // the first frame sent after it
    };
    // A channel never heard: when the window of its first frame closes.
    struct Unheard {
        Millis firstCloses;
    };

    static Device deviceOf(const Frame& frame) { return {frame.protocol, frame.echoAddress}; }
    static std::pair<Device, std::string> channelOf(const Frame& frame) { return {deviceOf(frame), frame.channel}; }
    // The device the reply comes from, preferring the frame under way's.
    DeviceState* deviceFor(Protocol protocol, const std::string& reply);
    bool silent(const Frame& frame, Millis at) const;
    // The frames that may have sent the reply, in the order sent.
    std::vector<size_t> candidates(const Frames& frames, const std::string& reply, Millis at) const;
    void spoke(DeviceState& device, Millis at);
    // A reply answers the frame at `index`, or a later one: that frame and
    // those before it will not be answered any more.
    static void settle(Frames& frames, size_t index);
    size_t underWay(const Frames& frames) const;

    std::map<Device, DeviceState> devices_;
    // The channels that have not been heard yet (any channel of the other
    // protocols' devices is "").
    std::map<std::pair<Device, std::string>, Unheard> unheard_;
    std::set<std::pair<Device, std::string>> heard_;
    uint64_t serial_ = 0;
    uint64_t current_ = 0; // serial of the frame under way, 0 for none
    std::optional<Frame> last_;
};

} // namespace korvel
