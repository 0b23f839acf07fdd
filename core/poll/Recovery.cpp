#include "core/poll/Recovery.h"

#include "core/poll/CmdCode.h"
#include "core/DataModel.h"
#include "core/poll/Exchange.h"
#include "core/HistoryWriter.h"
#include "core/MonitorContext.h"
#include "core/MonitorView.h"
#include "core/poll/PollState.h"
#include "core/poll/ReadDataSet.h"
#include "core/poll/Sequencer.h"

#include <algorithm>

namespace korvel {

namespace {

constexpr int16_t ItemPV = 128;

} // namespace

Recovery::Recovery(MonitorContext& ctx, const Sequencer* sequencer)
    : ctx_(ctx), sequencer_(sequencer)
{
}

void Recovery::Timer6_Timer()
{
    // A message box raised inside the tick lets the timer fire again.
    if (running_ || (sequencer_ && sequencer_->stepRunning()))
        return;
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(running_);
    const int lastUnit = std::clamp<int>(ctx_.model.MaxUnitIndex, Units.low, Units.high);
    for (int16_t u = 0; u <= lastUnit; ++u) {
        if (ctx_.model.UnitPresent(u) != -1)
            continue;
        const int lastCh = std::clamp<int>(ctx_.model.ChCountM1(u) + 1, Channels.low, Channels.high);
        for (int16_t ch = 1; ch <= lastCh; ++ch) {
            int16_t& countdown = ctx_.poll.RetryCountdown(u, ch);
            if (countdown <= 0)
                continue;
            // While the poll keeps failing on the channel the countdown stands still.
            if (ctx_.poll.RetryPending(u, ch) == 0)
                --countdown;
            if (countdown == 0)
                tryChannel(u, ch);
        }
    }
}

void Recovery::tryChannel(int16_t u, int16_t ch)
{
    DataModel& m = ctx_.model;
    PollState& p = ctx_.poll;
    ClearBuffers(ctx_.comm);
    const std::string reply = Exchange(ctx_, u, ch, CmdRead, CmdCode(ItemPV), {});

    // A channel that does not answer properly is tried again a few seconds
    // later, so that it cannot stay in error while the poll reads it.
    if (reply.empty()) {
        p.RetryCountdown(u, ch) = RetrySeconds;
        return;
    }
    m.CommErrFlag = 0;
    switch (ClassifyReply(reply)) {
    case ReplyClass::Ack:
        ReadDataSet(m, ctx_.comm, ctx_.alarms, reply, u, ch, ItemPV);
        ctx_.view.setStatusPanel(1, QStringLiteral("OK"));
        // The channel is whole again before its line is written: the write
        // may open a box, and a poll failure while it is open must find the
        // channel neither counted nor logged, so that it gets its own line.
        m.ChCommError(u, ch) = 0;
        p.ErrLogged(u, ch) = 0;
        if (p.ErrChCount != 0)
            --p.ErrChCount;
        if (p.ErrChCount == 0) {
            ctx_.view.setTimerEnabled(MonitorTimer::Timer6, false);
            ctx_.view.setCommErrorBoxVisible(false);
        }
        ctx_.history.History_Write(QString(), u, ch, -1);
        break;
    case ReplyClass::Nak:
        ctx_.view.setStatusPanel(1, QStringLiteral("NG"));
        ctx_.history.History_Write(QStringLiteral("NAK"), u, ch, 0);
        p.RetryCountdown(u, ch) = RetrySeconds;
        break;
    case ReplyClass::CheckError:
        ctx_.history.History_Write(QStringLiteral("CHKSUM"), u, ch, 0);
        p.RetryCountdown(u, ch) = RetrySeconds;
        break;
    case ReplyClass::None:
        m.CommErrFlag = -1;
        p.RetryCountdown(u, ch) = RetrySeconds;
        break;
    }
}

} // namespace korvel
