// A view that records what the logic showed and answers message boxes from a
// script.
#pragma once

#include "core/Services.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

namespace korvel::test {

class RecordingView : public View {
public:
    struct Box {
        QString text;
        Buttons buttons;
        Icon icon;
        QString title;      // as the caller gave it: empty means the program's title
        bool waited = true; // false: shown by showMessage, the caller went on
    };

    void setStatusPanel(int panel, const QString& text) override;
    Answer messageBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                      const QString& title = QString()) override;
    // Recorded as an OK box that nobody waited for; every call is recorded.
    void showMessage(const QString& text) override;
    void beep() override;

    // Answers given to the next boxes, in order. A box without a scripted
    // answer gets the first button of its set (Ok, Ok, Yes, Yes, Retry).
    void scriptAnswers(std::initializer_list<Answer> answers);

    // Run while the next box is open, as a timer event would (once).
    void whileNextBoxOpen(std::function<void()> event) { whileOpen_ = std::move(event); }

    // The current text of panel 1..3.
    QString panel(int panel) const;
    // Every panel change, in order: (panel, text).
    const QList<QPair<int, QString>>& panelLog() const { return panelLog_; }
    const QList<Box>& boxes() const { return boxes_; }
    int beeps() const { return beeps_; }
    void clear();

private:
    QString panels_[3];
    QList<QPair<int, QString>> panelLog_;
    QList<Box> boxes_;
    QList<Answer> script_;
    int beeps_ = 0;
    std::function<void()> whileOpen_;
};

} // namespace korvel::test
