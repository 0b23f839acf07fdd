#include "core/ui/EveryWindowOnScreen.h"

#include "core/ui/FitOnScreen.h"
#include "core/ui/ScreenPlacement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace korvel {

namespace {

// A window that the window manager takes and frames: not a menu, a list's
// pop-up or a tool tip, which the toolkit places itself.
bool framedByManager(const QWidget& window)
{
    switch (window.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        return !window.windowFlags().testFlag(Qt::X11BypassWindowManagerHint);
    default:
        return false;
    }
}

} // namespace

EveryWindowOnScreen::EveryWindowOnScreen()
{
    QCoreApplication::instance()->installEventFilter(this);
}

EveryWindowOnScreen::~EveryWindowOnScreen()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool EveryWindowOnScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The native window shows: the widget has its size and place (a dialog
    // centred on its parent, a message box laid out), and it is not yet
    // mapped.
    if (event->type() != QEvent::Show || !watched->isWindowType())
        return false;
    QWidget* window = QWidget::find(static_cast<QWindow*>(watched)->winId());
    if (!window || !window->isWindow() || !framedByManager(*window) ||
        window->findChild<ScreenPlacement*>(QString(), Qt::FindDirectChildrenOnly))
        return false;
    auto* placement = new ScreenPlacement(*window, [window](const QMargins& frame) { KeepOnScreen(*window, frame); });
    placement->showing();
    return false;
}

} // namespace korvel
