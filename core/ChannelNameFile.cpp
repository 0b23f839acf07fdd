/*
 * Loads and saves the channel names as lines of quoted text, converted with the code page of the
 * language. A line's position alone ties it to a channel: units in order, channels 1 to 16 within
 * each. Reading fills both the names in use and their edit copy, while writing takes the edit
 * copy.
 */
#include "core/ChannelNameFile.h"

#include "core/AnsiText.h"
#include "core/DataModel.h"
#include "core/ProgramFolder.h"
#include "core/WholeFile.h"

namespace korvel {

ChannelNameRead readChannelNames(DataModel& model, const ProgramFolder& folder,
                                 const Strings& strings, View& view)
{
    const ReadResult file =
        AnsiText(codePageFor(strings.language())).readLines(folder.filePath(ChannelNameFileName));
    if (file.status == FileStatus::NotFound) {
        view.messageBox(strings.text(680_sid) + strings.text(683_sid));
        return ChannelNameRead::Missing;
    }
    // Both early returns leave the model's names as they were.
    if (!file.ok())
        return ChannelNameRead::Stopped;

    // Advances even for a defaulted name: unit 2, channel 3 is always index 34.
    qsizetype line = 0;
    for (int u = 0; u < UnitCount; ++u) {
        for (int ch = 1; ch <= ChannelCount; ++ch, ++line) {
            // A missing line, or one too short for its quotes, gives the
            // channel its default name; the lines after it keep theirs.
            const QString name = line < file.lines.size() && file.lines[line].size() >= 2
                                     ? file.lines[line].mid(1, file.lines[line].size() - 2)
                                     : QStringLiteral("Ch%1").arg(ch, 2, 10, QLatin1Char('0'));
            // A line of just two quotes gives an empty name, not the default.
            model.ChannelNameEdit(u, ch) = name;
            model.ChannelName(u, ch) = name;
        }
    }
    return ChannelNameRead::Complete;
}

WriteResult writeChannelNames(const DataModel& model, const ProgramFolder& folder, Language language)
{
    const AnsiText ansi(codePageFor(language));
    QByteArray bytes;
    for (int u = 0; u < UnitCount; ++u) {
        for (int ch = 1; ch <= ChannelCount; ++ch) {
            // One name that cannot be encoded ends the save before the file is touched, since all
            // lines are gathered in memory first.
            const std::optional<QByteArray> name = ansi.encode(model.ChannelNameEdit(u, ch));
            if (!name)
                return {FileStatus::Unrepresentable,
                        QStringLiteral("unit %1 channel %2: a character the code page cannot hold")
                            .arg(u)
                            .arg(ch)};
            bytes += '"' + *name + "\"\r\n";
        }
    }
    return WriteWholeFile(folder.filePath(ChannelNameFileName), bytes);
}

} // namespace korvel
