// The per-user settings store: an INI file in the user's configuration
// folder, "$XDG_CONFIG_HOME/KORVEL MORWENT/TQV-VKD01M_R103.ini" (~/.config
// when XDG_CONFIG_HOME is unset). Each section is a group of the file
// ("[TQV-VKD01M_R103]", "[Ports]"); keys may hold blanks, which the file
// escapes ("LogName 3" is stored as LogName%203).
#pragma once

#include "core/Services.h"

#include <QSettings>

namespace korvel {

class IniSettingsStore : public SettingsStore {
public:
    IniSettingsStore();
    // A store kept in the given file (tests, or another location).
    explicit IniSettingsStore(const QString& filePath);

    QString get(const QString& section, const QString& key, const QString& def) const override;
    // Written to the file at once, so that an immediate end keeps it; inside
    // a burst, when the burst ends. The file is replaced as a whole.
    void set(const QString& section, const QString& key, const QString& value) override;
    void beginBurst() override;
    void endBurst() override;

    QString filePath() const;
    // The file the program uses, from XDG_CONFIG_HOME as it is set now.
    static QString defaultFilePath();

private:
    mutable QSettings settings_;
    int burstDepth_ = 0;
};

} // namespace korvel
