#include "core/settings/IniSettingsStore.h"

#include "core/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <utility>

namespace korvel {

namespace {

const QString Organisation = QStringLiteral("KORVEL MORWENT");
const QString Application = QStringLiteral("TQV-VKD01M_R103");

// Every value of the file as text, by section and key, as QSettings reads it.
IniSections readFile(const QString& path)
{
    IniSections sections;
    const QSettings file(path, QSettings::IniFormat);
    for (const QString& name : file.allKeys()) {
        const qsizetype slash = name.indexOf(u'/');
        const QString section = slash < 0 ? QString() : name.left(slash);
        const QVariant value = file.value(name);
        // A hand-edited value with unquoted commas reads back as a list.
        sections[section][name.mid(slash + 1)] = value.typeId() == QMetaType::QStringList
                                                     ? value.toStringList().join(QStringLiteral(", "))
                                                     : value.toString();
    }
    return sections;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

IniSettingsStore::IniSettingsStore() : IniSettingsStore(defaultFilePath()) {}

IniSettingsStore::IniSettingsStore(const QString& filePath)
    : path_(QFileInfo(filePath).absoluteFilePath()), onDisk_(fileBytes(path_)), sections_(readFile(path_))
{
}

QString IniSettingsStore::get(const QString& section, const QString& key, const QString& def) const
{
    const auto s = sections_.constFind(section);
    if (s == sections_.cend())
        return def;
    return s->value(key, def);
}

void IniSettingsStore::set(const QString& section, const QString& key, const QString& value)
{
    sections_[section][key] = value;
    changed_[section][key] = value;
    if (burstDepth_ == 0)
        write();
}

void IniSettingsStore::beginBurst()
{
    ++burstDepth_;
}

void IniSettingsStore::endBurst()
{
    if (burstDepth_ > 0 && --burstDepth_ == 0)
        write();
}

void IniSettingsStore::setWriteFailureHandler(WriteFailureHandler handler)
{
    failed_ = std::move(handler);
}

void IniSettingsStore::write()
{
    if (fileBytes(path_) != onDisk_) {
        sections_ = readFile(path_);
        for (auto section = changed_.cbegin(); section != changed_.cend(); ++section) {
            for (auto key = section->cbegin(); key != section->cend(); ++key)
                sections_[section.key()][key.key()] = key.value();
        }
    }
    const QByteArray bytes = IniFileBytes(sections_);
    QDir().mkpath(QFileInfo(path_).absolutePath());
    const WriteResult written = WriteWholeFile(path_, bytes);
    if (written.ok()) {
        onDisk_ = bytes;
        changed_.clear();
    } else if (failed_) {
        failed_(written.status);
    }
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
