/*
 * Checks which file names isSafeFileName accepts, how ProgramFolder joins a name to its folder,
 * and that ofExecutable finds the folder the build names.
 */
#include "core/ProgramFolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace korvel {
namespace {

struct NameCase {
    QString name;
    bool safe;
};

class SafeFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeFileName, RefusesNamesThatLeaveTheFolder)
{
    EXPECT_EQ(isSafeFileName(GetParam().name), GetParam().safe) << GetParam().name.toStdString();
}

// Two dots in a row are refused wherever they stand, even in "model..dat" where they are no path
// step, while a single leading dot and a backslash pass. The last name holds a NUL, at which a C
// string would end as "bad".
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeFileName,
    ::testing::Values(NameCase{QStringLiteral("TypeFile.dat"), true}, NameCase{QStringLiteral("PRW-13A.dat"), true},
                      NameCase{QStringLiteral("model with blanks .dat"), true},
                      NameCase{QStringLiteral("機種A.dat"), true}, NameCase{QStringLiteral(".hidden"), true},
                      NameCase{QStringLiteral("a\\b.dat"), true}, NameCase{QString(), false},
                      NameCase{QStringLiteral("/etc/passwd"), false}, NameCase{QStringLiteral("sub/model.dat"), false},
                      NameCase{QStringLiteral(".."), false}, NameCase{QStringLiteral("..model"), false},
                      NameCase{QStringLiteral("model..dat"), false},
                      NameCase{QStringLiteral("bad") + QChar(u'\0') + QStringLiteral(".dat"), false}));

TEST(ProgramFolder, JoinsNamesWithASlash)
{
    // The slash at the end is dropped, so joining adds just one; the root is the edge case, giving
    // "/a" and not "//a".
    const ProgramFolder folder(QStringLiteral("/opt/monitor/"));
    EXPECT_EQ(folder.path(), QStringLiteral("/opt/monitor"));
    EXPECT_EQ(folder.filePath(QStringLiteral("ChName.dat")), QStringLiteral("/opt/monitor/ChName.dat"));
    EXPECT_EQ(ProgramFolder(QStringLiteral("/")).filePath(QStringLiteral("a")), QStringLiteral("/a"));
}

TEST(ProgramFolder, SafeFilePathRefusesUnsafeNames)
{
    const ProgramFolder folder(QStringLiteral("/opt/monitor"));
    EXPECT_EQ(folder.safeFilePath(QStringLiteral("PRW-13A.dat")), QStringLiteral("/opt/monitor/PRW-13A.dat"));
    // A refused name yields an empty optional, so callers must test the result before using it as
    // a path.
    EXPECT_FALSE(folder.safeFilePath(QStringLiteral("../x.dat")).has_value());
    EXPECT_FALSE(folder.safeFilePath(QString()).has_value());
}

TEST(ProgramFolder, OfExecutableIsTheFolderOfTheRunningProgram)
{
    // Canonical paths on both sides keep symbolic links from making one folder look like two.
    EXPECT_EQ(QFileInfo(ProgramFolder::ofExecutable().path()).canonicalFilePath(),
              QFileInfo(QStringLiteral(MONITOR_BIN_DIR)).canonicalFilePath());
}

} // namespace
} // namespace korvel
