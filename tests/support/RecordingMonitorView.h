// A main window that records what the logic showed on it and asked of it.
#pragma once

#include "core/MonitorView.h"
#include "tests/support/RecordingView.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <functional>

namespace korvel::test {

class RecordingMonitorView : public MonitorView {
public:
    // View: panels, boxes and beeps go to the plain recording view.
    void setStatusPanel(int panel, const QString& text) override { plain.setStatusPanel(panel, text); }
    Answer messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title) override
    {
        return plain.messageBox(text, buttons, icon, title);
    }
    void showMessage(const QString& text) override { plain.showMessage(text); }
    void beep() override { plain.beep(); }

    void setCommErrorBoxVisible(bool visible) override { commErrorBox = visible; ++commErrorBoxShows; }
    void setKeyOperationBoxesVisible(bool visible) override { keyBoxes = visible; }
    void setChannelErrorMarkVisible(int ch, bool visible) override
    {
        if (visible)
            errorMarks.insert(ch);
        else
            errorMarks.remove(ch);
    }

    void setTimerEnabled(MonitorTimer timer, bool on) override
    {
        // As the window's timers: switching on a running timer does not
        // start its count-down afresh.
        if (on && !timers.value(timer, false))
            ++timerStarts[timer];
        timers[timer] = on;
    }
    bool timerEnabled(MonitorTimer timer) const override { return timers.value(timer, false); }
    void setTimerInterval(MonitorTimer timer, int ms) override { intervals[timer] = ms; }

    void checkTimeoutMenuItem(int index) override
    {
        timeoutMenuItem = index;
        // The port set-up ticks the menu between closing and opening the port.
        if (onTimeoutMenuItem)
            onTimeoutMenuItem();
    }
    std::function<void()> onTimeoutMenuItem;
    void showSerialSettingsDialog() override
    {
        ++serialDialogs;
        if (onSerialDialog)
            onSerialDialog();
    }

    void setProgressMaximum(int max) override { progressMax = max; }
    void setProgressValue(int value) override { progressValues.append(value); }
    void closeSplashAndShowMain() override { ++splashClosed; }
    void refreshPage() override { ++refreshes; }

    void setChartMaxCh(int16_t value) override { chartMaxCh.append(value); }
    bool chartRunSaved() const override { return chartWasRunning; }
    void chartAutoRun() override { ++chartAutoRuns; }

    QString panel(int n) const { return plain.panel(n); }

    RecordingView plain;
    bool commErrorBox = false;
    int commErrorBoxShows = 0;
    bool keyBoxes = false;
    QSet<int> errorMarks;
    QMap<MonitorTimer, bool> timers;
    QMap<MonitorTimer, int> timerStarts; // count-downs begun
    QMap<MonitorTimer, int> intervals;
    int timeoutMenuItem = -1;
    int serialDialogs = 0;
    std::function<void()> onSerialDialog;
    int progressMax = -1;
    QList<int> progressValues;
    int splashClosed = 0;
    int refreshes = 0;
    QList<int16_t> chartMaxCh;
    bool chartWasRunning = false;
    int chartAutoRuns = 0;
};

} // namespace korvel::test
