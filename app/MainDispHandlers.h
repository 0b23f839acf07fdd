// What the main window's timers and menu entries run; an entry left empty
// does nothing (its action comes with a later part of the program).
#pragma once

#include <array>
#include <functional>

namespace korvel {

inline constexpr int TimerCount = 7;

struct MainDispHandlers {
    std::array<std::function<void()>, TimerCount> timers; // Timer1 .. Timer7
    std::function<void(int)> mnuTime1_Click;
    std::function<void()> numhyst_Click;
    std::function<void()> showSerialSettingsDialog;
    std::function<void()> mnuFilePrint_Click;
    std::function<void()> mnuClear_Click;
    std::function<void()> mnuSave_CH_Click;
    std::function<void()> mnuSave_ALL_Click;
    std::function<void()> numhelp2_Click;
    std::function<void()> numabout_Click;
};

} // namespace korvel
