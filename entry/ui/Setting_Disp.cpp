/*
 * Takes one number for a channel's item and stores it if the item's limits accept it. Pad and
 * keyboard both feed the same digit entry, and showEntry then copies its state to the hidden label
 * and the box. The unit, channel and item are copied at construction and used for display, storing
 * and the write. The limits and the present value's text come from the SettingEntry, so they must
 * be set before the dialog is built.
 */
#include "entry/ui/Setting_Disp.h"

#include "core/DataModel.h"
#include "core/Services.h"
#include "core/ui/ControlName.h"
#include "entry/NumericEntryText.h"
#include "entry/SettingEntry.h"
#include "entry/ui/EntryLayout.h"
#include "entry/ui/TenKeyBox.h"
#include "entry/ui/TenKeyPad.h"

#include <QLabel>

namespace korvel {

Setting_Disp::Setting_Disp(SettingEntry& entry, QWidget* parent)
    : QDialog(parent),
      entry_(entry),
      unit_(entry.model().SelUnit),
      ch_(entry.model().SelCh),
      item_(entry.model().SelItem),
      digits_(6, [this](const TenKeyEntry& e) {
          // The entry gets its box text from this function, which reads the members through
          // `this`; digits_ must therefore stay declared after unit_, ch_ and item_.
          return NumericEntryText(entry_.model(), entry_.limits(), unit_, ch_, item_, e);
      })
{
    setObjectName(QStringLiteral("Setting_Disp"));
    const Strings& s = entry.strings();
    EntryLayout layout(this);
    Label1 = layout.label("Label1", s.text(231_sid));
    Now_data = layout.value("Now_data", entry.nowText());
    Label2 = layout.label("Label2", s.text(232_sid));
    Limit_data = layout.value("Limit_data", entry.limits().rangeText);
    Disp_setdata = named<TenKeyBox>(this, "Disp_setdata");
    layout.addBox(Disp_setdata);
    change_data = named<QLabel>(this, "change_data");
    // Carries the raw digits only; it is in no layout and must stay hidden.
    change_data->hide();
    change_data->setEnabled(false);
    pad = layout.addPad(s.text(46_sid));
    setWindowTitle(s.text(230_sid));
    pad->setTabOrderAfter(Disp_setdata);

    connect(pad, &TenKeyPad::Ten_key_Click, this, &Setting_Disp::Ten_key_Click);
    connect(pad, &TenKeyPad::Command1_Click, this, &Setting_Disp::Command1_Click);
    connect(pad, &TenKeyPad::Command2_Click, this, &Setting_Disp::Command2_Click);
    connect(pad, &TenKeyPad::Command3_Click, this, &Setting_Disp::Command3_Click);
    connect(pad, &TenKeyPad::Command4_Click, this, &Setting_Disp::Command4_Click);
    connect(Disp_setdata, &TenKeyBox::keyTyped, this, &Setting_Disp::Disp_setdata_KeyPress);
    Disp_setdata->setFocus();
}

void Setting_Disp::showEntry()
{
    change_data->setText(digits_.digits());
    Disp_setdata->showText(digits_.boxText());
}

// Drops the whole entry after the message, so the user starts again from an empty one with the
// focus back in the box.
void Setting_Disp::rejectEntry(int messageId)
{
    entry_.view().messageBox(entry_.strings().text(messageId));
    digits_.clear();
    showEntry();
    Disp_setdata->setFocus();
}

void Setting_Disp::Ten_key_Click(int index)
{
    digits_.digit(index);
    showEntry();
}

void Setting_Disp::Disp_setdata_KeyPress(QChar c)
{
    // Enter takes the same path as the pad's OK, which may close the dialog; other results only
    // repaint.
    if (digits_.key(c) == TenKeyEntry::Key::Ok) {
        Command3_Click();
        return;
    }
    showEntry();
}

void Setting_Disp::Command1_Click()
{
    const EntryLimits& limits = entry_.limits();
    // The sign key consults the item's own limits; a refusal clears the entry, just as a value out
    // of range does at OK.
    if (!digits_.plusMinus([&](long long v) { return limits.accepts(item_, v); })) {
        rejectEntry(229_sid);
        return;
    }
    showEntry();
}

void Setting_Disp::Command2_Click()
{
    digits_.clear();
    showEntry();
    Disp_setdata->setFocus();
}

void Setting_Disp::Command3_Click()
{
    // Unlike the time entry, an empty box does not count as 0: nothing is stored and the dialog
    // stays open.
    if (Disp_setdata->text().isEmpty()) {
        entry_.view().messageBox(entry_.strings().text(559_sid));
        entry_.view().beep();
        Disp_setdata->setFocus();
        return;
    }
    const long long v = digits_.value();
    // The test comes before any change to the model, so a refused value leaves Param and the flags
    // untouched.
    if (!entry_.limits().accepts(item_, v)) {
        rejectEntry(229_sid);
        return;
    }
    entry_.view().beep();
    DataModel& m = entry_.model();
    m.Param(unit_, ch_, item_) = static_cast<int16_t>(v); // the limits keep v within 16 bits
    if (item_ == 24 || item_ == 25) {
        // The input range changed: the whole channel is read again.
        m.RereadAfterWrite = -1;
        m.ChReread(unit_, ch_) = -1;
    }
    // The selection must name the same cell that was stored above, since the write is queued
    // without arguments.
    m.SelUnit = static_cast<int16_t>(unit_);
    m.SelCh = static_cast<int16_t>(ch_);
    m.SelItem = static_cast<int16_t>(item_);
    entry_.QueueItemWrite();
    accept();
}

void Setting_Disp::Command4_Click()
{
    reject();
}

} // namespace korvel
