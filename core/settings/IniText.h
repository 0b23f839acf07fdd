// The text of the settings file: sections of keys and texts in the INI form
// that QSettings reads, laid out as it lays them out. Keys and section names
// keep letters, digits, '_', '-' and '.', and write every other character as
// %XX or %UXXXX ("LogName 3" is LogName%203); a text is quoted where a
// separator or a blank at either end would otherwise be lost, and control
// characters, '"' and '\' are escaped. Other characters are UTF-8.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace korvel {

// Section name -> key -> text. The empty section is the file's [General].
using IniSections = QMap<QString, QMap<QString, QString>>;

QByteArray IniFileBytes(const IniSections& sections);

} // namespace korvel
