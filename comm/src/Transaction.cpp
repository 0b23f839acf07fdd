#include "Transaction.h"

#include "ComErrors.h"

#include <algorithm>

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
    ctx.outputBuffer = frame.text;
    if (!port.output(frame.text, deadline)) {
        // The device refused the frame (unplugged): no reply can come.
        idleUntil(ctx, deadline);
        return {};
    }
    if (rtu)
        sleepMs(ctx.rtuSpeedMs);

    ReplyReader reader(frame.protocol, ctx.lastCmdType, ctx.lastItem, ctx.recvBytes);
    for (;;) {
        yieldIfWanted(ctx);
        // The reply is taken from the port's buffer a character at a time;
        // the device is read only when that buffer is empty.
        bool waiting = port.hasInput();
        if (waiting) {
            char ch;
            if (port.readChar(ch) && reader.feed(ch))
                break;
            waiting = port.hasInput();
        }
        if (nowMs() >= deadline)
            return {};
        if (!waiting)
            waitForInput(ctx, deadline);
    }

    if (frame.protocol == Protocol::Mewtocol && ctx.lastItem == kDrainedItem)
        drain(ctx);
    std::string result = reader.checkMatches() ? reader.reply() : kCheckErrorMarker;
    if (rtu)
        sleepMs(ctx.rtuSpeedMs);
    return result;
}

} // namespace korvel
