// Elapsed time that moves only when a test moves it.
#pragma once

#include "core/Services.h"

namespace korvel::test {

class FakeElapsedTime : public ElapsedTime {
public:
    int64_t ms() const override { return now_; }
    void advanceMs(int64_t ms) { now_ += ms; }

private:
    int64_t now_ = 0;
};

} // namespace korvel::test
