// Values and key operations that change while the simulated units run.
// Times are milliseconds since the bus started serving.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace korvel::sim {

// What a read of one item returns over time. Three shapes:
//  - steps: value v_k from time t_k on (before the first step the item's
//    image answers), optionally repeating with a period;
//  - sequence: the n-th read gets the n-th value (then the last one, or the
//    list again when it repeats) - independent of timing, for exact tests;
//  - wave: a triangle between lo and hi with a period, for moving values.
class ValueScript {
public:
    struct Step {
        int64_t atMs = 0;
        uint16_t value = 0;
    };

    static ValueScript steps(std::vector<Step> steps, int64_t periodMs = 0);
    static ValueScript sequence(std::vector<uint16_t> values, bool repeat = false);
    static ValueScript wave(int16_t lo, int16_t hi, int64_t periodMs, int64_t phaseMs = 0);

    // The value read at nowMs; a sequence moves on by one. nullopt: the image answers.
    std::optional<uint16_t> read(int64_t nowMs);

private:
    enum class Kind { Steps, Sequence, Wave };
    Kind kind_ = Kind::Steps;
    std::vector<Step> steps_;
    std::vector<uint16_t> values_;
    int64_t periodMs_ = 0;
    int64_t phaseMs_ = 0;
    int16_t lo_ = 0;
    int16_t hi_ = 0;
    bool repeat_ = false;
    std::size_t reads_ = 0;
};

// The front keys of a unit or controller: in use while held by hand or inside
// a time window. While in use, "P" requests get NAK "5". The first probe after
// the keys are released answers NAK with the end code, the way the units
// report that a key operation has ended.
class KeyOps {
public:
    void hold(bool inUse) { held_ = inUse; }
    void addWindow(int64_t fromMs, int64_t toMs) { windows_.emplace_back(fromMs, toMs); }
    void setEndCode(char code) { endCode_ = code; }
    void clear();

    bool inUse(int64_t nowMs) const;
    // For a write probe: NAK code to answer, or 0 for the normal answer.
    char probe(int64_t nowMs);

private:
    bool held_ = false;
    bool seenInUse_ = false;
    char endCode_ = '0';
    std::vector<std::pair<int64_t, int64_t>> windows_;
};

} // namespace korvel::sim
