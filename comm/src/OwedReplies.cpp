#include "OwedReplies.h"

#include "WhoseReply.h"

#include <algorithm>

namespace korvel {

namespace {

// How long a channel may stay quiet and still be taken for stalled rather
// than silent: its frames are owed that long after their window closes.
constexpr Millis kStallMs = 3000;
constexpr Millis kSilentMs = 15000;
// Frames kept per device: a device that never answers leaves no more.
constexpr size_t kMostOwed = 64;
constexpr size_t kNone = static_cast<size_t>(-1);

} // namespace

void OwedReplies::sent(const Frame& frame, Millis closes)
{
    Frames& frames = devices_[deviceOf(frame)];
    frames.push_back({++serial_, frame, closes});
    if (frames.size() > kMostOwed)
        frames.pop_front();
    current_ = serial_;
    last_ = frame;
}

void OwedReplies::clear()
{
    devices_.clear();
    heard_.clear();
    current_ = 0;
}

size_t OwedReplies::underWay(const Frames& frames) const
{
    for (size_t i = frames.size(); i-- > 0;) {
        if (frames[i].serial == current_)
            return i;
    }
    return kNone;
}

OwedReplies::Frames* OwedReplies::deviceFor(Protocol protocol, const std::string& reply)
{
    Frames* found = nullptr;
    for (auto& [device, frames] : devices_) {
        if (device.first != protocol || frames.empty() || !whoseReply(frames.back().frame, reply).fromDevice)
            continue;
        if (underWay(frames) != kNone)
            return &frames;
        if (!found)
            found = &frames;
    }
    return found;
}

OwedReplies::Silence OwedReplies::silence(const Frames& frames, const Frame& frame, Millis at) const
{
    const auto last = heard_.find({deviceOf(frame), frame.channel});
    const bool windowClosedUnanswered = std::any_of(frames.begin(), frames.end(), [&](const Owed& o) {
        return o.frame.channel == frame.channel && o.closes <= at;
    });
    if (!windowClosedUnanswered)
        return Silence::None;
    if (last == heard_.end() || last->second + kSilentMs < at)
        return Silence::Sure;
    return last->second + kStallMs < at ? Silence::Quiet : Silence::None;
}

std::vector<size_t> OwedReplies::candidates(const Frames& frames, const std::string& reply, Millis at) const
{
    std::vector<size_t> out;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Owed& o = frames[i];
        const WhoseReply w = whoseReply(o.frame, reply);
        if (!w.mayAnswer)
            continue;
        // The frame under way answers its own reply whatever its channel has
        // done. A channel quiet for a while may still answer within a
        // frame's window; one silent for sure only with a reply that names
        // the frame.
        bool may = o.serial == current_;
        if (!may) {
            switch (silence(frames, o.frame, at)) {
            case Silence::None:
                may = true;
                break;
            case Silence::Quiet:
                may = o.closes > at;
                break;
            case Silence::Sure:
                may = !w.namesNoRequest && o.closes > at;
                break;
            }
        }
        if (may)
            out.push_back(i);
    }
    return out;
}

void OwedReplies::heard(const Frame& frame, const std::string& channel, Millis at)
{
    const auto [it, added] = heard_.try_emplace({deviceOf(frame), channel}, at);
    if (!added)
        it->second = std::max(it->second, at);
}

void OwedReplies::settle(Frames& frames, size_t index)
{
    frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(index + 1));
}

OwedReplies::Verdict OwedReplies::came(Protocol protocol, const std::string& reply, bool checkMatches, Millis at)
{
    Frames* device = deviceFor(protocol, reply);
    if (!device)
        return Verdict::Other;
    Frames& frames = *device;
    // A reply that names a channel shows it answering, whatever it answers.
    const WhoseReply named = whoseReply(frames.back().frame, reply);
    if (checkMatches && named.channel)
        heard(frames.back().frame, *named.channel, at);
    const size_t current = underWay(frames);
    const std::vector<size_t> cands = candidates(frames, reply, at);
    if (cands.empty())
        return Verdict::Other;
    const size_t first = cands.front();
    const bool currentMay = current != kNone && std::find(cands.begin(), cands.end(), current) != cands.end();
    const bool sameRequest = currentMay && std::all_of(cands.begin(), cands.end(), [&](size_t i) {
        return frames[i].frame.text == frames[current].frame.text;
    });
    // A garbled reply may be noise: it settles nothing.
    if (!checkMatches)
        return sameRequest ? Verdict::Own : Verdict::Other;
    if (sameRequest) {
        // Its own reply, or the same frame's sent before (an earlier attempt):
        // either way the answer to this request, and its channel answers.
        const std::string channel = frames[current].frame.channel;
        heard(frames[current].frame, channel, at);
        settle(frames, first);
        return Verdict::Own;
    }
    settle(frames, first);
    return currentMay ? Verdict::Doubt : Verdict::Other;
}

} // namespace korvel
