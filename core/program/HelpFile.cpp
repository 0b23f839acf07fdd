/*
 * Chooses the help page by language and passes it to the desktop, reporting failures as messages.
 */
#include "core/program/HelpFile.h"

#include "core/program/FileOpener.h"

#include <QFileInfo>

namespace korvel {

QString HelpFileName(Language language)
{
    return language == Language::English ? QStringLiteral("TQV-VKD01M_E.html")
                                         : QStringLiteral("TQV-VKD01M_J.html");
}

void OpenHelpFile(const QString& path, FileOpener& opener, const Strings& strings, View& view)
{
    const QString cannotOpen = strings.text(924_sid) + u'\n' + path;
    if (!QFileInfo(path).isFile()) {
        view.showMessage(cannotOpen);
        return;
    }
    // The answer may come after this function has returned, so the path and the message are
    // captured by value. The earlier check cannot rule out FileMissing, since the page can vanish
    // in between.
    opener.openFile(path, [path, cannotOpen, &strings, &view](FileOpener::Outcome outcome) {
        if (outcome == FileOpener::Outcome::FileMissing)
            view.showMessage(cannotOpen);
        else if (outcome == FileOpener::Outcome::NoProgram)
            view.showMessage(strings.text(970_sid) + u'\n' + path);
    });
}

} // namespace korvel
