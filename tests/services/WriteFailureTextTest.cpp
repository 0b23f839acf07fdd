// What the user reads of a file that could not be written: the place's
// message, and the cause on a line of its own where it is known.
#include "core/text/WriteFailureText.h"

#include "core/text/StringTable.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

const QString Message = QStringLiteral("The file cannot be saved.");

TEST(WriteFailureText, ACauseGoesOnALineOfItsOwn)
{
    EXPECT_EQ(WithCause(Message, QStringLiteral("Full.")), Message + "\nFull.");
    EXPECT_EQ(WithCause(Message, QString()), Message);
}

// Every status of a whole file, in both languages: the cause, or the message
// alone where none is known.
TEST(WriteFailureText, WholeFileNamesEveryKnownCause)
{
    const struct {
        FileStatus status;
        int cause; // 0: none
    } cases[] = {
        {FileStatus::NoSpace, 941},        {FileStatus::PermissionDenied, 942},
        {FileStatus::Unreadable, 990},     {FileStatus::Folder, 953},
        {FileStatus::NotRegularFile, 954}, {FileStatus::NotFound, 960},
        {FileStatus::BrokenLink, 957},     {FileStatus::Unrepresentable, 0},
        {FileStatus::Failed, 0},           {FileStatus::Ok, 0},
    };
    for (const Language language : {Language::English, Language::Japanese}) {
        const StringTable strings(language);
        for (const auto& c : cases) {
            SCOPED_TRACE(int(c.status));
            const QString expected = c.cause ? Message + u'\n' + strings.text(c.cause) : Message;
            EXPECT_EQ(WithWriteFailureCause(strings, Message, c.status), expected);
        }
    }
}

// A record file with no known cause gets the text that names the likeliest
// one; a missing file is no cause there, as the file is made when it is
// missing.
TEST(WriteFailureText, RecordFileTellsTheLikeliestCauseWhenNoneIsKnown)
{
    const StringTable strings(Language::English);
    const struct {
        FileStatus status;
        const char* text;
    } cases[] = {
        {FileStatus::NoSpace, "Cannot write in the alarm history file.\nThere is no space left on the disk."},
        {FileStatus::Folder, "Cannot write in the alarm history file.\nIt is a folder, not a file."},
        {FileStatus::NotFound, "Cannot write in the file. Check if the alarm history file is open."},
        {FileStatus::Failed, "Cannot write in the file. Check if the alarm history file is open."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.status));
        EXPECT_EQ(RecordWriteFailureText(strings, 940, 414, c.status), QString::fromUtf8(c.text));
    }
}

// A read that failed names only what stands in the file's place.
TEST(WriteFailureText, OnlyAFolderOrSpecialFileIsNotAFile)
{
    const StringTable strings(Language::English);
    EXPECT_EQ(NotAFileCause(strings, FileStatus::Folder), "It is a folder, not a file.");
    EXPECT_EQ(NotAFileCause(strings, FileStatus::NotRegularFile),
              "It is a pipe, a device or another special file, not a regular file.");
    for (const FileStatus other : {FileStatus::NoSpace, FileStatus::PermissionDenied, FileStatus::NotFound})
        EXPECT_TRUE(NotAFileCause(strings, other).isEmpty()) << int(other);
}

} // namespace
} // namespace korvel
