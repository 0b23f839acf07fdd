// CSV logging on a data model, a fake clock and the fake logging page, with
// the window's two timers run in steps of 200 ms of the fake time.
#pragma once

#include "FakeLoggingControls.h"

#include "core/text/AnsiText.h"
#include "core/logging/CsvLogging.h"
#include "core/DataModel.h"
#include "core/settings/SettingsKeys.h"
#include "core/text/StringTable.h"
#include "tests/support/FixedClock.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingMonitorView.h"
#include "tests/support/TempProgramFolder.h"

#include <QFile>
#include <ostream>
#include <memory>

// Readable texts in test failures (lists print item by item).
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace korvel::test {

// Fields of one quoted comma line (no quote inside an item).
inline QStringList fieldsOf(const QString& line)
{
    QStringList out;
    for (QString item : line.split(u',')) {
        if (item.startsWith(u'"') && item.endsWith(u'"') && item.size() >= 2)
            item = item.mid(1, item.size() - 2);
        out.append(item);
    }
    return out;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class LoggingTest : public MonitorTest {
protected:
    explicit LoggingTest(Language language = Language::English) : strings(language) {}

    void SetUp() override
    {
        MonitorTest::SetUp();
        model = std::make_unique<DataModel>();
        logging = std::make_unique<CsvLogging>(*model, settings, strings, clock, program.folder(), view,
                                               controls);
        controls.logging = logging.get();
    }

    // Units 0..maxUnit present, `channels` channels each with PV texts in tenths
    // (unit * 100 + ch * 10 + 5 raw: "u.c5" scaled), names "U<u>C<ch>".
    void configure(int maxUnit, int channels)
    {
        model->MaxUnitIndex = int16_t(maxUnit);
        for (int u = 0; u <= maxUnit; ++u) {
            model->UnitPresent(u) = -1;
            model->ChCountM1(u) = int16_t(channels - 1);
            model->ItemValid(u, 128) = QStringLiteral("1");
            for (int ch = 1; ch <= channels; ++ch) {
                model->ChEnabled(u, ch) = -1;
                model->Param(u, ch, 68) = 1; // an input type shown in tenths
                model->PV(u, ch) = int16_t(u * 100 + ch * 10 + 5);
                model->PvReceived(u, ch) = -1;
                model->ChannelName(u, ch) = QStringLiteral("U%1C%2").arg(u).arg(ch);
            }
        }
    }

    void tick(std::initializer_list<int> units)
    {
        for (int u : units)
            controls.setUnitBoxTicked(u, true);
    }

    QString logStart() const { return settings.get(SettingsSection, LogStartKey, QStringLiteral("-")); }

    // The window's timers for `seconds` of fake time: Timer2 every 200 ms,
    // Timer4 every second from when it was switched on.
    void run(int seconds)
    {
        for (int step = 0; step < seconds * 5; ++step) {
            clock.set(clock.now().addMSecs(200));
            const qint64 now = clock.now().toMSecsSinceEpoch();
            if (view.timerEnabled(MonitorTimer::Timer4) && timer4Due_ >= 0 && now >= timer4Due_) {
                timer4Due_ += 1000;
                logging->Timer4_Timer();
                followTimer4();
            }
            if (view.timerEnabled(MonitorTimer::Timer2))
                logging->Timer2_Timer();
            followTimer4();
        }
    }

    // Start and Stop, with the timers followed.
    void start()
    {
        logging->Command1_Click(0);
        followTimer4();
    }
    void stop()
    {
        logging->Command1_Click(1);
        followTimer4();
    }

    // Lines of the log file as the program's code page reads them.
    QStringList logLines(const QString& path) const
    {
        return AnsiText(codePageFor(strings.language())).readLines(path).lines;
    }

    // "date time" of every data row of a file (lines after the two headers).
    QStringList rowStamps(const QString& path) const
    {
        QStringList out;
        const QStringList lines = logLines(path);
        for (qsizetype i = 2; i < lines.size(); ++i) {
            const QStringList f = fieldsOf(lines[i]);
            out.append(f.value(0) + u' ' + f.value(1));
        }
        return out;
    }

    StringTable strings;
    FixedClock clock;
    MemorySettingsStore settings;
    RecordingMonitorView view;
    FakeLoggingControls controls;
    std::unique_ptr<DataModel> model;
    std::unique_ptr<CsvLogging> logging;

private:
    void followTimer4()
    {
        const bool on = view.timerEnabled(MonitorTimer::Timer4);
        if (on && !timer4On_)
            timer4Due_ = clock.now().toMSecsSinceEpoch() + 1000;
        timer4On_ = on;
    }

    bool timer4On_ = false;
    qint64 timer4Due_ = -1;
};

} // namespace korvel::test
