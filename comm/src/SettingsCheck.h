// Checks of the port settings texts; each raises its numbered error.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

// "COM1".."COM8" ("com" in any case) -> 1..8. Otherwise raises 30001, or
// gives 0 when errors are silenced.
int checkPortNumber(const std::string& port, bool silenced);
// "2400", "4800", "9600", "19200" -> baud; sets the Modbus RTU silent interval.
int checkBaudRate(const std::string& baud, int16_t& rtuSpeedMs);
// "NONE", "EVEN", "ODD" in any case -> 'N', 'E', 'O'.
char checkParity(const std::string& parity);
// "7", "8".
int checkDataBits(const std::string& bits);
// "1", "2".
int checkStopBits(const std::string& bits);
// "NONE", "XON/XOFF", "RTS/CTS", "BOTH" -> handshaking code 0..3.
int checkFlow(const std::string& flow);
// Text of a handshaking code; empty for an unknown code.
std::string flowText(int code);

} // namespace korvel
