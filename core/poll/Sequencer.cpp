#include "core/poll/Sequencer.h"

#include "core/poll/CmdCode.h"
#include "core/DataModel.h"
#include "core/poll/Exchange.h"
#include "core/HistoryWriter.h"
#include "core/MonitorContext.h"
#include "core/MonitorView.h"
#include "core/ParamWrites.h"
#include "core/RereadSteps.h"
#include "core/StartupLogging.h"
#include "core/Services.h"
#include "core/StartupReadStep.h"
#include "core/poll/PhaseTable.h"
#include "core/poll/PollState.h"
#include "core/poll/PortSetup.h"
#include "korvel/STDComm.h"

#include <exception>

namespace korvel {

namespace {

enum : int16_t { ItemStatus = 133 };

constexpr uint16_t RereadRequestBit = 0x8000; // bit 15: the controller asks to be read again
constexpr uint16_t AutoTuningBit = 0x800;     // bit 11: auto-tuning running
constexpr int16_t ChartPens = 80;

class StepGuard {
public:
    explicit StepGuard(bool& running) : running_(running), was_(running) { running_ = true; }
    ~StepGuard() { running_ = was_; }
    StepGuard(const StepGuard&) = delete;
    StepGuard& operator=(const StepGuard&) = delete;

private:
    bool& running_;
    bool was_;
};

void eventsCheckOn(_STDComm& comm)
{
    try {
        comm.setEventsCheck(true);
    } catch (const std::exception&) {
    }
}

} // namespace

Sequencer::Sequencer(MonitorContext& ctx, PortSetup& port, StartupReadStep& startup,
                     RereadSteps& reread, ParamWrites* writes, StartupLogging* logging)
    : ctx_(ctx), port_(port), startup_(startup), reread_(reread), writes_(writes), logging_(logging)
{
}

void Sequencer::Timer1_Timer()
{
    if (stepRunning_)
        return;
    StepGuard guard(stepRunning_);
    DataModel& m = ctx_.model;

    switch (m.SeqState) {
    case 0:
        startupStep();
        break;
    case 1:
        PollStep();
        ctx_.view.refreshPage();
        break;
    case 2:
        reread_.ReadPara_setflg();
        m.SeqState = 1;
        break;
    case 3:
        reread_.ReadPara_allsetflg();
        m.SeqState = 1;
        break;
    case 4:
        if (writes_)
            writes_->OnesetPara();
        m.SeqState = m.RereadAfterWrite != 0 ? 2 : 1;
        break;
    case 5:
        if (writes_)
            writes_->AllsetPara();
        m.SeqState = 1;
        break;
    case 6:
        if (writes_)
            writes_->AllsetPara2();
        m.SeqState = 1;
        break;
    case 7:
        reopenStep();
        break;
    default:
        m.SeqState = 1;
        break;
    }
}

void Sequencer::runAsStep(const std::function<void()>& work)
{
    StepGuard guard(stepRunning_);
    work();
}

void Sequencer::startupStep()
{
    DataModel& m = ctx_.model;
    MonitorView& view = ctx_.view;

    startup_.Setdata_read();
    view.closeSplashAndShowMain();
    if (logging_) {
        logging_->atStartup([this] {
            PollStep();
            ctx_.view.refreshPage();
        });
    }
    PollStep();
    view.refreshPage();
    if (view.chartRunSaved())
        view.chartAutoRun();
    m.SeqState = 1;
}

void Sequencer::reopenStep()
{
    DataModel& m = ctx_.model;
    if (m.DemoMode != 0) {
        // Chosen in the serial-settings dialog after no unit answered: the
        // demonstration starts as it does at a start in demonstration mode.
        m.UnitPresent.fill(-1);
        ctx_.view.setTimerInterval(MonitorTimer::Timer1, SequencerIntervalMs(m));
        m.SeqState = 0;
        return;
    }
    m.SeqState = port_.OpenCommPort() == "ok" ? 0 : 7;
}

void Sequencer::PollStep()
{
    DataModel& m = ctx_.model;
    PollState& p = ctx_.poll;
    MonitorView& view = ctx_.view;

    if (m.DemoMode != 0) {
        view.setStatusPanel(1, QString());
        view.setStatusPanel(3, QString());
        refreshChart();
        return;
    }

    const int16_t u = p.PollUnit;
    const int16_t ch = p.PollCh;

    eventsCheckOn(ctx_.comm);
    const bool unitAnswered = probe(u, 0);
    eventsCheckOn(ctx_.comm);
    p.PollChDone = ch;
    bool channelAnswered = false;
    if (m.ChEnabled(u, ch) == -1) {
        const bool probeAnswered = probe(u, ch);
        channelAnswered = readPhaseItem(u, ch) || probeAnswered;
    }
    advanceCursor(u, ch);
    rereadUnconfirmed(u, ch, unitAnswered, channelAnswered);
    refreshChart();
}

// Items that a write left unconfirmed are read again once their channel, or
// the unit itself for its own items, answers: any reply, a NAK too. A request
// this step has already filed goes first; the items wait for a later pass.
void Sequencer::rereadUnconfirmed(int16_t u, int16_t ch, bool unitAnswered, bool channelAnswered)
{
    if (ctx_.model.SeqState != 1)
        return;
    readOwed(u, ch, channelAnswered);
    readOwed(u, 0, unitAnswered);
}

// Only the items owed are read, at spaced times while they stay lost or
// refused, so that one item does not hold the line.
void Sequencer::readOwed(int16_t u, int16_t ch, bool answered)
{
    const UnconfirmedItems<Units, UnitAndChannels>& owed = ctx_.model.Unconfirmed;
    if (!owed.owes(u, ch)) {
        spacing_.clear(u, ch);
        return;
    }
    const int64_t start = ctx_.elapsed.ms();
    if (!answered || !spacing_.due(u, ch, start))
        return;
    const bool allAnswered = reread_.readUnconfirmed(u, ch);
    spacing_.read(u, ch, start, ctx_.elapsed.ms(), owed.owes(u, ch), allAnswered);
}

// The probe of the unit (ch 0) or of one of its channels: a write of item 0
// without data. A NAK "5" says its keys are in use; another NAK after that
// says their use has ended, and what they changed is read again.
bool Sequencer::probe(int16_t u, int16_t ch)
{
    DataModel& m = ctx_.model;
    PollState& p = ctx_.poll;
    const bool unit = ch == 0;
    int16_t& keyOp = unit ? p.UnitKeyOp(u) : p.ChKeyOp(u, ch);
    const std::string reply = Exchange(ctx_, u, ch, CmdWrite, CmdCode(0), {});
    m.CommErrFlag = 0;
    const ReplyClass cls = ClassifyReply(reply);
    switch (cls) {
    case ReplyClass::Ack:
        ctx_.view.setStatusPanel(1, QStringLiteral("OK"));
        break;
    case ReplyClass::Nak:
        if (NakCode(reply) == NakKeyOperation) {
            keyOp = -1;
        } else if (keyOp == -1) {
            keyOp = 0;
            if (unit)
                requestUnitReread(u);
            else
                requestChannelReread(u, ch);
        }
        break;
    case ReplyClass::CheckError:
    case ReplyClass::None:
        // A silent channel shows in the read that follows its probe.
        if (unit) {
            ctx_.view.setCommErrorBoxVisible(true);
            m.CommErrFlag = -1;
        }
        break;
    }
    ctx_.view.setStatusPanel(1, QString());
    return cls != ReplyClass::None;
}

bool Sequencer::readPhaseItem(int16_t u, int16_t ch)
{
    const int phase = ctx_.poll.PollPhase;
    const int16_t item = PhaseItem(ctx_.model, u, phase);
    ctx_.view.setStatusPanel(1, QString());
    if (IsUnitItemPhase(phase)) {
        ReadItem(ctx_, u, 0, item);
        return false;
    }
    return readChannelItem(u, ch, item);
}

bool Sequencer::readChannelItem(int16_t u, int16_t ch, int16_t item)
{
    const std::string reply = Exchange(ctx_, u, ch, CmdRead, CmdCode(item), {});
    // A channel read left unanswered marks the channel, not just the box.
    const ReplyClass cls = ClassifyReply(reply);
    if (cls == ReplyClass::None) {
        ctx_.model.CommErrFlag = 0;
        channelReadFailed(u, ch);
    } else {
        ApplyReadReply(ctx_, reply, u, ch, item);
        if (cls == ReplyClass::Ack)
            ctx_.poll.RetryPending(u, ch) = 0;
    }
    // Only a status word just read: a stale one of a silent channel would
    // start the same re-read again and again.
    if (item == ItemStatus && cls == ReplyClass::Ack)
        statecomchk(u, ch);
    return cls != ReplyClass::None;
}

void Sequencer::channelReadFailed(int16_t u, int16_t ch)
{
    DataModel& m = ctx_.model;
    PollState& p = ctx_.poll;
    MonitorView& view = ctx_.view;
    if (m.ChCommError(u, ch) == 0) {
        ++p.ErrChCount;
        if (!view.timerEnabled(MonitorTimer::Timer6))
            view.setTimerEnabled(MonitorTimer::Timer6, true);
    }
    m.ChCommError(u, ch) = -1;
    p.RetryPending(u, ch) = -1;
    m.PV(u, ch) = 0;
    p.RetryCountdown(u, ch) = 3;
    view.setChannelErrorMarkVisible(ch, true);
    if (p.ErrLogged(u, ch) == 0) {
        ctx_.history.History_Write(QString(), u, ch, 0);
        p.ErrLogged(u, ch) = -1;
    }
    view.setCommErrorBoxVisible(true);
    m.CommErrFlag = -1;
}

void Sequencer::statecomchk(int16_t u, int16_t ch)
{
    DataModel& m = ctx_.model;
    PollState& p = ctx_.poll;
    const uint16_t s = uint16_t(m.Status85(u, ch));
    if (s & RereadRequestBit)
        requestChannelReread(u, ch);
    if (s & AutoTuningBit) {
        if (p.ATSeen(u, ch) == 0)
            p.ATSeen(u, ch) = -1;
    } else if (p.ATSeen(u, ch) == -1) {
        // Auto-tuning has ended: the items it changed are read again.
        p.ATSeen(u, ch) = 0;
        requestChannelReread(u, ch);
    }
}

void Sequencer::requestUnitReread(int16_t u)
{
    DataModel& m = ctx_.model;
    m.UnitReread(u) = -1;
    m.SeqState = 3;
    m.RereadUnit = u;
}

void Sequencer::requestChannelReread(int16_t u, int16_t ch)
{
    DataModel& m = ctx_.model;
    m.ReqUnit = u;
    m.SeqState = 2;
    m.ReqCh = ch;
    m.ChReread(u, ch) = -1;
}

void Sequencer::advanceCursor(int16_t u, int16_t ch)
{
    DataModel& m = ctx_.model;
    PollState& p = ctx_.poll;
    const int last = m.ChCountM1(u) + 1;
    if (u >= m.MaxUnitIndex && p.PollChDone == last)
        p.PollPhase = int16_t(p.PollPhase >= PhaseCount - 1 ? 0 : p.PollPhase + 1);
    if (ch != last) {
        p.PollCh = int16_t(ch + 1);
    } else {
        p.PollCh = 1;
        p.PollUnit = int16_t(u >= m.MaxUnitIndex ? 0 : u + 1);
    }
}

void Sequencer::refreshChart()
{
    ctx_.view.setChartMaxCh(ChartPens);
}

void Sequencer::Timer3_Timer()
{
    ctx_.view.setKeyOperationBoxesVisible(false);
    ctx_.view.setTimerEnabled(MonitorTimer::Timer3, false);
}

void Sequencer::Timer5_Timer()
{
    if (ctx_.model.CommErrFlag == 0 && ctx_.poll.ErrChCount == 0)
        ctx_.view.setCommErrorBoxVisible(false);
}

} // namespace korvel
