#include "transfer/ParamWriter.h"

#include "core/poll/CmdCode.h"
#include "core/DataModel.h"
#include "core/poll/Exchange.h"
#include "core/setup/ItemValidity.h"
#include "core/MonitorContext.h"
#include "core/MonitorView.h"
#include "transfer/DecimalPoint.h"
#include "transfer/WriteReply.h"
#include "transfer/WriteRules.h"

#include <cstdio>

namespace korvel {

namespace {

const std::string AlarmHoldResetCode = "0051"; // item 81: a command, not a value to read back

} // namespace

std::string DataWord(int16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", unsigned(uint16_t(value)));
    return text;
}

ParamWriter::ParamWriter(MonitorContext& ctx) : ctx_(ctx) {}

bool ParamWriter::demonstration()
{
    if (ctx_.model.DemoMode == 0)
        return false;
    // Nothing is sent: Param keeps the staged value, so the pages show it.
    ctx_.view.setStatusPanel(1, QString());
    ctx_.view.setStatusPanel(3, QString());
    return true;
}

// A request for a configured unit and channel and an item with a wire code;
// anything else (a record never filed) sends nothing.
bool ParamWriter::requestValid() const
{
    const DataModel& m = ctx_.model;
    const int u = m.ReqUnit;
    const int ch = m.ReqCh;
    return u >= 0 && u <= m.MaxUnitIndex && ch >= 0 && ch <= m.ChCountM1(u) + 1
           && m.ReqItem >= 0 && m.ReqItem < WireItemCount && m.ReqCode.size() == 4;
}

// An acknowledged write: the controller holds the value sent.
bool ParamWriter::written(const std::string& reply, int16_t u, int16_t ch, int16_t item, int16_t value)
{
    if (ClassifyReply(reply) != ReplyClass::Ack)
        return false;
    HoldControllerValue(ctx_.model, u, ch, item, value);
    return true;
}

// The item stays unconfirmed unless the read-back stores the controller's
// value; meanwhile Param shows what the controller took, or else what it held.
bool ParamWriter::readBack(int16_t u, int16_t ch, int16_t item, bool taken)
{
    DataModel& m = ctx_.model;
    m.Unconfirmed.owe(u, ch, item);
    const std::string reply = Exchange(ctx_, u, ch, CmdRead, m.ReqCode, {});
    const ReplyClass cls = ApplyReadReply(ctx_, reply, u, ch, item);
    ctx_.view.setStatusPanel(1, QString());
    if (!taken && m.Unconfirmed.owes(u, ch, item))
        ShowControllerValue(m, u, ch, item);
    return cls != ReplyClass::None;
}

void ParamWriter::OnesetPara()
{
    DataModel& m = ctx_.model;
    if (demonstration() || !requestValid())
        return;
    const int16_t u = m.ReqUnit;
    const int16_t ch = m.ReqCh;
    const int16_t item = m.ReqItem;
    const int16_t value = m.Param(u, ch, item);

    if (ch == 0) {
        // The unit itself: no enable test, and every item is read back.
        const std::string reply = Exchange(ctx_, u, 0, CmdWrite, m.ReqCode, DataWord(value));
        ApplyWriteReply(ctx_, reply, u, 0, WriteReplyKind::Unit);
        readBack(u, 0, item, written(reply, u, 0, item, value));
        return;
    }
    if (m.ChEnabled(u, ch) != -1)
        return;
    const std::string reply = Exchange(ctx_, u, ch, CmdWrite, m.ReqCode, DataWord(value));
    ApplyWriteReply(ctx_, reply, u, ch, WriteReplyKind::Channel);
    const bool taken = written(reply, u, ch, item, value);
    if (m.ReqCode == AlarmHoldResetCode) {
        // A command, never read back: shown as sent only when taken.
        if (!taken)
            ShowControllerValue(m, u, ch, item);
        return;
    }
    readBack(u, ch, item, taken);
}

void ParamWriter::AllsetPara()
{
    DataModel& m = ctx_.model;
    if (demonstration())
        return;
    const int16_t u = m.ReqUnit;
    const int16_t ch = m.ReqCh;
    const bool channel = u >= 0 && u <= m.MaxUnitIndex && ch >= 1 && ch <= m.ChCountM1(u) + 1;
    silent_ = channel && !writeChannel(u, ch);
    ctx_.view.setStatusPanel(3, QString());
    if (silent_)
        TellTransferFailed(ctx_);
    if (BatchLoadToggle == -1)
        BatchLoadToggle = 0;
}

bool ParamWriter::writeChannel(int16_t u, int16_t ch)
{
    DataModel& m = ctx_.model;
    const auto& order = AllsetParaOrder();
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int16_t i = int16_t(order[k]);
        if (!IsItemValid(m, u, i) || m.ChEnabled(u, ch) != -1 || !SetPara_chk(u, ch, i))
            continue;
        const int16_t value = m.Param(u, ch, i);
        const std::string reply = Exchange(ctx_, u, ch, CmdWrite, CmdCode(i), DataWord(value));
        // Nothing is read back: only an ACK says the controller took the value.
        if (written(reply, u, ch, i, value)) {
            m.Unconfirmed.settle(u, ch, i);
        } else {
            m.Unconfirmed.owe(u, ch, i);
            ShowControllerValue(m, u, ch, i);
        }
        ApplyWriteReply(ctx_, reply, u, ch, WriteReplyKind::Batch);
        if (ClassifyReply(reply) == ReplyClass::None) {
            for (std::size_t rest = k + 1; rest < order.size(); ++rest)
                ShowControllerValue(m, u, ch, order[rest]);
            return false;
        }
    }
    return true;
}

// The write rule of one item of channel (u, ch). Item 26 of family 2 is not
// sent; its staged value becomes the kept decimal point instead.
bool ParamWriter::SetPara_chk(int u, int ch, int item)
{
    DataModel& m = ctx_.model;
    if (DecimalPointKept(m, u, item))
        KeepDecimalPoint(m, ctx_.settings, u, ch, m.Param(u, ch, ItemDecimalPoint));
    return WriteRuleAllows(m, u, ch, item);
}

void ParamWriter::AllsetPara2()
{
    DataModel& m = ctx_.model;
    if (demonstration() || !requestValid())
        return;
    if (m.ReqCh == 0) {
        // A unit's own item belongs to the unit alone, never to its controllers.
        OnesetPara();
        return;
    }
    const int16_t u = m.ReqUnit;
    const int16_t staged = m.ReqCh;
    const int16_t item = m.ReqItem;
    const int16_t value = m.Param(u, staged, item);
    const bool command = m.ReqCode == AlarmHoldResetCode;
    bool stagedReached = false;
    for (int16_t ch = 1; ch <= m.ChCountM1(u) + 1; ++ch) {
        if (m.ChEnabled(u, ch) != -1)
            continue;
        stagedReached = stagedReached || ch == staged;
        const std::string reply = Exchange(ctx_, u, ch, CmdWrite, m.ReqCode, DataWord(value));
        ApplyWriteReply(ctx_, reply, u, ch, WriteReplyKind::Channel);
        const bool taken = written(reply, u, ch, item, value);
        bool answered = ClassifyReply(reply) != ReplyClass::None;
        if (!answered) {
            if (!command)
                m.Unconfirmed.owe(u, ch, item);
            ShowControllerValue(m, u, ch, item);
        } else if (command) {
            if (!taken)
                ShowControllerValue(m, u, ch, item);
        } else {
            answered = readBack(u, ch, item, taken);
        }
        if (!answered) {
            // The channel staged for the write, when not reached, keeps its
            // controller's value too.
            if (!stagedReached)
                ShowControllerValue(m, u, staged, item);
            TellTransferFailed(ctx_);
            return;
        }
    }
}

} // namespace korvel
