/*
 * Carries the set-up choices between the settings and the data model, and loads the model files
 * they name. loadModelList must succeed first, because the names it keeps bound the model
 * positions read and stored later. changeUnitCount stores the choices of all units; confirm stores
 * only those up to MaxUnitIndex and reads each model file as it goes, so a failure midway leaves
 * the earlier units stored and loaded.
 */
#include "core/setup/UnitSetup.h"

#include "core/setup/ModelFiles.h"
#include "core/settings/SettingNumber.h"
#include "core/settings/SettingsBurst.h"
#include "core/text/WriteFailureText.h"

#include <utility>

namespace korvel {

namespace {

const QString UnitCountKey = QStringLiteral("VKD_No");

QString modelTypeKey(int unit)
{
    return QStringLiteral("CONTROL_Type%1").arg(unit);
}

QString channelCountKey(int unit)
{
    return QStringLiteral("VKD_Control%1").arg(unit);
}

} // namespace

UnitSetup::UnitSetup(DataModel& model, SettingsStore& settings, const Strings& strings, View& view,
                     ProgramFolder folder)
    : model_(model), settings_(settings), strings_(strings), view_(view),
      folder_(std::move(folder))
{
}

QString UnitSetup::unreadableText(const QString& fileName, FileStatus status) const
{
    return WithCause(strings_.text(684_sid) + fileName + strings_.text(956_sid), NotAFileCause(strings_, status))
           + u'\n' + strings_.text(683_sid);
}

bool UnitSetup::loadModelList()
{
    const ReadResult names = ReadModelList(folder_, strings_.language());
    if (names.status == FileStatus::NotFound) {
        view_.messageBox(strings_.text(681_sid) + strings_.text(683_sid));
        return false;
    }
    if (!names.ok()) {
        view_.messageBox(unreadableText(ModelListFileName, names.status));
        return false;
    }
    // Reached only after a good read, so a failure keeps the earlier names and ModelList.
    names_ = names.lines;
    // Slots beyond the last name are emptied, so no name of a longer list stays behind.
    for (int k = Models.low; k <= Models.high; ++k)
        model_.ModelList(k) = k < names_.size() ? names_.at(k) : QString();
    return true;
}

int UnitSetup::storedPosition(const QString& key, int count) const
{
    return SettingNumber(settings_, key, 0, 0, count - 1);
}

int UnitSetup::storedMaxUnitIndex() const
{
    // The stored number is the highest unit index, not the count: 0 means one unit.
    return storedPosition(UnitCountKey, UnitCount);
}

UnitChoices UnitSetup::storedChoices() const
{
    UnitChoices choices;
    for (int i = 0; i < UnitCount; ++i) {
        choices[i].modelType = storedPosition(modelTypeKey(i), int(names_.size()));
        choices[i].chCountM1 = storedPosition(channelCountKey(i), ChannelCount);
    }
    return choices;
}

void UnitSetup::store(const QString& key, int value)
{
    settings_.set(SettingsSection, key, QString::number(value));
}

int UnitSetup::modelPosition(int position) const
{
    // A position outside the list becomes 0 instead of the nearest end: with 5 names, 5 gives 0,
    // not 4. An empty list also gives 0, so a caller still has to check before indexing names_.
    return position >= 0 && position < names_.size() ? position : 0;
}

int UnitSetup::channelPosition(int position) const
{
    return position >= 0 && position < ChannelCount ? position : 0;
}

void UnitSetup::storeChoice(int unit, const UnitChoice& choice)
{
    // The range check comes before the narrowing to int16_t. The setting is then written from the
    // model's value, so both hold the corrected position.
    model_.ModelType(unit) = int16_t(modelPosition(choice.modelType));
    store(modelTypeKey(unit), model_.ModelType(unit));
    model_.ChCountM1(unit) = int16_t(channelPosition(choice.chCountM1));
    store(channelCountKey(unit), model_.ChCountM1(unit));
}

void UnitSetup::changeUnitCount(int maxUnitIndex, const UnitChoices& choices)
{
    // Lives until the function returns and so spans all the store() calls below.
    const SettingsBurst burst(settings_);
    model_.MaxUnitIndex = int16_t(Units.contains(maxUnitIndex) ? maxUnitIndex : 0);
    store(UnitCountKey, model_.MaxUnitIndex);
    // Units above the new maximum are stored too, so their choices survive a lower unit count.
    for (int i = 0; i < UnitCount; ++i)
        storeChoice(i, choices[i]);
}

bool UnitSetup::confirm(int maxUnitIndex, const UnitChoices& choices)
{
    const SettingsBurst burst(settings_);
    model_.MaxUnitIndex = int16_t(Units.contains(maxUnitIndex) ? maxUnitIndex : 0);
    store(UnitCountKey, model_.MaxUnitIndex);
    const ModelHalf half = ModelHalfFor(strings_);
    for (int i = 0; i <= model_.MaxUnitIndex; ++i) {
        // Stored before the file is read: a unit whose model file fails has its choice in the
        // settings already.
        storeChoice(i, choices[i]);
        const int type = model_.ModelType(i);
        // The position is 0 even when there are no names; the name is then empty and the file
        // looked for is ".dat".
        model_.ModelName(i) = type < names_.size() ? names_.at(type) : QString();
        const FileStatus read = ReadModelFile(model_, i, folder_, model_.ModelName(i), strings_.language(), half);
        if (read == FileStatus::NotFound) {
            view_.messageBox(strings_.text(684_sid) + ModelFileName(model_.ModelName(i))
                             + strings_.text(686_sid) + strings_.text(683_sid));
            return false;
        }
        if (read != FileStatus::Ok) {
            view_.messageBox(unreadableText(ModelFileName(model_.ModelName(i)), read));
            return false;
        }
    }
    return true;
}

void UnitSetup::announceShutDown()
{
    view_.messageBox(strings_.text(22_sid));
}

} // namespace korvel
