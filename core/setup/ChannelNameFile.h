// ChName.dat, the display names of every channel of every unit: one line per
// channel, unit-major (line 16 u + ch - 1), each name in double quotes,
// 1520 lines for all 95 units whatever the configuration.
#pragma once

#include "core/text/AnsiText.h"
#include "core/Services.h"

namespace korvel {

struct DataModel;
class ProgramFolder;

inline const QString ChannelNameFileName = QStringLiteral("ChName.dat");

enum class ChannelNameRead {
    Complete, // all 1520 names read
    Missing,  // no file: the message has been shown, the program must end
    Stopped,  // unreadable: the names read before stay
};

// Reads the names into ChannelName and ChannelNameEdit. A line loses its first
// and last character, whatever they are; a CR inside it stays in the name. A
// line too short for that, or a file that ends early, gives those channels
// their default names ("Ch" and two digits).
ChannelNameRead readChannelNames(DataModel& model, const ProgramFolder& folder,
                                 const Strings& strings, View& view);

// The bytes that stand for `text` as channel ch of unit u: those read for it
// while the text is still the one they gave, else the text in the code page;
// nothing when the code page cannot hold it.
std::optional<QByteArray> channelNameBytes(const DataModel& model, const AnsiText& ansi, int u, int ch,
                                           const QString& text);

// Writes every name of ChannelNameEdit, all 95 units, each in double quotes;
// a name not edited keeps the bytes it was read with, a CR among them. An
// edited name holding a line break is refused as one the code page cannot
// hold. The file is written beside the old one and renamed over it: on a
// failure the old file stays as it was.
WriteResult writeChannelNames(const DataModel& model, const ProgramFolder& folder, Language language);

} // namespace korvel
