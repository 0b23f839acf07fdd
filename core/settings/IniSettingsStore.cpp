#include "core/settings/IniSettingsStore.h"

#include "core/MemoryFile.h"
#include "core/RegularFile.h"
#include "core/WholeFile.h"
#include "core/settings/AbandonedLock.h"
#include "core/settings/IniText.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <optional>
#include <utility>

namespace korvel {

namespace {

const QString Organisation = QStringLiteral("KORVEL MORWENT");
const QString Application = QStringLiteral("TQV-VKD01M_R103");

// How long a write waits for another writer's lock, which QSettings holds
// only while it reads and writes the file, and how long it pauses between
// its tries, doubling from the first.
constexpr int LockWaitMs = 5000;
constexpr int FirstLockPauseMs = 20;
constexpr int LongestLockPauseMs = 500;

// Every key that QSettings gives when asked for it, by the name it is asked
// by (IniFoldedKey), with its value; a key that stands in the file under
// another name and is never given is left out.
QMap<QString, QVariant> valuesAsAsked(const QSettings& file)
{
    QMap<QString, QVariant> values;
    for (const QString& name : file.allKeys()) {
        const QString key = IniFoldedKey(name);
        if (file.contains(key))
            values.insert(key, file.value(key));
    }
    return values;
}

// What QSettings reads in a file.
struct IniContents {
    QMap<QString, QVariant> values; // by full key, as asked
    IniSections texts;              // the same as text
    bool whole = true;              // read without a format error
};

// The bytes as QSettings reads them, a leading byte order mark aside; read
// in a copy, or in the file itself where no copy can be made. QSettings keeps
// what it read of a name for as long as the file's size and time stay, so the
// file itself, replaced by another program within the time's granularity,
// would read as it was; the copy never reads as one before it, and lies in
// memory, where a kill in the middle leaves nothing.
IniContents readContents(const QString& path, const QByteArray& bytes)
{
    IniContents contents;
    const QByteArray text = IniTextWithoutMark(bytes);
    if (text.isEmpty())
        return contents;
    const MemoryFile copy(text);
    const QSettings file(copy.fileName().isEmpty() ? path : copy.fileName(), QSettings::IniFormat);
    contents.values = valuesAsAsked(file);
    QHash<QString, QByteArray> raw;
    for (auto value = contents.values.cbegin(); value != contents.values.cend(); ++value) {
        const QString& name = value.key();
        // A hand-edited value with unquoted commas reads as a list; its
        // text is the one that stands in the file.
        const bool list = value->typeId() == QMetaType::QStringList;
        if (list && raw.isEmpty())
            raw = IniRawValues(text);
        const qsizetype slash = name.indexOf(u'/');
        contents.texts[slash < 0 ? QString() : name.left(slash)][name.mid(slash + 1)] =
            list ? QString::fromUtf8(raw.value(name)) : value->toString();
    }
    contents.whole = file.status() == QSettings::NoError; // known once every section was read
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

QByteArray serialized(const QVariant& value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << value;
    return bytes;
}

// A typed value of another program may hold NaN, which never equals itself:
// such values are the same when their bytes are.
bool sameValue(const QVariant& a, const QVariant& b)
{
    return a == b || serialized(a) == serialized(b);
}

// Whether QSettings reads the file without a format error and with the
// values expected, key by key as asked for.
bool readsAs(const QString& path, const QMap<QString, QVariant>& expected)
{
    const QSettings file(path, QSettings::IniFormat);
    const QMap<QString, QVariant> values = valuesAsAsked(file);
    if (file.status() != QSettings::NoError || values.size() != expected.size())
        return false;
    auto value = expected.cbegin();
    for (auto read = values.cbegin(); read != values.cend(); ++read, ++value) {
        if (read.key() != value.key() || !sameValue(read.value(), value.value()))
            return false;
    }
    return true;
}

// Whether the bytes may read as expected, tried in a copy; one that cannot
// be written tells nothing against them.
bool mayReadAs(const QByteArray& bytes, const QMap<QString, QVariant>& expected)
{
    const MemoryFile copy(bytes);
    return copy.fileName().isEmpty() || readsAs(copy.fileName(), expected);
}

// Whether a lock can ever be taken at `path`: a folder or a special file in
// its place stays (and the open of a FIFO would wait for a writer), and so
// does a link that leads to no file, which QLockFile neither takes nor finds
// old enough to clear.
FileStatus lockPlaceStatus(const QString& path)
{
    const QFileInfo place(path);
    if (place.isDir())
        return FileStatus::Folder;
    if (place.exists() && !place.isFile())
        return FileStatus::NotRegularFile;
    if (place.isSymLink() && !place.exists())
        return FileStatus::BrokenLink;
    return FileStatus::Ok;
}

// Takes the lock, waiting for another writer's. A lock that a killed writer
// left is cleared at once: QLockFile clears one that names a process that is
// gone, and one left empty is cleared here (the lock file, or the one that
// guards its removal, ".rmlock"). Whether it was taken; when not, the lock's
// error says why, LockFailedError when another writer held it all the time.
bool takeLock(QLockFile& lock)
{
    const QDeadlineTimer deadline(LockWaitMs);
    for (int pause = FirstLockPauseMs;; pause = std::min(2 * pause, LongestLockPauseMs)) {
        if (lock.tryLock(0) || lock.error() != QLockFile::LockFailedError)
            return lock.isLocked();
        if (RemoveAbandonedLock(lock.fileName()) || RemoveAbandonedLock(lock.fileName() + QStringLiteral(".rmlock")))
            continue;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(std::min<qint64>(pause, deadline.remainingTime()));
    }
}

// New files of replaces cut short by a kill, and reading copies of earlier
// builds, stay beside the file under the name a replace gives its new file.
// Under the lock no writer has one in hand, so none is of use to anyone;
// without it, one may be another writer's that is about to take the file's
// place.
void removeLeftoverCopies(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QFileInfo file(canonical.isEmpty() ? path : canonical);
    const QRegularExpression copyName(
        QStringLiteral("^\\.%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(file.fileName())));
    const QFileInfoList entries = file.dir().entryInfoList({u'.' + file.fileName() + QStringLiteral(".*")},
                                                           QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (copyName.match(entry.fileName()).hasMatch())
            QFile::remove(entry.filePath());
    }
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
    whole_ = contents.whole;
    for (auto section = changed_.cbegin(); section != changed_.cend(); ++section) {
        for (auto key = section->cbegin(); key != section->cend(); ++key)
            sections_[section.key()][key.key()] = key.value();
    }
}

void IniSettingsStore::write()
{
    // Told once the lock is free again, so that the one told may act on the
    // file at once.
    for (const FileStatus status : writeUnderLock()) {
        if (failed_)
            failed_(status);
    }
}

// The failures to tell, in their order.
QList<FileStatus> IniSettingsStore::writeUnderLock()
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // The lock that QSettings takes to write the file: the file is read again
    // under it, so that another writer's keys and these changes both stay.
    // A lock that cannot be made at all (a full or read-only disk) leaves the
    // write to fail with its own cause; one whose place is taken for good is
    // not waited for.
    const QString lockPath = path_ + QStringLiteral(".lock");
    if (const FileStatus place = lockPlaceStatus(lockPath); place != FileStatus::Ok)
        return {place};
    QLockFile lock(lockPath);
    if (!takeLock(lock) && lock.error() == QLockFile::LockFailedError)
        return {FileStatus::Failed};
    if (lock.isLocked())
        removeLeftoverCopies(path_);
    const std::optional<QByteArray> now = fileBytes(path_);
    if (now && *now != onDisk_)
        read(*now);
    // A line QSettings cannot read would stay as it stood, and so would the
    // format error: such a file is not written over.
    if (!now || !whole_)
        return {FileStatus::Unreadable};
    WriteResult result = writeChanges(*now);
    QList<FileStatus> failures;
    if (result.status == FileStatus::Unrepresentable) {
        // Said once: the changes that do not read back are dropped, and the
        // others go. Changes that read back one by one but not together
        // cannot be told apart, and go all.
        dropChangesThatDoNotReadBack(*now);
        failures.append(FileStatus::Unrepresentable);
        if (changed_.isEmpty())
            return failures;
        result = writeChanges(*now);
        if (result.status == FileStatus::Unrepresentable) {
            changed_.clear();
            return failures;
        }
    }
    if (!result.ok())
        failures.append(result.status);
    return failures;
}

// The file's values with the changes set over them.
QMap<QString, QVariant> IniSettingsStore::valuesWith(const IniSections& changes) const
{
    QMap<QString, QVariant> values = values_;
    for (auto section = changes.cbegin(); section != changes.cend(); ++section) {
        for (auto key = section->cbegin(); key != section->cend(); ++key)
            values.insert(IniFoldedKey(IniFullKey(section.key(), key.key())), key.value());
    }
    return values;
}

// Replaces the file, `now`, by one with the changes; Unrepresentable when
// QSettings would not read it back as expected.
WriteResult IniSettingsStore::writeChanges(const QByteArray& now)
{
    QMap<QString, QVariant> expected = valuesWith(changed_);
    const QByteArray bytes = IniTextWithChanges(now, changed_);
    const WriteResult result = WriteWholeFile(path_, bytes, [&](const QString& newFile) {
        return readsAs(newFile, expected) ? FileStatus::Ok : FileStatus::Unrepresentable;
    });
    if (result.ok()) {
        // What the file holds now, as it was read back; sections_ has it as text.
        onDisk_ = bytes;
        values_ = std::move(expected);
        changed_.clear();
    }
    return result;
}

// Each change is tried alone with the file, `now`.
void IniSettingsStore::dropChangesThatDoNotReadBack(const QByteArray& now)
{
    IniSections kept;
    for (auto section = changed_.cbegin(); section != changed_.cend(); ++section) {
        for (auto key = section->cbegin(); key != section->cend(); ++key) {
            const IniSections one{{section.key(), {{key.key(), key.value()}}}};
            if (mayReadAs(IniTextWithChanges(now, one), valuesWith(one)))
                kept[section.key()][key.key()] = key.value();
        }
    }
    changed_ = std::move(kept);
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
