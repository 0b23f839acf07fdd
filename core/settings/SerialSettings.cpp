/*
 * Moves the dialog's list positions between the settings store, the shared choice object and the
 * data model. Loading fills the choice and the model from the store; accepting OK updates them
 * first and then writes them back. What is stored is a position, not the text shown at it. The
 * retry position also determines the model's retry count, so both paths set the two together.
 */
#include "core/settings/SerialSettings.h"

#include "core/DataModel.h"
#include "core/Services.h"
#include "core/settings/SettingNumber.h"
#include "core/settings/SettingsBurst.h"
#include "core/settings/SettingsKeys.h"

namespace korvel {

namespace {

const QString KeyPort = QStringLiteral("Port");
const QString KeySpeed = QStringLiteral("Speed");
const QString KeyRetry = QStringLiteral("Retry");
const QString KeyTimeout = QStringLiteral("Time_Count");

// These are positions in the lists, not values: retry 2 selects "3" and time-out 2 selects "300".
constexpr int PortDefault = 0;
constexpr int SpeedDefault = 0;
constexpr int RetryDefault = 2;
constexpr int TimeoutDefault = 2;

bool inList(int position, const QStringList& list)
{
    // A position of -1, which Qt gives for a list without a selection, fails here too.
    return position >= 0 && position < list.size();
}

} // namespace

SerialSettings::SerialSettings(DataModel& model, SerialChoice& choice, SettingsStore& settings)
    : model_(model), choice_(choice), settings_(settings)
{
}

QStringList SerialSettings::portTexts()
{
    return {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"};
}

QStringList SerialSettings::speedTexts()
{
    return {"9600", "19200"};
}

QStringList SerialSettings::retryTexts()
{
    return {"1", "2", "3", "4", "5"};
}

QStringList SerialSettings::timeoutTexts()
{
    // Stored positions index this list, so inserting or removing an entry before the end changes
    // what settings already stored mean.
    return {"100", "200", "300", "400", "500", "600", "700",
            "800", "900", "1000", "1500", "2000", "3000", "4000"};
}

void SerialSettings::load()
{
    choice_.PortIndex = int16_t(SettingNumber(settings_, KeyPort, PortDefault, 0, int(portTexts().size()) - 1));
    choice_.SpeedIndex = int16_t(SettingNumber(settings_, KeySpeed, SpeedDefault, 0, int(speedTexts().size()) - 1));
    choice_.RetryIndex = int16_t(SettingNumber(settings_, KeyRetry, RetryDefault, 0, int(retryTexts().size()) - 1));
    model_.RetryCount = int16_t(choice_.RetryIndex + 1);
    model_.TimeoutIndex =
        int16_t(SettingNumber(settings_, KeyTimeout, TimeoutDefault, 0, int(timeoutTexts().size()) - 1));
}

void SerialSettings::accept(int port, int speed, int retry, int timeout, bool demo)
{
    // The check comes before the narrowing to 16 bits, where 65536 would turn into the valid
    // position 0.
    if (inList(port, portTexts()))
        choice_.PortIndex = int16_t(port);
    if (inList(speed, speedTexts()))
        choice_.SpeedIndex = int16_t(speed);
    if (inList(retry, retryTexts()))
        choice_.RetryIndex = int16_t(retry);
    if (inList(timeout, timeoutTexts()))
        model_.TimeoutIndex = int16_t(timeout);
    // Taken from the position in force, so a refused retry still leaves count and position in
    // agreement.
    model_.RetryCount = int16_t(choice_.RetryIndex + 1);

    // Lives to the end of the function, so the four writes below share one burst.
    const SettingsBurst burst(settings_);
    settings_.set(SettingsSection, KeyPort, QString::number(choice_.PortIndex));
    settings_.set(SettingsSection, KeySpeed, QString::number(choice_.SpeedIndex));
    settings_.set(SettingsSection, KeyRetry, QString::number(choice_.RetryIndex));
    settings_.set(SettingsSection, KeyTimeout, QString::number(model_.TimeoutIndex));
    // Held in the model only; load() does not restore it.
    model_.DemoMode = demo ? -1 : 0;
}

int SerialSettings::portPosition() const
{
    return choice_.PortIndex;
}

int SerialSettings::speedPosition() const
{
    return choice_.SpeedIndex;
}

int SerialSettings::retryPosition() const
{
    return choice_.RetryIndex;
}

int SerialSettings::timeoutPosition() const
{
    return model_.TimeoutIndex;
}

void AnnounceShutDown(View& view, const Strings& strings)
{
    // Only shows the message; ending the program is left to the caller.
    view.messageBox(strings.text(22_sid), View::Buttons::Ok, View::Icon::None, strings.text(1_sid));
}

} // namespace korvel
