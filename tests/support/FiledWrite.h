// A one-item write as the setting entry files it: the value staged in Param,
// the request in the one-slot mailbox; the sequencer's next tick sends it
// (state 4: the one channel, 6: every channel of the unit).
#pragma once

#include "core/DataModel.h"
#include "core/poll/CmdCode.h"

#include <cstdint>

namespace korvel::test {

inline void FileItemWrite(DataModel& model, int u, int ch, int item, int16_t value, int state = 4)
{
    model.Param(u, ch, item) = value;
    model.ReqUnit = int16_t(u);
    model.ReqCh = int16_t(ch);
    model.ReqItem = int16_t(item);
    model.ReqCode = CmdCode(item);
    model.SeqState = int16_t(state);
}

} // namespace korvel::test
