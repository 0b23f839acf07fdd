/*
 * Renders integers as decimal text, splitting the magnitude into whole and fractional digits and
 * adding the sign last.
 */
#include "core/text/NumberText.h"

#include <cstdlib>

namespace korvel {

QString ScaledText(int v, int decimals)
{
    static constexpr int scale[] = {1, 10, 100, 1000};
    // Widened first, since the magnitude of the lowest int does not fit an int.
    const long long mag = std::llabs(static_cast<long long>(v));
    QString text = QString::number(mag / scale[decimals]);
    // The padding keeps inner zeros: -1205 with 2 decimals gives 12 and "05", so "-12.05".
    if (decimals > 0)
        text += u'.' + QString::number(mag % scale[decimals]).rightJustified(decimals, u'0');
    return v < 0 ? u'-' + text : text;
}

QString WholeText(int v)
{
    return QString::number(v);
}

QString DecimalPointText(int v, int d)
{
    if (d < 0 || d > 3)
        return QString();
    return ScaledText(v, d);
}

} // namespace korvel
