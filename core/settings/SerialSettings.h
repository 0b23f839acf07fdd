// The logic of the serial-settings dialog SubDisp_comm: the stored port,
// speed, retry and time-out choices, and what its OK and "Shut down" do. The
// dialog fills its lists from the texts here and shows the positions.
#pragma once

#include <QStringList>
#include <cstdint>

namespace korvel {

struct DataModel;
class SettingsStore;
class Strings;
class View;

// The dialog's choices that live beside the data model's RetryCount and
// TimeoutIndex. One object for the run, passed by reference.
struct SerialChoice {
    int16_t PortIndex = 0;  // 0..7: "COM1".."COM8"
    int16_t SpeedIndex = 0; // 0: "9600", 1: "19200"
    int16_t RetryIndex = 2; // RetryCount - 1, 0..4
};

class SerialSettings {
public:
    SerialSettings(DataModel& model, SerialChoice& choice, SettingsStore& settings);

    // The entries of Combo_Port, Combo_Speed, Combo_Retry and Combo1.
    static QStringList portTexts();
    static QStringList speedTexts();
    static QStringList retryTexts();
    static QStringList timeoutTexts();

    // Form_Load: "Port", "Speed", "Retry" and "Time_Count" from the store
    // (a value missing, not a number or outside its list reads as its
    // default) into PortIndex, SpeedIndex, RetryIndex, RetryCount and
    // TimeoutIndex: the stored settings are in force before OK.
    void load();

    // OK with the lists' positions and the demonstration box: the indexes,
    // RetryCount and DemoMode set, the four keys written. A position outside
    // its list keeps the value in force.
    void accept(int port, int speed, int retry, int timeout, bool demo);

    // Positions to select when the dialog shows.
    int portPosition() const;
    int speedPosition() const;
    int retryPosition() const;
    int timeoutPosition() const;

private:
    DataModel& model_;
    SerialChoice& choice_;
    SettingsStore& settings_;
};

// "Shut down" of the start dialogs: the message before the program ends.
void AnnounceShutDown(View& view, const Strings& strings);

} // namespace korvel
