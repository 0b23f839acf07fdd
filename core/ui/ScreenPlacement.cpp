#include "core/ui/ScreenPlacement.h"

#include "core/ui/X11FrameRequest.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <utility>

namespace korvel {

namespace {

// A window manager answers at once; one that says it would and does not
// holds the window thread this long, once per window shown.
constexpr std::chrono::milliseconds Patience(200);

} // namespace

QMargins AnnouncedFrame(const QWindow& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    // The server counts in its own pixels, the window in the toolkit's.
    const QMargins device = RequestX11FrameExtents(std::uint32_t(window.winId()), Patience);
    const qreal ratio = window.devicePixelRatio();
    return QMargins(qRound(device.left() / ratio), qRound(device.top() / ratio),
                    qRound(device.right() / ratio), qRound(device.bottom() / ratio));
}

ScreenPlacement::ScreenPlacement(QWidget& window, Fit fit, Announcement announced)
    : window_(window), fit_(std::move(fit)), announced_(std::move(announced))
{
}

QMargins ScreenPlacement::expectedFrame() const
{
    const QWindow* handle = window_.windowHandle();
    if (!handle)
        return {};
    return handle->isExposed() ? handle->frameMargins() : announced_(*handle);
}

void ScreenPlacement::beforeShow()
{
    counted_ = expectedFrame();
    fit_(counted_);
    if (QWindow* handle = window_.windowHandle()) {
        handle->installEventFilter(this);
        awaitingFrame_ = !handle->isExposed();
    }
}

bool ScreenPlacement::eventFilter(QObject* watched, QEvent* event)
{
    // The window manager has taken the window and put its frame around it
    // once the window is exposed; after that the frame is the user's and
    // the manager's business (a maximised window may lose its borders).
    if (awaitingFrame_ && event->type() == QEvent::Expose && watched == window_.windowHandle() &&
        window_.windowHandle()->isExposed()) {
        awaitingFrame_ = false;
        const QMargins frame = window_.windowHandle()->frameMargins();
        if (frame != counted_) {
            counted_ = frame;
            fit_(counted_);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace korvel
