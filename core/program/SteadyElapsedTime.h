// Elapsed time on the system's steady clock.
#pragma once

#include "core/Services.h"

namespace korvel {

class SteadyElapsedTime : public ElapsedTime {
public:
    int64_t ms() const override;
};

} // namespace korvel
