// A main window for the recovery tests: records the panels, boxes and timers
// that the tick touches.
#pragma once

#include "core/MonitorView.h"
#include "tests/support/RecordingView.h"

#include <set>

namespace korvel::test {

// Stands in for the main window by keeping its state in memory. Panel texts, message boxes and
// beeps go on to the embedded recording view, while box visibility, channel marks and timers are
// kept as last set. The remaining setters do nothing and the remaining getters return false or an
// empty string. No timer ever fires from here: enabling one only changes what timerEnabled()
// reports, so a test calls the tick itself.
class RecordingMonitorView : public MonitorView {
public:
    void setStatusPanel(int panel, const QString& text) override { view.setStatusPanel(panel, text); }
    Answer messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title) override
    {
        return view.messageBox(text, buttons, icon, title);
    }
    void beep() override { view.beep(); }

    void setCommErrorBoxVisible(bool visible) override { commErrorBox = visible; }
    void setKeyOperationBoxesVisible(bool visible) override { keyOperationBoxes = visible; }
    // Marks are keyed by the number passed in alone. Showing one twice keeps a single entry, and
    // hiding one that was not shown changes nothing.
    void setChannelErrorMarkVisible(int ch, bool visible) override
    {
        if (visible)
            errorMarks.insert(ch);
        else
            errorMarks.erase(ch);
    }
    // A set, not a counter: after two enables, one disable turns the timer off.
    void setTimerEnabled(MonitorTimer timer, bool on) override
    {
        if (on)
            timers.insert(timer);
        else
            timers.erase(timer);
    }
    bool timerEnabled(MonitorTimer timer) const override { return timers.count(timer) != 0; }
    void setTimerInterval(MonitorTimer, int) override {}
    void checkTimeoutMenuItem(int) override {}
    void showSerialSettingsDialog() override {}
    void setProgressMaximum(int) override {}
    void setProgressValue(int) override {}
    void closeSplashAndShowMain() override {}
    void refreshPage() override {}
    void setLogFileNameText(const QString&) override {}
    void setUnitLogBoxEnabled(int, bool) override {}
    bool unitLogBoxTicked(int) const override { return false; }
    void hideUnitLogBoxesFrom(int) override {}
    void startLogging() override {}
    QString defaultLogFileName() const override { return QString(); }
    void setChartMaxCh(int16_t) override {}
    bool chartRunSaved() const override { return false; }
    void chartAutoRun() override {}

    RecordingView view;
    bool commErrorBox = false;
    bool keyOperationBoxes = false;
    std::set<int> errorMarks;
    std::set<MonitorTimer> timers;
};

} // namespace korvel::test
