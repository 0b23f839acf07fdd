#include "Transaction.h"

#include "ComErrors.h"

#include <algorithm>
#include <utility>

namespace korvel {

namespace {

// While the host wants its events processed, waits wake at this interval.
constexpr Millis kYieldIntervalMs = 10;
constexpr Millis kDrainQuietMs = 200;
constexpr Millis kDrainLimitMs = 2000;
const char* const kDrainedItem = "0010000100";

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
    if (ctx.port.waitInput(left) == SerialPort::WaitResult::Broken)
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

// Reads until a reply is complete or the deadline passes. Each time the input
// is seen empty, the moment before the look is kept: a reply completed later
// came no earlier than that.
bool receive(const AttemptContext& ctx, ReplyReader& reader, Millis deadline)
{
    SerialPort& port = ctx.port;
    for (;;) {
        yieldIfWanted(ctx);
        const Millis looked = ctx.clock.now();
        // What the port's buffer holds, else one read of the device: a device
        // that never stops talking cannot keep the loop from its deadline.
        if (port.hasInput()) {
            if (feedReceived(port, reader, port.buffered()))
                return true;
        } else {
            ctx.quietSince = looked;
        }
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

struct Judged {
    std::string reply;
    bool good; // its check code matches
    OwedReplies::Verdict verdict;
};

// A complete reply read for the frame under way: whose it is.
Judged judge(const AttemptContext& ctx, const Frame& frame, ReplyReader& reader)
{
    Judged j{reader.reply(), reader.checkMatches(), {}};
    reader.restart();
    j.verdict = ctx.owed.came(frame.protocol, j.reply, j.good, ctx.quietSince);
    return j;
}

// After that item's reply the device keeps talking: read and discard until
// the line is quiet for a while, and never longer than the limit in all.
// What comes is still judged for what it settles.
void drain(const AttemptContext& ctx, const Frame& frame)
{
    RecvBytes scratch{};
    ReplyReader reader(frame, scratch);
    const Millis limit = ctx.clock.now() + kDrainLimitMs;
    Millis deadline = ctx.clock.now() + kDrainQuietMs;
    for (;;) {
        yieldIfWanted(ctx);
        const Millis now = ctx.clock.now();
        if (now >= deadline || now >= limit)
            return;
        ctx.port.setInputLen(1);
        char ch;
        if (ctx.port.hasInput() && ctx.port.readChar(ch)) {
            deadline = ctx.clock.now() + kDrainQuietMs;
            if (reader.feed(ch))
                judge(ctx, frame, reader);
        } else {
            ctx.quietSince = now;
            waitForInput(ctx, std::min(deadline, limit));
        }
    }
}

// The attempt's result, after what the protocol does past a reply's end.
Attempt finish(const AttemptContext& ctx, const Frame& frame, std::string reply)
{
    if (frame.protocol == Protocol::Mewtocol && ctx.lastItem == kDrainedItem)
        drain(ctx, frame);
    if (frame.protocol == Protocol::ModbusRtu)
        ctx.clock.sleep(ctx.rtuSpeedMs);
    return {std::move(reply), true};
}

// A reply that may be an earlier frame's that means something else is not
// taken. With attempts left the attempt ends at its time-out and the next one
// tells. The last attempt waits while its own reply may still come (its
// window): each reply settles at least one frame owed, so the frame's own
// may still be told from the others; if not, the attempt gets nothing.
Attempt receiveReply(const AttemptContext& ctx, const Frame& frame, Millis deadline, Millis closes)
{
    ReplyReader reader(frame, ctx.recvBytes);
    bool doubt = false;
    while (receive(ctx, reader, doubt && ctx.lastAttempt ? closes : deadline)) {
        Judged j = judge(ctx, frame, reader);
        if (j.verdict == OwedReplies::Verdict::Own)
            return finish(ctx, frame, j.good ? std::move(j.reply) : kCheckErrorMarker);
        doubt = doubt || j.verdict == OwedReplies::Verdict::Doubt;
    }
    return {{}, true};
}

} // namespace

void discardWaiting(SerialPort& port, Clock& clock, OwedReplies& owed, Millis& quietSince)
{
    if (const std::optional<Frame>& last = owed.lastFrame()) {
        RecvBytes scratch{};
        ReplyReader reader(*last, scratch);
        char ch;
        for (int n = port.inputCount(); n > 0 && port.readChar(ch); --n) {
            if (reader.feed(ch)) {
                owed.came(last->protocol, reader.reply(), reader.checkMatches(), quietSince);
                reader.restart();
            }
        }
    }
    quietSince = clock.now();
    port.discardInput();
}

Attempt runAttempt(const AttemptContext& ctx, const Frame& frame)
{
    SerialPort& port = ctx.port;
    if (!port.isOpen())
        raiseError(ErrNotOpen);
    const bool rtu = frame.protocol == Protocol::ModbusRtu;

    port.setInputLen(1);
    if (rtu)
        ctx.clock.sleep(ctx.rtuSpeedMs);
    // Whatever is still waiting answers an earlier request: it must not
    // answer this one.
    discardWaiting(port, ctx.clock, ctx.owed, ctx.quietSince);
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
    // (or the silent intervals around it) must not eat into the device's
    // time. A reply is waited for one time-out more at most (its window).
    const Millis deadline = ctx.clock.now() + ctx.timeoutMs;
    const Millis closes = deadline + ctx.timeoutMs;
    ctx.owed.sent(frame, written, closes);
    Attempt attempt = receiveReply(ctx, frame, deadline, closes);
    ctx.owed.attemptOver();
    return attempt;
}

} // namespace korvel
