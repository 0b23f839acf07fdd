// A whole number kept as text in the settings store.
#pragma once

#include <QString>

namespace korvel {

class SettingsStore;

// The number stored under key in the program's section (SettingsSection), or def when the key
// is missing, its text is not a whole number, or the number lies outside lo..hi.
int SettingNumber(const SettingsStore& settings, const QString& key, int def, int lo, int hi);

} // namespace korvel
