// The About box, the help pages and the set-value dialogs: their texts in
// both languages, nothing clipped, and what their controls forward.
#include "RecordingHistory.h"

#include "core/DataModel.h"
#include "core/program/FileOpener.h"
#include "core/program/HelpFile.h"
#include "core/MonitorContext.h"
#include "core/poll/PollState.h"
#include "core/poll/PortSetup.h"
#include "core/poll/Sequencer.h"
#include "core/settings/SerialSettings.h"
#include "core/text/StringTable.h"
#include "core/ui/SubDisp_About.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/FakeElapsedTime.h"
#include "tests/support/RecordingMonitorView.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/Unclipped.h"
#include "transfer/ParamWriter.h"
#include "transfer/Reread.h"
#include "transfer/SetValueTransfer.h"
#include "transfer/Setdata_read.h"
#include "transfer/ui/SubDisp_AllSaveLoad.h"
#include "transfer/ui/SubDisp_SaveLoad.h"

#include <korvel/KorvelComm10.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace korvel::test {
namespace {

// Builds the About box, the help pages and the set-value dialogs from a string table and compares
// what they show with the table's texts or with literals. Click handlers are called directly, so a
// dialog's result can be read without running it modally; only the file dialogs really open, and a
// queued driver action closes them. The help pages are read as raw HTML and searched for the
// captions that the menus and dialogs use, so a caption changed in the table must be changed in
// the pages too. The set-value tests share one fixture that wires a small model of units to the
// transfer and sequencer objects the dialogs act on.
void expectAboutBox(Language language, const char* title, const char* shot)
{
    StringTable strings{language};
    RecordingView view;
    SubDisp_About about(strings, view);
    EXPECT_EQ(about.windowTitle(), QString::fromUtf8(title));
    EXPECT_EQ(about.Label1->text(), strings.text(1));
    EXPECT_EQ(about.Label3->text(), "Version");
    EXPECT_EQ(about.Label4->text(), QStringLiteral(BUILD_VERSION));
    // Holds the build's version to exactly three numbers: "1.2.3" passes, while "1.2" or
    // "1.2.3-beta" fails even though the label equals BUILD_VERSION.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(about.Label4->text()).hasMatch());
    EXPECT_EQ(about.Label6->text(), "TQV-VKD01M");
    EXPECT_FALSE(about.Image1->pixmap().isNull());
    ExpectUnclipped(about);
    SaveScreenshot(about, QString::fromLatin1(shot));
    // Without exec() the handler alone has to set the result; the beep goes to the recording view,
    // where it can be counted.
    about.Command1_Click();
    EXPECT_EQ(view.beeps(), 1);
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(AboutBox, TitleVersionFromTheBuildAndProductCodeInEnglish)
{
    expectAboutBox(Language::English, "Version information", "about_en");
}

TEST(AboutBox, TitleVersionFromTheBuildAndProductCodeInJapanese)
{
    expectAboutBox(Language::Japanese, "バージョン情報", "about_ja");
}

// Takes from MonitorTest the program folder in which the pages are looked up.
class HelpPages : public MonitorTest {};

TEST_F(HelpPages, OnePagePerLanguageInTheProgramFolder)
{
    EXPECT_EQ(HelpFileName(Language::English), "TQV-VKD01M_E.html");
    EXPECT_EQ(HelpFileName(Language::Japanese), "TQV-VKD01M_J.html");
    struct Row {
        Language language;
        const char* lang;
        const char* title;
    };
    for (const Row& r : {Row{Language::English, "lang=\"en\"", "VKD-100 Monitoring software"},
                         Row{Language::Japanese, "lang=\"ja\"", "VKD-100モニタソフトウェア"}}) {
        QFile page(program.filePath(HelpFileName(r.language)));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
        const QString html = QString::fromUtf8(page.readAll());
        EXPECT_TRUE(html.contains(r.lang));
        EXPECT_TRUE(html.contains(QString::fromUtf8(r.title)));
        // Both pages have to mention this folder name untranslated.
        EXPECT_TRUE(html.contains("Setdata"));
    }
}

// A menu caption as the menu bar shows it, without its access key.
QString shownCaption(const Strings& strings, int id)
{
    // Only a bracketed key at the very end is cut: "ファイル(&F)" becomes "ファイル". An "&" anywhere else
    // stays in the caption and would then be searched for literally.
    return strings.text(id).remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
}

// A failed open is reported with EXPECT because ASSERT cannot be used in a function that returns a
// value. The text is then empty, so the searches that follow fail as well.
QString readText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// Menu and entry of every command the user reaches from the menu bar.
constexpr std::pair<int, int> MenuCommands[] = {
    {3, 34}, {3, 4}, {5, 6}, {5, 47}, {5, 36}, {5, 48}, {7, 8}, {7, 15}, {11, 12}, {11, 13}};

TEST_F(HelpPages, EveryMenuCommandIsNamedAsTheMenuBarShowsIt)
{
    // The English page holds ">" as the entity "&gt;" because the raw HTML is searched; the
    // full-width sign of the Japanese page needs no escaping.
    for (const auto& [language, separator] :
         {std::pair{Language::English, " &gt; "}, std::pair{Language::Japanese, " ＞ "}}) {
        const StringTable strings{language};
        const QString html = readText(program.filePath(HelpFileName(language)));
        for (const auto& [menu, entry] : MenuCommands) {
            // The whole term element is compared, so a caption that merely occurs in running text
            // does not count. The pair {3, 4} asks for text 3, the separator and text 4 inside one
            // dt element.
            const QString term = "<dt>" + shownCaption(strings, menu) + QString::fromUtf8(separator)
                                 + shownCaption(strings, entry) + "</dt>";
            EXPECT_TRUE(html.contains(term)) << term.toStdString();
        }
        // These two entries are looked for in bold type, by their own caption alone, and not as
        // terms with a menu in front.
        for (int saveLoadEntry : {9, 10})
            EXPECT_TRUE(html.contains("<b>" + shownCaption(strings, saveLoadEntry) + "</b>"))
                << saveLoadEntry;
    }

    // The README is checked against the English captions only. It is plain text, so the separator
    // is a bare ">", and it comes from the source tree, not from the program folder.
    const StringTable english{Language::English};
    const QString readme = readText(QStringLiteral(MONITOR_SOURCE_DIR "/README.md"));
    for (const auto& [menu, entry] : MenuCommands) {
        const QString named = shownCaption(english, menu) + " > " + shownCaption(english, entry);
        EXPECT_TRUE(readme.contains(named)) << named.toStdString();
    }
}

// The dialog texts that the pages name, quoted as the program shows them in
// the page's language.
TEST_F(HelpPages, DialogTextsAreQuotedAsTheProgramShowsThem)
{
    // The quote marks belong to the language of the page: straight ones in English, corner
    // brackets in Japanese.
    const struct {
        Language language;
        const char* open;
        const char* close;
    } pages[] = {{Language::English, "\"", "\""}, {Language::Japanese, "「", "」"}};
    for (const auto& page : pages) {
        const StringTable strings{page.language};
        const QString html = readText(program.filePath(HelpFileName(page.language)));
        // String table ids. Each text must stand verbatim in the HTML source directly between its
        // quote marks; markup or an entity inside it would break the match.
        for (int id : {252, 253, 254, 37, 49, 99, 32, 923}) {
            const QString quoted = QString::fromUtf8(page.open) + strings.text(id) + QString::fromUtf8(page.close);
            EXPECT_TRUE(html.contains(quoted)) << quoted.toStdString();
        }
    }
}

// Stands in for the desktop: records what it was given and answers when the
// test says so.
class ScriptedOpener : public FileOpener {
public:
    // Keeps the callback without calling it, so a test can look at the state between the request
    // and the answer. A second request replaces the callback of the first.
    void openFile(const QString& path, Done done) override
    {
        opened.append(path);
        done_ = std::move(done);
    }
    // Needs an earlier openFile, which supplies the callback. The answer is delivered before this
    // returns.
    void answer(Outcome outcome) { done_(outcome); }
    QStringList opened;

private:
    Done done_;
};

TEST_F(HelpPages, WhatTheUserIsToldSaysWhyAndNamesTheFile)
{
    // The three kinds of path a help command can meet: a page that exists, nothing at all, and a
    // folder that bears a page's name.
    enum class Page { Shipped, Missing, Folder };
    using Outcome = FileOpener::Outcome;
    const struct {
        Page page;
        Outcome answer; // the desktop's, for a page that is there
        Language language;
        const char* message; // before "\n" and the path; null: nothing said
    } cases[] = {
        {Page::Shipped, Outcome::Opened, Language::English, nullptr},
        {Page::Shipped, Outcome::NoProgram, Language::English,
         "No program was found to open the help file. Open this file in a web browser:"},
        {Page::Shipped, Outcome::NoProgram, Language::Japanese,
         "ヘルプファイルを開くプログラムが見つかりません。次のファイルをWebブラウザで開いてください。"},
        {Page::Shipped, Outcome::FileMissing, Language::English, "The help file cannot be opened."},
        {Page::Missing, Outcome::Opened, Language::English, "The help file cannot be opened."},
        {Page::Missing, Outcome::Opened, Language::Japanese, "ヘルプファイルを開けません。"},
        {Page::Folder, Outcome::Opened, Language::English, "The help file cannot be opened."},
    };
    // A folder named like a page exists as a path but cannot be read as one, so a plain test for
    // existence would wrongly send it to the desktop.
    ASSERT_TRUE(QDir(program.path()).mkdir("Help.html"));
    for (const auto& c : cases) {
        const StringTable strings{c.language};
        const QString path = c.page == Page::Shipped ? program.filePath(HelpFileName(c.language))
                             : c.page == Page::Missing ? program.filePath("Gone.html")
                                                       : program.filePath("Help.html");
        // A new view and opener for each case keep the boxes and paths of one case from being
        // counted in the next.
        RecordingView view;
        ScriptedOpener opener;
        OpenHelpFile(path, opener, strings, view);
        // Only a page that is there goes to the desktop, and nothing is
        // said before the desktop has answered.
        if (c.page == Page::Shipped) {
            EXPECT_EQ(opener.opened, QStringList(path));
            EXPECT_TRUE(view.boxes().isEmpty());
            opener.answer(c.answer);
        } else {
            // For a missing page or a folder the Opened in the table is never delivered; the
            // message has to come from OpenHelpFile itself.
            EXPECT_TRUE(opener.opened.isEmpty());
        }
        if (!c.message) {
            EXPECT_TRUE(view.boxes().isEmpty());
        } else {
            // Stops here if no box was recorded, since the next lines read element 0.
            ASSERT_EQ(view.boxes().size(), 1);
            EXPECT_EQ(view.boxes()[0].text, QString::fromUtf8(c.message) + u'\n' + path);
            EXPECT_FALSE(view.boxes()[0].waited) << "a box nobody waits for";
        }
    }
}

// Three units, 0 to 2, with unit 1 in view. Units 0 and 1 differ in model name and channel count,
// so switching between them shows whether a dialog refreshes.
class SetValueDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.MaxUnitIndex = 2;
        model.CurViewUnit = 1;
        model.ModelName(0) = "PRS-10A";
        // Longer than the seven characters the dialogs are expected to show: the label reads
        // "MRX-40C", while "PRS-10A" fits exactly.
        model.ModelName(1) = "MRX-40C-LONGER";
        // The field holds the count less one: 15 stands for 16 channels and 3 for 4.
        model.ChCountM1(0) = 15;
        model.ChCountM1(1) = 3;
        // Unit 1 gets 16 names as well, although only four of its channels are in use. A list
        // filled from the names alone would show 16 entries instead of 4.
        for (int ch = 1; ch <= 16; ++ch) {
            model.ChannelName(0, ch) = QStringLiteral("Zone %1").arg(ch);
            model.ChannelName(1, ch) = QStringLiteral("Oven %1").arg(ch);
            model.ChEnabled(0, ch) = -1;
            // Channels 1 to 4 of unit 1 are enabled with -1, the rest are off with 0.
            model.ChEnabled(1, ch) = ch <= 4 ? -1 : 0;
        }
        // The starting state, different from the 5 that a move is expected to leave behind.
        model.SeqState = 1;
    }

    // Members are built in the order of declaration, and the later ones take references to the
    // earlier: the model must precede the alarms and the context, and the context must precede the
    // writer, the port and the sequencer.
    std::unique_ptr<DataModel> owned = std::make_unique<DataModel>();
    DataModel& model = *owned;
    PollState poll;
    STDCommPtr comm = createSTDComm();
    MemorySettingsStore settings;
    StringTable strings{Language::English};
    RecordingMonitorView view;
    RecordingHistory history;
    RecordingAlarms alarms{model};
    FakeElapsedTime elapsed;
    MonitorContext ctx{model, poll, *comm, settings, strings, view, history, alarms, elapsed};
    ParamWriter writer{ctx};
    SerialChoice choice;
    PortSetup port{ctx, choice};
    StartupRead startup{ctx};
    Reread reread{ctx};
    Sequencer seq{ctx, port, startup, reread, &writer};
    SetValueTransfer transfer{ctx, writer, seq, "/nonexistent/Setdata"};

    void expectNothingClipped(Language language, const char* suffix);
};

TEST_F(SetValueDialogs, ChannelDialogFollowsTheUnitAndMoves)
{
    SubDisp_SaveLoad dialog(model, strings, transfer);
    // The dialog is never shown here, so the step that fills its controls is called by hand.
    dialog.Form_Load();
    EXPECT_EQ(dialog.windowTitle(), "Setting value Save / Load (Channel)");
    EXPECT_EQ(dialog.Cmb_VKDNo3->count(), 3);
    EXPECT_EQ(dialog.Cmb_VKDNo3->currentIndex(), 1) << "the unit shown on the main window";
    EXPECT_EQ(dialog.Label4->text(), "MRX-40C");
    ASSERT_EQ(dialog.SaveLoad_CHname[1]->count(), 4);
    EXPECT_EQ(dialog.SaveLoad_CHname[1]->itemText(3), "Oven 4");
    // The captions tie each button to its index, which Command1_Click takes as its argument: 0
    // moves, 1 exits, 2 saves and 3 loads.
    EXPECT_EQ(dialog.Command1[0]->text(), "Move-->");
    EXPECT_EQ(dialog.Command1[2]->text(), "Save-->");
    EXPECT_EQ(dialog.Command1[3]->text(), "Load<--");
    EXPECT_EQ(dialog.Command1[1]->text(), "Exit");

    // Changing the selection emits the combo box's signal at once, so the label and the channel
    // lists can be checked on the next line.
    dialog.Cmb_VKDNo3->setCurrentIndex(0);
    EXPECT_EQ(dialog.Label4->text(), "PRS-10A");
    EXPECT_EQ(dialog.SaveLoad_CHname[0]->count(), 16);
    EXPECT_EQ(dialog.SaveLoad_CHname[0]->currentIndex(), 0);

    // Unit 0, channel 2. List positions count from 0 and channels from 1, so position 1 below is
    // channel 2 as the source and position 5 is channel 6 as the destination.
    model.Param(0, 2, 7) = 321;
    dialog.SaveLoad_CHname[0]->setCurrentIndex(1);
    dialog.SaveLoad_CHname[1]->setCurrentIndex(5);
    dialog.Command1_Click(0);
    // The value is in the model as soon as the handler returns; the request fields then name the
    // destination, unit 0 and channel 6, not the source.
    EXPECT_EQ(model.Param(0, 6, 7), 321);
    EXPECT_EQ(model.SeqState, 5);
    EXPECT_EQ(model.ReqUnit, 0);
    EXPECT_EQ(model.ReqCh, 6);

    dialog.Command1_Click(1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(SetValueDialogs, UnitDialogShowsTheChannelCount)
{
    SubDisp_AllSaveLoad dialog(model, strings, transfer);
    dialog.Form_Load();
    EXPECT_EQ(dialog.windowTitle(), "Setting value Save / Load (All channels)");
    EXPECT_EQ(dialog.Label1[0]->text(), "4-channel data");
    // isVisibleTo tells whether the label would appear if the dialog were shown. isVisible would
    // be false either way, as the dialog itself is hidden.
    EXPECT_FALSE(dialog.Label1[1]->isVisibleTo(&dialog)) << "\"Loading...\" only while loading";
    dialog.Cmb_VKDNo4->setCurrentIndex(0);
    EXPECT_EQ(dialog.Label1[0]->text(), "16-channel data");
    EXPECT_EQ(dialog.Label4->text(), "PRS-10A");
    dialog.showLoading(true);
    dialog.showWritingChannel("Ch03");
    EXPECT_TRUE(dialog.Label1[1]->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.Label2->text(), "Ch03");
}

// The file dialogs name their filter in the running language.
TEST_F(SetValueDialogs, FileDialogsNameTheFilterInTheRunningLanguage)
{
    const std::pair<Language, const char*> filters[] = {{Language::English, "*.dat(data file) (*.dat)"},
                                                         {Language::Japanese, "*.dat(データファイル) (*.dat)"}};
    for (const auto& [language, filter] : filters) {
        StringTable table{language};
        SubDisp_SaveLoad channel(model, table, transfer);
        SubDisp_AllSaveLoad unit(model, table, transfer);
        QStringList shown;
        // Notes the filters while the file dialog is open, then rejects it, which is what makes
        // the choose functions below return no file.
        const ModalDriver::Action cancel = [&shown](QWidget* w) {
            shown.append(qobject_cast<QFileDialog*>(w)->nameFilters());
            qobject_cast<QDialog*>(w)->reject();
        };
        ModalDriver driver;
        // Queued beforehand because each choose call blocks until its dialog closes. Two actions
        // are needed, one for each of the two calls.
        driver.then("CommonDialog1", cancel).then("CommonDialog1", cancel);
        EXPECT_EQ(channel.chooseSaveFile(QDir::tempPath()), std::nullopt);
        EXPECT_EQ(unit.chooseOpenFile(QDir::tempPath()), std::nullopt);
        EXPECT_TRUE(driver.finished());
        // Exactly one filter from each dialog, in the order the two were opened.
        EXPECT_EQ(shown, QStringList({QString::fromUtf8(filter), QString::fromUtf8(filter)}));
    }
}

void SetValueDialogs::expectNothingClipped(Language language, const char* suffix)
{
    // A table of its own in the wanted language; the fixture's table is always English.
    StringTable table{language};
    SubDisp_SaveLoad channel(model, table, transfer);
    channel.Form_Load();
    ExpectUnclipped(channel);
    SaveScreenshot(channel, QStringLiteral("SubDisp_SaveLoad") + QLatin1String(suffix));
    SubDisp_AllSaveLoad unit(model, table, transfer);
    unit.Form_Load();
    // Brings up the loading and channel labels first, so that they are measured along with the
    // rest.
    unit.showLoading(true);
    unit.showWritingChannel("Ch01");
    ExpectUnclipped(unit);
    SaveScreenshot(unit, QStringLiteral("SubDisp_AllSaveLoad") + QLatin1String(suffix));
}

TEST_F(SetValueDialogs, NothingClippedInEnglish)
{
    expectNothingClipped(Language::English, "_en");
}

TEST_F(SetValueDialogs, NothingClippedInJapanese)
{
    expectNothingClipped(Language::Japanese, "_ja");
}

} // namespace
} // namespace korvel::test
