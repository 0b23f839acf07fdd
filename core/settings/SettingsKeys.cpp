/*
 * Builds a numbered key and its default from the same digits: 3 gives Chname03 and Ch03.
 */
#include "core/settings/SettingsKeys.h"

#include "core/Services.h"

namespace korvel {

QString ChnameSetting(const SettingsStore& settings, int n)
{
    const QString digits = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return settings.get(SettingsSection, QStringLiteral("Chname") + digits, QStringLiteral("Ch") + digits);
}

} // namespace korvel
