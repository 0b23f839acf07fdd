/*
 * Lets the user pick one option for an item of a whole unit. The constructor keeps the item
 * number, builds the frames and presets the one that fits the item; the OK handler stores the
 * checked index and queues the write.
 */
#include "entry/ui/Select2_Disp.h"

#include "core/DataModel.h"
#include "core/Services.h"
#include "entry/OptionFrames.h"
#include "entry/SettingEntry.h"
#include "entry/ui/OptionFrameBox.h"
#include "entry/ui/SelectLayout.h"

#include <QPushButton>

namespace korvel {

Select2_Disp::Select2_Disp(SettingEntry& entry, int unit, QWidget* parent)
    : QDialog(parent), entry_(entry), unit_(unit), item_(entry.model().SelItem)
{
    setObjectName(QStringLiteral("Select2_Disp"));
    const Strings& s = entry.strings();
    setWindowTitle(s.text(233_sid));
    SelectLayout layout(this);
    for (const OptionFrame& f : UnitOptionFrames(s))
        frames.push_back(layout.addFrame(f));
    // `frame` stays null for an item that has no frame, which is why the OK handler tests it.
    if (const auto index = UnitFrameIndex(item_)) {
        frame = frames[*index];
        frame->show();
        frame->select(OptionPreset(item_, -1, static_cast<int>(frame->options.size()),
                                   entry.model().Param(unit_, 0, item_)));
    }
    Command1 = layout.addButtons(s.text(46_sid), &Command2);
    connect(Command1, &QPushButton::clicked, this, &Select2_Disp::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Select2_Disp::Command2_Click);
}

void Select2_Disp::Command1_Click()
{
    DataModel& m = entry_.model();
    // QueueItemWrite takes no arguments, so the target kept since construction goes into the
    // model's selection fields first.
    m.SelUnit = static_cast<int16_t>(unit_);
    m.SelCh = 0;
    m.SelItem = static_cast<int16_t>(item_);
    if (frame) {
        const int index = frame->selected();
        // -1 means no button is checked; the stored value then stays as it was.
        if (index >= 0)
            m.Param(unit_, 0, item_) = static_cast<int16_t>(index);
        m.RereadAfterWrite = 0; // a unit item is never followed by a channel re-read
    }
    entry_.QueueItemWrite();
    accept();
}

void Select2_Disp::Command2_Click()
{
    reject();
}

} // namespace korvel
