#include "core/settings/IniSettingsStore.h"

#include <QDir>
#include <QStringList>

namespace korvel {

namespace {

const QString Organisation = QStringLiteral("KORVEL MORWENT");
const QString Application = QStringLiteral("TQV-VKD01M_R103");

} // namespace

IniSettingsStore::IniSettingsStore() : IniSettingsStore(defaultFilePath()) {}

IniSettingsStore::IniSettingsStore(const QString& filePath) : settings_(filePath, QSettings::IniFormat)
{
    // A crash in the middle of a write leaves the old file, never half of one.
    settings_.setAtomicSyncRequired(true);
}

QString IniSettingsStore::get(const QString& section, const QString& key, const QString& def) const
{
    settings_.beginGroup(section);
    const QVariant value = settings_.value(key);
    settings_.endGroup();
    if (!value.isValid())
        return def;
    // A hand-edited value with unquoted commas reads back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

void IniSettingsStore::set(const QString& section, const QString& key, const QString& value)
{
    settings_.beginGroup(section);
    settings_.setValue(key, value);
    settings_.endGroup();
    if (burstDepth_ == 0)
        settings_.sync();
}

void IniSettingsStore::beginBurst()
{
    ++burstDepth_;
}

void IniSettingsStore::endBurst()
{
    if (burstDepth_ > 0 && --burstDepth_ == 0)
        settings_.sync();
}

QString IniSettingsStore::filePath() const
{
    return settings_.fileName();
}

// QSettings resolves the user folder only once per process; the path is built
// here so that a changed XDG_CONFIG_HOME (each test has its own) is honoured.
QString IniSettingsStore::defaultFilePath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + u'/' + Organisation + u'/' + Application + QStringLiteral(".ini");
}

} // namespace korvel
