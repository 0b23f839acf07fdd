/*
 * Shows the logic's status texts and message boxes through Qt. Status texts are stored first and
 * copied to the labels afterwards, so they survive missing labels and can be held back during a
 * step. Both kinds of message box enter a key in the shared set open_ while they are up, which
 * stops a repeat call from stacking the same box. messageBox waits in its own event loop and
 * returns the answer; showMessage returns at once and its box cleans up when it finishes.
 */
#include "core/ui/MessageView.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

#include <utility>

namespace korvel {

namespace {

QMessageBox::StandardButtons standardButtons(View::Buttons buttons)
{
    switch (buttons) {
    case View::Buttons::Ok:
        return QMessageBox::Ok;
    case View::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case View::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case View::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case View::Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon standardIcon(View::Icon icon)
{
    switch (icon) {
    case View::Icon::None:
        return QMessageBox::NoIcon;
    case View::Icon::Information:
        return QMessageBox::Information;
    case View::Icon::Warning:
        return QMessageBox::Warning;
    case View::Icon::Critical:
        return QMessageBox::Critical;
    case View::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The answer of a box closed without a choice.
View::Answer dismissed(View::Buttons buttons)
{
    switch (buttons) {
    case View::Buttons::Ok:
        return View::Answer::Ok;
    case View::Buttons::YesNo:
        return View::Answer::No;
    case View::Buttons::OkCancel:
    case View::Buttons::YesNoCancel:
    case View::Buttons::RetryCancel:
        return View::Answer::Cancel;
    }
    return View::Answer::Cancel;
}

// A result that is none of the known buttons counts as closing the box without a choice.
View::Answer answerOf(int button, View::Buttons buttons)
{
    switch (button) {
    case QMessageBox::Ok:
        return View::Answer::Ok;
    case QMessageBox::Cancel:
        return View::Answer::Cancel;
    case QMessageBox::Yes:
        return View::Answer::Yes;
    case QMessageBox::No:
        return View::Answer::No;
    case QMessageBox::Retry:
        return View::Answer::Retry;
    default:
        return dismissed(buttons);
    }
}

// Japanese text wraps between any two characters: a box narrower than its
// text leaves a word or two alone on the last line ("か？"). Each sentence
// starts a line of its own, as Japanese boxes are written; a sentence's
// closing brackets stay with it.
QString withSentencesOnLines(const QString& text)
{
    static const QString closing = QStringLiteral(u"」』）)]");
    QString shown;
    shown.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        shown += text[i];
        if (text[i] != u'。')
            continue;
        // Closing brackets are taken before the break: "A。」B" becomes "A。」", a line break, then
        // "B".
        while (i + 1 < text.size() && closing.contains(text[i + 1]))
            shown += text[++i];
        // No break is added at the end of the text or where one already follows, which would leave
        // an empty line.
        if (i + 1 < text.size() && text[i + 1] != u'\n')
            shown += u'\n';
    }
    return shown;
}

// The same caption and text make the same box.
QString boxKey(const QString& caption, const QString& text)
{
    // The null character keeps the two parts apart: without it "ab" with "c" and "a" with "bc"
    // would give the same key.
    return caption + QChar(u'\0') + text;
}

} // namespace

MessageView::MessageView(const Strings& strings) : strings_(strings) {}

MessageView::~MessageView()
{
    // A box already closed or deleted with its parent has left a null pointer here, and deleting
    // null does nothing.
    for (const QPointer<QMessageBox>& box : std::as_const(shown_))
        delete box.data();
}

void MessageView::setStatusLabels(QLabel* panel1, QLabel* panel2, QLabel* panel3)
{
    QLabel* labels[3] = {panel1, panel2, panel3};
    for (int i = 0; i < 3; ++i)
        labels_[i] = labels[i];
    showStatusTexts();
}

void MessageView::showStatusTexts()
{
    // A label is skipped when it is missing, was destroyed or already shows the text, so an
    // unchanged panel causes no layout work.
    for (int i = 0; i < 3; ++i)
        if (labels_[i] && labels_[i]->text() != texts_[i])
            labels_[i]->setText(texts_[i]);
}

void MessageView::holdStatusPanelsDuring(const std::function<void()>& step)
{
    // A nested call only runs its step; the outermost call alone releases the labels.
    if (held_) {
        step();
        return;
    }
    held_ = true;
    // The destructor releases the labels even when the step throws; otherwise they would stay held
    // for good.
    struct Release {
        MessageView& view;
        ~Release()
        {
            view.held_ = false;
            view.showStatusTexts();
        }
    } release{*this};
    step();
}

void MessageView::setParentWidget(QWidget* parent)
{
    parent_ = parent;
}

void MessageView::setStatusPanel(int panel, const QString& text)
{
    // Panels count from 1, so panel 3 is entry 2. Other numbers are ignored here and read as an
    // empty text in statusPanel.
    if (panel < 1 || panel > 3)
        return;
    texts_[panel - 1] = text;
    if (!held_)
        showStatusTexts();
}

QString MessageView::statusPanel(int panel) const
{
    return panel >= 1 && panel <= 3 ? texts_[panel - 1] : QString();
}

View::Answer MessageView::messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    const QString caption = captionOf(title);
    const QString key = boxKey(caption, text);
    if (open_.contains(key))
        return dismissed(buttons);
    // Entered before exec, whose event loop can run timers that call in here again. Such a repeat
    // of a Yes/No question gets No at once, while the first box still waits for its answer.
    open_.insert(key);
    showStatusTexts(); // the window is painted while the box waits
    QMessageBox box(standardIcon(icon), caption, withSentencesOnLines(text), standardButtons(buttons),
                    boxParent());
    const int button = box.exec();
    open_.remove(key);
    return answerOf(button, buttons);
}

void MessageView::showMessage(const QString& text)
{
    const QString caption = captionOf(QString());
    const QString key = boxKey(caption, text);
    // The key set is shared with messageBox, so a text already up there under the program's title
    // isn't shown again here.
    if (open_.contains(key))
        return;
    open_.insert(key);
    showStatusTexts();
    auto* box = new QMessageBox(QMessageBox::NoIcon, caption, withSentencesOnLines(text), QMessageBox::Ok,
                                boxParent());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    // The connection ends with the box: the view outlives every box it shows.
    QObject::connect(box, &QDialog::finished, box, [this, key] { open_.remove(key); });
    // Closed boxes delete themselves and leave null entries; dropping them keeps the list from
    // growing with each message.
    shown_.removeAll(nullptr);
    shown_.append(box);
    box->show();
}

QString MessageView::captionOf(const QString& title) const
{
    return title.isEmpty() ? strings_.text(1_sid) : title;
}

QWidget* MessageView::boxParent() const
{
    // The pointer turns null when the parent window is destroyed, and boxes then fall back to the
    // active window, which may be none.
    return parent_ ? parent_.data() : QApplication::activeWindow();
}

void MessageView::beep()
{
    QApplication::beep();
}

} // namespace korvel
