#include "OwedReplies.h"

#include <algorithm>

namespace korvel {

namespace {
constexpr char NAK = 21;
// A reply ends with a two-digit sum and ETX.
constexpr size_t kTail = 3;
} // namespace

bool namesUnit(const std::string& reply, const std::string& unit)
{
    return reply.size() < 1 + unit.size() + kTail || reply.compare(1, unit.size(), unit) == 0;
}

// A NAK names no frame; neither does a reply too short to hold the echo.
bool OwedReplies::nakLike(const std::string& reply, const SentFrame& frame) const
{
    return reply[0] == NAK || reply.size() < 1 + frame.unit.size() + frame.echo.size() + kTail;
}

bool OwedReplies::presumedSilent(const std::string& unit, const std::string& channel) const
{
    return silent_.count({unit, channel}) != 0;
}

void OwedReplies::setSilent(const SentFrame& frame, bool silent)
{
    if (silent)
        silent_[{frame.unit, frame.channel}] = true;
    else
        silent_.erase({frame.unit, frame.channel});
}

size_t OwedReplies::count(const std::string& unit) const
{
    const auto it = units_.find(unit);
    return it == units_.end() ? 0 : it->second.size();
}

size_t OwedReplies::nakCount(const std::string& unit) const
{
    const auto it = units_.find(unit);
    if (it == units_.end())
        return 0;
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(), [&](const Owed& o) {
        return !o.nakSpent && !presumedSilent(o.frame.unit, o.frame.channel);
    }));
}

void OwedReplies::heardNow(Frames& frames, bool unheardAreSilent)
{
    for (Owed& o : frames) {
        if (unheardAreSilent && !o.heard)
            setSilent(o.frame, true);
        o.heard = true;
    }
}

void OwedReplies::expire(Millis now)
{
    for (auto it = units_.begin(); it != units_.end();) {
        std::erase_if(it->second, [&](const Owed& o) {
            if (o.frame.closes >= now)
                return false;
            if (!o.heard)
                setSilent(o.frame, true);
            return true;
        });
        it = it->second.empty() ? units_.erase(it) : std::next(it);
    }
}

bool OwedReplies::mayAnswer(const std::string& reply, const Owed& owed) const
{
    const SentFrame& f = owed.frame;
    if (nakLike(reply, f))
        return !owed.nakSpent && !presumedSilent(f.unit, f.channel);
    return reply.compare(1 + f.unit.size(), f.echo.size(), f.echo) == 0;
}

OwedReplies::Verdict OwedReplies::judge(const std::string& reply, const SentFrame& current) const
{
    const bool mayBeCurrent =
        nakLike(reply, current) || reply.compare(1 + current.unit.size(), current.echo.size(), current.echo) == 0;
    if (!mayBeCurrent)
        return Verdict::Other;
    const auto unit = units_.find(current.unit);
    if (unit == units_.end())
        return Verdict::Own;
    bool earlierAttempt = false;
    for (const Owed& o : unit->second) {
        if (!mayAnswer(reply, o))
            continue;
        if (o.frame.text != current.text)
            return Verdict::Unsure;
        earlierAttempt = true;
    }
    return earlierAttempt ? Verdict::SameRequest : Verdict::Own;
}

void OwedReplies::came(const std::string& reply)
{
    const auto unit = std::find_if(units_.begin(), units_.end(), [&](const auto& u) {
        return reply.size() >= 1 + u.first.size() + kTail && reply.compare(1, u.first.size(), u.first) == 0;
    });
    if (unit == units_.end())
        return;
    Frames& frames = unit->second;
    const auto it = std::find_if(frames.begin(), frames.end(), [&](const Owed& o) { return mayAnswer(reply, o); });
    if (it != frames.end()) {
        if (nakLike(reply, it->frame)) {
            for (auto spent = frames.begin(); spent != std::next(it); ++spent)
                spent->nakSpent = true;
        } else {
            setSilent(it->frame, false);
            frames.erase(frames.begin(), std::next(it));
        }
    }
    heardNow(frames, false);
    if (frames.empty())
        units_.erase(unit);
}

void OwedReplies::answered(const SentFrame& current, const std::string& reply)
{
    const auto unit = units_.find(current.unit);
    if (unit != units_.end()) {
        Frames& frames = unit->second;
        heardNow(frames, true);
        if (nakLike(reply, current)) {
            // With frames still owed the NAK may be one of theirs, and this
            // frame's own reply, an ACK perhaps, still to come.
            for (Owed& o : frames)
                o.nakSpent = true;
            frames.push_back({current, true, true});
        } else {
            units_.erase(unit);
        }
    }
    setSilent(current, false);
}

void OwedReplies::owe(const SentFrame& frame, bool heard)
{
    units_[frame.unit].push_back({frame, heard, false});
}

} // namespace korvel
