// The status indicators of the main and one-channel pages: indicator k shows
// bit k of the status word (k = 2..13), hidden without its option flag, lit
// in its colour while the bit is set, white otherwise.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace korvel {

inline constexpr int IndicatorFirst = 2;
inline constexpr int IndicatorLast = 13;
inline constexpr int NoFlag = -1;

enum class LitColour { Alarm1, Alarm2, Alarm3, Alarm4, Red, AutoTuning };

struct IndicatorRow {
    int bit;            // k
    int flag;           // option flag that shows it, or NoFlag
    LitColour colour;
    const char* mainCaption; // main page, until the model file's label
    const char* oneChannelCaption;
};

// Rows for k = 2..13, in order.
const std::array<IndicatorRow, IndicatorLast - IndicatorFirst + 1>& indicatorTable();

struct AlarmColours {
    std::array<int32_t, 4> alarm{}; // AlarmColor1 .. AlarmColor4

    friend bool operator==(const AlarmColours&, const AlarmColours&) = default;
};

enum class Visibility { Keep, Show, Hide };

struct IndicatorLook {
    Visibility visibility = Visibility::Keep;
    bool setColour = false;
    int32_t colour = 0; // RGB value, red in the low byte
    bool operator==(const IndicatorLook&) const = default;
};

struct IndicatorFacts {
    uint16_t flagsOne = 0; // bit f: OptionFlag f is "1"
    uint16_t status85 = 0;
    int p3 = 0;            // auto-tuning request item

    friend bool operator==(const IndicatorFacts&, const IndicatorFacts&) = default;
};

// Main page: captioned with the model file's label; three blanks hide it.
IndicatorLook mainPageIndicator(int k, const QString& caption, const IndicatorFacts& facts,
                                const AlarmColours& colours);
// One-channel page: fixed captions; indicators 8, 9 and 11 keep their visibility.
IndicatorLook oneChannelIndicator(int k, const IndicatorFacts& facts, const AlarmColours& colours);

} // namespace korvel
