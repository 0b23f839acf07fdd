/*
 * Turns the settings texts into the numbers and letters that the port works with, and refuses
 * anything outside short fixed lists. The checks rely on raiseError not returning, as no value
 * follows it.
 */
#include "SettingsCheck.h"

#include "ComErrors.h"

#include <algorithm>
#include <cctype>

namespace korvel {

namespace {

std::string upper(std::string s)
{
    // The unsigned char matters: toupper is undefined for negative values, which a plain char can
    // hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace

int checkPortNumber(const std::string& port, bool silenced)
{
    // The length test comes first, so port[3] exists and "COM10" is refused; "com3" gives 3.
    if (port.size() == 4 && upper(port.substr(0, 3)) == "COM" && port[3] >= '1' && port[3] <= '8')
        return port[3] - '0';
    if (silenced)
        return 0;
    raiseError(ErrPort);
}

int checkBaudRate(const std::string& baud, int16_t& rtuSpeedMs)
{
    struct Rate {
        const char* text;
        int baud;
        int16_t gapMs;
    };
    static const Rate rates[] = {{"2400", 2400, 38}, {"4800", 4800, 20}, {"9600", 9600, 10}, {"19200", 19200, 6}};
    for (const Rate& r : rates) {
        if (baud == r.text) {
            // Written only on a match, so a refused rate leaves the caller's interval as it was.
            rtuSpeedMs = r.gapMs;
            return r.baud;
        }
    }
    raiseError(ErrBaud);
}

char checkParity(const std::string& parity)
{
    const std::string p = upper(parity);
    if (p == "NONE")
        return 'N';
    if (p == "EVEN")
        return 'E';
    if (p == "ODD")
        return 'O';
    raiseError(ErrParity);
}

int checkDataBits(const std::string& bits)
{
    if (bits == "7" || bits == "8")
        return bits[0] - '0';
    raiseError(ErrDataBit);
}

int checkStopBits(const std::string& bits)
{
    if (bits == "1" || bits == "2")
        return bits[0] - '0';
    raiseError(ErrStopBit);
}

// The position is the handshaking code, so the order must stay: "RTS/CTS" is 2, which the termios
// code takes as hardware flow control.
static const char* const flowTexts[] = {"NONE", "XON/XOFF", "RTS/CTS", "BOTH"};

int checkFlow(const std::string& flow)
{
    // Compared exactly, unlike parity: "none" is refused.
    for (int code = 0; code < 4; ++code)
        if (flow == flowTexts[code])
            return code;
    raiseError(ErrFlow);
}

std::string flowText(int code)
{
    return code >= 0 && code < 4 ? flowTexts[code] : "";
}

} // namespace korvel
