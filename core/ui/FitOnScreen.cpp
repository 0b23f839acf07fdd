#include "core/ui/FitOnScreen.h"

#include "core/program/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace korvel {

void FitOnScreen(QWidget& window, const QSize& wanted)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(wanted);
        return;
    }
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    const QSize frame(outer.width() - inner.width(), outer.height() - inner.height());
    const QSize minimum = window.minimumSize().expandedTo(window.minimumSizeHint());
    const QRect placed = FitWithin(screen->availableGeometry(), wanted + frame, minimum + frame);
    window.resize(placed.size() - frame);
    // A window's position is that of its frame.
    window.move(placed.topLeft());
}

} // namespace korvel
