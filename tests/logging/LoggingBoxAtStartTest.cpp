// Logging resumed at start, and the poll: the main window's own logging and
// message boxes, the sequencer on a guarded timer, against the simulated
// units. Whatever box the resumed Start opens, requests go on the line while
// it waits for the user.
#include "app/MainDisp.h"
#include "core/DataModel.h"
#include "core/settings/SettingsKeys.h"
#include "core/text/StringTable.h"
#include "core/ui/GuardedTimer.h"
#include "core/ui/LoggingPage.h"
#include "core/ui/MessageView.h"
#include "RecordingHistory.h"
#include "SimPoll.h"
#include "tests/support/FixedClock.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/OpenMessageBoxes.h"
#include "tests/support/TempProgramFolder.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <ostream>

namespace korvel::test {
namespace {

struct BoxCase {
    const char* what;
    const char* logFilename; // below the program folder
    bool continueSave;       // Check2
    bool unitTicked;
    const char* textEnd;     // how the box's text ends
    QMessageBox::StandardButton answer;
    bool logs; // logging runs once the box is answered
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.what;
}

const BoxCase Cases[] = {
    {"a folder for a name", "Logging", true, true, "It is a folder, not a file.", QMessageBox::Ok, false},
    {"no unit ticked", "plant.csv", true, false, "The VKD-100 for logging has not been selected.",
     QMessageBox::Ok, false},
    {"overwrite question", "plant.csv", false, true, "will be overwritten. Is this OK?", QMessageBox::Yes,
     true},
};

class LoggingBoxAtStartTest : public MonitorTest, public ::testing::WithParamInterface<BoxCase> {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        const BoxCase& c = GetParam();
        settings.set(SettingsSection, LogStartKey, QStringLiteral("1"));
        settings.set(SettingsSection, QStringLiteral("Check2"), c.continueSave ? "1" : "0");
        settings.set(SettingsSection, QStringLiteral("LogName 0"), c.unitTicked ? "1" : "0");
        settings.set(SettingsSection, QStringLiteral("Log_Filename"),
                     program.filePath(QString::fromLatin1(c.logFilename)));
        window = std::make_unique<MainDisp>(*model, windowPoll, settings, strings, messages, program.folder(),
                                            clock, [](int) {});
        window->Form_Load();
        line = std::make_unique<SimPoll>(*model, settings, strings, history, &window->startupLogging());
        ASSERT_NO_FATAL_FAILURE(line->open());
        window->regRead(); // the ticks and Check2 as the last run left them
        window->show();
        timer1.setInterval(1);
        timer1.setHandler([this] { line->seq.Timer1_Timer(); });
    }

    void TearDown() override { timer1.stop(); }

    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    PollState windowPoll;
    MemorySettingsStore settings;
    StringTable strings{Language::English};
    FixedClock clock;
    MessageView messages{strings};
    RecordingHistory history;
    std::unique_ptr<MainDisp> window;
    std::unique_ptr<SimPoll> line;
    GuardedTimer timer1;
};

TEST_P(LoggingBoxAtStartTest, ThePollGoesOnWhileTheBoxIsOpen)
{
    const BoxCase& c = GetParam();
    std::size_t requestsAtOpen = 0;
    bool liveWhileOpen = false;
    bool done = false;
    qsizetype mostBoxes = 0;
    QString text;
    QElapsedTimer open;
    QTimer watch; // runs in whatever event loop is turning, a box's own included
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QList<QMessageBox*> boxes = OpenMessageBoxes();
        if (done || boxes.isEmpty())
            return;
        mostBoxes = std::max(mostBoxes, boxes.size());
        if (!open.isValid()) {
            open.start();
            requestsAtOpen = line->bus.logSize();
            text = boxes.constFirst()->text();
            return;
        }
        // A poll step is three requests: a few steps while the box is open.
        liveWhileOpen = line->bus.logSize() >= requestsAtOpen + 12;
        // A held poll never gets there: the box is answered after a while all the same.
        if (liveWhileOpen || open.elapsed() > 10000) {
            done = true;
            if (QAbstractButton* button = boxes.constFirst()->button(c.answer))
                button->click();
        }
    });
    watch.start();
    timer1.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));
    watch.stop();
    if (c.logs) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->timerEnabled(MonitorTimer::Timer2); }, 5000));
    }
    timer1.stop();

    EXPECT_TRUE(liveWhileOpen) << "the poll stood still while the box was open";
    EXPECT_TRUE(text.endsWith(QString::fromLatin1(c.textEnd))) << text.toStdString();
    EXPECT_EQ(mostBoxes, 1);
    EXPECT_EQ(window->timerEnabled(MonitorTimer::Timer2), c.logs);
}

INSTANTIATE_TEST_SUITE_P(Boxes, LoggingBoxAtStartTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                             QString name = QString::fromLatin1(info.param.what);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

} // namespace
} // namespace korvel::test
