// The program's version and product code, as the About box shows them.
#pragma once

#include <QString>

namespace korvel {

// Major, minor and revision joined by ".", each a plain decimal number (1.0.3).
QString ProgramVersion();

inline const QString ProductCode = QStringLiteral("TQV-VKD01M");

} // namespace korvel
