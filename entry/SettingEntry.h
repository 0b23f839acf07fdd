// The setting entry's handlers: the command buttons of the one-channel and
// setting pages, the change buttons that open the entry dialogs, the
// "1 to 16 channel selection" mode, and QueueItemWrite, which turns a value
// that a dialog stored in Param into a write request for the sequencer.
//
// Nothing here talks to the serial line: a change is the new raw value in
// Param(unit, ch, item) plus the one-slot request record (SeqState, ReqUnit,
// ReqCh, ReqCode, the item), which the sequencer performs on its next tick.
// The window reads its lists and passes the unit and channel of each click.
// A click may come before the page has drawn the unit that its lists now
// name (the window takes input queued during an exchange in one go): every
// handler judges, and every dialog shows, the unit and channel that the
// click writes to, never what the page last drew.
#pragma once

#include "display/SettingRow.h"
#include "entry/EntryLimits.h"

#include <QString>
#include <cstdint>

namespace korvel {

struct DataModel;
class EntryDialogs;
class SettingsStore;
class Strings;
class View;

class SettingEntry {
public:
    SettingEntry(DataModel& model, SettingsStore& settings, const Strings& strings, View& view,
                 EntryDialogs& dialogs);

    // Check1: turns the mode over; true while it is on (the box's state).
    bool Check1_Click();
    bool allChannels() const { return AllChWrite != 0; }

    // One-channel page: unit u and channel c of its lists.
    void Cmd_1ch_sv_Click(int u, int c);
    void Cmd_AT_Click(int u, int c);
    void Cmd_Alm_Click(int index, int u, int c);
    void tb3_OUTOFF_Click(int u, int c);

    // Setting page: row `ch` of unit u; item is the one the item list shows
    // (3 or 55 for the command panel). Each acts only where the row of (u,
    // ch) offers its control: a channel that answered at start, and the
    // row state that the page gives the item there.
    void Cmd_change_Click(int ch, int u);
    void Cmd_change2_Click(int ch, int u);
    void Command_OUT_Click(int ch, int u, int item);

    // Unit setting page: button index 1..11 = unit item, of unit u, the unit
    // that page's list names. The dialog writes to u at OK. The start and
    // end times open only while u's auto-start (item 5) is 1.
    void Cmd_VKD_Click(int index, int u);

    // The hand-over of every entry dialog's OK, after it stored the value in
    // Param(SelUnit, SelCh, SelItem).
    void QueueItemWrite();

    // The numeric dialog's limits and texts, set by the change buttons from
    // the data of the channel edited.
    const EntryLimits& limits() const { return limits_; }
    const QString& nowText() const { return nowText_; }

    DataModel& model() { return model_; }
    const Strings& strings() const { return strings_; }
    View& view() { return view_; }

    // Which field of the time-of-day dialog the pad feeds: -1 hours.
    int16_t TimeFieldIsHours = 0;

private:
    bool validChannel(int u, int c) const;
    void fileRequest(int u, int c, int item, int16_t state);
    bool rowOffers(int u, int ch, int item, RowState state) const;
    void openNumericEntry(int u, int c, int item);

    DataModel& model_;
    SettingsStore& settings_;
    const Strings& strings_;
    View& view_;
    EntryDialogs& dialogs_;
    int16_t AllChWrite = 0; // -1 while "1 to 16 channel selection" is ticked
    EntryLimits limits_;
    QString nowText_;
};

} // namespace korvel
