/*
 * Passes the path as a file URL, keeping characters like # in the name.
 */
#include "core/ui/DesktopFileOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace korvel {

bool DesktopFileOpener::openFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace korvel
