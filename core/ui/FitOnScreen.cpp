/*
 * Both functions reckon with the outer rectangle: the frame margins are added, the result is
 * fitted to the available area, and the same margins are taken off before the window is set. The
 * margins go through BoundFrame first; adding one value and removing another would shift or resize
 * the window.
 */
#include "core/ui/FitOnScreen.h"

#include "core/program/ScreenFit.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

namespace korvel {

namespace {

// An empty rectangle means that there is no screen to fit to.
QRect availableArea(const QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize around(const QMargins& frame)
{
    return QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

QSize minimumOf(const QWidget& window)
{
    return window.minimumSize().expandedTo(window.minimumSizeHint());
}

} // namespace

void FitOnScreen(QWidget& window, const QSize& wanted, const QMargins& said)
{
    const QRect area = availableArea(window);
    if (area.isEmpty()) {
        // Without an area the wanted size still applies, and the position is left alone.
        window.resize(wanted);
        return;
    }
    const QMargins frame = BoundFrame(said, area);
    const QRect placed = FitWithin(area, wanted + around(frame), minimumOf(window) + around(frame));
    // The window's own rectangle, inside the frame: where the frame goes
    // follows from it whether or not the frame is there yet.
    window.setGeometry(placed.marginsRemoved(frame));
}

void KeepOnScreen(QWidget& window, const QMargins& said)
{
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    const QMargins frame = BoundFrame(said, area);
    const QRect kept =
        KeepWithin(area, window.geometry().marginsAdded(frame), minimumOf(window) + around(frame));
    // A window that already fits gets no geometry call.
    if (kept.marginsRemoved(frame) != window.geometry())
        window.setGeometry(kept.marginsRemoved(frame));
}

} // namespace korvel
