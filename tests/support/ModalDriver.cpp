/*
 * Polls for the active modal window every 5 ms and plays queued steps against it. The timer also
 * fires in the event loop that a modal window runs, so steps are queued before the call that
 * blocks.
 */
#include "tests/support/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

namespace korvel::test {

ModalDriver::ModalDriver()
{
    connect(&timer_, &QTimer::timeout, this, &ModalDriver::poll);
    timer_.start(5);
}

ModalDriver& ModalDriver::then(const QString& windowName, Action action)
{
    steps_.push_back({windowName, std::move(action)});
    return *this;
}

ModalDriver& ModalDriver::thenAnswer(QMessageBox::StandardButton button)
{
    return then(QStringLiteral("QMessageBox"), [this, button](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // The texts are recorded before the click, which may close the box.
        boxes_.append({box->text(), box->windowTitle(), box->icon()});
        box->button(button)->click();
    });
}

void ModalDriver::click(QWidget* window, const char* buttonName)
{
    if (auto* button = window->findChild<QPushButton*>(QString::fromLatin1(buttonName)))
        button->click();
}

void ModalDriver::poll()
{
    QWidget* w = QApplication::activeModalWidget();
    // Each window is handled at one poll only, however long it stays open.
    if (!w || !w->isVisible() || met_.contains(w))
        return;
    met_.append(w);
    const QString name = qobject_cast<QMessageBox*>(w) ? QStringLiteral("QMessageBox") : w->objectName();
    seen_.append(name);
    // A mismatch leaves the step queued for a later window of that name.
    if (steps_.empty() || steps_.front().name != name)
        return; // unexpected: the test sees it in seen()
    Action action = std::move(steps_.front().action);
    // The step goes before its action runs, so a window opened by the action meets the next step.
    steps_.pop_front();
    // Acted on from the event loop that runs the window, not from inside poll().
    QTimer::singleShot(0, w, [w, action] { action(w); });
}

} // namespace korvel::test
