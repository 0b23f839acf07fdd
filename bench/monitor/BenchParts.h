// What the benches of the sequencer put around it: the window reduced to what
// the sequencer needs, a settings store in memory, no alarm history.
#pragma once

#include "core/AlarmCheck.h"
#include "core/HistoryWriter.h"
#include "core/MonitorView.h"
#include "core/Services.h"

#include <QCoreApplication>
#include <QMap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace korvel::bench {

// The window's part, reduced to what the sequencer needs; counts the steps
// and the boxes shown without waiting. A question is answered with its first
// button (Yes).
class BenchView : public MonitorView {
public:
    void setStatusPanel(int, const QString&) override {}
    Answer messageBox(const QString&, Buttons buttons, Icon, const QString&) override
    {
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
    }
    void showMessage(const QString&) override { ++messagesShown; }
    void beep() override {}
    void setCommErrorBoxVisible(bool) override {}
    void setKeyOperationBoxesVisible(bool) override {}
    void setChannelErrorMarkVisible(int, bool) override {}
    void setTimerEnabled(MonitorTimer t, bool on) override { enabled[t] = on; }
    bool timerEnabled(MonitorTimer t) const override { return enabled.value(t); }
    void setTimerInterval(MonitorTimer t, int ms) override
    {
        if (t == MonitorTimer::Timer1 && sequencer)
            sequencer->setInterval(ms);
    }
    void checkTimeoutMenuItem(int) override {}
    void showSerialSettingsDialog() override
    {
        std::fprintf(stderr, "no unit answered\n");
        std::exit(1);
    }
    void setProgressMaximum(int) override {}
    void setProgressValue(int) override {}
    void closeSplashAndShowMain() override {}
    void refreshPage() override { ++refreshes; }
    void setChartMaxCh(int16_t) override {}
    bool chartRunSaved() const override { return false; }
    void chartAutoRun() override {}

    QTimer* sequencer = nullptr;
    QMap<MonitorTimer, bool> enabled;
    long refreshes = 0;
    int messagesShown = 0;
};

class MemoryStore : public SettingsStore {
public:
    QString get(const QString& section, const QString& key, const QString& def) const override
    {
        return values.value(section + '/' + key, def);
    }
    void set(const QString& section, const QString& key, const QString& value) override
    {
        values.insert(section + '/' + key, value);
    }
    QMap<QString, QString> values;
};

class NoHistory : public HistoryWriter {
public:
    void History_Write(const QString&, int16_t, int16_t, int16_t) override {}
};

class NoAlarms : public AlarmCheck {
public:
    void AlarmChk(int16_t, int16_t) override {}
};

// Runs the event loop for the given time.
inline void runFor(QCoreApplication& app, double s)
{
    QTimer::singleShot(int(s * 1000), Qt::PreciseTimer, &app, &QCoreApplication::quit);
    app.exec();
}

} // namespace korvel::bench
