// The help pages that ship in the program folder, one per language.
#pragma once

#include "core/Services.h"

#include <QString>

namespace korvel {

// "TQV-VKD01M_E.html" while the English string table is in use, else
// "TQV-VKD01M_J.html".
QString HelpFileName(Language language);

} // namespace korvel
