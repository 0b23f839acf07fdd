// The help pages that ship in the program folder, one per language.
#pragma once

#include "core/Services.h"

#include <QString>

namespace korvel {

class FileOpener;

// "TQV-VKD01M_E.html" while the English string table is in use, else
// "TQV-VKD01M_J.html".
QString HelpFileName(Language language);

// Opens the help page at `path` through `opener`. What went wrong goes to
// `view` in a box nobody waits for, with the path so that the page can be
// opened by hand: a missing page (or anything but a regular file) at once,
// a desktop with no program to open it once `opener` has answered. Both
// `strings` and `view` must outlive `opener`.
void OpenHelpFile(const QString& path, FileOpener& opener, const Strings& strings, View& view);

} // namespace korvel
