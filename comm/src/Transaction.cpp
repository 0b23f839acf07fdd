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

// After that item's reply the device keeps talking: read and discard until
// the line is quiet for a while, and never longer than the limit in all.
void drain(const AttemptContext& ctx)
{
    const Millis limit = ctx.clock.now() + kDrainLimitMs;
    Millis deadline = ctx.clock.now() + kDrainQuietMs;
    for (;;) {
        yieldIfWanted(ctx);
        const Millis now = ctx.clock.now();
        if (now >= deadline || now >= limit)
            return;
        ctx.port.setInputLen(1);
        char ch;
        if (ctx.port.hasInput() && ctx.port.readChar(ch))
            deadline = ctx.clock.now() + kDrainQuietMs;
        else
            waitForInput(ctx, std::min(deadline, limit));
    }
}

// Feeds the reader up to `count` received bytes; true when they end a reply
// to the request.
bool feedReceived(SerialPort& port, ReplyReader& reader, size_t count)
{
    char ch;
    for (; count > 0 && port.readChar(ch); --count) {
        if (reader.feed(ch))
            return true;
    }
    return false;
}

// Reads until a reply to the request is complete or the deadline passes.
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

// The result of a complete reply, after what the protocol does past its end.
std::string finish(const AttemptContext& ctx, const Frame& frame, const ReplyReader& reader)
{
    if (frame.protocol == Protocol::Mewtocol && ctx.lastItem == kDrainedItem)
        drain(ctx);
    std::string result = reader.checkMatches() ? reader.reply() : kCheckErrorMarker;
    if (frame.protocol == Protocol::ModbusRtu)
        ctx.clock.sleep(ctx.rtuSpeedMs);
    return result;
}

// Standard protocol. While the unit owes replies to requests that timed out,
// a NAK from it may be one of them: as many NAKs as it owes are passed over,
// and so is any reply that echoes another of its requests (both count as
// owed replies that came). The unit answers in order, so the reply that
// follows is this request's. When the deadline comes after a NAK passed
// over, that NAK answers this request if the unit owed no more than came, or
// did the same at its last attempt; otherwise the attempt times out.
std::string receiveStandard(const AttemptContext& ctx, const Frame& frame, Millis deadline)
{
    const std::string& unit = frame.echoAddress;
    const int owed = ctx.owed.count(unit);
    int came = 0;
    std::optional<ReplyReader> reader;
    std::optional<ReplyReader> passedNak;
    for (;;) {
        reader.emplace(frame, ctx.recvBytes);
        const bool complete = receive(ctx, *reader, deadline);
        came += reader->passedFromUnit();
        if (!complete)
            break;
        if (reader->isNak() && came < owed) {
            ++came;
            passedNak.emplace(*reader);
            continue;
        }
        ctx.owed.settle(unit);
        return finish(ctx, frame, *reader);
    }
    // A unit working off late replies sends them one after another: one that
    // twice in a row sends a NAK and then nothing of its own owes no more.
    if (passedNak && (came >= owed || ctx.owed.nakThenSilence(unit))) {
        ctx.owed.settle(unit);
        return finish(ctx, frame, *passedNak);
    }
    ctx.owed.timedOut(unit, came, passedNak.has_value());
    return {};
}

} // namespace

std::string runAttempt(const AttemptContext& ctx, const Frame& frame)
{
    SerialPort& port = ctx.port;
    if (!port.isOpen())
        raiseError(ErrNotOpen);
    const bool rtu = frame.protocol == Protocol::ModbusRtu;

    port.setInputLen(1);
    if (rtu)
        ctx.clock.sleep(ctx.rtuSpeedMs);
    // Whatever is still waiting answers an earlier request (a reply that came
    // after its time-out, the rest of a reply): it must not answer this one.
    port.discardInput();
    ctx.outputBuffer = frame.text;
    const Millis writeDeadline = ctx.clock.now() + ctx.timeoutMs;
    if (!port.output(frame.text, writeDeadline)) {
        // The device refused the frame (unplugged): no reply can come.
        idleUntil(ctx, writeDeadline);
        return {};
    }
    if (rtu)
        ctx.clock.sleep(ctx.rtuSpeedMs);
    // The time-out runs from here: a host held up before the frame went out
    // (or the silent intervals around it) must not eat into the device's time.
    const Millis deadline = ctx.clock.now() + ctx.timeoutMs;

    if (frame.protocol == Protocol::Standard)
        return receiveStandard(ctx, frame, deadline);
    ReplyReader reader(frame, ctx.recvBytes);
    return receive(ctx, reader, deadline) ? finish(ctx, frame, reader) : std::string();
}

void dropLateReplies(const AttemptContext& ctx, const Frame& frame, int timedOut)
{
    const Millis deadline = ctx.clock.now() + ctx.timeoutMs;
    for (int dropped = 0; dropped < timedOut; ++dropped) {
        ReplyReader reader(frame, ctx.recvBytes);
        if (!receive(ctx, reader, deadline))
            return;
    }
}

} // namespace korvel
