#include "transfer/Reread.h"

#include "core/poll/CmdCode.h"
#include "core/DataModel.h"
#include "core/poll/Exchange.h"
#include "core/setup/ItemValidity.h"
#include "core/MonitorContext.h"
#include "core/MonitorView.h"
#include "transfer/DecimalPoint.h"
#include "transfer/SkipRules.h"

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
    if (ch == 0 && configured(u, 1) && m.Unconfirmed.owes(u, 0)) {
        view.setStatusPanel(3, ctx_.strings.text(454_sid));
        readUnconfirmedUnitItems(u);
    } else if (configured(u, ch) && m.ChReread(u, ch) == -1) {
        view.setStatusPanel(3, ctx_.strings.text(454_sid));
        if (m.ChEnabled(u, ch) == -1)
            readChannel(u, ch, Rules::Channel);
    }
    view.setStatusPanel(3, QString());
    m.RereadAfterWrite = 0;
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
        for (int16_t ch = 1; ch <= m.ChCountM1(u) + 1; ++ch) {
            if (m.UnitReread(u) != -1)
                continue;
            view.setStatusPanel(3, ctx_.strings.text(454_sid));
            if (m.ChEnabled(u, ch) == -1)
                readChannel(u, ch, Rules::Unit);
        }
    }
    view.setStatusPanel(3, QString());
    m.RereadAfterWrite = 0;
    if (decltype(m.UnitReread)::contains(u))
        m.UnitReread(u) = 0;
}

void Reread::Setdata_read2()
{
    DataModel& m = ctx_.model;
    if (m.DemoMode != 0)
        return;
    ClearBuffers(ctx_.comm);
    const int16_t u = m.CurViewUnit;
    if (!configured(u, 1))
        return;
    const int family = m.ModelType(u);
    for (int16_t ch = 1; ch <= m.ChCountM1(u) + 1; ++ch) {
        if (m.ChEnabled(u, ch) == -1) {
            for (int16_t item : {ItemStatus, ItemOption, ItemStatusA2}) {
                ReadItem(ctx_, u, ch, item);
                ctx_.view.setStatusPanel(1, QString());
            }
            for (int16_t i = 1; i <= 191; ++i) {
                const bool takes = DataClearRereadTakes(family, m.Status85(u, ch), i);
                readAgain(u, ch, i, IsItemValid(m, u, i) && takes);
                ctx_.view.setStatusPanel(1, QString());
            }
        }
        LoadDecimalPoint(ctx_, u, ch);
    }
}

void Reread::readChannel(int16_t u, int16_t ch, Rules rules)
{
    DataModel& m = ctx_.model;
    const int family = m.ModelType(u);
    if (family != 2)
        Exchange(ctx_, u, ch, CmdWrite, CmdCode(ItemDataRead), "0001");
    for (int16_t i = 1; i <= 127; ++i) {
        const int16_t status = m.Status85(u, ch);
        const bool takes = rules == Rules::Channel ? ChannelRereadTakes(family, status, i)
                                                   : UnitRereadTakes(family, status, i);
        readAgain(u, ch, i, IsItemValid(m, u, i) && takes);
        ctx_.view.setStatusPanel(1, QString());
    }
}

// The unit's own items that a write left unconfirmed; nothing is written first.
void Reread::readUnconfirmedUnitItems(int16_t u)
{
    const auto& unconfirmed = ctx_.model.Unconfirmed;
    for (int16_t i = unconfirmed.FirstItem; i <= unconfirmed.LastItem; ++i) {
        if (unconfirmed.owes(u, 0, i))
            readAgain(u, 0, i, true);
        ctx_.view.setStatusPanel(1, QString());
    }
}

// An item that the reader takes is read; an item left unconfirmed by a write
// stays so only while its reply is lost or garbled. A refusal, or an item
// that this reader never reads, ends the wait: no reader would ever settle it.
void Reread::readAgain(int16_t u, int16_t ch, int16_t i, bool takes)
{
    if (takes) {
        const ReplyClass cls = ReadItem(ctx_, u, ch, i);
        if (cls == ReplyClass::None || cls == ReplyClass::CheckError)
            return;
    }
    ctx_.model.Unconfirmed.settle(u, ch, i);
}

} // namespace korvel
