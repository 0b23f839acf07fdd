#include "Transaction.h"

#include "ComErrors.h"

#include <algorithm>
#include <optional>

namespace korvel {

namespace {

// While the host wants its events processed, waits wake at this interval.
constexpr Millis kYieldIntervalMs = 10;
constexpr Millis kDrainQuietMs = 200;
constexpr Millis kDrainLimitMs = 2000;
const char* const kDrainedItem = "0010000100";
constexpr char kNak = 21;

void yieldIfWanted(const AttemptContext& ctx)
{
    if (!ctx.eventsCheck && ctx.yield)
        ctx.yield();
}

// Lets the time run out without touching the device; while the host wants
// its events processed, it is called at the usual interval.
void idleUntil(const AttemptContext& ctx, Millis deadline)
{
    const bool yielding = !ctx.eventsCheck && ctx.yield;
    for (Millis now = ctx.clock.now(); now < deadline; now = ctx.clock.now()) {
        ctx.clock.sleepUntil(yielding ? std::min(deadline, now + kYieldIntervalMs) : deadline);
        yieldIfWanted(ctx);
    }
}

// Waits for input until the deadline without spinning. A broken device is
// idled on until the deadline.
void waitForInput(const AttemptContext& ctx, Millis deadline)
{
    Millis left = deadline - ctx.clock.now();
    if (left <= 0)
        return;
    if (!ctx.eventsCheck && ctx.yield)
        left = std::min(left, kYieldIntervalMs);
    if (ctx.port.waitInput(static_cast<int>(left)) == SerialPort::WaitResult::Broken)
        idleUntil(ctx, deadline);
}

// Feeds the reader up to `count` received bytes; true when they end a reply.
bool feedReceived(SerialPort& port, ReplyReader& reader, size_t count)
{
    char ch;
    for (; count > 0 && port.readChar(ch); --count) {
        if (reader.feed(ch))
            return true;
    }
    return false;
}

// Reads until a reply is complete or the deadline passes.
bool receive(const AttemptContext& ctx, ReplyReader& reader, Millis deadline)
{
    SerialPort& port = ctx.port;
    for (;;) {
        yieldIfWanted(ctx);
        // What the port's buffer holds, else one read of the device: a device
        // that never stops talking cannot keep the loop from its deadline.
        if (port.hasInput() && feedReceived(port, reader, port.buffered()))
            return true;
        if (ctx.clock.now() >= deadline) {
            // The host may have been held up (a long repaint, a stopped
            // process) while the reply came in time: what had arrived by now
            // is still looked at before the attempt counts as timed out.
            const int received = port.inputCount();
            return received > 0 && feedReceived(port, reader, static_cast<size_t>(received));
        }
        waitForInput(ctx, deadline);
    }
}

// After that item's reply the device keeps talking: read and discard until
// the line is quiet for a while, and never longer than the limit in all.
// Gives the good replies to the request among what was read.
int drain(const AttemptContext& ctx, const Frame& frame)
{
    RecvBytes scratch{};
    ReplyReader reader(frame, scratch);
    int came = 0;
    const Millis limit = ctx.clock.now() + kDrainLimitMs;
    Millis deadline = ctx.clock.now() + kDrainQuietMs;
    for (;;) {
        yieldIfWanted(ctx);
        const Millis now = ctx.clock.now();
        if (now >= deadline || now >= limit)
            return came;
        ctx.port.setInputLen(1);
        char ch;
        if (ctx.port.hasInput() && ctx.port.readChar(ch)) {
            deadline = ctx.clock.now() + kDrainQuietMs;
            if (reader.feed(ch)) {
                came += reader.checkMatches();
                reader.restart();
            }
        } else {
            waitForInput(ctx, std::min(deadline, limit));
        }
    }
}

// The result of a complete reply, after what the protocol does past its end.
Attempt finish(const AttemptContext& ctx, const Frame& frame, const ReplyReader& reader, Millis closes)
{
    Attempt a{reader.checkMatches() ? reader.reply() : kCheckErrorMarker, true, 0, closes};
    a.came = a.reply != kCheckErrorMarker;
    if (frame.protocol == Protocol::Mewtocol && ctx.lastItem == kDrainedItem)
        a.came += drain(ctx, frame);
    if (frame.protocol == Protocol::ModbusRtu)
        ctx.clock.sleep(ctx.rtuSpeedMs);
    return a;
}

Attempt standardResult(const std::string& reply, Millis closes)
{
    return {standardCheckMatches(reply) ? reply : kCheckErrorMarker, true, 0, closes};
}

// Standard protocol. The reply that no owed frame can have sent is this
// frame's; so is one that only an earlier attempt at the same frame can have
// sent. One that an owed frame meaning something else may have sent is in
// doubt: with attempts left the attempt ends at its time-out, and the next
// one tells (what answers an earlier attempt at the same frame answers it).
// The last attempt waits while this frame's own reply could still come: a
// unit answers in order, so a reply after the doubtful one is judged the
// same way, and a doubtful NAK that nothing follows is taken. A doubtful
// ACK never is: it would report as done a write that the unit may have
// refused.
Attempt receiveStandard(const AttemptContext& ctx, const Frame& frame, const SentFrame& sent, Millis deadline)
{
    OwedReplies& owed = ctx.owed;
    ReplyReader reader(frame, ctx.recvBytes);
    bool doubt = false;
    std::optional<std::string> lastDoubtful;
    bool heard = false;
    while (receive(ctx, reader, doubt && ctx.lastAttempt ? sent.closes : deadline)) {
        const std::string reply = reader.reply();
        reader.restart();
        // A host held up past the deadline must not take a frame's window
        // for closed when the reply came.
        owed.expire(std::min(ctx.clock.now(), deadline));
        if (!namesUnit(reply, sent.unit)) {
            owed.came(reply);
            continue;
        }
        heard = true;
        switch (owed.judge(reply, sent)) {
        case OwedReplies::Verdict::Own:
            owed.answered(sent, reply);
            return standardResult(reply, sent.closes);
        case OwedReplies::Verdict::SameRequest:
            // It may be the earlier attempt's: this one's may still come.
            owed.came(reply);
            owed.owe(sent, true);
            return standardResult(reply, sent.closes);
        case OwedReplies::Verdict::Unsure:
            doubt = true;
            lastDoubtful = reply;
            owed.came(reply);
            break;
        case OwedReplies::Verdict::Other:
            // It answers an earlier frame, and so did what came before it.
            lastDoubtful.reset();
            owed.came(reply);
            break;
        }
    }
    if (!doubt || !ctx.lastAttempt) {
        owed.owe(sent, heard);
    } else if (lastDoubtful && (*lastDoubtful)[0] == kNak) {
        owed.answered(sent, *lastDoubtful);
        return standardResult(*lastDoubtful, sent.closes);
    }
    // Otherwise its window has closed: its reply is not owed any more.
    return {{}, true, 0, sent.closes};
}

} // namespace

void discardWaiting(SerialPort& port, OwedReplies& owed)
{
    if (!owed.empty()) {
        const Frame standard;
        RecvBytes scratch{};
        ReplyReader reader(standard, scratch);
        char ch;
        for (int n = port.inputCount(); n > 0 && port.readChar(ch); --n) {
            if (reader.feed(ch)) {
                owed.came(reader.reply());
                reader.restart();
            }
        }
    }
    port.discardInput();
}

Attempt runAttempt(const AttemptContext& ctx, const Frame& frame)
{
    SerialPort& port = ctx.port;
    if (!port.isOpen())
        raiseError(ErrNotOpen);
    const bool rtu = frame.protocol == Protocol::ModbusRtu;
    const bool standard = frame.protocol == Protocol::Standard;

    port.setInputLen(1);
    if (rtu)
        ctx.clock.sleep(ctx.rtuSpeedMs);
    // Whatever is still waiting answers an earlier request (a reply that came
    // after its time-out, the rest of a reply): it must not answer this one.
    if (standard)
        discardWaiting(port, ctx.owed);
    else
        port.discardInput();
    ctx.outputBuffer = frame.text;
    const Millis writeDeadline = ctx.clock.now() + ctx.timeoutMs;
    if (!port.output(frame.text, writeDeadline)) {
        // The device refused the frame (unplugged): no reply can come.
        idleUntil(ctx, writeDeadline);
        return {};
    }
    const Millis written = ctx.clock.now();
    if (rtu)
        ctx.clock.sleep(ctx.rtuSpeedMs);
    // The time-out runs from here: a host held up before the frame went out
    // (or the silent intervals around it) must not eat into the device's time.
    const Millis deadline = ctx.clock.now() + ctx.timeoutMs;
    const Millis closes = deadline + ctx.timeoutMs;

    if (standard) {
        ctx.owed.expire(written);
        const SentFrame sent{frame.echoAddress, frame.channel, frame.echoRest, frame.text, written, closes};
        return receiveStandard(ctx, frame, sent, deadline);
    }
    ReplyReader reader(frame, ctx.recvBytes);
    if (receive(ctx, reader, deadline))
        return finish(ctx, frame, reader, closes);
    return {{}, true, 0, closes};
}

void dropLateReplies(const AttemptContext& ctx, const Frame& frame, int owed, Millis until)
{
    RecvBytes scratch{};
    ReplyReader reader(frame, scratch);
    while (owed > 0 && receive(ctx, reader, until)) {
        owed -= reader.checkMatches();
        reader.restart();
    }
}

} // namespace korvel
