// The toolkit's own texts (the buttons of message boxes and dialogs) in the
// program's language. Japanese loads the toolkit's translation of its base
// module from the given folder; where the system lacks it, they stay English
// and the program runs on.
#pragma once

#include "core/Services.h"

#include <QString>

class QCoreApplication;
class QTranslator;

namespace korvel {

// The translation installed into the application, which owns it; null when
// the language needs none or the folder does not hold it.
QTranslator* installToolkitTranslation(QCoreApplication& app, Language language, const QString& folder);

} // namespace korvel
