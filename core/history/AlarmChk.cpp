/*
 * Compares a channel's status word with the remembered state of each watched bit, and acts only
 * where they differ. An edge is stored, then written to the history; the row without a kind writes
 * no line, but its falling edge sets a request item to 0.
 */
#include "core/history/AlarmChk.h"

#include "core/HistoryWriter.h"

#include <iterator>

namespace korvel {

namespace {

struct Watched {
    uint16_t mask;
    bool family2Only; // looked at only on units of model type 2
    const char16_t* kind; // nullptr: no history line
};

// In the order the rows are taken.
constexpr Watched EdgeTable[] = {
    {0x0004, false, u"Alarm1"},
    {0x0008, false, u"Alarm2"},
    {0x0010, false, u"Alarm3"},
    {0x0020, false, u"Alarm4"},
    {0x0040, false, u"HB1"},
    {0x1000, true, u"HB2"},
    {0x0080, false, u"LP"},
    {0x0100, false, u"UPS"},
    {0x0200, false, u"DOWNS"},
    {0x0800, false, nullptr}, // auto-tuning running
    {0x0400, true, u"HB1_1"},
    {0x2000, true, u"HB2_1"},
};
// prev_ is indexed by row number, so the table and the range must match in length.
static_assert(std::size(EdgeTable) == WatchedBits.size());

// Position of the 0x0800 row in EdgeTable; moving that row means changing this too.
constexpr int AutoTuningRow = 9;
constexpr int AutoTuningRequestItem = 3;
constexpr int16_t Family2 = 2;

} // namespace

AlarmEdgeDetector::AlarmEdgeDetector(DataModel& model, HistoryWriter& history)
    : model_(model), history_(history)
{
}

void AlarmEdgeDetector::AlarmChk(int16_t unit, int16_t ch)
{
    if (!ChannelWords::contains(unit, ch))
        return;
    const auto s = static_cast<uint16_t>(model_.Status85(unit, ch));
    const bool family2 = model_.ModelType(unit) == Family2;

    for (int k = WatchedBits.low; k <= WatchedBits.high; ++k) {
        const Watched& row = EdgeTable[k];
        if (row.family2Only && !family2)
            continue;
        const bool set = (s & row.mask) != 0;
        int16_t& prev = prev_(k, unit, ch);
        int16_t state;
        // With 0x0004 set and prev 0, state -1 is recorded; the same word next time matches
        // neither branch, so a lasting alarm gives one line.
        if (set && prev == 0)
            state = -1;
        else if (!set && prev == -1)
            state = 0;
        else
            continue;
        prev = state;
        if (row.kind) {
            history_.History_Write(QString::fromUtf16(row.kind), unit, ch, state);
        } else if (k == AutoTuningRow && state == 0) {
            // Auto-tuning has ended: its request item goes back to "off".
            HoldControllerValue(model_, unit, ch, AutoTuningRequestItem, 0);
        }
    }
}

} // namespace korvel
