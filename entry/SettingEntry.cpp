/*
 * Turns clicks into new raw values in the model and a request for the sequencer. A toggle handler
 * checks channel and state, writes Param and calls fileRequest at once. A change handler sets the
 * Sel fields and opens a dialog, whose OK ends in QueueItemWrite, which reads those fields back.
 * AllChWrite, flipped by Check1_Click, raises the request state from 4 to 6 for the setting page's
 * commands and for channel writes from QueueItemWrite, not for the one-channel page's toggles.
 */
#include "entry/SettingEntry.h"

#include "core/poll/CmdCode.h"
#include "core/DataModel.h"
#include "core/Services.h"
#include "core/settings/SettingsBurst.h"
#include "core/settings/SettingsKeys.h"
#include "core/text/ValueFormat.h"
#include "entry/EntryDialogs.h"
#include "transfer/DecimalPoint.h"

#include <algorithm>

namespace korvel {

namespace {

// A toggled item: 1 becomes 0, anything else 1.
int16_t toggled(int16_t v)
{
    return v == 1 ? 0 : 1;
}

// Bits of Status85. tb3_OUTOFF_Click refuses on either; Command_OUT_Click tests only the lock bit
// and takes auto-tuning from Param 3.
constexpr int StatusAtRunning = 0x800;
constexpr int StatusOutputLocked = 0x1000;

} // namespace

SettingEntry::SettingEntry(DataModel& model, SettingsStore& settings, const Strings& strings, View& view,
                           EntryDialogs& dialogs)
    : model_(model), settings_(settings), strings_(strings), view_(view), dialogs_(dialogs)
{
}

bool SettingEntry::Check1_Click()
{
    AllChWrite = AllChWrite == 0 ? -1 : 0;
    return AllChWrite != 0;
}

bool SettingEntry::validChannel(int u, int c) const
{
    // Units count from 0, channels from 1; channel 0, which holds the unit's own items, is refused
    // here.
    return u >= 0 && u < UnitCount && c >= 1 && c <= ChannelCount;
}

// There is one slot, so a second call before the sequencer has taken the first replaces it. The
// item also becomes SelItem, so a toggle of item 3 leaves the selection on item 3.
void SettingEntry::fileRequest(int u, int c, int item, int16_t state)
{
    DataModel& m = model_;
    m.ReqCode = CmdCode(item);
    m.ReqItem = static_cast<int16_t>(item);
    m.SelItem = static_cast<int16_t>(item);
    m.ReqUnit = static_cast<int16_t>(u);
    m.ReqCh = static_cast<int16_t>(c);
    m.SeqState = state;
}

bool SettingEntry::rowOffers(int u, int ch, int item, RowState state) const
{
    return model_.ChEnabled(u, ch) == -1 && decideSettingRow(settingRowFacts(model_, u, ch, item)).state == state;
}

// The dialog runs modally inside showNumericEntry, so the limits and the present value must be
// filled in before that call.
void SettingEntry::openNumericEntry(int u, int c, int item)
{
    SetEntryRange(model_, u, c, item, limits_);
    nowText_ = FormatChannelValue(model_, strings_, u, c, item);
    dialogs_.focusTabs();
    dialogs_.showNumericEntry();
}

void SettingEntry::Cmd_1ch_sv_Click(int u, int c)
{
    view_.beep();
    // A channel that did not answer at start is never written.
    if (!validChannel(u, c) || model_.Param(u, c, 3) == 1 || model_.ChEnabled(u, c) != -1)
        return;
    model_.SelItem = 1;
    model_.SelUnit = static_cast<int16_t>(u);
    model_.SelCh = static_cast<int16_t>(c);
    openNumericEntry(u, c, 1);
}

void SettingEntry::Cmd_AT_Click(int u, int c)
{
    view_.beep();
    if (!validChannel(u, c))
        return;
    const auto P = [&](int n) { return model_.Param(u, c, n); };
    // Families 1, 3 and 4 refuse while item 55 is 1; family 2 needs both 55 and 56 nonzero. The
    // same test holds for turning item 3 off as for turning it on.
    switch (model_.ModelType(u)) {
    case 1: case 3: case 4:
        if (P(55) == 1)
            return;
        break;
    case 2:
        if (P(56) == 0 || P(55) == 0)
            return;
        break;
    default:
        break;
    }
    model_.Param(u, c, 3) = toggled(P(3));
    fileRequest(u, c, 3, 4);
    dialogs_.focusTabs();
}

void SettingEntry::Cmd_Alm_Click(int index, int u, int c)
{
    view_.beep();
    if (!validChannel(u, c) || (index != 0 && index != 1))
        return;
    if (model_.Param(u, c, 55) == 0 || model_.Param(u, c, 3) == 1)
        return;
    // Buttons 0 and 1 store 1 and 2, the same mapping that OptionStoredValue uses for family 2's
    // item 81.
    model_.Param(u, c, 81) = static_cast<int16_t>(index + 1);
    fileRequest(u, c, 81, 4);
    dialogs_.focusTabs();
}

void SettingEntry::tb3_OUTOFF_Click(int u, int c)
{
    view_.beep();
    if (!validChannel(u, c) || (model_.Status85(u, c) & (StatusAtRunning | StatusOutputLocked)))
        return;
    model_.Param(u, c, 55) = toggled(model_.Param(u, c, 55));
    fileRequest(u, c, 55, 4);
    dialogs_.focusTabs();
}

void SettingEntry::Cmd_change_Click(int ch, int u)
{
    view_.beep();
    if (!validChannel(u, ch))
        return;
    // The selection moves to the clicked row even when the test below then refuses to open the
    // dialog.
    model_.SelUnit = static_cast<int16_t>(u);
    model_.SelCh = static_cast<int16_t>(ch);
    if (model_.Param(u, ch, 3) == 1 || !rowOffers(u, ch, model_.SelItem, RowState::Value))
        return;
    openNumericEntry(u, ch, model_.SelItem);
}

void SettingEntry::Cmd_change2_Click(int ch, int u)
{
    view_.beep();
    if (!validChannel(u, ch))
        return;
    model_.SelUnit = static_cast<int16_t>(u);
    model_.SelCh = static_cast<int16_t>(ch);
    if (!rowOffers(u, ch, model_.SelItem, RowState::Selection))
        return;
    // Auto-tuning on any channel of the unit refuses every row.
    for (int c = 1; c <= ChannelCount; ++c) {
        if (model_.Param(u, c, 3) == 1) {
            view_.messageBox(strings_.text(227_sid));
            return;
        }
    }
    dialogs_.focusTabs();
    dialogs_.showOptionSelection();
}

void SettingEntry::Command_OUT_Click(int ch, int u, int item)
{
    view_.beep();
    if (!validChannel(u, ch))
        return;
    model_.SelUnit = static_cast<int16_t>(u);
    model_.SelCh = static_cast<int16_t>(ch);
    model_.SelItem = static_cast<int16_t>(item);
    if (!rowOffers(u, ch, item, RowState::Command))
        return;
    const auto P = [&](int n) { return model_.Param(u, ch, n); };
    const int16_t state = AllChWrite != 0 ? 6 : 4;
    if (item == 3) {
        // With item 55 at 1 nothing is written or filed, but the focus still returns to the tabs.
        if (P(55) != 1) {
            model_.Param(u, ch, 3) = toggled(P(3));
            fileRequest(u, ch, 3, state);
        }
    } else {
        // The command panel serves items 3 and 55 only.
        if (P(3) == 1 || (model_.Status85(u, ch) & StatusOutputLocked))
            return;
        model_.Param(u, ch, 55) = toggled(P(55));
        fileRequest(u, ch, 55, state);
    }
    dialogs_.focusTabs();
}

void SettingEntry::Cmd_VKD_Click(int index, int u)
{
    // Channel 0 marks the unit's own items and sends QueueItemWrite down its unit branch. SelUnit
    // is not touched here; u goes to the dialog as an argument.
    model_.SelCh = 0;
    view_.beep();
    if (index < 1 || index > 11 || u < 0 || u >= UnitCount)
        return;
    model_.SelItem = static_cast<int16_t>(index);
    if (index == 6 || index == 7) {
        if (model_.Param(u, 0, 5) != 1)
            return; // the times count only with auto-start
        // Set before the modal call so that the pad starts on the hours.
        TimeFieldIsHours = -1;
        dialogs_.showTimeOfDay(u);
    } else {
        dialogs_.showUnitOption(u);
    }
    dialogs_.focusTabs();
}

void SettingEntry::QueueItemWrite()
{
    DataModel& m = model_;
    const int u = m.SelUnit;
    const int item = m.SelItem;
    if (u < 0 || u >= UnitCount || m.SelCh < 0 || m.SelCh > ChannelCount)
        return;
    if (m.ModelType(u) == 2 && item == 26) {
        // Family 2 leaves the decimal point to the program: kept per channel
        // number, shared by every family-2 unit, nothing sent. The file is
        // written once for all the channels.
        const SettingsBurst burst(settings_);
        // ChCountM1 is one less than the last channel to save: 3 saves channels 1 to 4, and
        // ChannelCount caps the loop.
        for (int ch = 1; ch <= std::min(m.ChCountM1(u) + 1, ChannelCount); ++ch) {
            settings_.set(SettingsSection, DecimalPointKey(ch), QString::number(m.DecimalPoint(u, ch)));
        }
        return;
    }
    if (item < 0 || item >= WireItemCount)
        return;
    if (m.SelCh == 0) {
        // A unit's own item goes to the unit alone and is never followed by
        // a channel re-read.
        m.RereadAfterWrite = 0;
        fileRequest(u, 0, item, 4);
        return;
    }
    fileRequest(u, m.SelCh, item, AllChWrite != 0 ? 6 : 4);
}

} // namespace korvel
