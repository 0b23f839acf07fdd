#include "OwedReplies.h"

#include "WhoseReply.h"

#include <algorithm>

namespace korvel {

namespace {

// How long a device may be asked in vain and still be taken for stalled: the
// frames sent to it meanwhile stay owed past their window, and the replies
// that follow a stall are paired with them by order. A device asked in vain
// longer was away, and what was sent meanwhile is lost.
constexpr Millis kStallMs = 3000;
// Frames kept per device: a device that never answers leaves no more.
constexpr size_t kMostOwed = 64;
constexpr size_t kNone = static_cast<size_t>(-1);

} // namespace

void OwedReplies::sent(const Frame& frame, Millis written, Millis closes)
{
    DeviceState& device = devices_[deviceOf(frame)];
    if (!device.askedSince)
        device.askedSince = written;
    if (!heard_.count(channelOf(frame)))
        unheard_.try_emplace(channelOf(frame), Unheard{closes});
    device.frames.push_back({++serial_, frame, closes});
    if (device.frames.size() > kMostOwed)
        device.frames.pop_front();
    current_ = serial_;
    last_ = frame;
}

void OwedReplies::clear()
{
    devices_.clear();
    unheard_.clear();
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

OwedReplies::DeviceState* OwedReplies::deviceFor(Protocol protocol, const std::string& reply)
{
    DeviceState* found = nullptr;
    for (auto& [key, device] : devices_) {
        const Frames& frames = device.frames;
        if (key.first != protocol || frames.empty() || !whoseReply(frames.back().frame, reply).fromDevice)
            continue;
        if (underWay(frames) != kNone)
            return &device;
        if (!found)
            found = &device;
    }
    return found;
}

bool OwedReplies::silent(const Frame& frame, Millis at) const
{
    const auto unheard = unheard_.find(channelOf(frame));
    return unheard != unheard_.end() && unheard->second.firstCloses <= at;
}

std::vector<size_t> OwedReplies::candidates(const Frames& frames, const std::string& reply, Millis at) const
{
    std::vector<size_t> out;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Owed& o = frames[i];
        const WhoseReply w = whoseReply(o.frame, reply);
        // The frame under way answers its own reply whatever its channel has
        // done; a silent channel's frame only a reply that names it, within
        // its window.
        if (w.mayAnswer && (o.serial == current_ || !silent(o.frame, at) || (!w.namesNoRequest && o.closes > at)))
            out.push_back(i);
    }
    return out;
}

void OwedReplies::spoke(DeviceState& device, Millis at)
{
    if (!device.spoke || (device.askedSince && at - *device.askedSince > kStallMs))
        std::erase_if(device.frames, [&](const Owed& o) { return o.serial != current_ && o.closes <= at; });
    device.spoke = std::max(device.spoke.value_or(at), at);
    device.askedSince.reset();
}

void OwedReplies::settle(Frames& frames, size_t index)
{
    frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(index + 1));
}

OwedReplies::Verdict OwedReplies::came(Protocol protocol, const std::string& reply, bool checkMatches, Millis at)
{
    DeviceState* device = deviceFor(protocol, reply);
    if (!device)
        return Verdict::Other;
    const WhoseReply named = whoseReply(device->frames.back().frame, reply);
    if (checkMatches && named.namesDevice) {
        // A reply that names a channel shows it answering, whatever it answers.
        if (named.channel) {
            const auto channel = std::pair(deviceOf(device->frames.back().frame), *named.channel);
            unheard_.erase(channel);
            heard_.insert(channel);
        }
        spoke(*device, at);
    }
    Frames& frames = device->frames;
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
        unheard_.erase(channelOf(frames[current].frame));
        heard_.insert(channelOf(frames[current].frame));
        settle(frames, first);
        return Verdict::Own;
    }
    settle(frames, first);
    return currentMay ? Verdict::Doubt : Verdict::Other;
}

} // namespace korvel
