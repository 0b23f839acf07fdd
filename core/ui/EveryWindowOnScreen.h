// Every top-level window that a window manager frames, the toolkit's own
// dialogs among them (file dialogs, the colour picker, message boxes), is
// kept within the available area of its screen, frame included, as it
// shows: a window with a placement of its own is fitted by it, any other
// where the toolkit put it, moved into the area as little as it takes.
#pragma once

#include <QObject>

namespace korvel {

class EveryWindowOnScreen : public QObject {
public:
    // Watches every window of the application while it lives.
    EveryWindowOnScreen();
    ~EveryWindowOnScreen() override;
    EveryWindowOnScreen(const EveryWindowOnScreen&) = delete;
    EveryWindowOnScreen& operator=(const EveryWindowOnScreen&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace korvel
