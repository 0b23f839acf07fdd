// Keeps a top-level window, frame included, within the available area of
// its screen when it shows. A window manager adds its frame only once it
// takes the window: the window is fitted before it shows with the frame the
// manager says it will get, and fitted again, once, if the frame it gets
// when it shows is another.
#pragma once

#include <QMargins>
#include <QObject>

#include <functional>

class QWidget;
class QWindow;

namespace korvel {

// The frame that the window manager says a window not yet shown will get:
// on X11 the manager's answer to a request for it; no frame where no
// manager answers.
QMargins AnnouncedFrame(const QWindow& window);

class ScreenPlacement : public QObject {
public:
    // `fit(frame)` sizes and places the window, counting `frame` around it.
    using Fit = std::function<void(const QMargins& frame)>;
    using Announcement = std::function<QMargins(const QWindow& window)>;
    ScreenPlacement(QWidget& window, Fit fit, Announcement announced = AnnouncedFrame);

    // Called when the window is about to show, its native window made.
    void beforeShow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMargins expectedFrame() const;

    QWidget& window_;
    Fit fit_;
    Announcement announced_;
    QMargins counted_;
    bool awaitingFrame_ = false;
};

} // namespace korvel
