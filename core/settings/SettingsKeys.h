// Where the program's settings live in the store, and the keys that several
// parts of the program read alike.
#pragma once

#include <QString>

namespace korvel {

class SettingsStore;

// The section that holds every key of the program.
inline const QString SettingsSection = QStringLiteral("TQV-VKD01M_R103");
// The section that maps COM1..COM8 to device paths.
inline const QString PortsSection = QStringLiteral("Ports");
// "1" while CSV logging runs, "0" after it stopped: the next start resumes it.
inline const QString LogStartKey = QStringLiteral("log_start");

// "Chname" followed by n as two digits, default "Ch" and the same digits: a
// channel's name before the channel-name file is read, and a unit's name in
// the alarm history.
QString ChnameSetting(const SettingsStore& settings, int n);

} // namespace korvel
