// The write steps of the sequencer: one item to one channel or to the unit
// itself (state 4), every setting item of one channel under the write rules
// (state 5, and the load of a unit set-value file), one item to every channel
// of a unit (state 6). Each sends what Param holds for the request. A value
// that the controller did not confirm (a read-back not stored, a whole-channel
// write not acknowledged) is marked unconfirmed: no write is sent twice, the
// poll has the item read again once its channel answers, and meanwhile Param
// shows the value that the controller held, unless it acknowledged the write.
//
// A walk over items or channels ends at a write or read-back that its channel
// leaves unanswered on every attempt: the channel has stopped answering, and
// the poll goes on within a few seconds instead of waiting out every item in
// turn. What was not written keeps the controller's value, and a box that the
// poll does not wait for says that the transfer failed.
#pragma once

#include "core/ParamWrites.h"

#include <cstdint>
#include <string>

namespace korvel {

struct MonitorContext;

// A raw value as the data word of a write: four upper-case hexadecimal
// digits of its 16 bits ("FFFF" for -1).
std::string DataWord(int16_t value);

class ParamWriter : public ParamWrites {
public:
    explicit ParamWriter(MonitorContext& ctx);

    // Item ReqItem under ReqCode to channel ReqCh of ReqUnit (a disabled
    // channel is passed over), or to the unit itself when ReqCh is 0, then
    // read back; a channel's item 81 is not read back.
    void OnesetPara() override;
    // Items 1..127 of channel (ReqUnit, ReqCh) in the write order, each only
    // when valid for the model and allowed by the write rules; nothing read back.
    // The unit and channel are taken once: a box that a reply raises cannot
    // turn the rest of the walk to another channel.
    void AllsetPara() override;
    // Item ReqItem, the value of (ReqUnit, ReqCh) taken once, to every enabled
    // channel of ReqUnit, each read back. A unit's own item (ReqCh 0) goes to
    // the unit alone, as by OnesetPara.
    void AllsetPara2() override;

    // The last AllsetPara ended at an item that its channel left unanswered.
    bool channelWentSilent() const { return silent_; }

    // Hand-shake with the unit set-value load: it sets -1 before it calls
    // AllsetPara for a channel, AllsetPara sets 0 when it has written one.
    int16_t BatchLoadToggle = 0;

private:
    bool demonstration();
    bool requestValid() const;
    // True when the reply to the write of `value` to (u, ch, item) is an ACK:
    // the controller holds the value, and Param shows it.
    bool written(const std::string& reply, int16_t u, int16_t ch, int16_t item, int16_t value);
    // The read-back; `taken`: the write was acknowledged. False when unanswered.
    bool readBack(int16_t u, int16_t ch, int16_t item, bool taken);
    // AllsetPara's walk over (u, ch); false when the channel went silent.
    bool writeChannel(int16_t u, int16_t ch);
    bool SetPara_chk(int u, int ch, int item);

    MonitorContext& ctx_;
    bool silent_ = false;
};

} // namespace korvel
