#include "core/program/HelpFile.h"

#include "core/program/FileOpener.h"

#include <QFileInfo>

namespace korvel {

QString HelpFileName(Language language)
{
    return language == Language::English ? QStringLiteral("TQV-VKD01M_E.html")
                                         : QStringLiteral("TQV-VKD01M_J.html");
}

QString OpenHelpFile(const QString& path, FileOpener& opener, const Strings& strings)
{
    if (!QFileInfo(path).isFile())
        return strings.text(924_sid) + u'\n' + path;
    // The desktop finds no launcher (xdg-open) nor a browser of its own.
    if (!opener.openFile(path))
        return strings.text(970_sid) + u'\n' + path;
    return {};
}

} // namespace korvel
