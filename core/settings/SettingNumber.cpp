/*
 * Reads a stored setting as an int, giving the default in place of anything unusable.
 */
#include "core/settings/SettingNumber.h"

#include "core/Services.h"
#include "core/settings/SettingsKeys.h"

namespace korvel {

int SettingNumber(const SettingsStore& settings, const QString& key, int def, int lo, int hi)
{
    bool ok = false;
    const int v = settings.get(SettingsSection, key, QString::number(def)).trimmed().toInt(&ok);
    // def itself is returned unchecked, even outside lo..hi.
    return ok && v >= lo && v <= hi ? v : def;
}

} // namespace korvel
