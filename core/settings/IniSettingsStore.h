// The per-user settings store: an INI file in the user's configuration
// folder, "$XDG_CONFIG_HOME/KORVEL MORWENT/TQV-VKD01M_R103.ini" (~/.config
// when XDG_CONFIG_HOME is unset). Each section is a group of the file
// ("[TQV-VKD01M_R103]", "[Ports]"); keys may hold blanks, which the file
// escapes ("LogName 3" is stored as LogName%203).
//
// The store keeps the file's values and replaces the file as a whole on each
// write (core/WholeFile.h). When another program (or a hand) changed the file
// meanwhile, its keys stay and this store's changes go over them. A write
// that fails, on a full disk above all, leaves the file as it was and is
// reported; the changes wait for the next write.
#pragma once

#include "core/settings/IniText.h"
#include "core/Services.h"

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
    void write();

    QString path_;
    QByteArray onDisk_; // the file as this store last read or wrote it
    IniSections sections_;
    IniSections changed_; // set since the last write that reached the file
    int burstDepth_ = 0;
    WriteFailureHandler failed_;
};

} // namespace korvel
