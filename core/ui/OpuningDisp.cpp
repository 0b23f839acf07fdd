#include "core/ui/OpuningDisp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

namespace korvel {

namespace {

// While the start holds the window thread, a step runs what is posted to the
// thread: the window system's exposes, the repaints and every queued call,
// zero-delay single shots among them (Qt posts those as queued calls). The
// user's input, socket notifiers and timers of every interval, zero included,
// wait until the start is over.
constexpr QEventLoop::ProcessEventsFlags PaintOnly =
    QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers |
    QEventLoop::X11ExcludeTimers;

// A display that never exposes the window must not hold the start.
constexpr int ExposeWaitMs = 2000;
constexpr int ExposePollMs = 5;
// What one progress step may spend on painting.
constexpr int PaintStepMs = 50;

} // namespace

OpuningDisp::OpuningDisp(const Strings& strings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      label1_(new QLabel(this)), label2_(new QLabel(this)), label3_(new QLabel(this)),
      progressBar1_(new QProgressBar(this))
{
    setObjectName(QStringLiteral("OpuningDisp"));
    label1_->setObjectName(QStringLiteral("Label1"));
    label2_->setObjectName(QStringLiteral("Label2"));
    label3_->setObjectName(QStringLiteral("Label3"));
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));

    // Form_Load: caption, maker's line and the wait line.
    setWindowTitle(strings.text(1_sid));
    label1_->setText(strings.text(2_sid));
    label3_->setText(strings.text(16_sid));

    // The fixed picture: the product's title on a framed panel.
    label2_->setText(strings.text(1_sid));
    QFont title = label2_->font();
    title.setPointSize(title.pointSize() * 2);
    title.setBold(true);
    label2_->setFont(title);
    label2_->setAlignment(Qt::AlignCenter);
    label2_->setFrameShape(QFrame::Panel);
    label2_->setFrameShadow(QFrame::Sunken);
    label2_->setMinimumSize(480, 160);
    label1_->setAlignment(Qt::AlignCenter);
    label3_->setAlignment(Qt::AlignCenter);
    progressBar1_->setRange(0, 100);
    progressBar1_->setValue(0);
    progressBar1_->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label2_, 1);
    layout->addWidget(label1_);
    layout->addWidget(label3_);
    layout->addWidget(progressBar1_);
}

void OpuningDisp::showNow()
{
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    waitUntilExposed();
    repaint();
}

void OpuningDisp::waitUntilExposed()
{
    // The first expose comes some round trips after show(), and a window not
    // yet exposed is not painted at all.
    const QWindow* window = windowHandle();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QCoreApplication::processEvents(PaintOnly);
        if (!window || window->isExposed() || waited.elapsed() >= ExposeWaitMs)
            return;
        QThread::msleep(ExposePollMs);
    }
}

void OpuningDisp::paintPending()
{
    QCoreApplication::processEvents(PaintOnly, PaintStepMs);
    progressBar1_->repaint();
}

void OpuningDisp::setProgressMaximum(int max)
{
    progressBar1_->setMaximum(max);
    paintPending();
}

void OpuningDisp::setProgressValue(int value)
{
    progressBar1_->setValue(value);
    paintPending();
}

void OpuningDisp::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

} // namespace korvel
