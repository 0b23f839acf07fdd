// The help pages that ship in the program folder, one per language.
#pragma once

#include "core/Services.h"

#include <QString>

namespace korvel {

class FileOpener;

// "TQV-VKD01M_E.html" while the English string table is in use, else
// "TQV-VKD01M_J.html".
QString HelpFileName(Language language);

// Opens the help page at `path` through `opener`. Returns what to tell the
// user, with the path so that the page can be opened by hand; empty when the
// page was handed over. A missing page (or anything but a regular file) and
// a desktop with no program to open it are told apart.
QString OpenHelpFile(const QString& path, FileOpener& opener, const Strings& strings);

} // namespace korvel
