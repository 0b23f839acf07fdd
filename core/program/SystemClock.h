// The clock and locale service on the system clock and the user's locale.
#pragma once

#include "core/Services.h"

#include <QLocale>

namespace korvel {

class SystemClock : public Clock {
public:
    SystemClock();
    // A given locale instead of the user's (tests).
    explicit SystemClock(const QLocale& locale);

    QDateTime now() const override;
    QString shortDateFormat() const override;
    // The locale's time of day with seconds, without a time-zone part.
    QString timeFormat() const override;

private:
    QLocale locale_;
};

} // namespace korvel
