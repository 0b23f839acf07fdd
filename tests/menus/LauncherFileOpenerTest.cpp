// The desktop's launcher run as a process: what its end means, told by
// stand-in launchers put first on PATH.
#include "core/program/HelpFile.h"
#include "core/program/LauncherFileOpener.h"
#include "core/text/StringTable.h"
#include "tests/support/RecordingView.h"
#include "tests/support/StandInXdgOpen.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace korvel::test {
namespace {

using Outcome = FileOpener::Outcome;

// A folder first on PATH that holds a stand-in "xdg-open" of the test's
// making, which notes the file it was given.
class StandInLauncher : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("PATH", (folder.path() + u':').toLocal8Bit() + path);
    }
    void TearDown() override { qputenv("PATH", path); }

    void writeLauncher(const QByteArray& body)
    {
        ASSERT_TRUE(WriteStandInXdgOpen(folder.path(), "printf '%s' \"$1\" > \"$(dirname \"$0\")/given\"\n" + body));
    }
    QString given() const
    {
        QFile file(folder.filePath("given"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

    // The opener's answer; the event loop runs until it comes (a stand-in
    // that hangs ends the wait after a minute, with no answer).
    static std::optional<Outcome> answerOf(FileOpener& opener, const QString& file)
    {
        std::optional<Outcome> answer;
        QEventLoop loop;
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        opener.openFile(file, [&](Outcome outcome) {
            EXPECT_FALSE(answer) << "answered twice";
            answer = outcome;
            loop.quit();
        });
        if (!answer)
            loop.exec();
        return answer;
    }

    const QByteArray path = qgetenv("PATH");
    QTemporaryDir folder;
};

// The launcher's exit status: 0 opened, 2 the file is missing; 1 (misused),
// 3 (no program or tool found), 4 (the program failed) and an end by a
// signal all mean that no program took the file.
TEST_F(StandInLauncher, ItsExitStatusIsTheAnswer)
{
    const struct {
        const char* body;
        Outcome outcome;
    } cases[] = {
        {"exit 0", Outcome::Opened},
        {"exit 1", Outcome::NoProgram},
        {"exit 2", Outcome::FileMissing},
        {"echo 'xdg-open: no method available' >&2; exit 3", Outcome::NoProgram},
        {"exit 4", Outcome::NoProgram},
        {"kill -SEGV $$", Outcome::NoProgram},
        {"kill -KILL $$", Outcome::NoProgram},
    };
    const QString page = folder.filePath("page with blanks.html");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        writeLauncher(c.body);
        QFile::remove(folder.filePath("given"));
        LauncherFileOpener opener;
        EXPECT_EQ(answerOf(opener, page), c.outcome);
        EXPECT_EQ(given(), page) << "the file goes to the launcher as one argument";
    }
}

// A launcher that cannot be started at all.
TEST_F(StandInLauncher, NoLauncherAtAllMeansNoProgram)
{
    LauncherFileOpener opener(QStringLiteral("korvel-no-such-launcher"));
    EXPECT_EQ(answerOf(opener, folder.filePath("page.html")), Outcome::NoProgram);
}

// An opener that goes while its launcher runs answers nothing.
TEST_F(StandInLauncher, AnOpenerThatGoesAnswersNothing)
{
    writeLauncher("exec sleep 30");
    int answers = 0;
    {
        LauncherFileOpener opener;
        opener.openFile(folder.filePath("page.html"), [&](Outcome) { ++answers; });
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(answers, 0);
}

// Hands files on to the launcher, and waits for its answer when asked to.
class WatchedOpener : public FileOpener {
public:
    void openFile(const QString& path, Done done) override
    {
        launcher_.openFile(path, [this, done](Outcome outcome) {
            done(outcome);
            answered_ = true;
            loop_.quit();
        });
    }
    // True once the launcher has answered; a launcher that hangs ends the
    // wait after a minute.
    bool waitForAnswer()
    {
        QTimer::singleShot(60000, &loop_, &QEventLoop::quit);
        if (!answered_)
            loop_.exec();
        return answered_;
    }

private:
    LauncherFileOpener launcher_;
    QEventLoop loop_;
    bool answered_ = false;
};

// Help > Help on a desktop whose launcher finds no program: the box names
// the page, in the running language; a launcher that opened it says nothing.
TEST_F(StandInLauncher, HelpOnADesktopWithoutABrowserNamesThePage)
{
    const QString page = folder.filePath(HelpFileName(Language::Japanese));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        const char* body;
        Language language;
        const char* said; // before "\n" and the page; null: nothing
    } cases[] = {
        {"exit 3", Language::English, "No program was found to open the help file. Open this file in a web browser:"},
        {"exit 3", Language::Japanese,
         "ヘルプファイルを開くプログラムが見つかりません。次のファイルをWebブラウザで開いてください。"},
        {"exit 0", Language::Japanese, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        writeLauncher(c.body);
        const StringTable strings{c.language};
        RecordingView view;
        WatchedOpener opener;
        OpenHelpFile(page, opener, strings, view);
        EXPECT_TRUE(view.boxes().isEmpty()) << "told before the launcher ended";
        ASSERT_TRUE(opener.waitForAnswer());
        if (c.said) {
            ASSERT_EQ(view.boxes().size(), 1);
            EXPECT_EQ(view.boxes()[0].text, QString::fromUtf8(c.said) + u'\n' + page);
        } else {
            EXPECT_TRUE(view.boxes().isEmpty());
        }
    }
}

} // namespace
} // namespace korvel::test
