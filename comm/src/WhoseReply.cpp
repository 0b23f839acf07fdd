/*
 * Matches one complete reply against one sent frame by comparing fixed positions in the reply with
 * the address and request bytes stored in the frame. whoseReply picks the reader for the frame's
 * protocol, and the reader tests length before content. Nothing is kept between calls, and check
 * codes are not verified here.
 */
#include "WhoseReply.h"

#include "CheckCode.h"

namespace korvel {

namespace {

constexpr char NAK = 21;
// A standard reply ends with a two-digit sum and ETX; a MEWTOCOL-COM reply
// with its BCC and CR.
constexpr size_t kStandardTail = 3;
constexpr size_t kMewtocolTail = 3;

// Goes through uint8_t because char may be signed: address 200 would otherwise read as -56 and
// never equal a parsed byte.
int byteOf(const std::string& s, size_t at)
{
    return static_cast<uint8_t>(s[at]);
}

WhoseReply readStandard(const Frame& f, const std::string& r)
{
    const std::string& unit = f.echoAddress;
    const std::string& echo = f.echoRest;
    WhoseReply w;
    const bool holdsUnit = r.size() >= 1 + unit.size() + kStandardTail;
    w.namesDevice = holdsUnit && r.compare(1, unit.size(), unit) == 0;
    w.fromDevice = !holdsUnit || w.namesDevice;
    // The length test also protects the compare below, which would throw if it started past the
    // end. With a one-character unit and a four-character echo, an ACK needs 1 + 1 + 4 + 3 = 9
    // characters.
    w.namesNoRequest = r[0] == NAK || r.size() < 1 + unit.size() + echo.size() + kStandardTail;
    w.mayAnswer = w.fromDevice && (w.namesNoRequest || r.compare(1 + unit.size(), echo.size(), echo) == 0);
    // Taken from the reply, not the frame, so it can be a channel other than the one asked.
    if (w.namesDevice && !w.namesNoRequest)
        w.channel = r.substr(1 + unit.size(), f.channel.size());
    return w;
}

WhoseReply readMewtocol(const Frame& f, const std::string& r)
{
    const std::string& address = f.echoAddress;
    const std::string& command = f.echoRest;
    const size_t mark = 1 + address.size();
    WhoseReply w;
    if (r.size() < mark + 1 + kMewtocolTail) {
        w.fromDevice = w.namesNoRequest = w.mayAnswer = true;
        return w;
    }
    w.namesDevice = w.fromDevice = r.compare(1, address.size(), address) == 0;
    w.namesNoRequest = r[mark] == '!';
    const size_t dataStart = mark + 1 + command.size();
    // A negative dataLength skips the length test. With a two-character address and command and
    // dataLength 4, dataStart is 6 and the reply must be 13 characters long.
    const bool namesFrame =
        r[mark] == '$' && r.compare(mark + 1, command.size(), command) == 0 &&
        (f.dataLength < 0 || r.size() == dataStart + static_cast<size_t>(f.dataLength) + kMewtocolTail);
    w.mayAnswer = w.fromDevice && (w.namesNoRequest || namesFrame);
    if (w.namesDevice)
        w.channel = std::string();
    return w;
}

// The rebuilt RTU reply has two 0xFF characters in place of the LRC: both
// end in four characters after the body.
WhoseReply readModbus(const Frame& f, const std::string& r)
{
    const size_t bodyEnd = r.size() >= 4 ? r.size() - 4 : 0;
    // Stops at bodyEnd so that the four closing characters are never read as data.
    const auto pair = [&](size_t at) { return at + 2 <= bodyEnd ? hexPairAt(r, at) : std::nullopt; };
    const std::optional<uint8_t> address = pair(1);
    const std::optional<uint8_t> function = pair(3);
    WhoseReply w;
    if (!address || !function) {
        w.fromDevice = w.namesNoRequest = w.mayAnswer = true;
        return w;
    }
    w.namesDevice = w.fromDevice = *address == byteOf(f.echoAddress, 0);
    if (w.namesDevice)
        w.channel = std::string();
    const int asked = byteOf(f.echoRest, 0);
    // Function 3 is refused as 0x83.
    w.namesNoRequest = *function == (asked | 0x80);
    bool namesFrame = *function == asked;
    // What the reply holds of the rest is compared; a reply cut short before
    // it cannot be told apart.
    if (namesFrame && f.dataLength >= 0) {
        const std::optional<uint8_t> count = pair(5);
        namesFrame = !count || *count == f.dataLength;
    }
    // Tail bytes sit two characters apart from position 5, so k = 1 is read at 7.
    for (size_t k = 0; namesFrame && f.dataLength < 0 && k < f.echoTail.size(); ++k) {
        const std::optional<uint8_t> b = pair(5 + 2 * k);
        namesFrame = !b || *b == byteOf(f.echoTail, k);
    }
    w.mayAnswer = w.fromDevice && (w.namesNoRequest || namesFrame);
    return w;
}

} // namespace

WhoseReply whoseReply(const Frame& frame, const std::string& reply)
{
    // The readers would take an empty reply for one cut short and set mayAnswer.
    if (reply.empty())
        return {};
    switch (frame.protocol) {
    case Protocol::Standard:
        return readStandard(frame, reply);
    case Protocol::Mewtocol:
        return readMewtocol(frame, reply);
    case Protocol::ModbusAscii:
    case Protocol::ModbusRtu:
        return readModbus(frame, reply);
    }
    return {};
}

} // namespace korvel
