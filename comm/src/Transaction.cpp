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
    for (Millis now = nowMs(); now < deadline; now = nowMs()) {
        sleepUntilMs(yielding ? std::min(deadline, now + kYieldIntervalMs) : deadline);
        yieldIfWanted(ctx);
    }
}

// Waits for input until the deadline without spinning. A broken device is
// idled on until the deadline.
void waitForInput(const AttemptContext& ctx, Millis deadline)
{
    Millis left = deadline - nowMs();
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
    const Millis limit = nowMs() + kDrainLimitMs;
    Millis deadline = nowMs() + kDrainQuietMs;
    for (;;) {
        yieldIfWanted(ctx);
        const Millis now = nowMs();
        if (now >= deadline || now >= limit)
            return;
        ctx.port.setInputLen(1);
        char ch;
        if (ctx.port.hasInput() && ctx.port.readChar(ch))
            deadline = nowMs() + kDrainQuietMs;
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
        if (nowMs() >= deadline) {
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
        sleepMs(ctx.rtuSpeedMs);
    return result;
}

} // namespace

std::string runAttempt(const AttemptContext& ctx, const Frame& frame)
{
    SerialPort& port = ctx.port;
    if (!port.isOpen())
        raiseError(ErrNotOpen);
    const bool rtu = frame.protocol == Protocol::ModbusRtu;

    port.setInputLen(1);
    const Millis deadline = nowMs() + ctx.timeoutMs;
    if (rtu)
        sleepMs(ctx.rtuSpeedMs);
    // Whatever is still waiting answers an earlier request (a reply that came
    // after its time-out, the rest of a reply): it must not answer this one.
    port.discardInput();
    ctx.outputBuffer = frame.text;
    if (!port.output(frame.text, deadline)) {
        // The device refused the frame (unplugged): no reply can come.
        idleUntil(ctx, deadline);
        return {};
    }
    if (rtu)
        sleepMs(ctx.rtuSpeedMs);

    ReplyReader reader(frame, ctx.recvBytes);
    if (!receive(ctx, reader, deadline)) {
        if (frame.protocol == Protocol::Standard)
            ctx.lateAddress = frame.echoAddress;
        else
            // These protocols' replies name no item, so a late reply could not
            // be told from the next request's: it is given one more time-out
            // to come and dropped.
            receive(ctx, reader, nowMs() + ctx.timeoutMs);
        return {};
    }
    if (ctx.lateAddress != frame.echoAddress || frame.protocol != Protocol::Standard)
        return finish(ctx, frame, reader);
    ctx.lateAddress.clear();
    if (reader.isNak()) {
        // The unit's reply to the request that timed out may come now, and a
        // NAK does not say which request it answers. The unit answers in
        // order: the last reply that follows within the deadline is this
        // request's.
        std::optional<ReplyReader> last;
        for (;;) {
            ReplyReader next(frame, ctx.recvBytes);
            if (!receive(ctx, next, deadline))
                break;
            last.emplace(next);
            if (!next.isNak())
                break;
        }
        if (last)
            return finish(ctx, frame, *last);
    }
    return finish(ctx, frame, reader);
}

} // namespace korvel
