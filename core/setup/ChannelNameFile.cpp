#include "core/setup/ChannelNameFile.h"

#include "core/text/AnsiText.h"
#include "core/DataModel.h"
#include "core/ProgramFolder.h"
#include "core/WholeFile.h"

namespace korvel {

namespace {

struct NameInLine {
    QString text;
    QByteArray bytes;
};

// The line without its first and last character, with the bytes that hold it.
// Quotes take one byte each; another first or last character may take two.
std::optional<NameInLine> nameInLine(const AnsiText& ansi, const QByteArray& line)
{
    const QString whole = ansi.decode(line);
    if (whole.size() < 2)
        return std::nullopt;
    const QString text = whole.mid(1, whole.size() - 2);
    for (const int head : {1, 2}) {
        for (const int tail : {1, 2}) {
            if (line.size() < head + tail)
                continue;
            const QByteArray bytes = line.mid(head, line.size() - head - tail);
            if (ansi.decode(bytes) == text)
                return NameInLine{text, bytes};
        }
    }
    return NameInLine{text, {}};
}

} // namespace

ChannelNameRead readChannelNames(DataModel& model, const ProgramFolder& folder,
                                 const Strings& strings, View& view)
{
    const ReadBytesResult file = AnsiText::readByteLines(folder.filePath(ChannelNameFileName));
    if (file.status == FileStatus::NotFound) {
        view.messageBox(strings.text(680_sid) + strings.text(683_sid));
        return ChannelNameRead::Missing;
    }
    if (!file.ok())
        return ChannelNameRead::Stopped;

    const AnsiText ansi(codePageFor(strings.language()));
    qsizetype line = 0;
    for (int u = 0; u < UnitCount; ++u) {
        for (int ch = 1; ch <= ChannelCount; ++ch, ++line) {
            std::optional<NameInLine> name;
            QByteArray raw;
            if (line < file.lines.size()) {
                raw = file.lines[line];
                // CRs after the closing quote belong to the line end (a file
                // whose CR LF ends were converted once more).
                QByteArray quoted = raw;
                while (quoted.endsWith('\r'))
                    quoted.chop(1);
                name = nameInLine(ansi, quoted);
            }
            // A missing line or one too short for its quotes gives the
            // channel its default name; the lines after it keep theirs.
            if (!name) {
                const QString text = QStringLiteral("Ch%1").arg(ch, 2, 10, QLatin1Char('0'));
                name = NameInLine{text, text.toLatin1()};
                raw.clear();
            }
            model.ChannelNameEdit(u, ch) = name->text;
            model.ChannelName(u, ch) = name->text;
            model.ChannelNameFileBytes(u, ch) = name->bytes;
            model.ChannelNameFileLine(u, ch) = raw;
        }
    }
    return ChannelNameRead::Complete;
}

std::optional<QByteArray> channelNameBytes(const DataModel& model, const AnsiText& ansi, int u, int ch,
                                           const QString& text)
{
    const QByteArray& read = model.ChannelNameFileBytes(u, ch);
    if (ansi.decode(read) == text)
        return read;
    return ansi.encode(text);
}

WriteResult writeChannelNames(const DataModel& model, const ProgramFolder& folder, Language language)
{
    const AnsiText ansi(codePageFor(language));
    QByteArray bytes;
    for (int u = 0; u < UnitCount; ++u) {
        for (int ch = 1; ch <= ChannelCount; ++ch) {
            const std::optional<QByteArray> name = channelNameBytes(model, ansi, u, ch, model.ChannelNameEdit(u, ch));
            if (!name)
                return {FileStatus::Unrepresentable,
                        QStringLiteral("unit %1 channel %2: a character the code page cannot hold")
                            .arg(u)
                            .arg(ch)};
            // A line break would move every later name down one channel. A
            // CR read inside a line goes back as it came: the file's lines
            // end in LF, so it stays within its line.
            if (*name != model.ChannelNameFileBytes(u, ch) && (name->contains('\r') || name->contains('\n')))
                return {FileStatus::Unrepresentable,
                        QStringLiteral("unit %1 channel %2: a line break in the name").arg(u).arg(ch)};
            const QByteArray& read = model.ChannelNameFileLine(u, ch);
            if (*name == model.ChannelNameFileBytes(u, ch) && !read.isEmpty())
                bytes += read + "\r\n";
            else
                bytes += '"' + *name + "\"\r\n";
        }
    }
    return WriteWholeFile(folder.filePath(ChannelNameFileName), bytes);
}

} // namespace korvel
