/*
 * Lets the user pick one option for an item of one channel. The constructor copies unit, channel
 * and item from the model's selection, and the dialog works on these copies until OK puts them
 * back for the write. The family found from the unit decides which frames exist, which one is
 * shown and how a button index becomes a stored value.
 */
#include "entry/ui/Select_Disp.h"

#include "core/DataModel.h"
#include "core/Services.h"
#include "core/ui/ControlName.h"
#include "entry/OptionFrames.h"
#include "entry/SettingEntry.h"
#include "entry/ui/OptionFrameBox.h"
#include "entry/ui/SelectLayout.h"

#include <QPushButton>

namespace korvel {

// family_ is looked up with unit_, so unit_ must stay declared before it in the class.
Select_Disp::Select_Disp(SettingEntry& entry, QWidget* parent)
    : QDialog(parent),
      entry_(entry),
      unit_(entry.model().SelUnit),
      ch_(entry.model().SelCh),
      item_(entry.model().SelItem),
      family_(entry.model().ModelType(unit_))
{
    setObjectName(QStringLiteral("Select_Disp"));
    const Strings& s = entry.strings();
    setWindowTitle(s.text(233_sid));
    SelectLayout layout(this);
    for (const OptionFrame& f : ControllerOptionFrames(s, family_))
        frames.push_back(layout.addFrame(f));
    if (const auto index = ControllerFrameIndex(item_, family_)) {
        // The index counts frames in table order, so the loop above must keep each frame, shown or
        // not.
        frame = frames[*index];
        frame->show();
        frame->select(OptionPreset(item_, family_, static_cast<int>(frame->options.size()),
                                   entry.model().Param(unit_, ch_, item_)));
    }
    Command1 = layout.addButtons(s.text(46_sid), &Command2);
    connect(Command1, &QPushButton::clicked, this, &Select_Disp::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Select_Disp::Command2_Click);
}

void Select_Disp::Command1_Click()
{
    entry_.view().beep();
    DataModel& m = entry_.model();
    if (frame) {
        const int index = frame->selected();
        if (index >= 0) {
            // What is stored depends on item and family, so the index is converted; the decimal
            // point below takes the plain index.
            m.Param(unit_, ch_, item_) = static_cast<int16_t>(OptionStoredValue(item_, family_, index));
            if (item_ == 26)
                m.DecimalPoint(unit_, ch_) = static_cast<int16_t>(index);
        }
    }
    switch (item_) {
    case 35: case 36: case 73: case 74: case 68:
        // Alarm and input types move other items' ranges: read the channel again.
        m.RereadAfterWrite = -1;
        // The mark is kept per unit and channel, beside the common flag, and both are set before
        // the write is queued.
        m.ChReread(unit_, ch_) = -1;
        break;
    default:
        break;
    }
    m.SelUnit = static_cast<int16_t>(unit_);
    m.SelCh = static_cast<int16_t>(ch_);
    m.SelItem = static_cast<int16_t>(item_);
    entry_.QueueItemWrite();
    accept();
}

void Select_Disp::Command2_Click()
{
    reject();
}

} // namespace korvel
