// The per-user settings store: an INI file in the user's configuration
// folder, "$XDG_CONFIG_HOME/KORVEL MORWENT/TQV-VKD01M_R103.ini" (~/.config
// when XDG_CONFIG_HOME is unset). Each section is a group of the file
// ("[TQV-VKD01M_R103]", "[Ports]"); keys may hold blanks, which the file
// escapes ("LogName 3" is stored as LogName%203).
//
// A write changes the lines of the keys this store set and adds the ones
// that are new; every other byte of the file stays, so the values of other
// QSettings programs keep their types and hand edits keep their form. The
// file is replaced as a whole (core/WholeFile.h), and only after the new one
// reads back through QSettings without a format error and with every key as
// expected. When another program (or a hand) changed the file meanwhile,
// its keys stay and this store's changes go over them; the file is read
// again, written and renamed under the lock that QSettings takes (the
// file's name and ".lock"), so two writers at once keep each other's keys.
// A write waits up to 5 s for another writer's lock; one that a killed
// writer left, naming a process that is gone or left empty as it was made
// (core/settings/AbandonedLock.h), is cleared at once. The new files of
// replaces that a kill cut short are removed only under the lock. A folder,
// a special file or a link that leads to no file in the lock's place fails
// each write at once with that cause. The bytes read are what
// QSettings parses, in a copy of their own (it keeps what it read of a
// file's name while size and time stay) that lies in memory, so that a
// program killed as it reads leaves no copy behind; keys compare as
// QSettings looks them up (IniFoldedKey).
// A write that fails is reported, once the lock is free again, and leaves
// the file as it was; the changes wait for the next write. A change that
// the file cannot be made to read back (tried alone) is reported once and
// dropped, and the others are written. A file that cannot be read in full
// (no permission, not a regular file, or a line that QSettings cannot read)
// is not written over; a leading byte order mark is no such line, and is
// dropped when the file is written.
//
// A value that QSettings reads as a list (a hand-edited path with a comma)
// reads here as the text that stands in the file.
#pragma once

#include "core/settings/IniText.h"
#include "core/Services.h"
#include "core/WriteResult.h"

#include <QList>
#include <QVariant>

namespace korvel {

class IniSettingsStore : public SettingsStore {
public:
    IniSettingsStore();
    // A store kept in the given file (tests, or another location).
    explicit IniSettingsStore(const QString& filePath);

    QString get(const QString& section, const QString& key, const QString& def) const override;
    // Written to the file at once, so that an immediate end keeps it; inside
    // a burst, when the burst ends.
    void set(const QString& section, const QString& key, const QString& value) override;
    void beginBurst() override;
    void endBurst() override;
    void setWriteFailureHandler(WriteFailureHandler handler) override;

    QString filePath() const { return path_; }
    // The file the program uses, from XDG_CONFIG_HOME as it is set now.
    static QString defaultFilePath();

private:
    void read(const QByteArray& bytes);
    void write();
    QList<FileStatus> writeUnderLock();
    QMap<QString, QVariant> valuesWith(const IniSections& changes) const;
    WriteResult writeChanges(const QByteArray& now);
    void dropChangesThatDoNotReadBack(const QByteArray& now);

    QString path_;
    QByteArray onDisk_;              // the file as this store last read or wrote it
    QMap<QString, QVariant> values_; // its keys as QSettings read them
    bool whole_ = true;              // QSettings read it without a format error
    IniSections sections_;           // its values as text, with the changes
    IniSections changed_;            // set since the last write that reached the file
    int burstDepth_ = 0;
    WriteFailureHandler failed_;
};

} // namespace korvel
