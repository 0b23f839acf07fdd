/*
 * Reads a scenario text line by line and applies it to a station. loadScenario strips comments,
 * splits a line into words and runs one Statement on them; run picks the handler by the first
 * word, and handlers parse the rest by position and call the station's setters. Errors are thrown
 * as plain messages and gain source and line number on the way out. Statements take effect at
 * once, so units must be declared before a "*" can find them.
 */
#include "SimScenario.h"

#include "SimStation.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace korvel::sim {

namespace {

struct Place {
    int unit;
    int channel;
};

// One line of a scenario, used once. words_[0] is read unchecked, so the list must not be empty;
// loadScenario skips blank lines for that reason.
class Statement {
public:
    Statement(SimStation& bus, std::vector<std::string> words)
        : bus_(bus)
        , words_(std::move(words))
    {
    }

    void run();

private:
    [[noreturn]] static void bad(const std::string& why) { throw std::invalid_argument(why); }
    // Handlers can ask for any position without testing the length first, because a missing word
    // ends the statement with an error.
    const std::string& word(std::size_t i) const
    {
        if (i >= words_.size())
            bad("'" + words_[0] + "' needs more words");
        return words_[i];
    }
    bool has(std::size_t i) const { return i < words_.size(); }
    // Called with the index after the last word a statement uses, so that surplus words are
    // reported instead of ignored.
    void noMore(std::size_t i) const
    {
        if (has(i))
            bad("unexpected '" + words_[i] + "'");
    }

    static long long number(const std::string& w);
    static int number(const std::string& w, long long lo, long long hi);
    static int64_t time(const std::string& w);
    std::vector<int> unitList(const std::string& w) const;
    std::vector<Place> targets(std::size_t i) const;
    int item(std::size_t i) const { return number(word(i), 0, kItems - 1); }
    int anyOr(const std::string& w, long long lo, long long hi) const
    {
        return w == "*" ? -1 : number(w, lo, hi);
    }

    void unit();
    void steps();
    void sequence();
    void wave();
    void keys();
    void probe();
    void fault();

    SimStation& bus_;
    std::vector<std::string> words_;
};

long long Statement::number(const std::string& w)
{
    // The sign is taken off before the prefix is looked for, so "-0x10" is read as -16.
    const bool neg = !w.empty() && w[0] == '-';
    std::string_view s(w);
    if (neg)
        s.remove_prefix(1);
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    long long v = 0;
    const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    // The end must be reached too: from_chars stops at the first character it cannot use and would
    // accept "12x" as 12.
    if (s.empty() || err != std::errc() || end != s.data() + s.size())
        bad("'" + w + "' is not a number");
    return neg ? -v : v;
}

int Statement::number(const std::string& w, long long lo, long long hi)
{
    const long long v = number(w);
    if (v < lo || v > hi)
        bad("'" + w + "' is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(v);
}

// Result in milliseconds; a bare number already is one. "250ms" gives 250, "2s" gives 2000 and
// "40" gives 40. Fractions such as "1.5s" are refused because number takes whole numbers.
int64_t Statement::time(const std::string& w)
{
    long long scale = 1;
    std::string digits = w;
    // Tested before "s", since "250ms" ends in that letter as well. The size checks keep at least
    // one character for number to judge.
    if (digits.size() > 2 && digits.ends_with("ms"))
        digits.resize(digits.size() - 2);
    else if (digits.size() > 1 && digits.ends_with("s")) {
        digits.resize(digits.size() - 1);
        scale = 1000;
    }
    const long long v = number(digits);
    if (v < 0)
        bad("time '" + w + "' is negative");
    return v * scale;
}

std::vector<int> Statement::unitList(const std::string& w) const
{
    std::vector<int> out;
    // Expands to the units present at this moment; units declared on later lines are not included.
    if (w == "*") {
        for (int u = 0; u < kUnits; ++u) {
            if (bus_.unitPresent(u))
                out.push_back(u);
        }
        if (out.empty())
            bad("'*' before any unit was declared");
        return out;
    }
    // The search starts at 1 so that a leading minus is read as a sign and fails the range check,
    // not as an empty lower bound.
    const auto dash = w.find('-', 1);
    const int lo = number(dash == std::string::npos ? w : w.substr(0, dash), 0, kUnits - 1);
    // Using lo as the lower limit rejects a reversed range: "3-7" gives five units, "7-3" is an
    // error.
    const int hi = dash == std::string::npos ? lo : number(w.substr(dash + 1), lo, kUnits - 1);
    for (int u = lo; u <= hi; ++u)
        out.push_back(u);
    return out;
}

// Combines the unit word at i with the channel word at i + 1. The order is unit by unit with
// channels rising, which wave relies on for its stagger.
std::vector<Place> Statement::targets(std::size_t i) const
{
    const std::string& chans = word(i + 1);
    std::vector<Place> out;
    for (int u : unitList(word(i))) {
        if (chans == "*") {
            // "*" starts at channel 1 and leaves out the unit itself; channel 0 has to be named,
            // alone or in a range such as "0-2".
            for (int ch = 1; ch <= bus_.channelCount(u); ++ch)
                out.push_back({u, ch});
            continue;
        }
        const auto dash = chans.find('-', 1);
        const int lo = number(dash == std::string::npos ? chans : chans.substr(0, dash), 0, kChannels);
        const int hi = dash == std::string::npos ? lo : number(chans.substr(dash + 1), lo, kChannels);
        for (int ch = lo; ch <= hi; ++ch)
            out.push_back({u, ch});
    }
    // Happens when "*" meets only units with no channels. Without this error the statement would
    // do nothing and go unnoticed.
    if (out.empty())
        bad("'" + word(i) + " " + chans + "' names no channel");
    return out;
}

void Statement::run()
{
    const std::string& w = words_[0];
    if (w == "seed") {
        // The upper half of the range passes through int and comes back unchanged: 4294967295
        // turns into -1 and then into 4294967295 again.
        bus_.setSeed(static_cast<uint32_t>(number(word(1), 0, 0xFFFFFFFFLL)));
        noMore(2);
    } else if (w == "wire") {
        const int baud = word(1) == "off" ? 0 : number(word(1), 0, 1000000);
        // The turnaround is optional and may be given even with the wire off.
        bus_.setWireTiming(baud, has(2) ? static_cast<int>(time(word(2))) : 0);
        noMore(3);
    } else if (w == "accesscode" || w == "clearcode") {
        if (word(1).size() != 4)
            bad("a code is four characters");
        (w == "accesscode") ? bus_.setAccessCode(word(1)) : bus_.setClearCode(word(1));
        noMore(2);
    } else if (w == "unit") {
        unit();
    } else if (w == "item") {
        // The range takes a 16-bit word written either as signed or as unsigned.
        const int value = number(word(4), -32768, 65535);
        for (const Place& t : targets(1))
            bus_.setItem(t.unit, t.channel, item(3), value);
        noMore(5);
    } else if (w == "steps") {
        steps();
    } else if (w == "sequence") {
        sequence();
    } else if (w == "wave") {
        wave();
    } else if (w == "keys") {
        keys();
    } else if (w == "probe") {
        probe();
    } else if (w == "special") {
        const int word16 = number(word(3), 0, 0xFFFF);
        for (const Place& t : targets(1))
            bus_.setSpecialWord(t.unit, t.channel, static_cast<uint16_t>(word16));
        noMore(4);
    } else if (w == "fault") {
        fault();
    } else {
        bad("unknown statement '" + w + "'");
    }
}

void Statement::unit()
{
    if (word(2) != "channels")
        bad("expected 'unit UNITS channels N'");
    const int channels = number(word(3), 0, kChannels);
    std::string special;
    if (has(4)) {
        if (word(4) != "special")
            bad("unexpected '" + word(4) + "'");
        special = word(5);
        noMore(6);
    }
    // The options are parsed before this loop, so a bad word leaves no unit half set up.
    for (int u : unitList(word(1))) {
        bus_.addUnit(u, channels);
        if (!special.empty())
            bus_.setSpecialAddress(u, special);
    }
}

void Statement::steps()
{
    std::vector<ValueScript::Step> list;
    int64_t period = 0;
    // Words 1 to 3 are units, channels and item, so the steps start at 4.
    std::size_t i = 4;
    for (; has(i); ++i) {
        if (word(i) == "repeat") {
            // "repeat" and its time must close the statement. Without them the period stays 0.
            period = time(word(i + 1));
            noMore(i + 2);
            break;
        }
        const auto eq = word(i).find('=');
        if (eq == std::string::npos)
            bad("expected TIME=VALUE, not '" + word(i) + "'");
        // Negative values keep their 16-bit pattern: "2s=-1" is a step at 2000 ms with the word
        // 0xFFFF.
        list.push_back({time(word(i).substr(0, eq)),
                        static_cast<uint16_t>(number(word(i).substr(eq + 1), -32768, 65535))});
    }
    if (list.empty())
        bad("steps need at least one TIME=VALUE");
    for (const Place& t : targets(1))
        bus_.setScript(t.unit, t.channel, item(3), ValueScript::steps(list, period));
}

void Statement::sequence()
{
    std::vector<uint16_t> values;
    bool repeat = false;
    for (std::size_t i = 4; has(i); ++i) {
        if (word(i) == "repeat") {
            repeat = true;
            noMore(i + 1);
            break;
        }
        values.push_back(static_cast<uint16_t>(number(word(i), -32768, 65535)));
    }
    if (values.empty())
        bad("a sequence needs at least one value");
    // Each place gets a script object of its own, made from the same values.
    for (const Place& t : targets(1))
        bus_.setScript(t.unit, t.channel, item(3), ValueScript::sequence(values, repeat));
}

void Statement::wave()
{
    // Signed limits only, unlike the other value statements: 40000 is refused here.
    const auto lo = static_cast<int16_t>(number(word(4), -32768, 32767));
    const auto hi = static_cast<int16_t>(number(word(5), -32768, 32767));
    const int64_t period = time(word(6));
    if (period <= 0)
        bad("a wave needs a period above 0");
    int64_t stagger = 0;
    if (has(7)) {
        if (word(7) != "stagger")
            bad("unexpected '" + word(7) + "'");
        stagger = time(word(8));
        noMore(9);
    }
    int64_t phase = 0;
    // With "stagger 500ms" the first place gets phase 0, the second 500 and the third 1000,
    // counted on across units and not restarted for each one.
    for (const Place& t : targets(1)) {
        bus_.setScript(t.unit, t.channel, item(3), ValueScript::wave(lo, hi, period, phase));
        phase += stagger;
    }
}

void Statement::keys()
{
    const int64_t from = time(word(3));
    const int64_t to = time(word(4));
    if (to <= from)
        bad("keys: TO must come after FROM");
    // Zero stands for "not given", and the channel's end code is then left as it was.
    char endCode = 0;
    if (has(5)) {
        if (word(5) != "endcode" || word(6).size() != 1)
            bad("expected 'endcode C'");
        endCode = word(6)[0];
        noMore(7);
    }
    for (const Place& t : targets(1)) {
        bus_.addKeyWindow(t.unit, t.channel, from, to);
        if (endCode)
            bus_.setKeyEndCode(t.unit, t.channel, endCode);
    }
}

void Statement::probe()
{
    // Needs no initial value: both branches set it, and bad does not return.
    Probe which;
    if (word(3) == "read")
        which = Probe::Read;
    else if (word(3) == "write")
        which = Probe::Write;
    else
        bad("expected 'read' or 'write', not '" + word(3) + "'");
    ProbeAnswer answer;
    // "ack" changes nothing in answer and so relies on the defaults of ProbeAnswer.
    if (word(4) == "ack") {
        noMore(5);
    } else if (word(4) == "silent") {
        answer.kind = ProbeAnswer::Kind::Silent;
        noMore(5);
    } else if (word(4) == "nak" && word(5).size() == 1) {
        answer.kind = ProbeAnswer::Kind::Nak;
        answer.code = word(5)[0];
        noMore(6);
    } else {
        bad("expected 'ack', 'silent' or 'nak C'");
    }
    for (const Place& t : targets(1))
        bus_.setProbeAnswer(t.unit, t.channel, which, answer);
}

void Statement::fault()
{
    Fault f;
    static const std::pair<const char*, Target> targetNames[] = {
        {"any", Target::Any},           {"read", Target::Read},
        {"write", Target::Write},       {"readprobe", Target::ReadProbe},
        {"writeprobe", Target::WriteProbe}, {"special", Target::Special},
        {"clear", Target::Clear}};
    bool known = false;
    for (const auto& [name, target] : targetNames) {
        if (word(1) == name) {
            f.target = target;
            known = true;
        }
    }
    if (!known)
        bad("unknown fault target '" + word(1) + "'");
    // Unlike targets, this takes a single number or "*", with no ranges. "*" becomes -1, which the
    // rule keeps as a wildcard instead of a list of the units present now.
    f.unit = anyOr(word(2), 0, kUnits - 1);
    f.channel = anyOr(word(3), 0, kChannels);
    // Goes past kItems on purpose of matching: special addresses such as 0xFBAC are item fields
    // too.
    f.item = anyOr(word(4), 0, 0xFFFF);

    const std::string& action = word(5);
    // Index of the first option word; actions with arguments of their own move it past them.
    std::size_t i = 6;
    if (action == "silent") {
        f.action = Action::Silent;
    } else if (action == "nak") {
        if (word(6).size() != 1)
            bad("nak takes one code character");
        f.action = Action::Nak;
        f.code = word(6)[0];
        i = 7;
    } else if (action == "badsum") {
        f.action = Action::BadSum;
    } else if (action == "wrongecho") {
        f.action = Action::WrongEcho;
    } else if (action == "wrongecho-right") {
        f.action = Action::WrongEchoThenRight;
    } else if (action == "noise") {
        f.action = Action::Noise;
        f.count = number(word(6), 1, 1000);
        i = 7;
    } else if (action == "secondack") {
        f.action = Action::SecondAck;
    } else if (action == "split") {
        f.action = Action::Split;
        f.count = number(word(6), 2, 64);
        f.ms = static_cast<int>(time(word(7)));
        i = 8;
    } else if (action == "late" || action == "slow") {
        f.action = action == "late" ? Action::Late : Action::Slow;
        f.ms = static_cast<int>(time(word(6)));
        i = 7;
    } else {
        bad("unknown fault action '" + action + "'");
    }
    // Options come as key and value pairs in any order. A key without a value fails in word(i +
    // 1), and a key given twice keeps the last value.
    for (; has(i); i += 2) {
        const std::string& key = word(i);
        const std::string& value = word(i + 1);
        if (key == "skip")
            f.skip = number(value, 0, 1000000000);
        else if (key == "times")
            f.times = number(value, 0, 1000000000);
        else if (key == "from")
            f.fromMs = time(value);
        else if (key == "to")
            f.toMs = time(value);
        else if (key == "prob") {
            std::istringstream in(value);
            in >> f.probability;
            // eof is required because the stream stops at the first character that does not fit:
            // "0.5x" reads 0.5 but leaves the x.
            if (!in || !in.eof() || f.probability < 0.0 || f.probability > 1.0)
                bad("prob takes a number from 0 to 1, not '" + value + "'");
        } else
            bad("unknown fault option '" + key + "'");
    }
    bus_.addFault(f);
}

} // namespace

void loadScenario(SimStation& bus, std::istream& in, const std::string& source)
{
    std::string line;
    // Blank and comment lines are counted too, so the number in an error matches the text.
    for (int number = 1; std::getline(in, line); ++number) {
        // A "#" cuts the line wherever it stands, even inside a word, so no code or value can
        // contain one.
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> list;
        for (std::string w; words >> w;)
            list.push_back(w);
        if (list.empty())
            continue;
        try {
            Statement(bus, std::move(list)).run();
        } catch (const std::exception& e) {
            // Also covers exceptions from the station's setters. Loading stops here, while the
            // statements of earlier lines stay in force.
            throw ScenarioError(source + ":" + std::to_string(number) + ": " + e.what());
        }
    }
}

void loadScenarioFile(SimStation& bus, const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw ScenarioError(path + ": cannot be read");
    // The path doubles as the source name in error messages.
    loadScenario(bus, in, path);
}

} // namespace korvel::sim
