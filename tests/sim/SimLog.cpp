/*
 * Makes log entries readable: describe builds a fixed-width head, then appends the answer, the
 * reply bytes and the note. Text taken from the line goes through printable first, so control
 * bytes cannot disturb the output.
 */
#include "SimLog.h"

#include "SimFrame.h"

#include <cstdio>

namespace korvel::sim {

std::string printable(std::string_view bytes)
{
    std::string out;
    for (char c : bytes) {
        // Unsigned, so that bytes from 0x80 up compare as large values and print as two digits,
        // such as <FF>.
        const auto b = static_cast<unsigned char>(c);
        if (c == kStx)
            out += "<STX>";
        else if (c == kEtx)
            out += "<ETX>";
        else if (c == kAck)
            out += "<ACK>";
        else if (c == kNak)
            out += "<NAK>";
        else if (b < 0x20 || b > 0x7E) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", b);
            out += hex;
        } else
            out.push_back(c);
    }
    return out;
}

std::string describe(const LogEntry& e)
{
    char head[96];
    // The strings behind c_str() are temporaries that live until this call ends, long enough for
    // snprintf to copy them.
    std::snprintf(head, sizeof head, "%10.3f ms  unit %2d ch %2d  cmd '%s' item %s data '%s'",
                  static_cast<double>(e.receivedUs) / 1000.0, e.unit, e.channel,
                  printable(std::string(1, e.cmd)).c_str(), printable(e.item).c_str(),
                  printable(e.data).c_str());
    std::string out = head;
    switch (e.answer) {
    case Answer::Ack: out += "  -> ACK "; break;
    case Answer::Nak: out += "  -> NAK "; break;
    case Answer::Silent: out += "  -> silent"; break;
    }
    out += printable(e.reply);
    if (!e.note.empty())
        out += "  (" + e.note + ")";
    return out;
}

} // namespace korvel::sim
