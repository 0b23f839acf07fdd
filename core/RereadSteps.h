// The re-reads that the sequencer runs in its states 2 and 3, and the read
// of the items that a write left unconfirmed, which its poll step runs.
#pragma once

#include <cstdint>

namespace korvel {

class RereadSteps {
public:
    virtual ~RereadSteps() = default;
    virtual void ReadPara_setflg() = 0;    // items 1..127 of channel ReqCh of unit ReqUnit
    virtual void ReadPara_allsetflg() = 0; // items 1..127 of every channel of RereadUnit
    // The items that (unit, ch) owes, ch 0 the unit itself; true when none
    // of the reads was lost or refused.
    virtual bool readUnconfirmed(int16_t unit, int16_t ch) = 0;
};

} // namespace korvel
