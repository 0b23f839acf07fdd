// The main window's menu bar: File, Setting (with the time-out menu), User
// and Help. It builds and captions the entries; whoever does an entry's work
// connects to its triggered signal.
#pragma once

#include <array>

class QAction;
class QMainWindow;
class QMenu;

namespace korvel {

class Strings;

inline constexpr int TimeoutMenuItems = 14;

class MainMenus {
public:
    // Builds the menus into the window's menu bar.
    explicit MainMenus(QMainWindow& window);

    void setCaptions(const Strings& strings);
    // mnuTime1(index), or null outside 0..13.
    QAction* timeoutMenuItem(int index) const;
    // Ticks mnuTime1(index); the others of the radio group clear.
    void checkTimeoutMenuItem(int index);

    QAction* mnuFilePrint() const { return mnuFilePrint_; }
    QAction* mnuEnd() const { return mnuEnd_; }
    QAction* mnuCHname() const { return mnuCHname_; }
    QAction* mnuColor() const { return mnuColor_; }
    QAction* mnuClear() const { return mnuClear_; }
    QAction* mnuSave_CH() const { return mnuSave_CH_; }
    QAction* mnuSave_ALL() const { return mnuSave_ALL_; }
    QAction* numhyst() const { return numhyst_; }
    QAction* numhelp2() const { return numhelp2_; }
    QAction* numabout() const { return numabout_; }

private:
    QMenu* mnuFile_ = nullptr;
    QMenu* mnuSetting_ = nullptr;
    QMenu* mnuTime_ = nullptr;
    QMenu* mnuUser_ = nullptr;
    QMenu* mnuSave_ = nullptr;
    QMenu* numhelp_ = nullptr;
    QAction* mnuFilePrint_ = nullptr;
    QAction* mnuEnd_ = nullptr;
    QAction* mnuCHname_ = nullptr;
    QAction* mnuColor_ = nullptr;
    QAction* mnuClear_ = nullptr;
    std::array<QAction*, TimeoutMenuItems> mnuTime1_{};
    QAction* mnuSave_CH_ = nullptr;
    QAction* mnuSave_ALL_ = nullptr;
    QAction* numhyst_ = nullptr;
    QAction* numhelp2_ = nullptr;
    QAction* numabout_ = nullptr;
};

} // namespace korvel
