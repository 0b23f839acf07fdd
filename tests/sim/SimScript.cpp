/*
 * Computes values and key states that change with time or with the number of reads. A script is
 * built in one of three shapes and queried through read(), where a step script or wave depends
 * only on the time passed in, while a sequence advances its own counter. KeyOps likewise remembers
 * between probes whether the keys were last seen in use.
 */
#include "SimScript.h"

#include <algorithm>

namespace korvel::sim {

ValueScript ValueScript::steps(std::vector<Step> steps, int64_t periodMs)
{
    ValueScript s;
    s.kind_ = Kind::Steps;
    // Stable, so of two steps at the same time the one given later wins in read().
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Step& a, const Step& b) { return a.atMs < b.atMs; });
    s.steps_ = std::move(steps);
    s.periodMs_ = periodMs > 0 ? periodMs : 0;
    return s;
}

ValueScript ValueScript::sequence(std::vector<uint16_t> values, bool repeat)
{
    ValueScript s;
    s.kind_ = Kind::Sequence;
    s.values_ = std::move(values);
    s.repeat_ = repeat;
    return s;
}

ValueScript ValueScript::wave(int16_t lo, int16_t hi, int64_t periodMs, int64_t phaseMs)
{
    ValueScript s;
    s.kind_ = Kind::Wave;
    s.lo_ = std::min(lo, hi);
    s.hi_ = std::max(lo, hi);
    // At least 1, because read() takes a remainder by the period.
    s.periodMs_ = periodMs > 0 ? periodMs : 1;
    s.phaseMs_ = phaseMs;
    return s;
}

std::optional<uint16_t> ValueScript::read(int64_t nowMs)
{
    switch (kind_) {
    case Kind::Steps: {
        // The second remainder brings a negative time into range: -1 with a period of 20000
        // becomes 19999.
        const int64_t t = periodMs_ > 0 ? ((nowMs % periodMs_) + periodMs_) % periodMs_ : nowMs;
        std::optional<uint16_t> v;
        for (const Step& s : steps_) {
            if (s.atMs > t)
                break;
            v = s.value;
        }
        return v;
    }
    case Kind::Sequence: {
        if (values_.empty())
            return std::nullopt;
        const std::size_t n = reads_++;
        if (repeat_)
            return values_[n % values_.size()];
        return values_[std::min(n, values_.size() - 1)];
    }
    case Kind::Wave: {
        // Triangle: lo at phase 0, hi at half a period, lo again at a period.
        const int64_t t = (((nowMs + phaseMs_) % periodMs_) + periodMs_) % periodMs_;
        const int64_t half = periodMs_ / 2 > 0 ? periodMs_ / 2 : 1;
        const int64_t span = static_cast<int64_t>(hi_) - lo_;
        const int64_t up = t <= half ? t : periodMs_ - t;
        // With lo 200, hi 300 and a period of 20000, t = 5000 and t = 15000 both give up = 5000
        // and the value 250.
        const int64_t v = lo_ + span * std::min(up, half) / half;
        return static_cast<uint16_t>(static_cast<int16_t>(v));
    }
    }
    return std::nullopt;
}

void KeyOps::clear()
{
    held_ = false;
    seenInUse_ = false;
    windows_.clear();
}

bool KeyOps::inUse(int64_t nowMs) const
{
    if (held_)
        return true;
    // Windows exclude their end: 1000 to 2000 covers 1999 but not 2000.
    return std::any_of(windows_.begin(), windows_.end(), [nowMs](const auto& w) {
        return nowMs >= w.first && nowMs < w.second;
    });
}

char KeyOps::probe(int64_t nowMs)
{
    if (inUse(nowMs)) {
        seenInUse_ = true;
        return '5';
    }
    // The end code goes out once, and only if a probe fell into the time of use; a window that no
    // probe met leaves no trace.
    if (seenInUse_) {
        seenInUse_ = false;
        return endCode_;
    }
    return 0;
}

} // namespace korvel::sim
