// The write steps that the sequencer runs in its states 4 to 6.
#pragma once

namespace korvel {

class ParamWrites {
public:
    virtual ~ParamWrites() = default;
    virtual void OnesetPara() = 0;  // item SelItem to channel ReqCh of unit ReqUnit
    virtual void AllsetPara() = 0;  // all items of channel ReqCh of unit ReqUnit
    virtual void AllsetPara2() = 0; // item SelItem to every channel of unit ReqUnit
};

} // namespace korvel
