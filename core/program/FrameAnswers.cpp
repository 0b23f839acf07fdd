#include "core/program/FrameAnswers.h"

namespace korvel {

std::chrono::milliseconds FrameAnswers::patience(std::uint32_t manager) const
{
    // Another manager has taken over since: it has its own ways.
    if (manager != manager_)
        return Patience;
    return unanswered_ >= UnansweredInARow ? std::chrono::milliseconds(0) : Patience;
}

void FrameAnswers::record(std::uint32_t manager, bool answered)
{
    if (manager != manager_) {
        manager_ = manager;
        unanswered_ = 0;
    }
    unanswered_ = answered ? 0 : unanswered_ + 1;
}

} // namespace korvel
