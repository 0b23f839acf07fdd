// Scripted faults of the simulated units, drawn from a seeded generator so
// that the same requests meet the same faults on every run.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace korvel::sim {

// What kind of request a fault applies to.
enum class Target {
    Any,
    Read,       // " " of any item but the read probe
    Write,      // "P" with data to any item but "0000"
    ReadProbe,  // " " of "0000"
    WriteProbe, // "P" to "0000" without data
    Special,    // "P" to "0000" with the access code, "a", "q"
    Clear,      // "P" to "0000" with the data-clear code
};

enum class Action {
    Silent,             // no reply at all
    Nak,                // NAK with `code` instead of the answer
    BadSum,             // the answer with a wrong (upper-case) sum
    WrongEcho,          // the answer echoing another item
    WrongEchoThenRight, // a wrong-echo answer, then the right one
    Noise,              // `count` noise bytes before the answer
    SecondAck,          // half the answer, then the whole answer again
    Split,              // the answer in `count` pieces, `ms` apart
    Late,               // the answer `ms` later, counted from when the answer ahead is out
    Slow,               // the answer `ms` after its request, never before the answer ahead
};

struct Fault {
    Target target = Target::Any;
    int unit = -1;    // -1 any
    int channel = -1; // -1 any, 0 the unit itself
    int item = -1;    // -1 any
    Action action = Action::Silent;
    char code = '0';
    int count = 0;
    int ms = 0;
    // Activation: let `skip` matching requests pass, then act on `times` of
    // them (-1: all), each with `probability`, inside [fromMs, toMs).
    int skip = 0;
    int times = -1;
    double probability = 1.0;
    int64_t fromMs = 0;
    int64_t toMs = -1;
};

// A fault on one unit, channel (0: the unit itself) and item; -1 for any.
inline Fault FaultAt(Target target, int unit, int channel, int item, Action action, char code = '0')
{
    Fault f;
    f.target = target;
    f.unit = unit;
    f.channel = channel;
    f.item = item;
    f.action = action;
    f.code = code;
    return f;
}

// A fault on every read: its action, with its count and time (a split's
// pieces and pause, a late answer's delay).
inline Fault OnEveryRead(Action action, int count = 0, int ms = 0)
{
    Fault f;
    f.target = Target::Read;
    f.action = action;
    f.count = count;
    f.ms = ms;
    return f;
}

struct FaultKey {
    Target target = Target::Any;
    int unit = 0;
    int channel = 0;
    int item = -1; // -1 when the item field is not a number
};

class FaultSet {
public:
    void add(const Fault& f) { rules_.push_back({f, 0, 0}); }
    void clear() { rules_.clear(); }
    void seed(uint32_t s) { rng_.seed(s); }

    // The first rule that acts on this request, or nullptr. Counts uses.
    const Fault* pick(const FaultKey& key, int64_t nowMs);
    // Printable noise bytes that cannot start or end a reply.
    std::string noise(int count);

private:
    struct Rule {
        Fault fault;
        int seen;
        int used;
    };
    bool chance(double p);

    std::vector<Rule> rules_;
    std::mt19937 rng_{1};
};

const char* targetName(Target t);
const char* actionName(Action a);

} // namespace korvel::sim
