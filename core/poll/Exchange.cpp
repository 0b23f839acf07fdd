/*
 * Carries out one exchange with a unit or channel and turns a read's reply into model values,
 * status text, history lines and the error flag. ReadItem chains the two halves, while a caller
 * such as the port set-up uses Exchange alone and judges the reply itself.
 */
#include "core/poll/Exchange.h"

#include "core/poll/CmdCode.h"
#include "core/DataModel.h"
#include "core/HistoryWriter.h"
#include "core/MonitorContext.h"
#include "core/MonitorView.h"
#include "core/poll/ReadDataSet.h"
#include "korvel/STDComm.h"

#include <exception>

namespace korvel {

std::string UnitAddress(int unit)
{
    // Unit 0 gives a blank and unit 1 gives "!".
    return std::string(1, char(unit + 32));
}

std::string SubAddress(int ch)
{
    return ch == 0 ? std::string(" ") : std::string(1, char(ch + 32));
}

std::string Exchange(MonitorContext& ctx, int unit, int ch, const std::string& cmd,
                     const std::string& item, const std::string& data)
{
    ctx.model.AddrChar = UnitAddress(unit);
    ctx.model.SubAddrChar = SubAddress(ch);
    try {
        return ctx.comm.RWcomm(ctx.model.AddrChar, ctx.model.SubAddrChar, cmd, item, data,
                               ctx.model.RetryCount);
    } catch (const std::exception&) {
        // ClassifyReply maps the empty string to None, so a raised error takes the same path as
        // silence.
        return {};
    }
}

ReplyClass ApplyReadReply(MonitorContext& ctx, const std::string& reply, int16_t unit, int16_t ch,
                          int16_t item)
{
    DataModel& m = ctx.model;
    // Of the branches below, None alone sets the flag again: a NAK or a check error still proves
    // that the line works.
    m.CommErrFlag = 0;
    const ReplyClass cls = ClassifyReply(reply);
    switch (cls) {
    case ReplyClass::Ack:
        ctx.view.setStatusPanel(1, QStringLiteral("OK"));
        ReadDataSet(m, ctx.comm, ctx.alarms, reply, unit, ch, item);
        break;
    case ReplyClass::Nak:
        ctx.view.setStatusPanel(1, QStringLiteral("NG"));
        ctx.history.History_Write(QStringLiteral("NAK"), unit, ch, 0);
        break;
    case ReplyClass::CheckError:
        ctx.history.History_Write(QStringLiteral("CHKSUM"), unit, ch, 0);
        break;
    case ReplyClass::None:
        ctx.view.setCommErrorBoxVisible(true);
        m.CommErrFlag = -1;
        break;
    }
    return cls;
}

ReplyClass ReadItem(MonitorContext& ctx, int16_t unit, int16_t ch, int16_t item)
{
    const std::string reply = Exchange(ctx, unit, ch, CmdRead, CmdCode(item), {});
    return ApplyReadReply(ctx, reply, unit, ch, item);
}

void ClearBuffers(_STDComm& comm)
{
    // Two separate try blocks, so that a failure on the receive buffer does not skip the send
    // buffer.
    try {
        comm.RecvBufClear();
    } catch (const std::exception&) {
    }
    try {
        comm.SendBufClear();
    } catch (const std::exception&) {
    }
}

} // namespace korvel
