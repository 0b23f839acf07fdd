#include "transfer/WriteReply.h"

#include "core/DataModel.h"
#include "core/HistoryWriter.h"
#include "core/MonitorContext.h"
#include "core/MonitorView.h"
#include "core/poll/ReplyClass.h"

namespace korvel {

namespace {

constexpr char NakUnitRefused = '4'; // the unit refuses a logging command

} // namespace

void KeyOperationAlert(MonitorView& view)
{
    // Off and on again: the boxes stay 2 s after the last alert, so a
    // running count-down starts afresh.
    view.setTimerEnabled(MonitorTimer::Timer3, false);
    view.setTimerEnabled(MonitorTimer::Timer3, true);
    view.setKeyOperationBoxesVisible(true);
    view.beep();
}

void TellTransferFailed(MonitorContext& ctx)
{
    ctx.view.showMessage(ctx.strings.text(502_sid));
}

void ApplyWriteReply(MonitorContext& ctx, const std::string& reply, int16_t unit, int16_t ch,
                     WriteReplyKind kind)
{
    DataModel& m = ctx.model;
    MonitorView& view = ctx.view;
    m.CommErrFlag = 0;
    switch (ClassifyReply(reply)) {
    case ReplyClass::Ack:
        view.setStatusPanel(1, QStringLiteral("OK"));
        break;
    case ReplyClass::Nak: {
        view.setStatusPanel(1, QStringLiteral("NG"));
        const char code = NakCode(reply);
        if (kind != WriteReplyKind::Batch && code == NakKeyOperation) {
            KeyOperationAlert(view);
        } else if (kind == WriteReplyKind::Unit && code == NakUnitRefused) {
            // A write is a step of the sequencer: the poll goes on while the box waits for OK.
            view.showMessage(ctx.strings.text(66_sid) + QStringLiteral("\r\n") + ctx.strings.text(67_sid));
        } else {
            ctx.history.History_Write(QStringLiteral("NAK"), unit, ch, 0);
        }
        break;
    }
    case ReplyClass::CheckError:
        ctx.history.History_Write(QStringLiteral("CHKSUM"), unit, ch, 0);
        break;
    case ReplyClass::None:
        view.setCommErrorBoxVisible(true);
        m.CommErrFlag = -1;
        break;
    }
    view.setStatusPanel(1, QString());
}

} // namespace korvel
