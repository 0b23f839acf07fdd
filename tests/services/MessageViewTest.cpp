#include "core/ui/MessageView.h"

#include "core/text/StringTable.h"
#include "tests/support/OpenMessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace korvel {
namespace {

QMessageBox* openBox()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// Runs `inside` once the next box is open, then presses `button` in it.
void whenBoxOpens(std::function<void(QMessageBox*)> inside, QMessageBox::StandardButton button)
{
    QTimer::singleShot(0, [inside, button] {
        QMessageBox* box = openBox();
        ASSERT_NE(box, nullptr);
        if (inside)
            inside(box);
        box->button(button)->click();
    });
}

// The lines a text takes when laid out in the given width, as a label wraps it.
int linesAt(const QString& text, const QFont& font, int width)
{
    int count = 0;
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++count;
        }
        layout.endLayout();
    }
    return count;
}

class MessageViewTest : public ::testing::Test {
protected:
    StringTable strings{Language::English};
    MessageView view{strings};
};

TEST_F(MessageViewTest, EmptyTitleShowsTheProgramTitle)
{
    QString title;
    QString text;
    whenBoxOpens(
        [&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
        },
        QMessageBox::Ok);
    EXPECT_EQ(view.messageBox(QStringLiteral("Out of the setting range.")), View::Answer::Ok);
    EXPECT_EQ(title, QStringLiteral("VKD-100 Monitoring software"));
    EXPECT_EQ(text, QStringLiteral("Out of the setting range."));

    whenBoxOpens([&](QMessageBox* box) { title = box->windowTitle(); }, QMessageBox::Ok);
    view.messageBox(QStringLiteral("x"), View::Buttons::OkCancel, View::Icon::Question,
                    QStringLiteral("Alarm color setting"));
    EXPECT_EQ(title, QStringLiteral("Alarm color setting"));
}

// A Japanese text wraps between any two characters, and a box narrower
// than the text left "か？" alone on a line: each sentence starts a line of
// its own, and none of them wraps.
TEST(MessageViewJapanese, EachSentenceOfTheEndQuestionHasALineOfItsOwn)
{
    const StringTable japanese{Language::Japanese};
    MessageView view{japanese};
    QString text;
    int lines = 0;
    int shownLines = 0;
    whenBoxOpens(
        [&](QMessageBox* box) {
            text = box->text();
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            lines = int(text.count(u'\n')) + 1;
            shownLines = linesAt(text, label->font(), label->contentsRect().width());
        },
        QMessageBox::No);
    view.messageBox(japanese.text(17), View::Buttons::YesNo, View::Icon::Warning);
    EXPECT_EQ(text, QString::fromUtf8("モニタソフトを終了します。\nよろしいですか？"));
    EXPECT_EQ(shownLines, lines) << "a sentence wraps";
}

TEST(MessageViewJapanese, SentencesAreBrokenOnlyWhereALineDoesNotEndAlready)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"設定を保存できません。前の設定ファイルはそのまま残っています。\nファイルへの書き込みが許可されていません。",
         "設定を保存できません。\n前の設定ファイルはそのまま残っています。\nファイルへの書き込みが許可されていません。"},
        {"ヘルプファイルを開けません。", "ヘルプファイルを開けません。"},
        {"ファイル\"ChName.dat\"に書き込めません。チャンネル名は登録されていません。",
         "ファイル\"ChName.dat\"に書き込めません。\nチャンネル名は登録されていません。"},
        {"（確認してください。）次へ", "（確認してください。）\n次へ"},
        {"The settings cannot be saved. The previous settings file has been kept.",
         "The settings cannot be saved. The previous settings file has been kept."},
    };
    const StringTable strings{Language::English};
    MessageView view{strings};
    for (const auto& c : cases) {
        QString text;
        whenBoxOpens([&](QMessageBox* box) { text = box->text(); }, QMessageBox::Ok);
        view.messageBox(QString::fromUtf8(c.text));
        EXPECT_EQ(text.toStdString(), std::string(c.shown));
    }
}

struct AnswerCase {
    View::Buttons buttons;
    QMessageBox::StandardButton pressed;
    View::Answer answer;
};

class MessageViewAnswers : public MessageViewTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MessageViewAnswers, PressedButtonIsTheAnswer)
{
    const AnswerCase& c = GetParam();
    whenBoxOpens(nullptr, c.pressed);
    EXPECT_EQ(view.messageBox(QStringLiteral("question"), c.buttons, View::Icon::Question), c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageViewAnswers,
    ::testing::Values(AnswerCase{View::Buttons::Ok, QMessageBox::Ok, View::Answer::Ok},
                      AnswerCase{View::Buttons::OkCancel, QMessageBox::Ok, View::Answer::Ok},
                      AnswerCase{View::Buttons::OkCancel, QMessageBox::Cancel, View::Answer::Cancel},
                      AnswerCase{View::Buttons::YesNo, QMessageBox::Yes, View::Answer::Yes},
                      AnswerCase{View::Buttons::YesNo, QMessageBox::No, View::Answer::No},
                      AnswerCase{View::Buttons::YesNoCancel, QMessageBox::Cancel, View::Answer::Cancel},
                      AnswerCase{View::Buttons::RetryCancel, QMessageBox::Retry, View::Answer::Retry}));

TEST_F(MessageViewTest, IconAndButtonsReachTheBox)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    whenBoxOpens(
        [&](QMessageBox* box) {
            icon = box->icon();
            buttons = box->standardButtons();
        },
        QMessageBox::No);
    view.messageBox(QStringLiteral("Do you want to close the program?"), View::Buttons::YesNo, View::Icon::Warning);
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
}

// A timer that repeats an error while its box is open gets no second box.
TEST_F(MessageViewTest, RepeatedMessageOpensOneBoxAtATime)
{
    View::Answer repeated = View::Answer::Yes;
    View::Answer repeatedQuestion = View::Answer::Yes;
    int secondBoxes = 0;
    whenBoxOpens(
        [&](QMessageBox* first) {
            // Should a second box open, count it and close it, so that the test
            // ends. The timers live with the first box: none of them may run
            // once it is gone, when a later box could take its address.
            auto closeSecond = [&, first] {
                QMessageBox* box = openBox();
                if (box && box != first) {
                    ++secondBoxes;
                    box->reject();
                }
            };
            QTimer::singleShot(0, first, closeSecond);
            repeated = view.messageBox(QStringLiteral("Cannot write to the file."));
            EXPECT_EQ(openBox(), first);
            QTimer::singleShot(0, first, closeSecond);
            repeatedQuestion = view.messageBox(QStringLiteral("Cannot write to the file."), View::Buttons::YesNo);
            EXPECT_EQ(openBox(), first);
        },
        QMessageBox::Ok);
    EXPECT_EQ(view.messageBox(QStringLiteral("Cannot write to the file.")), View::Answer::Ok);
    EXPECT_EQ(secondBoxes, 0);
    EXPECT_EQ(repeated, View::Answer::Ok);
    EXPECT_EQ(repeatedQuestion, View::Answer::No);

    // Once closed, the same message opens a box again.
    bool opened = false;
    whenBoxOpens([&](QMessageBox*) { opened = true; }, QMessageBox::Ok);
    view.messageBox(QStringLiteral("Cannot write to the file."));
    EXPECT_TRUE(opened);
}

TEST_F(MessageViewTest, AnotherMessageMayOpenOverAnOpenBox)
{
    QString inner;
    whenBoxOpens(
        [&](QMessageBox*) {
            whenBoxOpens([&](QMessageBox* box) { inner = box->text(); }, QMessageBox::Ok);
            view.messageBox(QStringLiteral("second"));
        },
        QMessageBox::Ok);
    view.messageBox(QStringLiteral("first"));
    EXPECT_EQ(inner, QStringLiteral("second"));
}

// The call returns with the box still open: whoever met the failure goes on.
TEST_F(MessageViewTest, ShownMessageStaysOpenWhileTheCallerGoesOn)
{
    view.showMessage(QStringLiteral("Cannot write in the file."));
    const QList<QMessageBox*> boxes = test::OpenMessageBoxes();
    ASSERT_EQ(boxes.size(), 1);
    const QMessageBox* box = boxes.constFirst();
    EXPECT_EQ(box->windowTitle(), QStringLiteral("VKD-100 Monitoring software"));
    EXPECT_EQ(box->text(), QStringLiteral("Cannot write in the file."));
    EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);

    // The same text while it is open: no second box, also not from a box
    // that waits for its answer; another text has a box of its own.
    view.showMessage(QStringLiteral("Cannot write in the file."));
    EXPECT_EQ(view.messageBox(QStringLiteral("Cannot write in the file.")), View::Answer::Ok);
    EXPECT_EQ(test::OpenMessageBoxes().size(), 1);
    view.showMessage(QStringLiteral("The PDF file cannot be written."));
    ASSERT_EQ(test::OpenMessageBoxes().size(), 2);

    // Once closed, the same text shows again.
    for (QMessageBox* open : test::OpenMessageBoxes())
        open->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(test::OpenMessageBoxes().isEmpty());
    view.showMessage(QStringLiteral("Cannot write in the file."));
    EXPECT_EQ(test::OpenMessageBoxes().size(), 1);
}

TEST_F(MessageViewTest, ShownBoxesGoWithTheView)
{
    {
        MessageView local(strings);
        local.showMessage(QStringLiteral("x"));
        ASSERT_EQ(test::OpenMessageBoxes().size(), 1);
    }
    EXPECT_TRUE(test::OpenMessageBoxes().isEmpty());
}

TEST_F(MessageViewTest, StatusPanelsReachTheirLabels)
{
    view.setStatusPanel(2, QStringLiteral("Logging standby"));
    QLabel one, two, three;
    view.setStatusLabels(&one, &two, &three);
    EXPECT_EQ(two.text(), QStringLiteral("Logging standby")) << "set before the labels existed";
    view.setStatusPanel(1, QStringLiteral("OK"));
    view.setStatusPanel(3, QStringLiteral("Data is being read now."));
    view.setStatusPanel(0, QStringLiteral("ignored"));
    view.setStatusPanel(4, QStringLiteral("ignored"));
    EXPECT_EQ(one.text(), QStringLiteral("OK"));
    EXPECT_EQ(two.text(), QStringLiteral("Logging standby"));
    EXPECT_EQ(three.text(), QStringLiteral("Data is being read now."));
    EXPECT_EQ(view.statusPanel(1), QStringLiteral("OK"));
    view.setStatusPanel(1, QString());
    EXPECT_EQ(one.text(), QString());
}

TEST_F(MessageViewTest, GoneLabelsAreNotTouched)
{
    {
        QLabel one, two, three;
        view.setStatusLabels(&one, &two, &three);
    }
    view.setStatusPanel(1, QStringLiteral("NG"));
    EXPECT_EQ(view.statusPanel(1), QStringLiteral("NG"));
}

// A poll step sets panel 1 several times: its labels take only the last text,
// once the step ends, and one that ends as it began shows no change.
TEST_F(MessageViewTest, PanelsHeldDuringAStepTakeTheirLastTextsAtItsEnd)
{
    QLabel one, two, three;
    view.setStatusLabels(&one, &two, &three);
    view.holdStatusPanelsDuring([&] {
        view.setStatusPanel(1, QStringLiteral("OK"));
        view.setStatusPanel(3, QStringLiteral("Data is being read now."));
        EXPECT_EQ(one.text(), QString());
        EXPECT_EQ(view.statusPanel(1), QStringLiteral("OK"));
        view.holdStatusPanelsDuring([&] { view.setStatusPanel(1, QStringLiteral("NG")); });
        EXPECT_EQ(one.text(), QString()) << "an inner hold does not end the outer one";
        view.setStatusPanel(1, QString());
    });
    EXPECT_EQ(one.text(), QString());
    EXPECT_EQ(three.text(), QStringLiteral("Data is being read now."));

    view.setStatusPanel(1, QStringLiteral("OK"));
    EXPECT_EQ(one.text(), QStringLiteral("OK")) << "without a hold a text shows at once";
}

// A box waits in its own event loop, where the window paints: the texts held
// so far show first.
TEST_F(MessageViewTest, HeldPanelsShowBeforeABoxOpens)
{
    QLabel one, two, three;
    view.setStatusLabels(&one, &two, &three);
    QString seen;
    view.holdStatusPanelsDuring([&] {
        view.setStatusPanel(3, QStringLiteral("Data is being read now."));
        whenBoxOpens([&](QMessageBox*) { seen = three.text(); }, QMessageBox::Ok);
        view.messageBox(QStringLiteral("x"));
    });
    EXPECT_EQ(seen, QStringLiteral("Data is being read now."));
}

// A step that throws still releases the panels.
TEST_F(MessageViewTest, AStepThatThrowsReleasesThePanels)
{
    QLabel one, two, three;
    view.setStatusLabels(&one, &two, &three);
    EXPECT_THROW(view.holdStatusPanelsDuring([&] {
        view.setStatusPanel(1, QStringLiteral("NG"));
        throw std::runtime_error("step");
    }),
                 std::runtime_error);
    EXPECT_EQ(one.text(), QStringLiteral("NG"));
    view.setStatusPanel(1, QStringLiteral("OK"));
    EXPECT_EQ(one.text(), QStringLiteral("OK"));
}

} // namespace
} // namespace korvel
