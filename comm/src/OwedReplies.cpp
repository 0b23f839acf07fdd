#include "OwedReplies.h"

#include "WhoseReply.h"

#include <algorithm>

namespace korvel {

namespace {

// How long a channel may be asked in vain and still be taken for stalled
// rather than silent: its frames stay owed past their window meanwhile. A
// channel of the poll is asked every few seconds, so one asked in vain much
// longer is silent.
constexpr Millis kSilentMs = 15000;
// Frames kept per device: a device that never answers leaves no more.
constexpr size_t kMostOwed = 64;
constexpr size_t kNone = static_cast<size_t>(-1);

} // namespace

void OwedReplies::sent(const Frame& frame, Millis written, Millis closes)
{
    Channel& channel = channels_[{deviceOf(frame), frame.channel}];
    if (!channel.askedSince)
        channel.askedSince = written;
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
    channels_.clear();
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
    const bool windowClosedUnanswered = std::any_of(frames.begin(), frames.end(), [&](const Owed& o) {
        return o.frame.channel == frame.channel && o.closes <= at;
    });
    if (!windowClosedUnanswered)
        return Silence::None;
    const auto channel = channels_.find({deviceOf(frame), frame.channel});
    if (channel == channels_.end() || !channel->second.heard)
        return Silence::Silent;
    if (!channel->second.askedSince)
        return Silence::None;
    return at - *channel->second.askedSince > kSilentMs ? Silence::Silent : Silence::None;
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
        // done; a silent channel's frame only a reply that names it, within
        // its window.
        if (o.serial == current_ || silence(frames, o.frame, at) == Silence::None ||
            (!w.namesNoRequest && o.closes > at))
            out.push_back(i);
    }
    return out;
}

void OwedReplies::heard(const Frame& frame, const std::string& name, Millis at)
{
    Channel& channel = channels_[{deviceOf(frame), name}];
    channel.heard = std::max(channel.heard.value_or(at), at);
    channel.askedSince.reset();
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
