#include "core/program/SystemClock.h"

#include <QRegularExpression>

namespace korvel {

SystemClock::SystemClock() : SystemClock(QLocale::system()) {}

SystemClock::SystemClock(const QLocale& locale) : locale_(locale) {}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

QString SystemClock::shortDateFormat() const
{
    return locale_.dateFormat(QLocale::ShortFormat);
}

QString SystemClock::timeFormat() const
{
    // The short time format lacks seconds in most locales and the long one
    // adds the time zone; the long one without its zone is what a log wants.
    QString format = locale_.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?t+\\)?"));
    format.remove(zone);
    return format.trimmed();
}

} // namespace korvel
