// A clock that stands still until told otherwise, with fixed formats.
#pragma once

#include "core/Services.h"

namespace korvel::test {

// Answers from three stored values and never asks the system, so repeated reads agree until a test
// calls one of the setters.
class FixedClock : public Clock {
public:
    // 2006-07-04 09:05:07 unless given.
    explicit FixedClock(QDateTime now = QDateTime(QDate(2006, 7, 4), QTime(9, 5, 7)));

    QDateTime now() const override { return now_; }
    QString shortDateFormat() const override { return dateFormat_; }
    QString timeFormat() const override { return timeFormat_; }

    void set(const QDateTime& now) { now_ = now; }
    // From the default time, 3600 gives 10:05:07; a negative count goes back.
    void advanceSeconds(qint64 seconds) { now_ = now_.addSecs(seconds); }
    void setFormats(const QString& shortDate, const QString& time);

private:
    QDateTime now_;
    // With both defaults the start reads 2006/07/04 and 09:05:07.
    QString dateFormat_ = QStringLiteral("yyyy/MM/dd");
    QString timeFormat_ = QStringLiteral("HH:mm:ss");
};

} // namespace korvel::test
