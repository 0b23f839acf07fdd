// The monitor's shared state: one object that lives for the whole run and is
// passed by reference to every part of the program. Sizes are fixed: 95 units,
// channel columns 0..16 (0 = the unit itself), 384 items.
//
// Controller values are stored raw, as the controller sends them (signed
// 16-bit). Flags held in 16-bit words are -1 for true and 0 for false.
// Every array is indexed in its own declared range, e.g. MV1(u, ch) with
// ch 1..16; an index outside it throws std::out_of_range.
#pragma once

#include "core/FixedArray.h"
#include "core/UnconfirmedItems.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>

namespace korvel {

inline constexpr int UnitCount = 95;     // units 0..94
inline constexpr int ChannelCount = 16;  // channels 1..16
inline constexpr int ItemCount = 384;    // items 0..383
inline constexpr int WireItemCount = 192; // items 0..191 have a wire code
inline constexpr int ModelListMax = 20;  // lines of TypeFile.dat used
inline constexpr int OptionFlagCount = 16;

inline constexpr IndexRange Units{0, UnitCount - 1};
inline constexpr IndexRange Channels{1, ChannelCount};     // channels only
inline constexpr IndexRange UnitAndChannels{0, ChannelCount}; // 0 = the unit
inline constexpr IndexRange Items{0, ItemCount - 1};
inline constexpr IndexRange SettingItems{1, 127}; // the controller's setting items
inline constexpr IndexRange ModelRows{0, ItemCount - 1};
inline constexpr IndexRange Models{0, ModelListMax - 1};
inline constexpr IndexRange OptionFlags{0, OptionFlagCount - 1};

// Raw value per unit x channel (1..16).
using ChannelWords = FixedArray<int16_t, Units, Channels>;
// Per-unit text table of the model file, rows 0..383 (see below).
using ModelTable = FixedArray<QString, Units, ModelRows>;

struct DataModel {
    // ---- Controller values, raw, all 0 at start --------------------------
    // Parameter image: every item that has no array of its own; the entry
    // dialogs stage a new value here before it is written. (u, 0..16, 0..383)
    FixedArray<int16_t, Units, UnitAndChannels, Items> Param;
    // Items 1..127 of Param as the controller last sent or took them: where
    // a write goes unconfirmed, Param shows this again instead of the value
    // entered. Every writer of Param but the staging of a write keeps it.
    FixedArray<int16_t, Units, UnitAndChannels, SettingItems> ControllerParam;
    FixedArray<int16_t, Units, UnitAndChannels> PV; // item 128; column 0: unit's CF-card usage (0.1 %)
    ChannelWords MV1;      // item 129, main output, 0.1 %
    ChannelWords MV2;      // item 130, cooling output, 0.1 %
    ChannelWords Item83;   // item 131, stored, never shown
    ChannelWords Status85; // item 133, status word (alarm, scale, AT, output bits)
    ChannelWords CT1_T4;   // item 134, CT input 1 of family 4
    ChannelWords CT2_T4;   // item 135, CT input 2 of family 4
    ChannelWords CT1_T2;   // item 136, CT input 1 of family 2
    ChannelWords CT2_T2;   // item 137, CT input 2 of family 2
    ChannelWords OptionA1; // item 161, option word
    ChannelWords StatusA2; // item 162, second status word
    // Per-option flags unpacked from OptionA1: "1" fitted, "0" not, empty
    // until the first option word. (u, ch 1..16, flag 0..15)
    FixedArray<QString, Units, Channels, OptionFlags> OptionFlag;
    // Decimal point 0..3 that the program keeps itself for family-2 channels.
    ChannelWords DecimalPoint;

    // ---- Presence and communication state --------------------------------
    FixedArray<int16_t, Units> UnitPresent; // -1: unit answered the probe
    ChannelWords ChEnabled;   // -1: channel answered the start-up probe
    ChannelWords ChCommError; // -1: channel in communication error
    // -1 once a PV of the channel has been stored (read from its unit, or
    // set by the demonstration). Until then PV holds no reading, only its 0
    // of the start; a later error or restart does not clear it.
    ChannelWords PvReceived;
    int16_t CommErrFlag = 0;  // -1: last exchange unanswered
    // Items of the unit (channel 0) or channel that Param holds as entered,
    // unconfirmed by the controller; read again once it answers.
    UnconfirmedItems<Units, UnitAndChannels> Unconfirmed;

    // ---- Request mailbox (one slot; the last writer wins) ----------------
    int16_t SeqState = 0;      // step the sequencer runs on its next tick (0..7)
    int16_t ReqUnit = 0;       // 0..94
    int16_t ReqCh = 0;         // 1..16, or 0 = the unit itself
    std::string ReqCode;       // wire code of the item of a one-item write
    // Item of a one-item write (states 4 and 6): its Param value is sent and
    // read back into it. Filed together with ReqCode (= CmdCode(ReqItem)), so
    // that a change of SelItem before the tick cannot send another item.
    int16_t ReqItem = 0;
    int16_t SelItem = 1;       // item of the current edit / setting page
    int16_t RereadAfterWrite = 0;
    ChannelWords ChReread;                // -1: re-read the channel's items
    FixedArray<int16_t, Units> UnitReread; // -1: re-read every channel of the unit
    int16_t RereadUnit = 0;

    // ---- Edit context ------------------------------------------------------
    int16_t SelUnit = 0; // unit of the item being edited
    int16_t SelCh = 0;   // channel 1..16, or 0 for the unit itself

    // ---- Communication settings ------------------------------------------
    int16_t DemoMode = 0;     // -1: no serial traffic, simulated values
    int16_t RetryCount = 1;   // attempts per exchange, 1..5
    int16_t TimeoutIndex = 0; // 0..13 (100 ms .. 4000 ms)

    // ---- Exchange addressing (the exchange under way) --------------------
    std::string AddrChar;    // code unit + 32
    std::string SubAddrChar; // code channel + 32, or a blank for the unit

    // ---- View state ------------------------------------------------------
    int16_t CurViewUnit = 0; // unit of the main and one-channel pages
    int16_t DispRefresh = 0; // -1: rebuild of the unit-dependent lists pending

    // ---- Unit configuration (chosen in the set-up dialog) ----------------
    int16_t MaxUnitIndex = 0;                    // configured units - 1 (0..94)
    FixedArray<int16_t, Units> ModelType;        // position in ModelList (0..19); 0..4 = the five families
    FixedArray<QString, Units> ModelName;        // the model's name as in ModelList
    FixedArray<int16_t, Units> ChCountM1;        // channel count - 1 (0..15)
    FixedArray<QString, Models> ModelList;       // lines of TypeFile.dat (0..19)

    // ---- Model tables: one copy per unit, from "<ModelName>.dat" ---------
    // Index (unit 0..94, row 0..383); rows 0..191 are filled from the file,
    // rows 192..383 stay empty. Texts are the file's fixed columns, untrimmed,
    // from the half of the running language (ItemDefault: always the first).
    ModelTable ItemValid;     // row = item: "1" when the model has the item (compare the number with 1)
    ModelTable ItemLabel;     // row = item: 3 characters; rows 2..13 caption status bits 2..13, "   " hides the lamp
    ModelTable TypeRangeLow;  // row = input type (item 68 value) 0..35: low end of its range, 6 characters
    ModelTable TypeRangeHigh; // row = input type 0..35: high end of its range, 6 characters
    ModelTable ItemDefault;   // row = item: default raw value (demonstration mode), 6 characters
    ModelTable ItemName;      // row = item: display name of the item

    // ---- Channel names and alarm colours ---------------------------------
    FixedArray<QString, Units, Channels> ChannelName;     // from ChName.dat
    FixedArray<QString, Units, Channels> ChannelNameEdit; // edit copy of the name dialog
    // Each name's bytes in ChName.dat: a name not edited is written back as
    // it was read, even where the code page cannot hold what they decode to.
    FixedArray<QByteArray, Units, Channels> ChannelNameFileBytes;
    // Each name's whole line as read, without its line end; empty for a
    // default name. A name not edited writes its line back as it stood.
    FixedArray<QByteArray, Units, Channels> ChannelNameFileLine;
    int32_t AlarmColor1 = 255; // RGB, red in the low byte
    int32_t AlarmColor2 = 255;
    int32_t AlarmColor3 = 255;
    int32_t AlarmColor4 = 255;
};

// Param(u, ch, item) := v, a value that the controller holds; for items
// 1..127 ControllerParam too. Indexes outside Param's ranges store nothing.
inline void HoldControllerValue(DataModel& m, int u, int ch, int item, int16_t v)
{
    if (!decltype(m.Param)::contains(u, ch, item))
        return;
    m.Param(u, ch, item) = v;
    if (decltype(m.ControllerParam)::contains(u, ch, item))
        m.ControllerParam(u, ch, item) = v;
}

// A value entered for (u, ch, item) that the controller did not take, or
// not yet: Param shows the controller's last value again.
inline void ShowControllerValue(DataModel& m, int u, int ch, int item)
{
    if (decltype(m.ControllerParam)::contains(u, ch, item))
        m.Param(u, ch, item) = m.ControllerParam(u, ch, item);
}

} // namespace korvel
