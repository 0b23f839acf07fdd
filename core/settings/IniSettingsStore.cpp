#include "core/settings/IniSettingsStore.h"

#include "core/RegularFile.h"
#include "core/WholeFile.h"
#include "core/settings/IniText.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStringList>

#include <optional>
#include <utility>

namespace korvel {

namespace {

const QString Organisation = QStringLiteral("KORVEL MORWENT");
const QString Application = QStringLiteral("TQV-VKD01M_R103");

// How long a write waits for another writer's lock, which QSettings holds
// only while it reads and writes the file.
constexpr int LockWaitMs = 5000;

// What QSettings reads in a file.
struct IniContents {
    QMap<QString, QVariant> values; // by full key
    IniSections texts;              // the same as text
};

IniContents readContents(const QString& path, const QByteArray& bytes)
{
    IniContents contents;
    if (bytes.isEmpty())
        return contents;
    const QSettings file(path, QSettings::IniFormat);
    QHash<QString, QByteArray> raw;
    for (const QString& name : file.allKeys()) {
        const QVariant value = file.value(name);
        contents.values.insert(name, value);
        // A hand-edited value with unquoted commas reads as a list; its
        // text is the one that stands in the file.
        const bool list = value.typeId() == QMetaType::QStringList;
        if (list && raw.isEmpty())
            raw = IniRawValues(bytes);
        const qsizetype slash = name.indexOf(u'/');
        contents.texts[slash < 0 ? QString() : name.left(slash)][name.mid(slash + 1)] =
            list ? QString::fromUtf8(raw.value(name)) : value.toString();
    }
    return contents;
}

// The file's bytes, empty when there is no file; nothing when there is one
// that cannot be read: not permitted, or not a regular file (a FIFO or a
// device in its place is refused, never waited for).
std::optional<QByteArray> fileBytes(const QString& path)
{
    RegularFileRead file = ReadRegularFile(path);
    if (file.status == FileStatus::NotFound)
        return QByteArray();
    if (!file.ok())
        return std::nullopt;
    return std::move(file.bytes);
}

// Whether QSettings reads the file without a format error and with the
// values expected, key by key in the order of both.
bool readsAs(const QString& path, const QMap<QString, QVariant>& expected)
{
    const QSettings file(path, QSettings::IniFormat);
    const QStringList keys = file.allKeys(); // sorted
    if (file.status() != QSettings::NoError || keys.size() != expected.size())
        return false;
    auto value = expected.cbegin();
    for (const QString& key : keys) {
        if (key != value.key() || file.value(key) != value.value())
            return false;
        ++value;
    }
    return true;
}

} // namespace

IniSettingsStore::IniSettingsStore() : IniSettingsStore(defaultFilePath()) {}

IniSettingsStore::IniSettingsStore(const QString& filePath) : path_(QFileInfo(filePath).absoluteFilePath())
{
    read(fileBytes(path_).value_or(QByteArray()));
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

// The file's values, with the changes not yet written over them.
void IniSettingsStore::read(const QByteArray& bytes)
{
    IniContents contents = readContents(path_, bytes);
    onDisk_ = bytes;
    values_ = std::move(contents.values);
    sections_ = std::move(contents.texts);
    for (auto section = changed_.cbegin(); section != changed_.cend(); ++section) {
        for (auto key = section->cbegin(); key != section->cend(); ++key)
            sections_[section.key()][key.key()] = key.value();
    }
}

void IniSettingsStore::write()
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // The lock that QSettings takes to write the file: the file is read again
    // under it, so that another writer's keys and these changes both stay.
    // A lock that cannot be made at all (a full or read-only disk) leaves the
    // write to fail with its own cause.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs) && lock.error() == QLockFile::LockFailedError) {
        if (failed_)
            failed_(FileStatus::Failed);
        return;
    }
    const std::optional<QByteArray> now = fileBytes(path_);
    if (!now) {
        if (failed_)
            failed_(FileStatus::Unreadable);
        return;
    }
    if (*now != onDisk_)
        read(*now);
    QMap<QString, QVariant> expected = values_;
    for (auto section = changed_.cbegin(); section != changed_.cend(); ++section) {
        for (auto key = section->cbegin(); key != section->cend(); ++key)
            expected.insert(IniFullKey(section.key(), key.key()), key.value());
    }
    const QByteArray bytes = IniTextWithChanges(*now, changed_);
    // A line QSettings could not read stays as it stood, and so does the
    // format error: such a file is not written over.
    const WriteResult result = WriteWholeFile(path_, bytes, [&](const QString& newFile) {
        return readsAs(newFile, expected) ? FileStatus::Ok : FileStatus::Unreadable;
    });
    if (!result.ok()) {
        if (failed_)
            failed_(result.status);
        return;
    }
    // What the file holds now, as it was read back; sections_ has it as text.
    onDisk_ = bytes;
    values_ = std::move(expected);
    changed_.clear();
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
