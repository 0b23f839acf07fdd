// The data clear of a unit of family 2: the clear command to every connected
// channel under a longer time-out, then the unit's setting items read again.
// It runs inside its menu handler, outside the sequencer.
#pragma once

namespace korvel {

struct MonitorContext;
class Reread;

// The data word that guards the clear command ("P" to item "0000").
inline constexpr const char* DataClearCode = "1234";
// The controllers need longer to answer a clear.
inline constexpr int DataClearTimeoutMs = 500;

class DataClear {
public:
    DataClear(MonitorContext& ctx, Reread& reread);

    // `selectedUnit`: the unit chosen on the one-channel page. Asks first;
    // other families and demonstration mode clear nothing. The time-out that
    // the user chose is in force again afterwards. A channel that leaves its
    // clear unanswered ends the clears there and the reads are left to the
    // poll; one that leaves a read unanswered ends the reads there. A box
    // that the poll does not wait for says so; the items not read are read
    // once their channels answer the poll.
    void mnuClear_Click(int selectedUnit);

private:
    void setTimeout(int ms);

    MonitorContext& ctx_;
    Reread& reread_;
};

} // namespace korvel
