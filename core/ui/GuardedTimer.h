// A window timer whose handler is never entered twice: Qt timers keep firing
// inside message boxes and modal dialogs that a handler opens, and such a
// tick returns at once.
#pragma once

#include <QTimer>
#include <functional>

namespace korvel {

class GuardedTimer : public QTimer {
    Q_OBJECT
public:
    explicit GuardedTimer(QObject* parent = nullptr);

    // The handler run on each tick; none: the tick does nothing.
    void setHandler(std::function<void()> handler);
    bool running() const { return running_; }

private:
    void tick();

    std::function<void()> handler_;
    bool running_ = false;
};

} // namespace korvel
