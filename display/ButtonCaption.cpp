/*
 * Chops trailing line feeds and carriage returns in any mix, keeping inner breaks.
 */
#include "display/ButtonCaption.h"

namespace korvel {

QString ButtonCaption(QString text)
{
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

} // namespace korvel
