#include "core/Recovery.h"

#include "core/CmdCode.h"
#include "core/DataModel.h"
#include "core/HistoryWriter.h"
#include "core/MonitorView.h"
#include "core/PollState.h"
#include "core/ReadDataSet.h"
#include "korvel/STDComm.h"

#include <algorithm>
#include <exception>

namespace korvel {

namespace {

constexpr char Ack = 6;
constexpr char Nak = 21;
constexpr char CheckError = 27;
constexpr int16_t ItemPV = 128;

// Runs one operation of the tick; a failure of it does not stop the tick.
template <class F>
void tolerate(F&& operation)
{
    try {
        operation();
    } catch (const std::exception&) {
    }
}

} // namespace

Recovery::Recovery(DataModel& model, PollState& poll, _STDComm& comm, AlarmCheck& alarms,
                   HistoryWriter& history, MonitorView& view)
    : model_(model), poll_(poll), comm_(comm), alarms_(alarms), history_(history), view_(view)
{
}

void Recovery::Timer6_Timer()
{
    // A message box raised inside the tick lets the timer fire again.
    if (running_)
        return;
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(running_);
    const int lastUnit = std::clamp<int>(model_.MaxUnitIndex, Units.low, Units.high);
    for (int16_t u = 0; u <= lastUnit; ++u) {
        if (model_.UnitPresent(u) != -1)
            continue;
        const int lastCh = std::clamp<int>(model_.ChCountM1(u) + 1, Channels.low, Channels.high);
        for (int16_t ch = 1; ch <= lastCh; ++ch) {
            int16_t& countdown = poll_.RetryCountdown(u, ch);
            if (countdown <= 0)
                continue;
            // While the poll keeps failing on the channel the countdown stands still.
            if (poll_.RetryPending(u, ch) == 0)
                --countdown;
            if (countdown == 0)
                tryChannel(u, ch);
        }
    }
}

void Recovery::tryChannel(int16_t u, int16_t ch)
{
    tolerate([&] { comm_.RecvBufClear(); });
    tolerate([&] { comm_.SendBufClear(); });
    model_.AddrChar = std::string(1, char(u + 32));
    model_.SubAddrChar = std::string(1, char(ch + 32));
    std::string reply;
    tolerate([&] {
        reply = comm_.RWcomm(model_.AddrChar, model_.SubAddrChar, " ", CmdCode(ItemPV), "",
                             model_.RetryCount);
    });

    // A channel that does not answer properly is tried again a few seconds
    // later, so that it cannot stay in error while the poll reads it.
    if (reply.empty()) {
        poll_.RetryCountdown(u, ch) = RetrySeconds;
        return;
    }
    model_.CommErrFlag = 0;
    switch (reply[0]) {
    case Ack:
        tolerate([&] { ReadDataSet(model_, comm_, alarms_, reply, u, ch, ItemPV); });
        view_.setStatusPanel(1, QStringLiteral("OK"));
        model_.ChCommError(u, ch) = 0;
        history_.History_Write(QString(), u, ch, -1);
        poll_.ErrLogged(u, ch) = 0;
        if (poll_.ErrChCount != 0)
            --poll_.ErrChCount;
        if (poll_.ErrChCount == 0) {
            view_.setTimerEnabled(MonitorTimer::Timer6, false);
            view_.setCommErrorBoxVisible(false);
        }
        break;
    case Nak:
        view_.setStatusPanel(1, QStringLiteral("NG"));
        history_.History_Write(QStringLiteral("NAK"), u, ch, 0);
        poll_.RetryCountdown(u, ch) = RetrySeconds;
        break;
    case CheckError:
        history_.History_Write(QStringLiteral("CHKSUM"), u, ch, 0);
        poll_.RetryCountdown(u, ch) = RetrySeconds;
        break;
    default:
        model_.CommErrFlag = -1;
        poll_.RetryCountdown(u, ch) = RetrySeconds;
        break;
    }
}

} // namespace korvel
