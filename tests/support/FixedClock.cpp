/*
 * Takes the start time by value, and replaces both format strings together without touching the
 * time.
 */
#include "tests/support/FixedClock.h"

#include <utility>

namespace korvel::test {

FixedClock::FixedClock(QDateTime now) : now_(std::move(now)) {}

void FixedClock::setFormats(const QString& shortDate, const QString& time)
{
    dateFormat_ = shortDate;
    timeFormat_ = time;
}

} // namespace korvel::test
