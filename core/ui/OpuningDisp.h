// The start-up splash: the product's titles, a wait line and the progress
// bar that the start-up read moves. Shown without being modal until the
// sequencer's first step shows the main window.
#pragma once

#include "core/Services.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace korvel {

class OpuningDisp : public QWidget {
    Q_OBJECT
public:
    explicit OpuningDisp(const Strings& strings, QWidget* parent = nullptr);

    // Shows it centred on the screen and paints it at once, waiting a bounded
    // time for the window system to expose it: the start goes on blocking the
    // window thread.
    void showNow();

    // ProgressBar1; each change is painted at once for the same reason, with
    // any expose that came in the meantime.
    void setProgressMaximum(int max);
    void setProgressValue(int value);
    QProgressBar* progressBar() const { return progressBar1_; }

protected:
    // The user cannot close it; the start closes it.
    void closeEvent(QCloseEvent* event) override;

private:
    void waitUntilExposed();
    // Exposes, repaints and queued calls; never the user's input nor a timer.
    void paintPending();

    QLabel* label1_;
    QLabel* label2_;
    QLabel* label3_;
    QProgressBar* progressBar1_;
};

} // namespace korvel
