#include "core/program/HelpFile.h"

namespace korvel {

QString HelpFileName(Language language)
{
    return language == Language::English ? QStringLiteral("TQV-VKD01M_E.html")
                                         : QStringLiteral("TQV-VKD01M_J.html");
}

} // namespace korvel
