// The setting page's decision table: for the chosen item and one channel,
// whether its row shows a settable value, a settable option, a command, or
// why the item cannot be set there. Decided by item number, model family,
// option flags, a few other items of the channel and its status words.
#pragma once

#include <cstdint>

namespace korvel {

struct DataModel;

enum class RowState {
    Value,               // V: value shown, change button enabled
    Unsettable,          // U m: reason m, change button disabled
    Closed,              // X: both buttons disabled, "Unsettable"
    Selection,           // S: option text shown, selection button enabled
    SelectionUnsettable, // SU m: reason m in the option label, button disabled
    Command,             // C: command button and lamp
    NoCommand,           // CH: command button and lamp hidden
};

struct RowDecision {
    RowState state = RowState::Closed;
    int reason = 0; // string id of U, SU and X; 0 otherwise
    bool operator==(const RowDecision&) const = default;
};

// What the table looks at of one channel. Option flag k counts as fitted
// when it holds "1" and as absent when it holds "0"; a flag never read is
// neither.
struct SettingRowFacts {
    int item = 0;   // SelItem
    int family = 0; // ModelType of the unit; 5 and above follow the common rules
    uint16_t flagsOne = 0;
    uint16_t flagsZero = 0;
    int p3 = 0, p4 = 0, p5 = 0, p6 = 0, p7 = 0, p35 = 0, p36 = 0, p55 = 0, p56 = 0, p73 = 0,
        p74 = 0;
    int inputType = 0; // item 68
    uint16_t status85 = 0;
    uint16_t statusA2 = 0;

    bool flag(int k) const { return (flagsOne >> k) & 1u; }
    bool flagIsZero(int k) const { return (flagsZero >> k) & 1u; }
    bool bit(int k) const { return (status85 >> k) & 1u; }
};

// The facts of channel ch of unit u for item `item` (indexes checked by the model).
SettingRowFacts settingRowFacts(const DataModel& model, int unit, int ch, int item);

RowDecision decideSettingRow(const SettingRowFacts& facts);

// The panel of a row state: 0 value, 1 selection, 2 command.
int panelOfState(RowState state);

// The panel that the item list's click shows for an item (0 also for no item).
int panelOfItem(int item);

// Command table of states C and CH: the button's caption and the lamp.
struct CommandLook {
    bool shown = false;
    int caption = 0;  // string id
    int32_t lamp = 0; // RGB value, red in the low byte
    bool operator==(const CommandLook&) const = default;
};
CommandLook commandLook(const SettingRowFacts& facts);

} // namespace korvel
