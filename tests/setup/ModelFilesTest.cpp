// Reading the model list and model files from the program folder.
#include "core/DataModel.h"
#include "core/setup/ModelFiles.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace korvel {
namespace {

// Works on the real files of the inherited program folder: tests overwrite, add or remove files
// there and then read them back through the functions under test. googletest builds a new fixture
// for each test, so the model starts empty every time.
class ModelFilesTest : public test::MonitorTest {
protected:
    // An ASSERT in a helper ends only the helper, so the calling test runs on after a failed
    // write, though it is marked as failed. Truncate matters when a shipped file is replaced by a
    // shorter one.
    void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Each line ends in CR LF, the last one included. The text goes through Latin-1, so a test
    // that needs other characters must hand its bytes to write directly.
    void writeLines(const QString& name, const QStringList& lines)
    {
        QByteArray bytes;
        for (const QString& l : lines)
            bytes += l.toLatin1() + "\r\n";
        write(program.filePath(name), bytes);
    }
    // A model file whose every line names its own number.
    static QStringList numberedLines(int count)
    {
        QStringList lines;
        for (int l = 0; l < count; ++l)
            lines << QStringLiteral("1 L%1  %2 %3 %4 line %5")
                         .arg(l % 10, -2)
                         .arg(-l, 6)
                         .arg(l, 6)
                         .arg(l, 6)
                         .arg(l);
        return lines;
    }

    std::unique_ptr<DataModel> m = std::make_unique<DataModel>();
};

TEST_F(ModelFilesTest, ModelListIsTheShippedTypeFile)
{
    const ReadResult names = ReadModelList(program.folder(), Language::English);
    ASSERT_TRUE(names.ok());
    EXPECT_EQ(names.lines, (QStringList{"PRS-10A", "PRS-20A", "MRX-40C", "PRS-30B", "PRW-13A"}));
}

TEST_F(ModelFilesTest, MissingModelListGivesNothing)
{
    ASSERT_TRUE(QFile::remove(program.filePath("TypeFile.dat")));
    EXPECT_EQ(ReadModelList(program.folder(), Language::English).status, FileStatus::NotFound);
    EXPECT_EQ(ReadModelList(program.folder(), Language::Japanese).status, FileStatus::NotFound);
}

TEST_F(ModelFilesTest, ModelListKeepsAtMostTwentyLinesWithTheirBlanks)
{
    struct Case {
        int lines;
        int expected;
    };
    // The counts lie on both sides of the limit: 20 lines are all kept, while of 21 the last one
    // kept is " Model 19 ".
    for (const Case c : {Case{1, 1}, Case{19, 19}, Case{20, 20}, Case{21, 20}, Case{40, 20}}) {
        QStringList lines;
        for (int k = 0; k < c.lines; ++k)
            lines << QStringLiteral(" Model %1 ").arg(k);
        writeLines("TypeFile.dat", lines);
        const ReadResult names = ReadModelList(program.folder(), Language::English);
        ASSERT_TRUE(names.ok());
        // The size is asserted first because last() may not be called on an empty list.
        ASSERT_EQ(names.lines.size(), c.expected) << c.lines << " lines";
        EXPECT_EQ(names.lines.last(), QStringLiteral(" Model %1 ").arg(c.expected - 1));
    }
}

TEST_F(ModelFilesTest, ModelListInJapaneseIsReadAsCp932)
{
    // "形式A" in CP932.
    write(program.filePath("TypeFile.dat"), QByteArray("\x8c\x60\x8e\xae" "A\r\nB\r\n"));
    const ReadResult names = ReadModelList(program.folder(), Language::Japanese);
    ASSERT_TRUE(names.ok());
    EXPECT_EQ(names.lines, (QStringList{QString::fromUtf8("形式A"), "B"}));
}

TEST_F(ModelFilesTest, ModelFileFillsTheUnitsRowsAndLeavesTheUpperRowsEmpty)
{
    writeLines("Test.dat", numberedLines(384));
    ASSERT_EQ(ReadModelFile(*m, 6, program.folder(), "Test", Language::English, ModelHalf::English), FileStatus::Ok);
    EXPECT_EQ(m->ItemName(6, 0), QStringLiteral("line 192"));
    EXPECT_EQ(m->ItemName(6, 191), QStringLiteral("line 383"));
    EXPECT_EQ(m->ItemDefault(6, 191), QStringLiteral("   191"));
    for (int r = 192; r < ItemCount; ++r)
        ASSERT_TRUE(m->ItemName(6, r).isEmpty() && m->ItemDefault(6, r).isEmpty()) << r;
}

TEST_F(ModelFilesTest, FewerLinesLeaveTheRemainingRowsEmptyAlsoAfterAnEarlierFile)
{
    writeLines("Full.dat", numberedLines(384));
    writeLines("Short.dat", numberedLines(200));
    ASSERT_EQ(ReadModelFile(*m, 0, program.folder(), "Full", Language::English, ModelHalf::English), FileStatus::Ok);
    ASSERT_EQ(ReadModelFile(*m, 0, program.folder(), "Short", Language::English, ModelHalf::English), FileStatus::Ok);
    EXPECT_EQ(m->ItemName(0, 7), QStringLiteral("line 199"));
    EXPECT_TRUE(m->ItemName(0, 8).isEmpty());
    EXPECT_TRUE(m->ItemValid(0, 191).isEmpty());
    EXPECT_EQ(m->ItemDefault(0, 191), QStringLiteral("   191")); // from the Japanese half
}

TEST_F(ModelFilesTest, LinesAfterThe384thAreIgnored)
{
    QStringList lines = numberedLines(600);
    writeLines("Long.dat", lines);
    ASSERT_EQ(ReadModelFile(*m, 0, program.folder(), "Long", Language::English, ModelHalf::English), FileStatus::Ok);
    EXPECT_EQ(m->ItemName(0, 191), QStringLiteral("line 383"));
    EXPECT_TRUE(m->ItemName(0, 192).isEmpty());
    EXPECT_TRUE(m->ItemName(0, 383).isEmpty());

    // A second model keeps the English result out of this check. In the Japanese half a line's
    // number is its row, so the last row filled is 191 and the English lines must not run on into
    // row 192.
    auto j = std::make_unique<DataModel>();
    ASSERT_EQ(ReadModelFile(*j, 0, program.folder(), "Long", Language::Japanese, ModelHalf::Japanese), FileStatus::Ok);
    EXPECT_EQ(j->ItemName(0, 191), QStringLiteral("line 191"));
    EXPECT_TRUE(j->ItemName(0, 192).isEmpty());
}

TEST_F(ModelFilesTest, AModelNameWithBlanksNamesAFileWithTheSameBlanks)
{
    writeLines(" My Model .dat", numberedLines(384));
    // The trimmed name must not find the file, which shows that blanks are not dropped when the
    // name is turned into a file name.
    EXPECT_EQ(ReadModelFile(*m, 0, program.folder(), "My Model", Language::English, ModelHalf::English),
              FileStatus::NotFound);
    ASSERT_EQ(ReadModelFile(*m, 0, program.folder(), " My Model ", Language::English, ModelHalf::English),
              FileStatus::Ok);
    EXPECT_EQ(m->ItemName(0, 1), QStringLiteral("line 193"));
}

TEST_F(ModelFilesTest, MissingModelFileIsRefused)
{
    EXPECT_EQ(ReadModelFile(*m, 0, program.folder(), "NoSuchModel", Language::English, ModelHalf::English),
              FileStatus::NotFound);
    EXPECT_TRUE(m->ItemName(0, 1).isEmpty());
}

// A name from the model list that would lead out of the program folder is
// refused like a missing file, even when the file it names exists.
TEST_F(ModelFilesTest, NamesLeavingTheProgramFolderAreRefused)
{
    // The folder has to exist before a file can be written into it.
    ASSERT_TRUE(QDir(program.path()).mkpath("sub"));
    writeLines("sub/Inner.dat", numberedLines(384));
    writeLines("../Outer.dat", numberedLines(384));
    // This file lies inside the program folder, yet its name is refused as well, for the two dots
    // in it.
    writeLines("A..B.dat", numberedLines(384));
    // The zero character is appended on its own because a plain C string literal would end at it.
    const QString names[] = {"sub/Inner", "../Outer", "A..B", QString("PRS-10A") + QChar(0) + "x"};
    for (const QString& name : names) {
        EXPECT_EQ(ReadModelFile(*m, 0, program.folder(), name, Language::English, ModelHalf::English),
                  FileStatus::NotFound)
            << name.toStdString();
        // A refused name must also leave the tables untouched; row 1 would have a name had any of
        // these files been read.
        EXPECT_TRUE(m->ItemName(0, 1).isEmpty());
    }
    // This file was written beside the program folder, not in it, so it is removed by hand.
    QFile::remove(program.path() + "/../Outer.dat");
}

} // namespace
} // namespace korvel
