// AlarmChk, the alarm edge detector: after every stored status word it
// compares the watched bits with their last seen state and records each edge
// in the alarm history.
#pragma once

#include "core/AlarmCheck.h"
#include "core/DataModel.h"

namespace korvel {

class HistoryWriter;

// Rows of the edge table, one per watched status bit.
inline constexpr IndexRange WatchedBits{0, 11};

class AlarmEdgeDetector : public AlarmCheck {
public:
    AlarmEdgeDetector(DataModel& model, HistoryWriter& history);

    void AlarmChk(int16_t unit, int16_t ch) override;

    // AlarmPrev(k, unit, ch): last seen state of watched bit k, -1 on, 0 off.
    int16_t AlarmPrev(int k, int unit, int ch) const { return prev_(k, unit, ch); }

private:
    DataModel& model_;
    HistoryWriter& history_;
    FixedArray<int16_t, WatchedBits, Units, Channels> prev_;
};

} // namespace korvel
