// The alarm edge check that runs after every stored status word.
#pragma once

#include <cstdint>

namespace korvel {

class AlarmCheck {
public:
    virtual ~AlarmCheck() = default;
    // Compares the alarm bits of Status85(unit, ch) with their last state.
    virtual void AlarmChk(int16_t unit, int16_t ch) = 0;
};

} // namespace korvel
