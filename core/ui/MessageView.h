// The view of the logic on the main window: status-bar panels, message boxes
// with the program's title, and the beep.
#pragma once

#include "core/Services.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class QLabel;
class QMessageBox;
class QWidget;

namespace korvel {

class MessageView : public View {
public:
    explicit MessageView(const Strings& strings);
    // Boxes shown without waiting go with the view.
    ~MessageView() override;
    MessageView(const MessageView&) = delete;
    MessageView& operator=(const MessageView&) = delete;

    // The three panel labels of the main window's status bar, once it exists;
    // texts set before then are shown when the labels arrive.
    void setStatusLabels(QLabel* panel1, QLabel* panel2, QLabel* panel3);
    // The window that message boxes belong to (none: the active window).
    void setParentWidget(QWidget* parent);

    void setStatusPanel(int panel, const QString& text) override;
    QString statusPanel(int panel) const;
    // Runs `step` with the panels' labels held: a poll step sets panel 1
    // several times and only its last text could ever be seen, so the labels
    // take their texts once, when the step ends (or before a box opens).
    void holdStatusPanelsDuring(const std::function<void()>& step);
    // The panels' latest texts, also while held (the window is about to paint).
    void showStatusTexts();

    // Timers keep firing while a box is open: a box whose text and title are
    // already showing is not opened a second time, and the call answers as if
    // dismissed (Ok for an OK box, else No or Cancel).
    Answer messageBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                      const QString& title = QString()) override;
    // Application-modal like every box, but the call returns at once.
    void showMessage(const QString& text) override;
    void beep() override;

private:
    QString captionOf(const QString& title) const;
    QWidget* boxParent() const;

    const Strings& strings_;
    QPointer<QLabel> labels_[3];
    QString texts_[3];
    bool held_ = false;
    QPointer<QWidget> parent_;
    QSet<QString> open_; // caption and text of every open box
    QList<QPointer<QMessageBox>> shown_;
};

} // namespace korvel
