#include "core/ui/FitOnScreen.h"

#include "core/program/ScreenFit.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

namespace korvel {

void FitOnScreen(QWidget& window, const QSize& wanted, const QMargins& frame)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(wanted);
        return;
    }
    const QSize around(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize minimum = window.minimumSize().expandedTo(window.minimumSizeHint());
    const QRect placed = FitWithin(screen->availableGeometry(), wanted + around, minimum + around);
    // The window's own rectangle, inside the frame: where the frame goes
    // follows from it whether or not the frame is there yet.
    window.setGeometry(placed.marginsRemoved(frame));
}

} // namespace korvel
