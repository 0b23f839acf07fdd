// ChName.dat written and read back, the channel-name dialog and the
// alarm-colour dialog, and the menu entries that open them.
#include "core/setup/ChannelNameFile.h"
#include "core/DataModel.h"
#include "core/poll/PollState.h"
#include "core/settings/SettingsKeys.h"
#include "core/text/StringTable.h"
#include "core/ui/ColorValue.h"
#include "app/MainDisp.h"
#include "core/ui/MessageView.h"
#include "core/ui/SubDisp_Alarm.h"
#include "core/ui/SubDisp_Chname.h"
#include "display/ui/MainDisplayPage.h"
#include "display/ui/OneChannelPage.h"
#include "display/ui/SettingPage.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FixedClock.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempProgramFolder.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace korvel::test {
namespace {

// A file that cannot be opened gives an empty array, the same as an empty file. A test that
// compares "before" and "after" proves something about a real file only if it also knows that
// "before" was not empty.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets its own model, recording view and in-memory settings; the folder called program
// comes from the base class. Names live in the model twice: ChannelName is what the program shows,
// ChannelNameEdit is the edit copy that the writer takes its names from.
class ChannelNamesTest : public MonitorTest {
protected:
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    RecordingView view;
    MemorySettingsStore settings;

    // Fills the edit copy alone, which is enough for a test that writes the file. A test that also
    // looks at shown names has to fill ChannelName itself. No two channels get the same name, so
    // an entry that lands in the wrong place shows up.
    void nameEveryChannel()
    {
        // Units count from 0 and channels from 1, here and in the file order.
        for (int u = 0; u < UnitCount; ++u)
            for (int ch = 1; ch <= ChannelCount; ++ch)
                model->ChannelNameEdit(u, ch) = QStringLiteral("U%1C%2").arg(u).arg(ch);
    }
};

TEST_F(ChannelNamesTest, WrittenFileReadsBackByteForByteInBothCodePages)
{
    struct Case {
        Language language;
        QString name;
        QByteArray bytes; // the name in the code page
    };
    // The English name holds quotes, which go to the file unescaped, and an é that becomes the
    // single byte E9. The Japanese name mixes widths: the kanji takes two bytes (98 46), the
    // half-width katakana one (B1).
    const Case cases[] = {
        {Language::English, QString::fromUtf8("Oven \"A\", \xc3\xa9"), QByteArray("Oven \"A\", \xe9")},
        {Language::Japanese, QString::fromUtf8("\xe7\x82\x89\xef\xbd\xb1 1"), QByteArray("\x98\x46\xb1 1")},
    };
    for (const Case& c : cases) {
        nameEveryChannel();
        model->ChannelNameEdit(3, 7) = c.name;
        // An empty name still takes up a line, holding just the two quotes. If it were left out,
        // every later name would move up by one channel.
        model->ChannelNameEdit(0, 1) = QString();
        const WriteResult written = writeChannelNames(*model, program.folder(), c.language);
        ASSERT_TRUE(written.ok()) << written.error.toStdString();

        const QByteArray bytes = fileBytes(program.filePath("ChName.dat"));
        // The file has no header and no keys: a name belongs to its channel by position alone,
        // unit by unit. Channel ch of unit u is entry 16 * u + ch - 1 counted from 0, so unit 3
        // channel 7 is entry 54.
        QByteArray expected;
        for (int u = 0; u < UnitCount; ++u)
            for (int ch = 1; ch <= ChannelCount; ++ch) {
                const QByteArray name = u == 3 && ch == 7 ? c.bytes
                                        : u == 0 && ch == 1 ? QByteArray()
                                                             : QStringLiteral("U%1C%2").arg(u).arg(ch).toLatin1();
                expected += '"' + name + "\"\r\n";
            }
        EXPECT_EQ(bytes, expected);

        // The reader has no language argument of its own; the string table tells it which code
        // page to decode with.
        const StringTable strings(c.language);
        auto back = std::make_unique<DataModel>();
        ASSERT_EQ(readChannelNames(*back, program.folder(), strings, view), ChannelNameRead::Complete);
        EXPECT_EQ(back->ChannelName(3, 7), c.name);
        EXPECT_EQ(back->ChannelName(0, 1), "");
        // Reading fills the edit copy as well as the shown names. The second write below depends
        // on that, since it takes its names from there. A name this far down also shows that no
        // entry before it was lost or doubled.
        EXPECT_EQ(back->ChannelNameEdit(94, 16), "U94C16");
        // Written again from what was read: the same bytes.
        ASSERT_TRUE(writeChannelNames(*back, program.folder(), c.language).ok());
        EXPECT_EQ(fileBytes(program.filePath("ChName.dat")), bytes);
    }
}

// A name the code page cannot hold (a byte it has no character for, or a name
// written in Japanese and read in English) goes back to the file as it came
// while nobody edits it: only an edited name has to be encodable.
TEST_F(ChannelNamesTest, NamesNotEditedAreWrittenBackAsTheyWereRead)
{
    // Every name here decodes to text with U+FFFD in it, so the text alone could not give the
    // bytes back. In the second case 98, 46, 81 and 8E are four separate windows-1252 bytes, of
    // which 81 has no character. Some literals are split in two because a following A or B would
    // be taken as part of the hex escape. The last case shows that the reader drops the first and
    // last character of a line, not the first and last byte: 98 46 goes as a whole.
    const struct {
        Language language;
        QByteArray line;
        const char* name;  // as read
        QByteArray written; // the line written back
    } cases[] = {
        {Language::English, "\"A\x81" "B\"", "A\uFFFDB", "\"A\x81" "B\""},
        {Language::English, "\"\x98\x46\x81\x8e\"", "\u02DCF\uFFFD\u017D", "\"\x98\x46\x81\x8e\""},
        {Language::Japanese, "\"\x81\x20" "A\"", "\uFFFD A", "\"\x81\x20" "A\""},
        // Two-byte characters in place of the quotes: the line stays as it stood.
        {Language::Japanese, "\x98\x46" "A\x80\x98\x46", "A\uFFFD", "\x98\x46" "A\x80\x98\x46"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> lines;
        for (int u = 0; u < UnitCount; ++u)
            for (int ch = 1; ch <= ChannelCount; ++ch)
                lines.append(QStringLiteral("\"U%1C%2\"").arg(u).arg(ch).toLatin1());
        // Entry 16 * 90 + 2 is unit 90, channel 3, because channels count from 1.
        lines[16 * 90 + 2] = c.line; // a unit the dialog may not even list
        // The file is put together by hand, since the writer would refuse to encode these names
        // from text.
        QFile file(program.filePath("ChName.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join("\r\n") + "\r\n");
        file.close();

        const StringTable strings(c.language);
        // The model is shared by all cases. This read has to replace every name, including the one
        // the previous case left edited and impossible to encode.
        ASSERT_EQ(readChannelNames(*model, program.folder(), strings, view), ChannelNameRead::Complete);
        EXPECT_EQ(model->ChannelName(90, 3), QString::fromUtf8(c.name));
        model->ChannelNameEdit(0, 2) = QStringLiteral("Mixer");
        const WriteResult written = writeChannelNames(*model, program.folder(), c.language);
        ASSERT_TRUE(written.ok()) << written.error.toStdString();
        lines[1] = "\"Mixer\"";
        lines[16 * 90 + 2] = c.written;
        EXPECT_EQ(fileBytes(program.filePath("ChName.dat")), lines.join("\r\n") + "\r\n");

        // Edited, it must be encodable again.
        model->ChannelNameEdit(90, 3) += u'x';
        // The added letter makes the edit copy differ from what was read, so the bytes read no
        // longer stand for it. The name is then encoded from its text, and U+FFFD is in neither
        // code page.
        EXPECT_EQ(writeChannelNames(*model, program.folder(), c.language).status, FileStatus::Unrepresentable);
    }
}

TEST_F(ChannelNamesTest, AFailedWriteKeepsTheOldFile)
{
    const QByteArray before = fileBytes(program.filePath("ChName.dat"));
    // Not in windows-1252, or a line break that would move the later names.
    for (const char* name : {"\xe7\x82\x89", "Oven\r\nA", "Oven\nA", "Oven\rA"}) {
        SCOPED_TRACE(name);
        nameEveryChannel();
        // Unit 5 channel 5 is entry 84, so 84 good names come before the bad one. None of them may
        // reach the file when the write is refused.
        model->ChannelNameEdit(5, 5) = QString::fromUtf8(name);
        const WriteResult written = writeChannelNames(*model, program.folder(), Language::English);
        EXPECT_EQ(written.status, FileStatus::Unrepresentable);
        EXPECT_EQ(fileBytes(program.filePath("ChName.dat")), before);
    }

    const WriteResult nowhere = writeChannelNames(*model, ProgramFolder(QStringLiteral("/proc")), Language::Japanese);
    EXPECT_FALSE(nowhere.ok());
}

// Runs the channel-name dialog without a modal loop: the tests click its buttons directly and then
// look at result(), the view's message boxes, the model and the file.
class NameDialogTest : public ChannelNamesTest {
protected:
    void SetUp() override
    {
        ChannelNamesTest::SetUp();
        // This is the highest unit index, not a count: 3 makes the dialog list four units, 0 to 3.
        // The file still holds all UnitCount units.
        model->MaxUnitIndex = 3;
        model->CurViewUnit = 2;
        nameEveryChannel();
        // The dialog shows ChannelName for the unit viewed and the edit copy for the others, so
        // both have to hold the names before it opens.
        for (int u = 0; u < UnitCount; ++u)
            for (int ch = 1; ch <= ChannelCount; ++ch)
                model->ChannelName(u, ch) = model->ChannelNameEdit(u, ch);
    }
    std::unique_ptr<SubDisp_Chname> open(const Strings& strings, const ProgramFolder& folder)
    {
        // The callback stands in for reading the file again after a successful OK. It only counts,
        // so ChannelName keeps its old values after OK in these tests, and a test that wants the
        // saved names reads the file into a model of its own.
        auto dialog = std::make_unique<SubDisp_Chname>(*model, settings, strings, folder, view,
                                                       [this] { ++rereads; });
        // Form_Load fills the unit list and the name boxes, so it has to run before a test touches
        // either.
        dialog->Form_Load();
        return dialog;
    }
    StringTable english{Language::English};
    StringTable japanese{Language::Japanese};
    int rereads = 0;
};

TEST_F(NameDialogTest, OpensOnTheUnitViewedWithTheConfiguredUnits)
{
    auto dialog = open(english, program.folder());
    EXPECT_EQ(dialog->windowTitle(), "Channel Name");
    ASSERT_EQ(dialog->Cmb_ChNo3->count(), 4);
    EXPECT_EQ(dialog->Cmb_ChNo3->currentText(), "2");
    EXPECT_EQ(dialog->ChName1[1]->text(), "U2C1");
    EXPECT_EQ(dialog->ChName1[16]->text(), "U2C16");
    EXPECT_EQ(dialog->findChild<QLabel*>("Label1_9")->text(), "No.09");
}

TEST_F(NameDialogTest, TwelveBytesInTheCodePage)
{
    // The stored name to fall back on when channel 3 is given a text that is too long. Channel 4
    // gets no such key.
    settings.set(SettingsSection, QStringLiteral("Chname03"), QStringLiteral("Tank"));
    auto dialog = open(japanese, program.folder());
    // Six kanji make 12 bytes in CP932, exactly the limit. A count of characters would give 6 and
    // a count of UTF-8 bytes 18, so this length tells the three ways of counting apart.
    const QString six = QString::fromUtf8("\xe7\x82\x89\xe7\x82\x89\xe7\x82\x89\xe7\x82\x89\xe7\x82\x89\xe7\x82\x89");
    dialog->ChName1[3]->setText(six);
    EXPECT_EQ(dialog->ChName1[3]->text(), six); // 12 bytes fit
    // A seventh kanji makes 14 bytes. Text set as a whole is not cut to fit: the box takes the
    // stored name instead.
    dialog->ChName1[3]->setText(six + QString::fromUtf8("\xe7\x82\x89"));
    EXPECT_EQ(dialog->ChName1[3]->text(), "Tank");
    // Six kanji and one ASCII letter are 13 bytes, a single byte over.
    dialog->ChName1[4]->setText(six + QStringLiteral("x"));
    EXPECT_EQ(dialog->ChName1[4]->text(), "Ch04"); // no key: its default
    // Half-width katakana take one byte each.
    const QString halfWidth = QString::fromUtf8("\xef\xbd\xb1").repeated(12);
    dialog->ChName1[5]->setText(halfWidth);
    EXPECT_EQ(dialog->ChName1[5]->text(), halfWidth);

    // The local variable hides the member of the same name already in its own initializer, so the
    // string table has to be reached through this.
    auto english = open(this->english, program.folder());
    english->ChName1[1]->clear();
    // Keys arrive one at a time, so at the 13th only that key is refused and the 12 bytes before
    // it stay. The fallback to the stored name does not come into play here.
    QTest::keyClicks(english->ChName1[1], QStringLiteral("ABCDEFGHIJKLM"));
    EXPECT_EQ(english->ChName1[1]->text(), "ABCDEFGHIJKL"); // a 13th character is refused
}

// Text reaches a box by pasting and input methods as well as by keys: the box
// keeps one line of it.
TEST_F(NameDialogTest, ABoxKeepsTheFirstLineOfPastedTextWithoutControlCharacters)
{
    // The text is cut at the first CR or LF, so one that begins with a line break leaves nothing.
    // Control characters within the line drop out and their neighbours close up; U+0085, a control
    // character above the ASCII range, is one of them.
    const struct {
        const char* input;
        const char* kept;
    } cases[] = {
        {"Oven\r\nA", "Oven"}, {"Oven\nA", "Oven"}, {"Oven\rA", "Oven"},
        {"\r\nOven", ""},      {"O\tve\x01n", "Oven"}, {"炉\u0085 1", "炉 1"},
    };
    auto dialog = open(japanese, program.folder());
    QLineEdit* box = dialog->ChName1[4];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        box->clear();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.input));
        box->paste();
        EXPECT_EQ(box->text(), QString::fromUtf8(c.kept)) << "paste";

        box->clear();
        // An input method hands over its text in one commit event, with no key presses. A filter
        // on keys alone would let this text through.
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(c.input));
        QCoreApplication::sendEvent(box, &commit);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.kept)) << "input method";

        if (QGuiApplication::clipboard()->supportsSelection()) { // X11: a middle click pastes the selection
            box->clear();
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.input), QClipboard::Selection);
            QTest::mouseClick(box, Qt::MiddleButton);
            EXPECT_EQ(box->text(), QString::fromUtf8(c.kept)) << "selection";
        }
    }
    // Text set by code goes through the same cut. OK then has to succeed, which it could not if
    // the line break were still in the name.
    box->setText(QStringLiteral("Oven\r\nA"));
    dialog->Command1->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    auto back = std::make_unique<DataModel>();
    ASSERT_EQ(readChannelNames(*back, program.folder(), japanese, view), ChannelNameRead::Complete);
    EXPECT_EQ(back->ChannelName(2, 4), "Oven");
    // The next channel still has its own name, so no line break reached the file and moved the
    // entries below.
    EXPECT_EQ(back->ChannelName(2, 5), "U2C5");
}

// In Japanese nine characters would be read back from CP932 as others. A box
// takes each in the full-width form that a Windows input method gives and the
// code page holds, shows it at once, and the file gives it back as shown.
TEST_F(NameDialogTest, JapaneseCharactersThatCp932ReadsBackAsOthersTakeTheirFullWidthForms)
{
    // Both sides of each pair are single characters, so the replacement does not change the length
    // of the text or the position of what follows it.
    const struct {
        const char* typed;
        const char* shown;
    } forms[] = {
        {"\u301C", "\uFF5E"}, {"\u00A5", "\uFFE5"}, {"\u00A2", "\uFFE0"}, {"\u00A3", "\uFFE1"}, {"\u00AC", "\uFFE2"},
        {"\u203E", "\uFFE3"}, {"\u2016", "\u2225"}, {"\u2212", "\uFF0D"}, {"\u2014", "\u2015"},
    };
    auto dialog = open(japanese, program.folder());
    for (int i = 0; i < int(std::size(forms)); ++i) {
        SCOPED_TRACE(forms[i].typed);
        // Nine forms go into the boxes of channels 1 to 9, so that one OK saves them all. Channel
        // 10 stays as it was, for the check at the end.
        QLineEdit* box = dialog->ChName1[std::size_t(i + 1)];
        const QString shown = QStringLiteral("1") + QString::fromUtf8(forms[i].shown) + QStringLiteral("4");

        box->setText(QStringLiteral("14"));
        // The character goes in between "1" and "4", and the cursor must end at 2, just behind it.
        // QLineEdit::setText moves the cursor to the end, here 3, so a replacement made that way
        // has to put the cursor back or the user's next key lands in the wrong place.
        box->setCursorPosition(1);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(forms[i].typed));
        box->paste();
        EXPECT_EQ(box->text(), shown) << "paste";
        EXPECT_EQ(box->cursorPosition(), 2) << "paste";

        box->setText(QStringLiteral("14"));
        box->setCursorPosition(1);
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(forms[i].typed));
        QCoreApplication::sendEvent(box, &commit);
        EXPECT_EQ(box->text(), shown) << "input method";
        EXPECT_EQ(box->cursorPosition(), 2) << "input method";
    }
    dialog->Command1->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    auto back = std::make_unique<DataModel>();
    ASSERT_EQ(readChannelNames(*back, program.folder(), japanese, view), ChannelNameRead::Complete);
    for (int i = 0; i < int(std::size(forms)); ++i)
        EXPECT_EQ(back->ChannelName(2, i + 1),
                  QStringLiteral("1") + QString::fromUtf8(forms[i].shown) + QStringLiteral("4"))
            << forms[i].typed;
    EXPECT_EQ(back->ChannelName(2, 10), "U2C10");
}

// A name is never changed behind the user's back: a character the code page
// cannot hold stays in its box, and OK refuses the whole file.
TEST_F(NameDialogTest, ACharacterTheCodePageCannotHoldIsRefusedOnOkAndTheOldFileStays)
{
    const struct {
        Language language;
        const char* typed;
    } cases[] = {
        {Language::Japanese, "A\U0001F600"}, {Language::Japanese, "\uD55C1"}, {Language::Japanese, "\u00E9"},
        {Language::English, "\u7089"},       {Language::English, "1\u301C4"},
    };
    const QByteArray before = fileBytes(program.filePath("ChName.dat"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The view collects boxes across dialogs, and the count of two below holds for one dialog
        // only.
        view.clear();
        const StringTable& strings = c.language == Language::Japanese ? japanese : english;
        auto dialog = open(strings, program.folder());
        QLineEdit* box = dialog->ChName1[6];
        box->clear();
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(c.typed));
        QCoreApplication::sendEvent(box, &commit);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.typed));
        dialog->Command1->click();
        // The first box is the notice that the names will be registered, shown before the write is
        // tried. The second reports the failure.
        ASSERT_EQ(view.boxes().size(), 2);
        EXPECT_EQ(view.boxes()[1].text, strings.text(900));
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(rereads, 0);
        EXPECT_EQ(fileBytes(program.filePath("ChName.dat")), before);
    }
}

// The boxes show the names as the file holds them, control characters and
// all, also a name longer than a box lets anyone type: OK without an edit
// writes the same file, and an edit changes its own entry alone.
TEST_F(NameDialogTest, NamesNobodyEditedAreWrittenBackByteForByte)
{
    // The names are raw bytes in the code page of their case. They cover what a box would not
    // accept as typed text: control characters, a CR on its own, which does not end a line for the
    // reader, and names over 12 bytes.
    const struct {
        Language language;
        QByteArray name;
    } cases[] = {
        {Language::English, "a\tb"},
        {Language::English, "x\x01y\x1b\x7f"},
        {Language::English, "Oven\rA"},
        {Language::Japanese, "\x98\x46\r1"},
        {Language::English, "ABCDEFGHIJKLM"},
        {Language::English, "A name of 23 characters"},
        {Language::Japanese, "\x98\x46\t1"},
        {Language::Japanese, "\x98\x46\x98\x46\x98\x46\x98\x46\x98\x46\x98\x46\x98\x46"}, // 14 bytes
        {Language::Japanese, "ABCDEFGHIJKLMN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QList<QByteArray> lines;
        for (int u = 0; u < UnitCount; ++u)
            for (int ch = 1; ch <= ChannelCount; ++ch)
                lines.append(QStringLiteral("\"U%1C%2\"").arg(u).arg(ch).toLatin1());
        // The same name goes to three places: unit 2 channel 3 (entry 34), which the dialog shows
        // first; unit 1 channel 5 (entry 20), which shows after a change of unit; and unit 90
        // channel 1 (entry 1440), which the dialog never lists.
        for (const int line : {16 * 2 + 2, 16 * 1 + 4, 16 * 90})
            lines[line] = '"' + c.name + '"';
        QFile file(program.filePath("ChName.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join("\r\n") + "\r\n");
        file.close();
        const QByteArray before = fileBytes(program.filePath("ChName.dat"));

        const StringTable& strings = c.language == Language::Japanese ? japanese : english;
        // A fresh model per case, made before any dialog opens because open() passes the current
        // one on. The unit count and the unit viewed have to be set again, as SetUp set them on
        // the old model.
        model = std::make_unique<DataModel>();
        model->MaxUnitIndex = 3;
        model->CurViewUnit = 2;
        ASSERT_EQ(readChannelNames(*model, program.folder(), strings, view), ChannelNameRead::Complete);
        const QString name = model->ChannelName(2, 3);
        {
            auto dialog = open(strings, program.folder());
            EXPECT_EQ(dialog->ChName1[3]->text(), name);
            // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the
            // user, so the test emits it by hand. Leaving a unit stores its boxes in the edit
            // copy; going to unit 1 and back shows that storing a text nobody changed does not
            // count as an edit.
            dialog->Cmb_ChNo3->setCurrentIndex(1);
            emit dialog->Cmb_ChNo3->activated(1);
            EXPECT_EQ(dialog->ChName1[5]->text(), name);
            dialog->Cmb_ChNo3->setCurrentIndex(2);
            emit dialog->Cmb_ChNo3->activated(2);
            EXPECT_EQ(dialog->ChName1[3]->text(), name);
            dialog->Command1->click();
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
        }
        EXPECT_EQ(fileBytes(program.filePath("ChName.dat")), before);

        // Opened again after a successful OK: the names must still count as unedited, although
        // they have been through the boxes and the writer once already.
        auto dialog = open(strings, program.folder());
        dialog->ChName1[4]->setText(QStringLiteral("Mixer"));
        dialog->Command1->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        lines[16 * 2 + 3] = "\"Mixer\"";
        EXPECT_EQ(fileBytes(program.filePath("ChName.dat")), lines.join("\r\n") + "\r\n");
    }
}

// Only what a change puts in loses its line breaks and control characters:
// the rest of a name read with a tab keeps it. A name read longer than a box
// takes may be shortened, not lengthened.
TEST_F(NameDialogTest, AnEditLeavesTheRestOfTheNameAsItWas)
{
    // Only the shown names are set, because unit 2 is the unit viewed and the dialog takes its
    // texts from there.
    model->ChannelName(2, 3) = QStringLiteral("a\tb");
    model->ChannelName(2, 5) = QStringLiteral("A name of 23 characters");
    auto dialog = open(english, program.folder());
    QLineEdit* longer = dialog->ChName1[5];
    longer->end(false);
    // The name goes from 23 to 22 characters, still far over 12, and the change is taken because
    // it is shorter than before. The insertion that follows would make it 23 again and is refused.
    longer->backspace();
    EXPECT_EQ(longer->text(), "A name of 23 character");
    longer->insert(QStringLiteral("x"));
    EXPECT_EQ(longer->text(), "A name of 23 character");

    QLineEdit* box = dialog->ChName1[3];
    box->end(false);
    box->insert(QStringLiteral("c"));
    EXPECT_EQ(box->text(), "a\tbc");
    // The leading tab is dropped and the text is cut at the CR, which leaves "d". The tab already
    // in the name is not part of the change and stays.
    QGuiApplication::clipboard()->setText(QStringLiteral("\td\r\ne"));
    box->setCursorPosition(1);
    box->paste();
    EXPECT_EQ(box->text(), "ad\tbc");
    EXPECT_EQ(box->cursorPosition(), 2);
}

// A box shows a CR inside a name as read as a blank. An edit of that name
// keeps the blank, so that the file takes it; the other names stay as read.
TEST_F(NameDialogTest, AnEditedNameKeepsTheBlankItsBoxShowedForACr)
{
    // Two neighbouring names hold a CR, entries 34 and 35, for channels 3 and 4 of unit 2. Only
    // the first is edited, so the second shows whether its CR gets through OK unchanged.
    QList<QByteArray> lines;
    for (int u = 0; u < UnitCount; ++u)
        for (int ch = 1; ch <= ChannelCount; ++ch)
            lines.append(QStringLiteral("\"U%1C%2\"").arg(u).arg(ch).toLatin1());
    lines[16 * 2 + 2] = "\"Oven\rA\"";
    lines[16 * 2 + 3] = "\"Tank\r1\"";
    QFile file(program.filePath("ChName.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join("\r\n") + "\r\n");
    file.close();
    ASSERT_EQ(readChannelNames(*model, program.folder(), english, view), ChannelNameRead::Complete);

    auto dialog = open(english, program.folder());
    QLineEdit* box = dialog->ChName1[3];
    // Before any edit text() still returns the CR itself. It turns into a blank with the first
    // change; left in, it would make the writer refuse the edited name.
    EXPECT_EQ(box->text(), "Oven\rA");
    box->end(false);
    QTest::keyClicks(box, QStringLiteral("B"));
    EXPECT_EQ(box->text(), "Oven AB");
    dialog->Command1->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    lines[16 * 2 + 2] = "\"Oven AB\"";
    EXPECT_EQ(fileBytes(program.filePath("ChName.dat")), lines.join("\r\n") + "\r\n");
}

// Names written in Japanese and read in English: some of their bytes have no
// character in windows-1252.
TEST_F(NameDialogTest, NamesAsReadAreShownAndSavedWhateverTheirBytesDecodeTo)
{
    // In CP932 this is 98 46 81 8E. Read as windows-1252 it becomes four characters, one of them
    // U+FFFD, so only the bytes kept from the read can restore it.
    const QString japanese = QString::fromUtf8("炉℃");
    model->ChannelNameEdit(2, 3) = japanese;
    model->ChannelNameEdit(94, 1) = japanese; // beyond the units listed
    ASSERT_TRUE(writeChannelNames(*model, program.folder(), Language::Japanese).ok());
    ASSERT_EQ(readChannelNames(*model, program.folder(), english, view), ChannelNameRead::Complete);
    const QByteArray before = fileBytes(program.filePath("ChName.dat"));
    {
        auto dialog = open(english, program.folder());
        EXPECT_EQ(dialog->ChName1[3]->text(), model->ChannelName(2, 3));
        dialog->Command1->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(view.boxes().size(), 1) << "no write failure";
    }
    EXPECT_EQ(fileBytes(program.filePath("ChName.dat")), before);

    // Edited, the name must be one the code page holds: OK refuses it.
    auto dialog = open(english, program.folder());
    // The box was just filled, so the cursor stands at the end and the letter is appended.
    dialog->ChName1[3]->insert(QStringLiteral("x"));
    EXPECT_EQ(dialog->ChName1[3]->text(), model->ChannelName(2, 3) + u'x');
    dialog->Command1->click();
    // The view was not cleared: one box is left from the first dialog, and this one adds its
    // notice and the failure message.
    ASSERT_EQ(view.boxes().size(), 3);
    EXPECT_EQ(view.boxes()[2].text, english.text(900));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(fileBytes(program.filePath("ChName.dat")), before);
}

TEST_F(NameDialogTest, CancelKeepsTheEditsOfOtherUnitsForTheNextOpening)
{
    const QByteArray before = fileBytes(program.filePath("ChName.dat"));
    {
        auto dialog = open(english, program.folder());
        dialog->ChName1[2]->setText(QStringLiteral("Mixer"));
        // Changing the unit is what moves "Mixer" from the boxes into the edit copy. "Dryer",
        // typed afterwards, is still only in its box when Cancel comes.
        dialog->Cmb_ChNo3->setCurrentIndex(0);
        emit dialog->Cmb_ChNo3->activated(0);
        EXPECT_EQ(dialog->ChName1[2]->text(), "U0C2");
        dialog->ChName1[1]->setText(QStringLiteral("Dryer"));
        dialog->Command2->click();
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    EXPECT_EQ(fileBytes(program.filePath("ChName.dat")), before);
    EXPECT_EQ(model->ChannelNameEdit(2, 2), "Mixer");
    EXPECT_EQ(model->ChannelNameEdit(0, 1), "U0C1"); // the unit shown at Cancel is not stored
    EXPECT_EQ(model->ChannelName(2, 2), "U2C2");

    // The unit viewed shows its names as the window shows them; another unit its edit copy.
    auto again = open(english, program.folder());
    // The edit copy says "Mixer" by now, but the unit viewed is filled from ChannelName, which
    // Cancel left alone.
    EXPECT_EQ(again->ChName1[2]->text(), "U2C2");
    model->ChannelNameEdit(1, 3) = QStringLiteral("Edited");
    again->Cmb_ChNo3->setCurrentIndex(1);
    emit again->Cmb_ChNo3->activated(1);
    EXPECT_EQ(again->ChName1[3]->text(), "Edited");
}

TEST_F(NameDialogTest, OkWritesEveryUnitAndReadsTheFileAgain)
{
    auto dialog = open(english, program.folder());
    dialog->ChName1[2]->setText(QStringLiteral("Mixer"));
    dialog->Command1->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_GE(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].text, "The channel name will be registered.");
    EXPECT_EQ(rereads, 1);
    auto back = std::make_unique<DataModel>();
    // The file is read into a separate model, so the names checked come from the disk and not from
    // what the dialog left in memory.
    ASSERT_EQ(readChannelNames(*back, program.folder(), english, view), ChannelNameRead::Complete);
    EXPECT_EQ(back->ChannelName(2, 2), "Mixer");
    EXPECT_EQ(back->ChannelName(94, 1), "U94C1"); // units beyond the configured ones too
}

TEST_F(NameDialogTest, AFolderThatCannotBeWrittenShowsAMessageAndKeepsTheDialog)
{
    // Nobody can create a file directly in /proc, not even root, so the write fails whatever
    // account runs the test. A folder made read-only would not stop root.
    auto dialog = open(japanese, ProgramFolder(QStringLiteral("/proc")));
    dialog->ChName1[2]->setText(QStringLiteral("Mixer"));
    dialog->Command1->click();
    ASSERT_EQ(view.boxes().size(), 2);
    EXPECT_EQ(view.boxes()[1].text, japanese.text(900));
    // A missing string would make both sides of the comparison above empty and equal.
    EXPECT_FALSE(view.boxes()[1].text.isEmpty());
    EXPECT_EQ(rereads, 0);
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    // The typed name is still in its box, so the user can try OK again without typing it anew.
    EXPECT_EQ(dialog->ChName1[2]->text(), "Mixer");
}

// OK on a disk too full for the new file: the message, the dialog stays open,
// and the old file is untouched, whichever way the space runs out.
class NameDialogFullDiskTest : public NameDialogTest {
protected:
    // Takes a folder that already holds a ChName.dat and in which a new one cannot be completed.
    // The old file survives only if the new one is not written over it: a writer that truncated
    // the file first would fail here.
    void okKeepsTheOldFile(const QString& folder)
    {
        const QByteArray before = fileBytes(folder + QStringLiteral("/ChName.dat"));
        // Without this a missing file would give empty bytes before and after, and the comparison
        // at the end would pass for nothing.
        ASSERT_FALSE(before.isEmpty());
        auto dialog = open(english, ProgramFolder(folder));
        dialog->ChName1[2]->setText(QStringLiteral("Mixer"));
        dialog->Command1->click();
        ASSERT_EQ(view.boxes().size(), 2);
        EXPECT_EQ(view.boxes()[1].text, english.text(900));
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(rereads, 0);
        EXPECT_EQ(fileBytes(folder + QStringLiteral("/ChName.dat")), before);
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("ChName*")}, QDir::Files), QStringList{"ChName.dat"})
            << "no temporary file left";
    }
};

TEST_F(NameDialogFullDiskTest, OnAFullFileSystem)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    // The old file has to be copied before the disk is filled, or it would not fit itself.
    ASSERT_TRUE(QFile::copy(program.filePath("ChName.dat"), disk.path() + QStringLiteral("/ChName.dat")));
    ASSERT_TRUE(disk.fill(4)); // one page left: the new file runs out part way
    okKeepsTheOldFile(disk.path());
}

TEST_F(NameDialogFullDiskTest, OverTheFileSizeLimit)
{
    // The shortest entries, such as "U0C1" with its quotes and CR LF, take 8 bytes, and 95 units
    // of 16 channels make at least 1520 entries, over 12000 bytes. The write therefore hits the
    // limit part way and not at the very end.
    FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.ok());
    okKeepsTheOldFile(program.path());
}

class AlarmDialogTest : public ChannelNamesTest {
protected:
    std::unique_ptr<SubDisp_Alarm> open()
    {
        auto dialog = std::make_unique<SubDisp_Alarm>(*model, settings, strings, view);
        // Replaces the colour picker, which would wait for a user. It notes the colour it was
        // asked to start from and returns pick; an empty pick means that the user cancelled.
        dialog->setColourPicker([this](const QColor& start, QWidget*) -> std::optional<QColor> {
            starts.append(start);
            return pick;
        });
        dialog->Form_Load();
        return dialog;
    }
    StringTable strings{Language::Japanese};
    std::optional<QColor> pick;
    QList<QColor> starts;
};

TEST_F(AlarmDialogTest, LoadsTheStoredColours)
{
    // Colours are stored as decimal numbers with red in the low byte, then green, then blue: 65280
    // is 255 * 256, pure green, and 255 is pure red.
    settings.set(SettingsSection, "Alm2color", "65280");
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("警報表示色設定"));
    EXPECT_EQ(dialog->Cmd_Alm[3]->text(), QString::fromUtf8("警報4表示色設定"));
    // No key is stored for alarm 1, so it shows its default, red.
    EXPECT_EQ(dialog->swatch(0), QColor(255, 0, 0));
    EXPECT_EQ(dialog->swatch(1), QColor(0, 255, 0));
    EXPECT_EQ(model->AlarmColor2, 65280);
}

TEST_F(AlarmDialogTest, AChosenColourIsStoredOnOk)
{
    auto dialog = open();
    model->AlarmColor3 = 16711680; // blue: the picker starts here, not at the swatch
    pick = QColor(0, 255, 0);
    dialog->Cmd_Alm[2]->click();
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0], QColor(0, 0, 255));
    EXPECT_EQ(dialog->swatch(2), QColor(0, 255, 0));
    // The choice has reached only the swatch so far. The model and the settings change on OK.
    EXPECT_EQ(model->AlarmColor3, 16711680);
    dialog->Cmd_OK->click();
    EXPECT_EQ(model->AlarmColor3, 65280);
    EXPECT_EQ(settings.get(SettingsSection, "Alm3color", ""), "65280");
    // OK stores the other alarms too: alarm 1 had no key and now has its default, 255, written
    // out.
    EXPECT_EQ(settings.get(SettingsSection, "Alm1color", ""), "255");
}

TEST_F(AlarmDialogTest, CancelledPickerAndCancelledDialogChangeNothing)
{
    settings.set(SettingsSection, "Alm1color", "65535");
    auto dialog = open();
    pick.reset();
    dialog->Cmd_Alm[0]->click();
    EXPECT_EQ(dialog->swatch(0), QColor(255, 255, 0));

    // The answer has to be scripted before the click, since the question is asked and answered
    // within click().
    view.scriptAnswers({View::Answer::Ok});
    dialog->Cmd_Def->click();
    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].buttons, View::Buttons::OkCancel);
    EXPECT_EQ(view.boxes()[0].icon, View::Icon::Question);
    EXPECT_EQ(view.boxes()[0].title, strings.text(40));
    // The default goes to the swatch alone, so Cmd_End can still drop it: the model and the
    // settings keep 65535, yellow.
    EXPECT_EQ(dialog->swatch(0), QColor(255, 0, 0));
    dialog->Cmd_End->click();
    EXPECT_EQ(model->AlarmColor1, 65535);
    EXPECT_EQ(settings.get(SettingsSection, "Alm1color", ""), "65535");

    auto again = open();
    view.scriptAnswers({View::Answer::Cancel});
    again->Cmd_Def->click();
    EXPECT_EQ(again->swatch(0), QColor(255, 255, 0));
}

// Runs the real main window with a real message view, so dialogs and message boxes are modal here.
// The string table is declared before the message view because members are built in that order and
// the view takes the table.
class NameMenuTest : public MonitorTest {
protected:
    StringTable strings{Language::English};
    MemorySettingsStore settings;
    FixedClock clock;
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    PollState poll;
    MessageView messages{strings};
};

TEST_F(NameMenuTest, MenuEntriesOpenTheDialogsAndOkRenamesTheWindowsChannels)
{
    model->MaxUnitIndex = 1;
    // Holds the channel count less one, so 3 gives unit 0 four channels. The channel list is
    // checked for that number below.
    model->ChCountM1(0) = 3;
    MainDisp window(*model, poll, settings, strings, messages, program.folder(), clock, [](int) {});
    window.Form_Load();
    window.regRead();

    // The steps are queued before the menu entry is triggered, because trigger() does not return
    // until the dialog has closed. Clicking Command1 in the first step brings up the registration
    // notice while that step is still running, and the queued Ok answers it.
    ModalDriver driver;
    driver
        .then("SubDisp_Chname",
              [](QWidget* w) {
                  w->findChild<QLineEdit*>("ChName1_2")->setText(QStringLiteral("Mixer"));
                  ModalDriver::click(w, "Command1");
              })
        .thenAnswer(QMessageBox::Ok);
    window.findChild<QAction*>("mnuCHname")->trigger();
    EXPECT_TRUE(driver.finished());
    // The frames count from 1 and the list items from 0, so index 2 here and index 1 below are
    // both channel 2.
    EXPECT_EQ(window.mainDisplayPage()->Frame_All[2]->title(), "Mixer");
    EXPECT_EQ(window.oneChannelPage()->Cmb_CHName->itemText(1), "Mixer");
    EXPECT_EQ(window.oneChannelPage()->Cmb_CHName->count(), 4);

    ModalDriver colours;
    colours.then("SubDisp_Alarm", [](QWidget* w) { ModalDriver::click(w, "Cmd_End"); });
    window.findChild<QAction*>("mnuColor")->trigger();
    EXPECT_TRUE(colours.finished());
    EXPECT_EQ(colours.seen(), QStringList{"SubDisp_Alarm"});
}

TEST_F(NameMenuTest, OkCaptionsTheSettingRowsWithTheNamesOfTheSettingPagesOwnUnit)
{
    model->MaxUnitIndex = 3;
    model->ChCountM1(0) = 3;
    // Unit 3 needs its channels as well, as the setting page is about to show it.
    model->ChCountM1(3) = 3;
    MainDisp window(*model, poll, settings, strings, messages, program.folder(), clock, [](int) {});
    window.Form_Load();
    window.regRead();
    // The main page shows unit 0, the setting page unit 3.
    window.refreshPage();
    window.SSTab1()->setCurrentIndex(2);
    window.settingPage()->Cmb_ChNo1->setCurrentIndex(3);
    window.refreshPage();
    // The test proves something only while the two pages show different units and "Kiln" is not
    // yet a name in unit 0.
    ASSERT_EQ(model->CurViewUnit, 0);
    ASSERT_NE(model->ChannelName(0, 2), "Kiln");

    ModalDriver driver;
    driver
        .then("SubDisp_Chname",
              [](QWidget* w) {
                  // The dialog opens on unit 0, the unit viewed, so the script changes to unit 3
                  // before it types. As above, activated has to be emitted by hand.
                  auto* units = w->findChild<QComboBox*>("Cmb_ChNo3");
                  units->setCurrentIndex(3);
                  emit units->activated(3);
                  w->findChild<QLineEdit*>("ChName1_2")->setText(QStringLiteral("Kiln"));
                  ModalDriver::click(w, "Command1");
              })
        .thenAnswer(QMessageBox::Ok);
    window.findChild<QAction*>("mnuCHname")->trigger();
    ASSERT_TRUE(driver.finished());

    // Channel 2 must read "Kiln" straight after OK, before any refresh. Captions taken from the
    // unit viewed would show the name of unit 0 instead.
    const auto& rows = window.settingPage()->label_setdata;
    EXPECT_EQ(rows[2]->text(), "Kiln");
    EXPECT_EQ(rows[1]->text(), model->ChannelName(3, 1));
    // A refresh must leave the captions on unit 3 too, while the main page goes on showing the
    // names of unit 0.
    window.refreshPage();
    EXPECT_EQ(rows[2]->text(), "Kiln") << "beside unit 3's values";
    EXPECT_EQ(window.mainDisplayPage()->Frame_All[2]->title(), model->ChannelName(0, 2));
}

} // namespace
} // namespace korvel::test
