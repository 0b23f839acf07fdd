/*
 * Keeps the text before the first CR or LF; tabs there vanish rather than becoming blanks.
 */
#include "core/text/SingleLineText.h"

namespace korvel {

QString singleLineText(const QString& text)
{
    QString line;
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n')
            break;
        if (c.category() != QChar::Other_Control)
            line += c;
    }
    return line;
}

} // namespace korvel
