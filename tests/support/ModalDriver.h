// Answers the modal windows of a test as they show, in order: each step names
// the window (its objectName, or "QMessageBox") and what to do with it. A
// message box is recorded before it is answered.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

namespace korvel::test {

class ModalDriver : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(QWidget*)>;
    struct Box {
        QString text;
        QString title;
        QMessageBox::Icon icon;
    };

    ModalDriver();

    ModalDriver& then(const QString& windowName, Action action);
    // A message box answered with the given button.
    ModalDriver& thenAnswer(QMessageBox::StandardButton button);

    bool finished() const { return steps_.empty(); }
    // Names of the modal windows met, each once, in order, also unexpected ones.
    const QStringList& seen() const { return seen_; }
    const QList<Box>& boxes() const { return boxes_; }

    // Clicks the push button of that objectName inside the window.
    static void click(QWidget* window, const char* buttonName);

private:
    void poll();

    struct Step {
        QString name;
        Action action;
    };
    std::deque<Step> steps_;
    QStringList seen_;
    QList<Box> boxes_;
    QList<QPointer<QWidget>> met_;
    QTimer timer_;
};

} // namespace korvel::test
