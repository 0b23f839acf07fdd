// What the monitor's logic shows on, or asks of, the main window beyond the
// plain View: boxes, marks, timers, the splash, the page refresh and the
// chart that the sequencer drives. The main window implements it; tests
// record it.
#pragma once

#include "core/Services.h"

namespace korvel {

enum class MonitorTimer { Timer1, Timer2, Timer3, Timer4, Timer5, Timer6, Timer7 };

class MonitorView : public View {
public:
    // "Communication error" box Text_readmsg2.
    virtual void setCommErrorBoxVisible(bool visible) = 0;
    // The key-operation boxes Text_readmsg3 .. Text_readmsg5 together.
    virtual void setKeyOperationBoxesVisible(bool visible) = 0;
    // Lbl_Error(ch), ch 1..16, on the main page.
    virtual void setChannelErrorMarkVisible(int ch, bool visible) = 0;

    virtual void setTimerEnabled(MonitorTimer timer, bool on) = 0;
    virtual bool timerEnabled(MonitorTimer timer) const = 0;
    // Interval of a timer in ms; the sequencer's depends on demonstration mode.
    virtual void setTimerInterval(MonitorTimer timer, int ms) = 0;

    // Radio item mnuTime1(index) of the time-out menu ticked, the others clear.
    virtual void checkTimeoutMenuItem(int index) = 0;
    // The serial-settings dialog SubDisp_comm, modal.
    virtual void showSerialSettingsDialog() = 0;

    // Splash OpuningDisp and its ProgressBar1.
    virtual void setProgressMaximum(int max) = 0;
    virtual void setProgressValue(int value) = 0;
    // Unloads the splash and shows the main window (end of the start-up read).
    virtual void closeSplashAndShowMain() = 0;

    // SelectDispItem: the refresh of the visible page.
    virtual void refreshPage() = 0;

    // The trend chart, as far as the sequencer drives it.
    virtual void setChartMaxCh(int16_t value) = 0;
    virtual bool chartRunSaved() const = 0; // ChartRunSaved is not 0
    virtual void chartAutoRun() = 0;
};

} // namespace korvel
