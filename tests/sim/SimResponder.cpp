/*
 * Works out what the simulated units send for one request and when. answer decodes and addresses
 * the request, asks the fault set for a rule, gets the regular reply from plainAnswer, lets shape
 * damage or cut it, and adds the wire time to the pieces' delays. piecesDue later turns those
 * delays into points in time, given when the line is free. Writes and access codes change the
 * channel's image, so the order of requests matters.
 */
#include "SimResponder.h"

#include <algorithm>

namespace korvel::sim {

namespace {
std::string wrongSum(const std::string& reply)
{
    // Same frame, sum one off: still two upper-case digits, never the right ones.
    const std::string body = reply.substr(1, reply.size() - 4);
    const std::string right = frameSum(body);
    // The mask wraps FF to 00, and hex4 pads to four digits, of which the last two are kept.
    const unsigned v = (std::stoul(right, nullptr, 16) + 1) & 0xFF;
    const std::string wrong = hex4(v).substr(2);
    return reply.substr(0, reply.size() - 3) + wrong + kEtx;
}

std::string wrongEcho(const std::string& reply)
{
    // An ACK without data is exactly 11 bytes: lead, seven body characters, two sum digits and
    // ETX. NAKs carry no item to falsify and pass unchanged.
    if (reply.size() < 11 || reply[0] != kAck)
        return reply;
    std::string body = reply.substr(1, reply.size() - 4);
    const auto item = parseHex4(std::string_view(body).substr(3, 4));
    // The sum is rebuilt over the changed body, so the echo is the only thing wrong. Item 0010
    // becomes 0011, FFFF wraps to 0000, and an item that is not a number becomes 0000.
    body.replace(3, 4, hex4(item ? *item + 1 : 0));
    return replyFrame(kAck, body);
}
} // namespace

int64_t WireTiming::charsUs(std::size_t chars) const
{
    if (baud <= 0)
        return 0;
    // Multiplies before dividing to keep the precision: 11 characters at 9600 baud take 11458 us.
    return static_cast<int64_t>(chars) * 10 * 1000000 / baud;
}

Target SimResponder::targetOf(Kind kind)
{
    switch (kind) {
    case Kind::ReadProbe: return Target::ReadProbe;
    case Kind::Read: return Target::Read;
    case Kind::WriteProbe: return Target::WriteProbe;
    case Kind::Write: return Target::Write;
    case Kind::Clear: return Target::Clear;
    case Kind::Access:
    case Kind::SpecialRead:
    case Kind::SpecialEnd: return Target::Special;
    case Kind::Unknown: break;
    }
    return Target::Any;
}

SimResponder::Kind SimResponder::classify(const Request& req) const
{
    switch (req.cmd) {
    case ' ':
        return req.item == "0000" ? Kind::ReadProbe : Kind::Read;
    case 'P':
        if (req.item != "0000")
            return Kind::Write;
        if (req.data.empty())
            return Kind::WriteProbe;
        // The access code is tested first, so it wins if both codes are set to the same word.
        // Other data to "0000" counts as a plain write, which plainAnswer then refuses.
        if (req.data == accessCode_)
            return Kind::Access;
        if (req.data == clearCode_)
            return Kind::Clear;
        return Kind::Write;
    case 'a':
        return Kind::SpecialRead;
    case 'q':
        return Kind::SpecialEnd;
    default:
        return Kind::Unknown;
    }
}

// A script hides the stored word for as long as it yields a value; a write to such an item is
// stored but not seen until then. The index is not checked here, so callers must pass one below
// kItems.
uint16_t SimResponder::valueOf(ChannelImage& img, int item, int64_t nowMs)
{
    const auto script = img.scripts.find(item);
    if (script != img.scripts.end()) {
        if (const auto v = script->second.read(nowMs))
            return *v;
    }
    return img.items[static_cast<std::size_t>(item)];
}

std::string SimResponder::plainAnswer(const Request& req, Kind kind, int unit, ChannelImage& img,
                                      int64_t nowMs, std::string& note)
{
    const auto itemNumber = parseHex4(req.item);
    const bool itemOk = itemNumber && *itemNumber < static_cast<unsigned>(kItems);
    const bool isWrite = req.cmd == 'P';
    // Holds back access and data-clear codes as well as item writes. The write probe is left out
    // because it asks the key state itself below, which can also report that a key operation has
    // ended.
    if (isWrite && kind != Kind::WriteProbe && img.keys.inUse(nowMs)) {
        note = "keys in use";
        return nakReply(req.addr, kNakKeys);
    }
    switch (kind) {
    case Kind::ReadProbe:
    case Kind::WriteProbe: {
        if (kind == Kind::WriteProbe) {
            // A zero code means the keys have nothing to report, and the configured probe answer
            // applies.
            if (const char code = img.keys.probe(nowMs)) {
                note = code == kNakKeys ? "keys in use" : "key operation ended";
                return nakReply(req.addr, code);
            }
        }
        const ProbeAnswer& pa = kind == Kind::ReadProbe ? img.readProbe : img.writeProbe;
        // An empty string is the sign for silence; answer then leaves the plan without pieces.
        if (pa.kind == ProbeAnswer::Kind::Silent) {
            note = "probe set silent";
            return {};
        }
        if (pa.kind == ProbeAnswer::Kind::Nak)
            return nakReply(req.addr, pa.code);
        return ackReply(req, kind == Kind::ReadProbe ? hex4(valueOf(img, 0, nowMs)) : "");
    }
    case Kind::Read:
        if (!itemOk) {
            note = "no such item";
            return nakReply(req.addr, kNakItem);
        }
        return ackReply(req, hex4(valueOf(img, static_cast<int>(*itemNumber), nowMs)));
    case Kind::Write: {
        const auto value = parseHex4(req.data);
        // Item 0 is the probe address and takes no stored value, so a write there ends here.
        if (!itemOk || *itemNumber == 0 || !value) {
            note = "item or data refused";
            return nakReply(req.addr, kNakItem);
        }
        img.items[*itemNumber] = static_cast<uint16_t>(*value);
        return ackReply(req, "");
    }
    case Kind::Access:
        // Stays open for this channel image until "q" closes it; "a" depends on it.
        img.accessOpen = true;
        note = "access code";
        return ackReply(req, "");
    case Kind::Clear:
        note = "data clear";
        return ackReply(req, "");
    case Kind::SpecialRead: {
        if (!img.accessOpen) {
            note = "no access code before";
            return nakReply(req.addr, kNakAccess);
        }
        const std::string& only = units_.unit(unit).specialAddress;
        // Compared as text, so lower-case digits are refused. A unit with its own special address
        // accepts just that one of the two.
        const bool known = req.item == "FBAC" || req.item == "FBB0";
        if (!known || (!only.empty() && req.item != only)) {
            note = "special address refused";
            return nakReply(req.addr, kNakItem);
        }
        return ackReply(req, hex4(img.specialWord));
    }
    case Kind::SpecialEnd:
        img.accessOpen = false;
        return ackReply(req, "");
    case Kind::Unknown:
        note = "unknown command";
        return nakReply(req.addr, kNakCommand);
    }
    return {};
}

std::vector<Chunk> SimResponder::shape(const std::string& reply, const Fault* fault)
{
    if (!fault)
        return {{0, reply}};
    switch (fault->action) {
    case Action::BadSum:
        return {{0, wrongSum(reply)}};
    case Action::WrongEcho:
        return {{0, wrongEcho(reply)}};
    case Action::WrongEchoThenRight:
        return {{0, wrongEcho(reply)}, {0, reply}};
    case Action::Noise:
        return {{0, faults_.noise(fault->count) + reply}};
    case Action::SecondAck:
        return {{0, reply.substr(0, reply.size() / 2) + reply}};
    case Action::Split: {
        // At least two pieces, and no more than there are bytes, so that no piece is empty.
        const std::size_t pieces = std::clamp<std::size_t>(static_cast<std::size_t>(fault->count), 2,
                                                           reply.size());
        std::vector<Chunk> out;
        std::size_t pos = 0;
        for (std::size_t k = 0; k < pieces; ++k) {
            // Spreads the remainder over the pieces: 12 bytes in 5 pieces end at 2, 4, 7, 9 and
            // 12.
            const std::size_t end = reply.size() * (k + 1) / pieces;
            out.push_back({k == 0 ? 0 : int64_t{fault->ms} * 1000, reply.substr(pos, end - pos)});
            pos = end;
        }
        return out;
    }
    case Action::Late:
    case Action::Slow:
        // Both give the same delay here; answer sets fromRequest for Slow, and piecesDue makes the
        // difference.
        return {{int64_t{fault->ms} * 1000, reply}};
    case Action::Silent:
    case Action::Nak:
        break;
    }
    return {{0, reply}};
}

std::vector<int64_t> piecesDue(const Plan& plan, int64_t requestUs, int64_t lineFreeUs)
{
    std::vector<int64_t> due;
    // With a request at 1000, the line free at 5000 and a delay of 3000, a late answer is due at
    // 8000. A slow one counts from 1000, reaches 4000 and is held until 5000.
    int64_t t = plan.fromRequest ? requestUs : std::max(requestUs, lineFreeUs);
    for (const Chunk& c : plan.chunks) {
        t = std::max(t + c.delayUs, lineFreeUs);
        due.push_back(t);
    }
    return due;
}

Plan SimResponder::answer(const Frame& frame, int64_t nowUs)
{
    Plan plan;
    LogEntry& e = plan.entry;
    e.receivedUs = nowUs;
    e.frame = frame.raw;
    e.sumOk = frame.sumOk;
    const int64_t nowMs = nowUs / 1000;

    const auto req = decodeRequest(frame.body);
    if (!req) {
        e.note = "short frame";
        return plan;
    }
    e.cmd = req->cmd;
    e.item = req->item;
    e.data = req->data;
    // Printable addresses map to units 0 to 94. The log fields are filled before the sum is
    // checked, so a refused request can still be read in the log.
    const int unit = req->addr >= 0x20 && req->addr <= 0x7E ? req->addr - 0x20 : -1;
    const int ch = req->sub >= 0x20 && req->sub <= 0x20 + kChannels ? req->sub - 0x20 : -1;
    e.unit = unit;
    e.channel = ch;
    if (!frame.sumOk) {
        e.note = "bad request sum";
        return plan;
    }
    ChannelImage* img = units_.answering(unit, ch);
    if (!img) {
        e.note = unit >= 0 && units_.unit(unit).present ? "no such channel" : "absent unit";
        return plan;
    }

    const Kind kind = classify(*req);
    const auto itemNumber = parseHex4(req->item);
    const FaultKey key{targetOf(kind), unit, ch, itemNumber ? static_cast<int>(*itemNumber) : -1};
    // Picked only after the sum and address checks, so requests that fail those do not use up a
    // rule's skip or times counts.
    const Fault* fault = faults_.pick(key, nowMs);

    std::string reply;
    // Silent and Nak faults bypass plainAnswer, so a write they hit is not stored. Under the other
    // faults the request takes effect and just its answer is altered.
    if (fault && fault->action == Action::Silent) {
        e.note = "fault silent";
        return plan;
    }
    if (fault && fault->action == Action::Nak) {
        reply = nakReply(req->addr, fault->code);
        e.note = std::string("fault nak ") + fault->code;
    } else {
        reply = plainAnswer(*req, kind, unit, *img, nowMs, e.note);
        if (fault) {
            if (!e.note.empty())
                e.note += ", ";
            e.note += std::string("fault ") + actionName(fault->action);
        }
    }
    if (reply.empty())
        return plan;

    plan.chunks = shape(reply, fault);
    plan.fromRequest = fault && fault->action == Action::Slow;
    // The request's own characters and the turnaround come before the first
    // piece; each piece arrives when its last character would.
    plan.chunks.front().delayUs += wire_.charsUs(frame.raw.size()) + int64_t{wire_.turnaroundMs} * 1000;
    // Each piece carries its own sending time on top of its pause. A read at 9600 baud has 11
    // request and 15 answer characters: 11458 + 15625 = 27083 us, plus the turnaround.
    for (Chunk& c : plan.chunks) {
        c.delayUs += wire_.charsUs(c.bytes.size());
        e.reply += c.bytes;
    }
    // Taken from the reply before shaping, so a damaged ACK is still logged as Ack. In a NAK, byte
    // 2 is the code after lead and address.
    e.answer = reply[0] == kAck ? Answer::Ack : Answer::Nak;
    e.nakCode = reply[0] == kNak ? reply[2] : 0;
    return plan;
}

} // namespace korvel::sim
