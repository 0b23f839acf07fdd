/*
 * Keeps panel texts, boxes and beeps in memory for a test to read back. A box is recorded first,
 * then the pending event runs, and only then is an answer picked, from the script while it lasts.
 * Clearing drops unused answers along with the records.
 */
#include "tests/support/RecordingView.h"

namespace korvel::test {

void RecordingView::setStatusPanel(int panel, const QString& text)
{
    panelLog_.append({panel, text});
    if (panel >= 1 && panel <= 3)
        panels_[panel - 1] = text;
}

View::Answer RecordingView::messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    boxes_.append({text, buttons, icon, title});
    // Emptied before it runs, so a box that the event itself opens does not run it again; that
    // inner box takes the next scripted answer ahead of this one.
    if (whileOpen_)
        std::exchange(whileOpen_, nullptr)();
    if (!script_.isEmpty())
        return script_.takeFirst();
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Retry;
    }
    return Answer::Ok;
}

void RecordingView::showMessage(const QString& text)
{
    boxes_.append({text, Buttons::Ok, Icon::None, QString(), false});
    if (whileOpen_)
        std::exchange(whileOpen_, nullptr)();
}

void RecordingView::beep()
{
    ++beeps_;
}

void RecordingView::scriptAnswers(std::initializer_list<Answer> answers)
{
    script_.append(QList<Answer>(answers));
}

QString RecordingView::panel(int panel) const
{
    return panel >= 1 && panel <= 3 ? panels_[panel - 1] : QString();
}

void RecordingView::clear()
{
    for (QString& p : panels_)
        p.clear();
    panelLog_.clear();
    boxes_.clear();
    script_.clear();
    beeps_ = 0;
}

} // namespace korvel::test
