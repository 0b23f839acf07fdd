// How long a window waits for the window manager to say its frame: the full
// patience until the manager has let requests go unanswered a few times in a
// row, none after that, and the full patience again for another manager.
#include "core/program/FrameAnswers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace korvel::test {
namespace {

struct Answer {
    std::uint32_t manager;
    bool answered;
};

struct AnswersCase {
    const char* what;
    std::vector<Answer> before;
    std::uint32_t asked;
    std::chrono::milliseconds patience;
};

TEST(FrameAnswersTest, AManagerThatLeavesRequestsUnansweredIsNotWaitedFor)
{
    constexpr std::chrono::milliseconds full = FrameAnswers::Patience;
    constexpr std::chrono::milliseconds none(0);
    static_assert(full >= std::chrono::milliseconds(1000), "a loaded machine answers within a second");
    const AnswersCase cases[] = {
        {"never asked", {}, 7, full},
        {"answered", {{7, true}, {7, true}}, 7, full},
        {"one unanswered: the machine may have been busy", {{7, false}}, 7, full},
        {"unanswered twice in a row", {{7, false}, {7, false}}, 7, none},
        {"unanswered, answered, unanswered", {{7, false}, {7, true}, {7, false}}, 7, full},
        {"answered before, then unanswered twice", {{7, true}, {7, false}, {7, false}}, 7, none},
        {"another manager has taken over", {{7, false}, {7, false}}, 9, full},
        {"the other manager's own record", {{7, false}, {7, false}, {9, false}, {9, false}}, 9, none},
        {"a manager back after another", {{7, false}, {7, false}, {9, true}}, 7, full},
    };
    for (const AnswersCase& c : cases) {
        FrameAnswers answers;
        for (const Answer& a : c.before)
            answers.record(a.manager, a.answered);
        EXPECT_EQ(answers.patience(c.asked).count(), c.patience.count()) << c.what;
    }
}

} // namespace
} // namespace korvel::test
