#include "core/ui/ScreenPlacement.h"

#include "core/program/FrameAnswers.h"
#include "core/program/ScreenFit.h"
#include "core/ui/X11Frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace korvel {

namespace {

// What the window manager has done with requests for frames, kept by the
// application for its life: every window it shows asks the same manager.
class AnswersKept : public QObject {
public:
    explicit AnswersKept(QObject& app) : QObject(&app) { setObjectName(QLatin1String(Name)); }
    static FrameAnswers& of(QCoreApplication& app)
    {
        QObject* kept = app.findChild<QObject*>(QLatin1String(Name), Qt::FindDirectChildrenOnly);
        return (kept ? static_cast<AnswersKept*>(kept) : new AnswersKept(app))->answers_;
    }

private:
    static constexpr const char* Name = "korvel-frame-answers";
    FrameAnswers answers_;
};

// The server counts in its own pixels, the window in the toolkit's.
QMargins inToolkitPixels(const QMargins& device, const QWindow& window)
{
    const qreal ratio = window.devicePixelRatio();
    return QMargins(qRound(device.left() / ratio), qRound(device.top() / ratio),
                    qRound(device.right() / ratio), qRound(device.bottom() / ratio));
}

QRect inToolkitPixels(const QRect& device, const QWindow& window)
{
    const qreal ratio = window.devicePixelRatio();
    return QRect(qRound(device.x() / ratio), qRound(device.y() / ratio), qRound(device.width() / ratio),
                 qRound(device.height() / ratio));
}

} // namespace

ScreenPlacement::Frames ScreenPlacement::ServerFrames()
{
    Frames frames;
    frames.announced = [](QWindow& window) -> std::optional<QMargins> {
        const std::uint32_t manager = OnX11() ? X11FrameRequestTaker() : 0;
        if (manager == 0)
            return std::nullopt;
        FrameAnswers& answers = AnswersKept::of(*QCoreApplication::instance());
        // A manager not waited for is still asked: an answer of its that
        // comes after the window has shown makes it waited for again.
        const std::optional<QMargins> said =
            RequestX11FrameExtents(std::uint32_t(window.winId()), answers.patience(manager));
        answers.record(manager, said.has_value());
        if (!said)
            return std::nullopt;
        return inToolkitPixels(*said, window);
    };
    frames.cameLate = [](QWindow& window) {
        // The manager answers, only slowly: it is waited for again.
        const std::uint32_t manager = OnX11() ? X11FrameRequestTaker() : 0;
        if (manager != 0 && X11ExtentsBeforeFraming(std::uint32_t(window.winId())))
            AnswersKept::of(*QCoreApplication::instance()).record(manager, true);
    };
    frames.current = [](QWindow& window) -> std::optional<QMargins> {
        // Elsewhere the toolkit knows the frame once the window is exposed.
        if (!OnX11())
            return window.isExposed() ? std::optional<QMargins>(window.frameMargins()) : std::nullopt;
        const auto frame = X11FrameOf(std::uint32_t(window.winId()));
        if (!frame)
            return std::nullopt;
        return inToolkitPixels(*frame, window);
    };
    frames.managerRuns = [] { return !OnX11() || X11WindowManagerRuns(); };
    frames.placed = [](QWindow& window) {
        if (!OnX11())
            return window.geometry();
        const auto placed = X11WindowOnRoot(std::uint32_t(window.winId()));
        return placed ? inToolkitPixels(*placed, window) : window.geometry();
    };
    return frames;
}

ScreenPlacement::ScreenPlacement(QWidget& window, Fit fit, Frames frames)
    : QObject(&window), window_(window), fit_(std::move(fit)), frames_(std::move(frames))
{
    checkSoon_.setSingleShot(true);
    checkSoon_.setInterval(0);
    connect(&checkSoon_, &QTimer::timeout, this, &ScreenPlacement::check);
    followEnd_.setSingleShot(true);
    connect(&followEnd_, &QTimer::timeout, this, &ScreenPlacement::stopFollowing);
    answerWait_.setSingleShot(true);
    connect(&answerWait_, &QTimer::timeout, this, &ScreenPlacement::check);
    window_.installEventFilter(this);
    attach();
}

ScreenPlacement::~ScreenPlacement()
{
    stopFollowing();
}

void ScreenPlacement::attach()
{
    QWindow* handle = window_.windowHandle();
    if (!handle || handle == handle_)
        return;
    if (handle_)
        handle_->removeEventFilter(this);
    handle_ = handle;
    handle_->installEventFilter(this);
}

QRect ScreenPlacement::area() const
{
    const QScreen* screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void ScreenPlacement::showing()
{
    attach();
    if (shown_ || !handle_)
        return;
    shown_ = true;
    const std::optional<QMargins> announced = frames_.announced(*handle_);
    announced_ = announced.has_value();
    counted_ = BoundFrame(announced.value_or(QMargins()), area());
    fit_(counted_);
    target_ = window_.geometry();
    answerWait_.stop();
    nativeId_ = std::uint32_t(handle_->winId());
    following_ = true;
    framed_ = false;
    refits_ = 0;
    followEnd_.start(FrameWait);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

void ScreenPlacement::check()
{
    if (!following_ || !handle_)
        return;
    const std::optional<QMargins> said = frames_.current(*handle_);
    if (!said) {
        // Without a window manager no frame comes.
        if (!frames_.managerRuns())
            stopFollowing();
        return;
    }
    if (!framed_) {
        framed_ = true;
        followEnd_.start(AfterFrame);
        if (!announced_ && frames_.cameLate)
            frames_.cameLate(*handle_);
    }
    const QRect room = area();
    const QMargins frame = BoundFrame(*said, room);
    if (frame != counted_) {
        refit(frame);
        return;
    }
    const QRect placed = frames_.placed(*handle_);
    // Until the manager has answered the last fit, the window's place is
    // one it had before: it is judged once the window stands where it was
    // asked to, or once the manager has let the wait go by.
    if (answerWait_.isActive() && placed != target_)
        return;
    answerWait_.stop();
    // The toolkit takes the window's rectangle where it believes another:
    // its window first, so that the widget's move does not send the
    // window's old size along.
    if (handle_->geometry() != placed)
        handle_->setGeometry(placed);
    if (window_.geometry() != placed)
        window_.setGeometry(placed);
    if (placed == target_ || room.isEmpty() || room.contains(placed.marginsAdded(frame)))
        return;
    refit(frame);
}

void ScreenPlacement::refit(const QMargins& frame)
{
    if (refits_ >= MaxRefits) {
        stopFollowing();
        return;
    }
    ++refits_;
    counted_ = frame;
    fit_(counted_);
    target_ = window_.geometry();
    // The widget sends only what it believes has changed; the window is
    // asked for its whole rectangle.
    if (handle_->geometry() != target_)
        handle_->setGeometry(target_);
    if (frames_.placed(*handle_) != target_)
        answerWait_.start(AnswerWait);
}

void ScreenPlacement::stopFollowing()
{
    following_ = false;
    checkSoon_.stop();
    followEnd_.stop();
    answerWait_.stop();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool ScreenPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_) {
        // The native window exists by the time the widget shows.
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
            attach();
    } else if (watched == handle_) {
        switch (event->type()) {
        case QEvent::Show:
            // The window's size and place are the toolkit's last word here,
            // and it is not yet mapped.
            showing();
            break;
        case QEvent::Hide:
            shown_ = false;
            stopFollowing();
            break;
        case QEvent::Expose:
            // Fitted again before the window first paints, where the frame
            // is known by now.
            if (following_ && handle_->isExposed())
                check();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (following_)
                checkSoon_.start();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool ScreenPlacement::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    // The toolkit reads the event first; the check comes after it.
    if (following_ && nativeId_ != 0 && X11FramingEventWindow(type, message) == nativeId_)
        checkSoon_.start();
    return false;
}

} // namespace korvel
