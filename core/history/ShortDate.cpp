#include "core/history/ShortDate.h"

#include <QRegularExpression>

namespace korvel {

QString FourDigitYearFormat(const QString& shortDateFormat)
{
    QString format = shortDateFormat;
    format.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    // A run of fewer than four y is a short year; quoted literal text holds no
    // field letters in the short formats of any locale.
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)y{1,3}(?!y)"));
    format.replace(shortYear, QStringLiteral("yyyy"));
    return format;
}

QString ShortDateText(const Clock& clock, const QDate& date)
{
    return date.toString(FourDigitYearFormat(clock.shortDateFormat()));
}

} // namespace korvel
