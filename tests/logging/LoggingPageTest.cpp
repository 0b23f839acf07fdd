// The logging page of the main window: its boxes and buttons reach the
// logging, and what the logging does shows on the page, the status bar and
// the timers.
#include "core/DataModel.h"
#include "core/poll/PollState.h"
#include "core/text/StringTable.h"
#include "core/ui/LoggingPage.h"
#include "app/MainDisp.h"
#include "core/ui/MessageView.h"
#include "tests/support/FixedClock.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <memory>

namespace korvel::test {
namespace {

// Runs `action` on the next modal window that opens.
void onNextModal(std::function<void(QWidget*)> action)
{
    // Created on the heap because this function returns before the modal window opens. Call it
    // ahead of the click that opens the window: that click does not return until the window
    // closes, and only the window's own event loop can run the timer.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // Stopped before the action runs, since the action may turn the event loop and a
            // further timeout would run it twice. The timer is inside its own signal here, so it
            // is deleted later rather than at once.
            poll->stop();
            poll->deleteLater();
            action(w);
        }
    });
    poll->start(20);
}

class LoggingPageTest : public MonitorTest {
protected:
    // Builds the whole window in one language, so each test calls it first. The string table must
    // exist before the message view and the window that are built on it.
    void load(Language language)
    {
        strings = std::make_unique<StringTable>(language);
        messages = std::make_unique<MessageView>(*strings);
        // The highest unit index, so the model has seven units, 0 to 6.
        model->MaxUnitIndex = 6;
        for (int u = 0; u <= 6; ++u) {
            model->UnitPresent(u) = -1;
            // Holds the channel count less one: 1 means two channels, both enabled below.
            model->ChCountM1(u) = 1;
            model->ChEnabled(u, 1) = -1;
            model->ChEnabled(u, 2) = -1;
        }
        window = std::make_unique<MainDisp>(*model, poll, settings, *strings, *messages,
                                            program.folder(), clock, [](int) {});
        window->Form_Load();
        page = window->loggingPage();
        // Boxes of units the model does not have are hidden, as they have no unit behind them.
        for (int u = 7; u < UnitCount; ++u)
            page->Chk_VKD[std::size_t(u)]->hide();
        showLoggingPage();
        window->show();
    }

    // The tab that holds the logging page, in its scroll area.
    void showLoggingPage()
    {
        QTabWidget* tabs = window->SSTab1();
        // The page lies inside a scroll area, so the tab is found by what it contains and not by
        // comparing its widget with the page.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(page))
                tabs->setCurrentIndex(i);
        ASSERT_TRUE(tabs->currentWidget()->isAncestorOf(page));
    }

    // The window is declared after everything it is built on, so it is destroyed first.
    std::unique_ptr<StringTable> strings;
    std::unique_ptr<MessageView> messages;
    MemorySettingsStore settings;
    FixedClock clock;
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    PollState poll;
    std::unique_ptr<MainDisp> window;
    // Belongs to the window and is null until load() has run.
    LoggingPage* page = nullptr;
};

TEST_F(LoggingPageTest, StartAndStopFromThePage)
{
    load(Language::English);
    // click() acts as the user does and emits clicked, which setChecked() would not.
    page->Chk_VKD[1]->click();
    page->Check2->setChecked(true);
    page->Command1[0]->click();

    // No name was entered, so Start fills in the default from the fixed clock, which stands at 4
    // July 2006, 09:05:07.
    const QString path = program.filePath(QStringLiteral("Logging/2006/07/2006_7_4_9_5_7.csv"));
    EXPECT_EQ(page->Savename_text->text(), path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(page->Command1[0]->isEnabled());
    EXPECT_FALSE(page->Frame_logging->isEnabled());
    // A child of a disabled frame is disabled too, so this also shows that Stop lies outside
    // Frame_logging.
    EXPECT_TRUE(page->Command1[1]->isEnabled());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("StatusBar1_2"))->text(), QStringLiteral("Logging"));
    EXPECT_TRUE(window->findChild<QTimer*>(QStringLiteral("Timer2"))->isActive());
    // The stored "1" is what lets the next start-up resume logging. Section and key are spelled
    // out, so a change to the stored names fails here.
    EXPECT_EQ(settings.get(QStringLiteral("TQV-VKD01M_R103"), QStringLiteral("log_start"), {}), QStringLiteral("1"));

    page->Command1[1]->click();
    EXPECT_TRUE(page->Command1[0]->isEnabled());
    EXPECT_TRUE(page->Frame_logging->isEnabled());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("StatusBar1_2"))->text(), QStringLiteral("Logging standby"));
    EXPECT_FALSE(window->findChild<QTimer*>(QStringLiteral("Timer2"))->isActive());
    EXPECT_FALSE(window->findChild<QTimer*>(QStringLiteral("Timer4"))->isActive());
}

TEST_F(LoggingPageTest, SixthTickIsUndoneWithAMessage)
{
    load(Language::English);
    // Units 0 to 4 use up the five places allowed, and unit 5 is then one too many.
    for (int u = 0; u < 5; ++u)
        page->Chk_VKD[std::size_t(u)]->click();
    QString shown;
    onNextModal([&shown](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w))
            shown = box->text();
        // Closes whatever modal window came up, even one that is not a message box, because the
        // click below would otherwise never return.
        w->close();
    });
    page->Chk_VKD[5]->click();
    EXPECT_EQ(shown, QStringLiteral("Only 5 units of the VKD-100 can be selected for logging."));
    EXPECT_FALSE(page->Chk_VKD[5]->isChecked());
}

TEST_F(LoggingPageTest, BrowseOpensTheFileDialogInTheLoggingFolder)
{
    load(Language::English);
    // Given without an extension, so the dialog's default suffix has to turn "plant" into
    // "plant.csv".
    const QString chosen = program.filePath(QStringLiteral("Logging/plant"));
    QString folder, suffix, proposed, name;
    onNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        name = dialog->objectName();
        folder = dialog->directory().absolutePath();
        suffix = dialog->defaultSuffix();
        // value(0) gives an empty string when nothing is selected, which then fails the comparison
        // below instead of reading past the list.
        proposed = dialog->selectedFiles().value(0);
        // Typed as a full path into the name box: selectFile() races the
        // dialog's folder model, which loads in the background.
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // This child exists in Qt's own file dialog; a native one would not have it.
        ASSERT_NE(nameBox, nullptr);
        nameBox->setText(chosen);
        // accept() is protected in QFileDialog, so it is called by name as a slot.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    page->Command1[2]->click();
    EXPECT_EQ(name, QStringLiteral("CommonDialog1"));
    EXPECT_EQ(folder, program.filePath(QStringLiteral("Logging/2006/07")));
    EXPECT_EQ(suffix, QStringLiteral("csv"));
    EXPECT_EQ(proposed, program.filePath(QStringLiteral("Logging/2006/07/2006_7_4_9_5_7.csv")));
    EXPECT_EQ(page->Savename_text->text(), chosen + QStringLiteral(".csv"));
}

// Every caption fits its control.
void expectCaptionsFit(LoggingPage& page)
{
    // Lets pending layout work finish, so the widths measured below are the final ones.
    QApplication::processEvents();
    const QList<QWidget*> controls = {page.Lbl_Time, page.Logging_time, page.Check2, page.Lbl_File,
                                      page.Command1[0], page.Command1[1], page.Command1[2],
                                      page.Chk_VKD[0], page.Chk_VKD[6]};
    for (QWidget* w : controls)
        EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
    // For a group box the minimum size hint takes in the width of its title.
    EXPECT_GE(page.Frame_logging->width(), page.Frame_logging->minimumSizeHint().width());
}

TEST_F(LoggingPageTest, CaptionsFitTheirControlsInEnglish)
{
    load(Language::English);
    expectCaptionsFit(*page);
}

TEST_F(LoggingPageTest, CaptionsFitTheirControlsInJapanese)
{
    // The language is set before the window is built, so its captions are Japanese from the start.
    load(Language::Japanese);
    expectCaptionsFit(*page);
}

} // namespace
} // namespace korvel::test
