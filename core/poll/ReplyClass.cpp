/*
 * Sorts a reply by its first byte; an unknown byte counts as no reply.
 */
#include "core/poll/ReplyClass.h"

namespace korvel {

ReplyClass ClassifyReply(const std::string& reply)
{
    // Calling front() on an empty string is undefined.
    if (reply.empty())
        return ReplyClass::None;
    switch (reply.front()) {
    case '\x06': return ReplyClass::Ack;
    case '\x15': return ReplyClass::Nak;
    case '\x1b': return ReplyClass::CheckError;
    default: return ReplyClass::None;
    }
}

char NakCode(const std::string& reply)
{
    return reply.size() >= 3 ? reply[2] : '\0';
}

} // namespace korvel
