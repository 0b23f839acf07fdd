/*
 * Decides which fault, if any, a request meets. pick() goes through the rules in order and returns
 * the first that passes its filters, time window, counters and chance. The counters and the random
 * generator are kept between calls, so the outcome depends on the requests before.
 */
#include "SimFault.h"

namespace korvel::sim {

namespace {
bool targets(Target rule, Target request)
{
    return rule == Target::Any || rule == request;
}
} // namespace

const Fault* FaultSet::pick(const FaultKey& key, int64_t nowMs)
{
    for (Rule& r : rules_) {
        const Fault& f = r.fault;
        if (!targets(f.target, key.target))
            continue;
        // A negative unit, channel or item matches any.
        if ((f.unit >= 0 && f.unit != key.unit) || (f.channel >= 0 && f.channel != key.channel)
            || (f.item >= 0 && f.item != key.item))
            continue;
        // The end is exclusive: from 100 to 200 covers 100 to 199 ms. A negative end leaves the
        // window open.
        if (nowMs < f.fromMs || (f.toMs >= 0 && nowMs >= f.toMs))
            continue;
        // Only requests that passed the filters above are counted. With a skip of 2 the third is
        // the first that can be hit.
        if (r.seen++ < f.skip)
            continue;
        if (f.times >= 0 && r.used >= f.times)
            continue;
        if (!chance(f.probability))
            continue;
        ++r.used;
        return &r.fault;
    }
    return nullptr;
}

bool FaultSet::chance(double p)
{
    // Certain and impossible cases draw no random number, so such rules don't shift the sequence
    // for others.
    if (p >= 1.0)
        return true;
    if (p <= 0.0)
        return false;
    // mt19937's output is fixed by the standard; the distributions are not.
    return rng_() % 1000000u < static_cast<uint32_t>(p * 1000000.0);
}

std::string FaultSet::noise(int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<char>(0x20 + rng_() % 0x5F)); // blank .. '~'
    return out;
}

const char* targetName(Target t)
{
    switch (t) {
    case Target::Any: return "any";
    case Target::Read: return "read";
    case Target::Write: return "write";
    case Target::ReadProbe: return "readprobe";
    case Target::WriteProbe: return "writeprobe";
    case Target::Special: return "special";
    case Target::Clear: return "clear";
    }
    return "?";
}

const char* actionName(Action a)
{
    switch (a) {
    case Action::Silent: return "silent";
    case Action::Nak: return "nak";
    case Action::BadSum: return "badsum";
    case Action::WrongEcho: return "wrongecho";
    case Action::WrongEchoThenRight: return "wrongecho-right";
    case Action::Noise: return "noise";
    case Action::SecondAck: return "secondack";
    case Action::Split: return "split";
    case Action::Late: return "late";
    case Action::Slow: return "slow";
    }
    return "?";
}

} // namespace korvel::sim
