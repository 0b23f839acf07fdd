// The one-channel page's rules: what each row of its item list shows, its
// CT groups, the alarm-reset buttons, the output state, the temperature unit
// and the demonstration output.
#pragma once

#include <QString>

namespace korvel {

struct DataModel;

enum class ItemShow {
    Value,           // the item's value text
    Dash,            // "----"
    FlagValue,       // the value when the flag is "1", else "----"
    ValueWhenP4Zero, // the value while item 4 is 0, else "----"
};

struct ItemRule {
    ItemShow show = ItemShow::Value;
    int flag = 0; // of FlagValue
    bool operator==(const ItemRule&) const = default;
};

// Row rule of item p (1..131) for a model family; families above 4 follow family 2.
ItemRule oneChannelItemRule(int item, int family);

// The text of row item p, item 0 being the model name (checked indexes);
// empty for a channel that did not answer at start.
QString oneChannelItemText(const DataModel& model, const class Strings& strings, int unit, int ch,
                           int item);

// String id of the temperature unit of an input type: 215, 216, or 0 (no text).
int temperatureUnitId(int inputType);

// The control output counts as on (string 318) or off (317).
bool controlOutputOn(int family, int p55);

// Demonstration mode's output 1: on when the SV text reads as a larger
// number than the PV text.
bool demoOutputOn(const QString& svText, const QString& pvText);

// The item whose value CT group n (0 or 1) shows: 134 + n on the model named
// exactly "PRW-13A", else 136 + n.
int ctValueItem(const QString& modelName, int n);

} // namespace korvel
