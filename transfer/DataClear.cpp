#include "transfer/DataClear.h"

#include "core/poll/CmdCode.h"
#include "core/DataModel.h"
#include "core/poll/Exchange.h"
#include "core/MonitorContext.h"
#include "core/MonitorView.h"
#include "core/poll/PortSetup.h"
#include "korvel/STDComm.h"
#include "transfer/DecimalPoint.h"
#include "transfer/Reread.h"
#include "transfer/WriteReply.h"

#include <exception>

namespace korvel {

DataClear::DataClear(MonitorContext& ctx, Reread& reread) : ctx_(ctx), reread_(reread) {}

void DataClear::setTimeout(int ms)
{
    if (ms <= 0)
        return;
    try {
        ctx_.comm.setTimeOut(ms);
    } catch (const std::exception&) {
        // A closed port keeps its setting for the next opening; nothing to report.
    }
}

void DataClear::mnuClear_Click(int selectedUnit)
{
    DataModel& m = ctx_.model;
    MonitorView& view = ctx_.view;
    if (m.DemoMode != 0) {
        view.setStatusPanel(1, QString());
        view.setStatusPanel(3, QString());
        return;
    }
    if (selectedUnit < 0 || selectedUnit > m.MaxUnitIndex)
        return;
    const int16_t u = int16_t(selectedUnit);
    m.CurViewUnit = u;
    if (m.ModelType(u) != 2)
        return;
    if (view.messageBox(ctx_.strings.text(60_sid), View::Buttons::YesNo, View::Icon::Question)
        != View::Answer::Yes)
        return;

    setTimeout(DataClearTimeoutMs);
    bool answering = true;
    for (int16_t ch = 1; answering && ch <= m.ChCountM1(u) + 1; ++ch) {
        if (m.ChEnabled(u, ch) != -1)
            continue;
        // The clear changes every item: what Param holds stands unconfirmed
        // until the read that follows, or a later one, has it from the controller.
        for (int i = m.Unconfirmed.FirstItem; i <= m.Unconfirmed.LastItem; ++i)
            m.Unconfirmed.owe(u, ch, i);
        const std::string reply = Exchange(ctx_, u, ch, CmdWrite, CmdCode(0), DataClearCode);
        ApplyWriteReply(ctx_, reply, u, ch, WriteReplyKind::Channel);
        // A channel that does not answer ends the clear: the channels after
        // it are not cleared.
        answering = ClassifyReply(reply) != ReplyClass::None;
    }
    setTimeout(TimeoutMs(m.TimeoutIndex));
    if (answering) {
        answering = reread_.Setdata_read2();
    } else {
        // The items of the channels cleared are read as each answers the
        // poll, one channel at a time; the decimal points that the program
        // keeps come back at once.
        for (int16_t ch = 1; ch <= m.ChCountM1(u) + 1; ++ch)
            LoadDecimalPoint(ctx_, u, ch);
    }
    if (!answering)
        TellTransferFailed(ctx_);
}

} // namespace korvel
