/*
 * Turns a stream of bytes into frames, frames into request fields, and answers back into bytes.
 * FrameReader hands over a frame at its ETX with the sum already compared, and decodeRequest then
 * cuts the body at fixed offsets. ackReply and nakReply both end in replyFrame, so answers get
 * their sum from the same frameSum that checks requests.
 */
#include "SimFrame.h"

namespace korvel::sim {

namespace {
constexpr char kDigits[] = "0123456789ABCDEF";

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

std::string frameSum(std::string_view body)
{
    unsigned s = 0;
    for (char c : body)
        s = (s + static_cast<unsigned char>(c)) & 0xFF;
    // The mask matters when the byte sum is 0: 256 would need three digits and becomes 00. For
    // "AB", 0x41 + 0x42 = 0x83 gives 7D.
    const unsigned sum = (256 - s) & 0xFF;
    return {kDigits[sum >> 4], kDigits[sum & 0xF]};
}

std::optional<Frame> FrameReader::push(char c)
{
    if (c == kStx) {
        partial_.assign(1, c);
        started_ = true;
        return std::nullopt;
    }
    if (!started_)
        return std::nullopt;
    partial_.push_back(c);
    if (c != kEtx) {
        // After a drop, bytes are ignored until the next STX.
        if (partial_.size() > kMaxFrame) {
            partial_.clear();
            started_ = false;
        }
        return std::nullopt;
    }
    Frame f;
    f.raw = std::move(partial_);
    partial_.clear();
    started_ = false;
    // STX + body + two sum digits + ETX.
    if (f.raw.size() >= 5) {
        // The four bytes left out are STX, two sum digits and ETX. Shorter frames still go to the
        // caller, with an empty body and sumOk false.
        f.body = f.raw.substr(1, f.raw.size() - 4);
        f.sumOk = f.raw.substr(f.raw.size() - 3, 2) == frameSum(f.body);
    }
    return f;
}

std::optional<Request> decodeRequest(std::string_view body)
{
    if (body.size() < 7)
        return std::nullopt;
    Request r;
    r.addr = body[0];
    r.sub = body[1];
    r.cmd = body[2];
    r.item = std::string(body.substr(3, 4));
    r.data = std::string(body.substr(7));
    return r;
}

std::string replyFrame(char lead, std::string_view body)
{
    std::string out(1, lead);
    out.append(body);
    out += frameSum(body);
    out.push_back(kEtx);
    return out;
}

std::string ackReply(const Request& req, std::string_view data)
{
    std::string body{req.addr, req.sub, req.cmd};
    body += req.item;
    body.append(data);
    return replyFrame(kAck, body);
}

std::string nakReply(char addr, char code)
{
    return replyFrame(kNak, std::string{addr, code});
}

std::string hex4(unsigned value)
{
    // Lets callers pass a value that ran over: 0x10000 becomes 0000.
    value &= 0xFFFF;
    return {kDigits[(value >> 12) & 0xF], kDigits[(value >> 8) & 0xF], kDigits[(value >> 4) & 0xF],
            kDigits[value & 0xF]};
}

std::optional<unsigned> parseHex4(std::string_view text)
{
    if (text.size() != 4)
        return std::nullopt;
    unsigned v = 0;
    for (char c : text) {
        const int d = hexValue(c);
        if (d < 0)
            return std::nullopt;
        v = v * 16 + static_cast<unsigned>(d);
    }
    return v;
}

} // namespace korvel::sim
