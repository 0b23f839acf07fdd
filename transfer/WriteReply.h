// How the monitor answers the reply to a write ("P" with data): the reply
// classes as for a read, except that a NAK's error code may stand for the
// controller's front keys in use or for a refused unit command.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

struct MonitorContext;
class MonitorView;

enum class WriteReplyKind {
    Channel, // NAK "5": key-operation alert; other NAKs: history line
    Unit,    // as Channel, and NAK "4": the refusal message of the unit
    Batch,   // every NAK a history line (the whole-channel write)
};

// CommErrFlag 0; ACK "OK" on panel 1; NAK "NG" and its handling by kind; a
// check error a "CHKSUM" line; no reply the "Communication error" box and
// CommErrFlag -1. Panel 1 is then cleared.
void ApplyWriteReply(MonitorContext& ctx, const std::string& reply, int16_t unit, int16_t ch,
                     WriteReplyKind kind);

// A transfer ended at a channel that stopped answering: the user is told, as
// when a transfer to a channel not connected is refused, by a box that the
// poll does not wait for.
void TellTransferFailed(MonitorContext& ctx);

// The controller is being operated at its keys: the three key-operation
// boxes until 2 s after the last alert (Timer3 hides them) and a beep.
void KeyOperationAlert(MonitorView& view);

} // namespace korvel
