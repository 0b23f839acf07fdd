// Reading ChName.dat into the channel names.
#include "core/setup/ChannelNameFile.h"
#include "core/DataModel.h"
#include "core/text/StringTable.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace korvel::test {
namespace {

// A file that cannot be opened gives empty bytes, which differ from any file expected here, so the
// comparison then fails.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads ChName.dat from the fixture's program folder and compares the result code, the message
// boxes and the two sets of names, ChannelName and ChannelNameEdit. The shipped file stands there
// until a test replaces or removes it.
class ChannelNameFileTest : public MonitorTest {
protected:
    StringTable strings{Language::English};
    RecordingView view;
    // Held by pointer so that a loop can start each round with a new model. Names left from the
    // round before could hide lines that were not read.
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();

    // A ChName.dat of the given lines, each ended by CR LF.
    void writeFile(const QList<QByteArray>& lines)
    {
        QFile f(program.filePath("ChName.dat"));
        // A failing ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QByteArray& line : lines)
            f.write(line + "\r\n");
    }
    // One line per channel, 95 * 16 = 1520 in all, with channel ch of unit u at index 16 * u + ch
    // - 1. Each name tells its own place, so a shift by even one line shows.
    QList<QByteArray> fullFile() const
    {
        QList<QByteArray> lines;
        for (int u = 0; u < UnitCount; ++u)
            for (int ch = 1; ch <= ChannelCount; ++ch)
                lines.append(QStringLiteral("\"U%1C%2\"").arg(u).arg(ch).toLatin1());
        return lines;
    }
    ChannelNameRead read() { return readChannelNames(*model, program.folder(), strings, view); }
};

TEST_F(ChannelNameFileTest, TheShippedFileGivesEveryChannelItsName)
{
    EXPECT_EQ(read(), ChannelNameRead::Complete);
    EXPECT_EQ(model->ChannelName(0, 1), "Ch01");
    // The last name of the file: units count from 0 to 94, channels from 1 to 16.
    EXPECT_EQ(model->ChannelName(94, 16), "Ch16");
    EXPECT_EQ(model->ChannelNameEdit(3, 9), "Ch09");
    EXPECT_TRUE(view.boxes().isEmpty());
}

TEST_F(ChannelNameFileTest, LinesAreUnitMajorAndLoseTheirFirstAndLastCharacter)
{
    QList<QByteArray> lines = fullFile();
    lines[16 * 2 + 4] = "\"Oven \"A\", 3\""; // unit 2, channel 5: quotes and a comma inside
    // Two characters are the shortest whole line. Taking off both leaves an empty name, which
    // stays empty and is not replaced by a default.
    lines[16 * 7 + 0] = "\"\"";              // unit 7, channel 1: empty
    lines[16 * 9 + 15] = "xNamex";           // any first and last character goes
    lines[16 * 1 + 2] = "\"\xe9t\xe9\"";     // windows-1252 in English
    writeFile(lines);

    EXPECT_EQ(read(), ChannelNameRead::Complete);
    EXPECT_EQ(model->ChannelName(2, 5), "Oven \"A\", 3");
    EXPECT_EQ(model->ChannelName(7, 1), "");
    EXPECT_EQ(model->ChannelName(9, 16), "Name");
    // The single byte E9 is an e with an acute accent in windows-1252; the same letter takes the
    // two bytes C3 A9 in UTF-8.
    EXPECT_EQ(model->ChannelName(1, 3), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    EXPECT_EQ(model->ChannelName(94, 16), "U94C16");
    EXPECT_EQ(model->ChannelNameEdit(2, 5), model->ChannelName(2, 5));
}

TEST_F(ChannelNameFileTest, AMissingFileShowsItsMessageAndAsksForTheEnd)
{
    ASSERT_TRUE(QFile::remove(program.filePath("ChName.dat")));
    EXPECT_EQ(read(), ChannelNameRead::Missing);
    // ASSERT, because the lines below index the first box, which an empty list does not have.
    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].text,
              "The monitoring software cannot be started because \"ChName.dat\" file has not been "
              "found, The monitoring software will shut down.");
    EXPECT_EQ(view.boxes()[0].buttons, View::Buttons::Ok);
}

// The next OK of the name dialog writes what was read: a short line must not
// cost the names after it.
TEST_F(ChannelNameFileTest, AShortLineGivesItsChannelTheDefaultNameAndReadingGoesOn)
{
    // No character or just one: too little to take a first and a last one from.
    for (const QByteArray& shortLine : {QByteArray(), QByteArray("\""), QByteArray("A")}) {
        SCOPED_TRACE(shortLine.toStdString());
        model = std::make_unique<DataModel>();
        QList<QByteArray> lines = fullFile();
        lines[20] = shortLine; // unit 1, channel 5
        writeFile(lines);

        EXPECT_EQ(read(), ChannelNameRead::Complete);
        EXPECT_EQ(model->ChannelName(1, 4), "U1C4");
        EXPECT_EQ(model->ChannelName(1, 5), "Ch05");
        EXPECT_EQ(model->ChannelNameEdit(1, 5), "Ch05");
        // The channels on both sides keep their names, so the short line was counted as one line
        // and nothing moved up.
        EXPECT_EQ(model->ChannelName(1, 6), "U1C6");
        EXPECT_EQ(model->ChannelNameEdit(94, 16), "U94C16");
        EXPECT_TRUE(view.boxes().isEmpty());

        ASSERT_TRUE(writeChannelNames(*model, program.folder(), Language::English).ok());
        // The default name goes into the file in quotes; the other lines come back byte for byte.
        lines[20] = "\"Ch05\"";
        EXPECT_EQ(fileBytes(program.filePath("ChName.dat")), lines.join("\r\n") + "\r\n");
    }
}

// Editors save the file with any of the three line ends, and a CR may stand
// inside a line of a CR LF file. Every name is read, and the next OK of the
// name dialog writes each name nobody edited as it stood.
TEST_F(ChannelNameFileTest, EveryLineEndIsReadAndUneditedLinesAreWrittenBackAsTheyStood)
{
    QList<QByteArray> lines = fullFile();
    lines[20] = "\"Oven A\""; // unit 1, channel 5
    QList<QByteArray> stray = lines;
    stray[20] = "\"Oven\rA\"";
    // Index 1519 is 16 * 94 + 15, the last line of the file. Its CRs stand right inside the
    // quotes.
    stray[1519] = "\"\rEnd\r\"";
    QList<QByteArray> twice = lines; // CR LF ends converted once more
    for (QByteArray& l : twice)
        l += '\r';
    const struct {
        const char* what;
        // What the write has to give back, apart from the edited line. In the last case each line
        // keeps its extra CR, although the name read from it has none.
        QList<QByteArray> lines;
        QByteArray file;
        const char* name; // of unit 1, channel 5
    } cases[] = {
        {"LF", lines, lines.join("\n") + "\n", "Oven A"},
        {"CR LF", lines, lines.join("\r\n") + "\r\n", "Oven A"},
        {"CR", lines, lines.join("\r") + "\r", "Oven A"},
        {"CR, the last line without one", lines, lines.join("\r"), "Oven A"},
        {"CR LF, a CR inside lines", stray, stray.join("\r\n") + "\r\n", "Oven\rA"},
        {"CR CR LF", twice, twice.join("\r\n") + "\r\n", "Oven A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model = std::make_unique<DataModel>();
        QFile f(program.filePath("ChName.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.file);
        f.close();

        EXPECT_EQ(read(), ChannelNameRead::Complete);
        EXPECT_EQ(model->ChannelName(0, 1), "U0C1");
        EXPECT_EQ(model->ChannelName(1, 5), c.name);
        EXPECT_EQ(model->ChannelNameEdit(1, 5), c.name);
        EXPECT_EQ(model->ChannelName(1, 6), "U1C6");
        // Channel 15 and not 16, because the last line differs in the case with CRs inside lines.
        EXPECT_EQ(model->ChannelName(94, 15), "U94C15");

        // One edit, so that the same write covers a changed name and untouched ones.
        model->ChannelNameEdit(0, 2) = QStringLiteral("Mixer");
        const WriteResult written = writeChannelNames(*model, program.folder(), Language::English);
        ASSERT_TRUE(written.ok()) << written.error.toStdString();
        QList<QByteArray> expected = c.lines;
        // Index 1 is unit 0, channel 2. The edited line is built from the name alone, so it has no
        // extra CR even in the CR CR LF case.
        expected[1] = "\"Mixer\"";
        // Line ends become CR LF whichever kind the file had when it was read.
        EXPECT_EQ(fileBytes(program.filePath("ChName.dat")), expected.join("\r\n") + "\r\n");
    }
}

TEST_F(ChannelNameFileTest, AFileThatEndsEarlyGivesTheMissingChannelsTheirDefaultNames)
{
    // An empty file, one that stops inside unit 1, and one that lacks only its last line.
    for (const int kept : {0, 20, 1519}) {
        model = std::make_unique<DataModel>();
        writeFile(fullFile().mid(0, kept));
        EXPECT_EQ(read(), ChannelNameRead::Complete) << kept;
        // With nothing kept there is no last line to look at; the arithmetic below would ask for
        // channel 0.
        if (kept > 0) {
            EXPECT_EQ(model->ChannelName((kept - 1) / 16, (kept - 1) % 16 + 1),
                      QStringLiteral("U%1C%2").arg((kept - 1) / 16).arg((kept - 1) % 16 + 1));
        }
        // The first channel without a line. For 20 that is unit 1, channel 5, expected as Ch05,
        // while the last line kept, index 19, is unit 1, channel 4.
        const int u = kept / 16, ch = kept % 16 + 1;
        EXPECT_EQ(model->ChannelName(u, ch), QStringLiteral("Ch%1").arg(ch, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(model->ChannelNameEdit(94, 16), "Ch16");
        EXPECT_TRUE(view.boxes().isEmpty());
    }
}

} // namespace
} // namespace korvel::test
