// One start of the splash on the X server named by DISPLAY, under a stand-in
// window manager that maps it a while after it is shown, with a slow
// stand-in for the start-up read that keeps the window thread between its
// progress steps, as the real read does. It judges from the server's own
// picture of the screen (read back on the same connection, so after every
// drawing request sent so far):
// - the splash is painted as soon as it is shown: most of its area has its
//   background colour, not the black of a window nobody has drawn;
// - every progress step is painted: the bar's filled part grows each step;
// - a click and a timer that fall due during the read wait until it is over.
// With --never-mapped the manager never maps the splash: the start must not
// wait for it beyond its bound, and the read runs through.
// Prints what it saw; exit 0 when all holds, 1 when not, 77 without xdotool.
#include "core/text/StringTable.h"
#include "core/ui/OpuningDisp.h"
#include "tests/frame/SlowWindowManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstdio>

using namespace korvel;

namespace {

constexpr int Steps = 8;
constexpr int StepMs = 100;
constexpr int MapDelayMs = 300;
constexpr int NeverMs = 24 * 3600 * 1000;

QImage grab(const QRect& global)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, global.x(), global.y(), global.width(), global.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QRect globalRect(const QWidget& w)
{
    return QRect(w.mapToGlobal(QPoint(0, 0)), w.size());
}

// Share of the pixels within a small distance of the colour.
double shareOf(const QImage& image, QColor colour)
{
    qint64 near = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) +
                    qAbs(c.blue() - colour.blue()) < 24)
                ++near;
        }
    return image.isNull() ? 0.0 : double(near) / (qint64(image.width()) * image.height());
}

// Columns of the bar's middle row that differ from the empty bar: its filled part.
int filledColumns(const QImage& bar, const QImage& empty)
{
    const int y = bar.height() / 2;
    int filled = 0;
    for (int x = 0; x < bar.width() && x < empty.width(); ++x)
        if (bar.pixel(x, y) != empty.pixel(x, y))
            ++filled;
    return filled;
}

class InputCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty()) {
        std::puts("xdotool is not installed: skipped");
        return 77;
    }

    const StringTable strings(Language::English);
    const bool neverMapped = app.arguments().contains(QStringLiteral("--never-mapped"));
    // The desktop maps the splash a while after it is shown.
    const SlowWindowManager manager{std::chrono::milliseconds(neverMapped ? NeverMs : MapDelayMs)};
    if (!manager.running()) {
        std::puts("the stand-in window manager could not start");
        return 1;
    }
    OpuningDisp splash(strings);
    splash.showNow();
    if (neverMapped) {
        splash.setProgressMaximum(Steps + 1);
        for (int step = 1; step <= Steps; ++step)
            splash.setProgressValue(step);
        const bool ok = !splash.windowHandle()->isExposed() && splash.progressBar()->value() == Steps;
        std::printf("never mapped: the start went on, the read ran through: %s\n", ok ? "ok" : "FAILED");
        return ok ? 0 : 1;
    }
    const QRect area = globalRect(splash);
    const QRect barArea = globalRect(*splash.progressBar());
    const double painted = shareOf(grab(area), splash.palette().color(QPalette::Window));
    const QImage empty = grab(barArea);

    InputCounter input;
    app.installEventFilter(&input);
    int timerRuns = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++timerRuns; });
    timer.start(0);

    // The click lands on the splash's picture while the read holds the thread.
    const QPoint middle = area.center();
    QProcess::execute(xdotool, {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                QString::number(middle.x()), QString::number(middle.y()),
                                QStringLiteral("click"), QStringLiteral("1")});

    splash.setProgressMaximum(Steps + 1);
    QList<int> filled;
    for (int step = 1; step <= Steps; ++step) {
        QThread::msleep(StepMs); // the exchanges of one channel
        splash.setProgressValue(step);
        filled.append(filledColumns(grab(barArea), empty));
    }
    const int pressesDuringRead = input.presses;
    const int timerRunsDuringRead = timerRuns;

    // After the read the window thread is free again: what waited comes in.
    QElapsedTimer after;
    after.start();
    while ((input.presses == 0 || timerRuns == 0) && after.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    bool growing = filled.first() > 0;
    for (int i = 1; i < filled.size(); ++i)
        growing = growing && filled[i] > filled[i - 1];
    const bool ok = painted > 0.5 && growing && pressesDuringRead == 0 &&
                    timerRunsDuringRead == 0 && input.presses > 0 && timerRuns > 0;

    QStringList widths;
    for (int w : filled)
        widths.append(QString::number(w));
    std::printf("painted %.2f of the splash; bar filled %s of %d; during the read %d clicks, "
                "%d timer runs; after it %d clicks, %d timer runs: %s\n",
                painted, qPrintable(widths.join(QLatin1Char(' '))), barArea.width(),
                pressesDuringRead, timerRunsDuringRead, input.presses, timerRuns,
                ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}
