/*
 * Builds the default log path from the clock and the program folder; starting does nothing.
 */
#include "core/LoggingStandIn.h"

#include <utility>

namespace korvel {

// The clock is kept by reference, so it must outlive this object.
LoggingStandIn::LoggingStandIn(ProgramFolder folder, const Clock& clock)
    : folder_(std::move(folder)), clock_(clock)
{
}

void LoggingStandIn::start() {}

QString LoggingStandIn::defaultLogFileName() const
{
    // One reading serves both parts, so midnight cannot split them: 2024-03-05 09:07:02 gives
    // Logging/2024/03/2024_3_5_9_7_2.csv.
    const QDateTime now = clock_.now();
    const QDate d = now.date();
    const QTime t = now.time();
    return folder_.filePath(QStringLiteral("Logging/%1/%2/%3_%4_%5_%6_%7_%8.csv")
                                .arg(d.year(), 4, 10, QLatin1Char('0'))
                                .arg(d.month(), 2, 10, QLatin1Char('0'))
                                .arg(d.year())
                                .arg(d.month())
                                .arg(d.day())
                                .arg(t.hour())
                                .arg(t.minute())
                                .arg(t.second()));
}

} // namespace korvel
