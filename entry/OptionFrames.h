// The option frames of the two selection dialogs: which frame serves an item
// (by item and controller family), its caption and option captions, and how
// an item's raw value maps to a selected option and back. The raw value of
// an enumerated item is the index of its option, with the exceptions that
// OptionPreset and OptionStoredValue name.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace korvel {

class Strings;

struct OptionFrame {
    QString frameName;   // objectName of the frame, e.g. "Select_alarm"
    QString optionName;  // array name of its buttons, e.g. "Option_alarm"
    QString caption;
    QStringList options; // option captions, index 0 first
    std::vector<bool> visible; // per option; hidden buttons still count
    int rows = 0;        // options per column
};

// The frames of the controller option dialog (Select_Disp), in layout
// order; the captions that depend on the family follow `family`.
std::vector<OptionFrame> ControllerOptionFrames(const Strings& strings, int family);
// Index into ControllerOptionFrames of the frame that serves item `item`
// of a unit of `family`; nullopt when the item has none.
std::optional<int> ControllerFrameIndex(int item, int family);

// The frames of the unit logging option dialog (Select2_Disp), and the
// frame of unit item 1..11 (none for 6, 7 and other items).
std::vector<OptionFrame> UnitOptionFrames(const Strings& strings);
std::optional<int> UnitFrameIndex(int item);

// The option selected when the dialog opens for raw value v, or -1 (none):
// v's own option when the frame has it; family 2's item 81 selects option
// 0 for 1 and option 1 for 2.
int OptionPreset(int item, int family, int optionCount, int v);
// The raw value that OK stores for the selected option `index`: the index,
// except family 2's item 18 (options 0..2 store 0) and item 81 (index + 1,
// so that no option stores 0, "no reset").
int OptionStoredValue(int item, int family, int index);

// The caption of input type t (0..35) in the input-type frame: range text,
// temperature unit and type, by family.
QString InputTypeCaption(const Strings& strings, int family, int t);

} // namespace korvel
