// The sequencer's re-reads of setting items 1 to 127: one channel (state 2)
// or every channel of one unit (state 3), after a key operation, the end of
// auto-tuning, the controller's own request, or a write that asks for one.
#pragma once

#include "core/RereadSteps.h"

#include <cstdint>

namespace korvel {

struct MonitorContext;

class Reread : public RereadSteps {
public:
    explicit Reread(MonitorContext& ctx);

    // Channel (ReqUnit, ReqCh) when its ChReread is -1; clears ChReread and
    // RereadAfterWrite. The unit itself (ReqCh 0) reads its own items that a
    // write left unconfirmed. A unit or channel outside the configured ones
    // reads nothing and clears the flags.
    void ReadPara_setflg() override;
    // Every enabled channel of RereadUnit while its UnitReread is -1; clears
    // UnitReread and RereadAfterWrite.
    void ReadPara_allsetflg() override;
    // After the data clear of CurViewUnit: every enabled channel's status,
    // option and second status words, then items 1..191; the family-2
    // decimal points again from the settings store. Sets no flag.
    void Setdata_read2();

private:
    enum class Rules { Channel, Unit };
    bool configured(int u, int ch) const;
    // False in demonstration mode (panels 1 and 3 cleared); else clears the buffers.
    bool startRead();
    void readChannel(int16_t u, int16_t ch, Rules rules);
    void readUnconfirmedUnitItems(int16_t u);
    // Item i read when the reader takes it; settles it unless its reply was lost or garbled.
    void readAgain(int16_t u, int16_t ch, int16_t i, bool takes);

    MonitorContext& ctx_;
};

} // namespace korvel
