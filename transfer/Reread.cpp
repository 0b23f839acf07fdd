/*
 * Reads setting items again from the controllers and keeps the record of which values are still
 * owed. The flag-driven walks take their unit and channel from the model, read item by item
 * through readAgain, and clear their flags at the end even if a channel fell silent. Items that a
 * silent channel did not deliver are marked in Unconfirmed, and readUnconfirmed works them off in
 * short turns. The rules in takes decide both what is read and what is owed, so the two stay in
 * step.
 */
#include "transfer/Reread.h"

#include "core/poll/CmdCode.h"
#include "core/DataModel.h"
#include "core/poll/Exchange.h"
#include "core/setup/ItemValidity.h"
#include "core/MonitorContext.h"
#include "core/MonitorView.h"
#include "core/Services.h"
#include "transfer/DecimalPoint.h"
#include "transfer/SkipRules.h"

#include <algorithm>

namespace korvel {

namespace {

// Written with "0001" before a re-read, except on family 2; its reply is not looked at.
constexpr int16_t ItemDataRead = 112;
enum : int16_t { ItemStatus = 133, ItemOption = 161, ItemStatusA2 = 162 };

} // namespace

Reread::Reread(MonitorContext& ctx) : ctx_(ctx) {}

bool Reread::configured(int u, int ch) const
{
    const DataModel& m = ctx_.model;
    // ChCountM1 is one less than the number of channels, so the last channel is ChCountM1 + 1: a
    // value of 3 admits channels 1 to 4.
    return u >= 0 && u <= m.MaxUnitIndex && ch >= 1 && ch <= m.ChCountM1(u) + 1;
}

bool Reread::startRead()
{
    if (ctx_.model.DemoMode != 0) {
        // Demonstration: nothing to read; the request stays as it is.
        ctx_.view.setStatusPanel(1, QString());
        ctx_.view.setStatusPanel(3, QString());
        return false;
    }
    ClearBuffers(ctx_.comm);
    return true;
}

void Reread::ReadPara_setflg()
{
    DataModel& m = ctx_.model;
    MonitorView& view = ctx_.view;
    if (!startRead())
        return;
    const int16_t u = m.ReqUnit;
    const int16_t ch = m.ReqCh;
    if (configured(u, ch) && m.ChReread(u, ch) == -1) {
        view.setStatusPanel(3, ctx_.strings.text(454_sid));
        if (m.ChEnabled(u, ch) == -1)
            readChannel(u, ch, Rules::Channel);
    }
    view.setStatusPanel(3, QString());
    m.RereadAfterWrite = 0;
    // The request may lie outside the array, as configured was not required to get here; without
    // this test the clear could index past its end.
    if (decltype(m.ChReread)::contains(u, ch))
        m.ChReread(u, ch) = 0;
}

void Reread::ReadPara_allsetflg()
{
    DataModel& m = ctx_.model;
    MonitorView& view = ctx_.view;
    if (!startRead())
        return;
    const int16_t u = m.RereadUnit;
    if (configured(u, 1)) {
        bool silent = false;
        for (int16_t ch = 1; ch <= m.ChCountM1(u) + 1; ++ch) {
            // The flag is looked at again for every channel, so once it is no longer -1 the
            // remaining channels are passed over.
            if (m.UnitReread(u) != -1)
                continue;
            view.setStatusPanel(3, ctx_.strings.text(454_sid));
            if (m.ChEnabled(u, ch) != -1)
                continue;
            // After a channel that stopped answering, the others' items wait
            // for their channels to answer the poll.
            if (silent)
                oweFrom(u, ch, UnconfirmedItems<Units, UnitAndChannels>::FirstItem, Rules::Unit);
            else
                silent = !readChannel(u, ch, Rules::Unit);
        }
    }
    view.setStatusPanel(3, QString());
    m.RereadAfterWrite = 0;
    if (decltype(m.UnitReread)::contains(u))
        m.UnitReread(u) = 0;
}

bool Reread::Setdata_read2()
{
    DataModel& m = ctx_.model;
    if (m.DemoMode != 0)
        return true;
    ClearBuffers(ctx_.comm);
    const int16_t u = m.CurViewUnit;
    if (!configured(u, 1))
        return true;
    // After a channel that stopped answering the others are not read: their
    // items stay owed from the clear.
    bool answering = true;
    for (int16_t ch = 1; ch <= m.ChCountM1(u) + 1; ++ch) {
        if (answering && m.ChEnabled(u, ch) == -1)
            answering = readCleared(u, ch);
        // Runs for disabled and unread channels too, since it needs no answer from the controller.
        // For a channel just read it must come after readCleared, because it looks at the input
        // type in Param.
        LoadDecimalPoint(ctx_, u, ch);
    }
    return answering;
}

bool Reread::readCleared(int16_t u, int16_t ch)
{
    DataModel& m = ctx_.model;
    for (int16_t item : {ItemStatus, ItemOption, ItemStatusA2}) {
        const ReplyClass cls = ReadItem(ctx_, u, ch, item);
        ctx_.view.setStatusPanel(1, QString());
        if (cls == ReplyClass::None)
            return false;
    }
    for (int16_t i = 1; i <= 191; ++i) {
        // Worked out anew for each item, so a Status85 that changes during the walk counts for the
        // items after it.
        const bool takes = DataClearRereadTakes(m.ModelType(u), m.Status85(u, ch), i);
        const bool answered = readAgain(u, ch, i, IsItemValid(m, u, i) && takes);
        ctx_.view.setStatusPanel(1, QString());
        if (!answered)
            return false;
    }
    return true;
}

bool Reread::takes(int16_t u, int16_t ch, int16_t i, Rules rules) const
{
    const DataModel& m = ctx_.model;
    const int family = m.ModelType(u);
    const int16_t status = m.Status85(u, ch);
    const bool taken = rules == Rules::Channel ? ChannelRereadTakes(family, status, i)
                                               : UnitRereadTakes(family, status, i);
    return IsItemValid(m, u, i) && taken;
}

bool Reread::readChannel(int16_t u, int16_t ch, Rules rules)
{
    if (ctx_.model.ModelType(u) != 2)
        Exchange(ctx_, u, ch, CmdWrite, CmdCode(ItemDataRead), "0001");
    for (int16_t i = 1; i <= 127; ++i) {
        const bool answered = readAgain(u, ch, i, takes(u, ch, i, rules));
        ctx_.view.setStatusPanel(1, QString());
        if (!answered) {
            // Starts at i itself, as the read that went unanswered is owed too: silence at item 40
            // owes 40 and what follows, while 1 to 39 are done.
            oweFrom(u, ch, i, rules);
            return false;
        }
    }
    return true;
}

// The items from `first` on that the reader would have read.
void Reread::oweFrom(int16_t u, int16_t ch, int16_t first, Rules rules)
{
    auto& owed = ctx_.model.Unconfirmed;
    for (int16_t i = first; i <= owed.LastItem; ++i)
        if (takes(u, ch, i, rules))
            owed.owe(u, ch, i);
}

bool Reread::readUnconfirmed(int16_t u, int16_t ch)
{
    DataModel& m = ctx_.model;
    MonitorView& view = ctx_.view;
    auto& owed = m.Unconfirmed;
    const bool unit = ch == 0;
    // The order of the tests matters: configured guards the ChEnabled lookup, and startRead comes
    // last because it clears the buffers, which should happen only when there is something to
    // read. For the unit itself, channel 1 stands in to test the unit number.
    if (!configured(u, unit ? 1 : ch) || (!unit && m.ChEnabled(u, ch) != -1) || !owed.owes(u, ch)
        || !startRead())
        return true;
    view.setStatusPanel(3, ctx_.strings.text(454_sid));
    constexpr int first = owed.FirstItem;
    constexpr int count = owed.LastItem - owed.FirstItem + 1;
    // The stored start can be one past LastItem, or below FirstItem, so it is brought into range
    // before use.
    const int from = std::clamp<int>(resume_(u, ch), first, owed.LastItem);
    const int64_t start = ctx_.elapsed.ms();
    bool answered = true;
    for (int k = 0; k < count; ++k) {
        // Goes once round the range from the resume point. Were the range 1 to 127 and from 100, k
        // = 0 gives 100, k = 27 gives 127 and k = 28 wraps to 1.
        const int16_t i = int16_t(first + (from - first + k) % count);
        if (!owed.owes(u, ch, i))
            continue;
        // The unit's own items are read whatever its model says; the decimal
        // point of family 2 is the program's own.
        if (!unit && (DecimalPointKept(m, u, i) || !takes(u, ch, i, Rules::Channel))) {
            owed.settle(u, ch, i);
            continue;
        }
        const ReplyClass cls = ReadItem(ctx_, u, ch, i);
        view.setStatusPanel(1, QString());
        answered = answered && !owed.owes(u, ch, i); // a refusal, or an ACK without a value, is none
        // The time is tested only after a read, so each call that finds an item to read reads at
        // least one, however slow the line. When the time runs out the result can still be true
        // although later items remain owed.
        if (cls == ReplyClass::None || ctx_.elapsed.ms() - start >= UnconfirmedReadMs) {
            resume_(u, ch) = int16_t(i + 1);
            break;
        }
    }
    view.setStatusPanel(3, QString());
    return answered;
}

// A stored reply settles the item (ReadDataSet); a refusal does not: the
// controller has not sent its value.
bool Reread::readAgain(int16_t u, int16_t ch, int16_t i, bool takes)
{
    // A refusal counts as answered here, so the walk goes on and the item keeps whatever mark it
    // had.
    if (takes)
        return ReadItem(ctx_, u, ch, i) != ReplyClass::None;
    ctx_.model.Unconfirmed.settle(u, ch, i);
    return true;
}

} // namespace korvel
