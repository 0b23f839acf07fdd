// What a window manager has done with requests for the frame of a window not
// yet shown. A manager answers at once, or a little later on a busy machine;
// one that lists such requests as supported and lets them go unanswered
// would hold every window that shows for the whole wait, so after a few
// unanswered in a row it is no longer waited for, until it answers again.
#pragma once

#include <chrono>
#include <cstdint>

namespace korvel {

class FrameAnswers {
public:
    // How long to wait for an answer from a manager not known to leave
    // requests unanswered: long enough for one on a loaded machine.
    static constexpr std::chrono::milliseconds Patience{1000};
    // Requests left unanswered in a row after which a manager is not asked.
    static constexpr int UnansweredInARow = 2;

    // How long to wait for the answer of `manager` (the window that names
    // it); zero where it is not worth waiting.
    std::chrono::milliseconds patience(std::uint32_t manager) const;
    // `manager` answered a request within its patience, or not; or it
    // answered one after it (`answered`, as it does answer).
    void record(std::uint32_t manager, bool answered);

private:
    std::uint32_t manager_ = 0;
    int unanswered_ = 0;
};

} // namespace korvel
