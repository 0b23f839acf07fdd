// The logic of the unit set-up dialog: the unit count, each unit's model and
// channel count, their settings keys, and the loading of the model files of
// the configured units. The dialog only shows and forwards.
#pragma once

#include "core/settings/SettingsKeys.h"

#include "core/DataModel.h"
#include "core/FileStatus.h"
#include "core/ProgramFolder.h"
#include "core/Services.h"

#include <QString>
#include <QStringList>
#include <array>

namespace korvel {

// What the dialog offers per unit: positions in its two lists.
struct UnitChoice {
    int modelType = 0; // position in the model list
    int chCountM1 = 0; // channel count - 1 (0..15)
};
using UnitChoices = std::array<UnitChoice, UnitCount>;

class UnitSetup {
public:
    UnitSetup(DataModel& model, SettingsStore& settings, const Strings& strings, View& view,
              ProgramFolder folder);

    // Dialog load: reads the model list into ModelList. When it is missing or
    // cannot be read the message has been shown and the result is false: the
    // program must end.
    bool loadModelList();
    const QStringList& modelNames() const { return names_; }

    // The stored choices, each inside its list (a position outside reads as 0).
    int storedMaxUnitIndex() const;
    UnitChoices storedChoices() const;

    // Unit-count change: MaxUnitIndex and the choices of all 95 units, stored.
    void changeUnitCount(int maxUnitIndex, const UnitChoices& choices);

    // OK: stores the configured units' choices and reads each one's model
    // file in order. When one is missing or cannot be read the message has
    // been shown, no further unit is read, and the result is false: the
    // program must end.
    bool confirm(int maxUnitIndex, const UnitChoices& choices);

    // The "Shut down" message.
    void announceShutDown();

private:
    // A file that is there but cannot be read is not called missing: the
    // message says so, with the cause where it is known.
    QString unreadableText(const QString& fileName, FileStatus status) const;
    int storedPosition(const QString& key, int count) const;
    void store(const QString& key, int value);
    void storeChoice(int unit, const UnitChoice& choice);
    int modelPosition(int position) const;
    int channelPosition(int position) const;

    DataModel& model_;
    SettingsStore& settings_;
    const Strings& strings_;
    View& view_;
    ProgramFolder folder_;
    QStringList names_;
};

} // namespace korvel
