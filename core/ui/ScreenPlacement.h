// Keeps a top-level window, frame included, within the available area of
// its screen when it shows. A window manager adds its frame only once it
// takes the window: the window is fitted before it shows with the frame the
// manager says it will get, then the frame is followed until the manager has
// put it around the window, and the window fitted again if that frame is
// another, or if the manager moved or sized the window out of the area.
// Where the window stands is read from the display server, not from the
// toolkit's idea of it, which lags behind the manager's moves and may keep
// a size the server never gave the window.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;
class QWindow;

namespace korvel {

class ScreenPlacement : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // `fit(frame)` sizes and places the window, counting `frame` around it.
    using Fit = std::function<void(const QMargins& frame)>;

    // What is known of a window's frame, in the toolkit's pixels.
    struct Frames {
        // What the window manager says it will put around a window not yet
        // shown; nothing where no manager says it in time.
        std::function<std::optional<QMargins>(QWindow& window)> announced;
        // The first frame known of a window whose frame was not announced
        // has come: it may be the manager's answer, come after the wait.
        std::function<void(QWindow& window)> cameLate;
        // What it has put around the window; nothing while it has not
        // framed it.
        std::function<std::optional<QMargins>(QWindow& window)> current;
        // A window manager runs, so a frame may still come.
        std::function<bool()> managerRuns;
        // Where the window stands now, without its frame.
        std::function<QRect(QWindow& window)> placed;
    };
    // The frames as the display server has them (X11); elsewhere as the
    // toolkit has them once the window is exposed.
    static Frames ServerFrames();

    // How long a window manager may take to frame a window once it shows;
    // one that takes longer leaves the window where it put it.
    static constexpr std::chrono::milliseconds FrameWait{10000};
    // How long after the frame has come a move or resize by the manager
    // is undone where it leaves the window off the area; later ones are
    // the user's.
    static constexpr std::chrono::milliseconds AfterFrame{2000};
    // At most this many fits again after a window shows, so that a manager
    // that keeps the window elsewhere is not fought.
    static constexpr int MaxRefits = 4;
    // A manager answers a request to move or size a window within this
    // time; until it has, the window's place says nothing of the request.
    // One that does not answer has left the window where it is.
    static constexpr std::chrono::milliseconds AnswerWait{1000};

    // Follows `window` from its next show on; a child of the window.
    ScreenPlacement(QWidget& window, Fit fit, Frames frames = ServerFrames());
    ~ScreenPlacement() override;

    // The window is about to be mapped: fitted with the frame announced.
    // Once per show; the placement calls it itself when the window shows.
    void showing();
    // The frame counted when the window last showed was the one the window
    // manager said it would put around it.
    bool frameAnnounced() const { return announced_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    void attach();
    void check();
    void refit(const QMargins& frame);
    void stopFollowing();
    QRect area() const;

    QWidget& window_;
    Fit fit_;
    Frames frames_;
    QPointer<QWindow> handle_;
    std::uint32_t nativeId_ = 0;
    QMargins counted_;
    // Where the last fit put the window.
    QRect target_;
    bool shown_ = false;
    bool following_ = false;
    bool framed_ = false;
    bool announced_ = false;
    int refits_ = 0;
    QTimer checkSoon_;
    QTimer followEnd_;
    // Runs while a fit's request awaits the manager's answer.
    QTimer answerWait_;
};

} // namespace korvel
