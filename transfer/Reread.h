// The sequencer's re-reads of setting items 1 to 127: one channel (state 2)
// or every channel of one unit (state 3), after a key operation, the end of
// auto-tuning, the controller's own request, or a write that asks for one;
// and the read of the items that a write left unconfirmed.
//
// A read that its channel leaves unanswered on every attempt ends the read
// there: the channel has stopped answering, and the items not read are owed,
// to be read once it answers again, so that a silent channel does not hold
// the line for every item in turn.
#pragma once

#include "core/DataModel.h"
#include "core/RereadSteps.h"

#include <cstdint>

namespace korvel {

struct MonitorContext;

class Reread : public RereadSteps {
public:
    explicit Reread(MonitorContext& ctx);

    // Channel (ReqUnit, ReqCh) when its ChReread is -1; clears ChReread and
    // RereadAfterWrite. A unit or channel outside the configured ones reads
    // nothing and clears the flags.
    void ReadPara_setflg() override;
    // Every enabled channel of RereadUnit while its UnitReread is -1; clears
    // UnitReread and RereadAfterWrite.
    void ReadPara_allsetflg() override;
    // After the data clear of CurViewUnit: every enabled channel's status,
    // option and second status words, then items 1..191; the family-2
    // decimal points again from the settings store. Sets no flag. False when
    // it ended at a read left unanswered.
    bool Setdata_read2();
    // The items that (unit, ch) owes, ch 0 the unit itself, each read once,
    // beginning after the item where the last read ended, for about a second
    // at most: a channel that owes many items, after a data clear, does not
    // hold the poll of the others. A read lost ends it too. A channel item
    // that the channel's re-read does not take, and the decimal point that
    // the program keeps for family 2, are owed no more: nothing would read
    // them, and Param shows the value held already.
    bool readUnconfirmed(int16_t unit, int16_t ch) override;
    static constexpr int64_t UnconfirmedReadMs = 1000;

private:
    enum class Rules { Channel, Unit };
    bool configured(int u, int ch) const;
    // False in demonstration mode (panels 1 and 3 cleared); else clears the buffers.
    bool startRead();
    // False when the channel left a read unanswered; its items from there on are owed.
    bool readChannel(int16_t u, int16_t ch, Rules rules);
    bool takes(int16_t u, int16_t ch, int16_t i, Rules rules) const;
    void oweFrom(int16_t u, int16_t ch, int16_t first, Rules rules);
    // The words and items of a channel after its data clear; false as readChannel.
    bool readCleared(int16_t u, int16_t ch);
    // Item i read when the reader takes it; a stored reply settles it. An
    // item that the reader does not take is settled: no reader would. False
    // when the read went unanswered.
    bool readAgain(int16_t u, int16_t ch, int16_t i, bool takes);

    MonitorContext& ctx_;
    // Per unit and channel: the item where the next read of owed items begins.
    FixedArray<int16_t, Units, UnitAndChannels> resume_;
};

} // namespace korvel
