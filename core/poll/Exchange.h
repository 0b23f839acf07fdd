// One exchange of the monitor with a unit or channel, and the handling of a
// read's reply that every reader shares.
#pragma once

#include "core/poll/ReplyClass.h"

#include <cstdint>
#include <string>

namespace korvel {

struct MonitorContext;
class _STDComm;

// Command characters of the standard protocol as the monitor sends them.
inline const std::string CmdRead = " ";
inline const std::string CmdWrite = "P";

// The address character of a unit (code unit + 32), and the sub-address of a
// channel (code ch + 32; a blank for channel 0, the unit itself).
std::string UnitAddress(int unit);
std::string SubAddress(int ch);

// One RWcomm to (unit, ch) with the retry count in force; AddrChar and
// SubAddrChar are set first. An error that the library raises (a closed or
// vanished port) counts as no reply: the poll must go on.
std::string Exchange(MonitorContext& ctx, int unit, int ch, const std::string& cmd,
                     const std::string& item, const std::string& data);

// The reply of a read: CommErrFlag 0, then ACK "OK" and the value stored; NAK
// "NG" and a "NAK" history line; check error a "CHKSUM" history line; no
// reply the "Communication error" box and CommErrFlag -1.
ReplyClass ApplyReadReply(MonitorContext& ctx, const std::string& reply, int16_t unit, int16_t ch,
                          int16_t item);

// Exchange and ApplyReadReply of a plain read of one item.
ReplyClass ReadItem(MonitorContext& ctx, int16_t unit, int16_t ch, int16_t item);

// The library's receive and send buffers emptied; a closed port is no error here.
void ClearBuffers(_STDComm& comm);

} // namespace korvel
