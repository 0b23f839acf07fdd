// The date of the alarm history, in its file header and in its Date column
// alike: the user's short date format, with the year always in four digits.
#pragma once

#include "core/Services.h"

#include <QDate>
#include <QString>

namespace korvel {

// The short date format of the clock's locale with a two-digit year widened
// to four digits and invisible direction marks left out ("M/d/yy" gives
// "M/d/yyyy"; no ANSI code page holds the marks).
QString FourDigitYearFormat(const QString& shortDateFormat);

// The date in that format (2006/07/04 in "yyyy/MM/dd", 7/4/2006 in "M/d/yy").
QString ShortDateText(const Clock& clock, const QDate& date);

} // namespace korvel
