// The re-reads that the sequencer runs in its states 2 and 3.
#pragma once

namespace korvel {

class RereadSteps {
public:
    virtual ~RereadSteps() = default;
    virtual void ReadPara_setflg() = 0;    // items 1..127 of channel ReqCh of unit ReqUnit
    virtual void ReadPara_allsetflg() = 0; // items 1..127 of every channel of RereadUnit
};

} // namespace korvel
