/*
 * Formats an item number nibble by nibble, highest first, so item 161 gives "00A1".
 */
#include "core/poll/CmdCode.h"

namespace korvel {

std::string CmdCode(int item)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    const unsigned v = static_cast<unsigned>(item) & 0xFFFFu;
    return {digits[(v >> 12) & 0xF], digits[(v >> 8) & 0xF], digits[(v >> 4) & 0xF], digits[v & 0xF]};
}

} // namespace korvel
