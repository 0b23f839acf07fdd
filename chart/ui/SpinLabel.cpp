/*
 * The current number lives only in the label's text: step() reads it, moves it, clamps it and
 * writes it back. setText() may replace it at any time and emits nothing, so changed() tells of
 * steps only. Clicks on the label arrive through an event filter, since QLabel has no click
 * signal.
 */
#include "chart/ui/SpinLabel.h"

#include "chart/ChartScale.h"
#include "core/text/TextNumber.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvel {

SpinLabel::SpinLabel(const char* labelName, const char* spinName, int min, int max, int increment,
                     QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), spin_(new QWidget(this)),
      up_(new QToolButton(spin_)), down_(new QToolButton(spin_)), min_(min), max_(max),
      increment_(increment)
{
    label_->setObjectName(QString::fromLatin1(labelName));
    spin_->setObjectName(QString::fromLatin1(spinName));
    up_->setObjectName(QString::fromLatin1(spinName) + QStringLiteral("_up"));
    down_->setObjectName(QString::fromLatin1(spinName) + QStringLiteral("_down"));
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label_->setAutoFillBackground(true);
    label_->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #808080;"
                                         " padding: 0 3px; }"));
    label_->setMinimumWidth(48);
    label_->installEventFilter(this);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setFixedSize(16, 11);
        // While an arrow is held, Qt repeats clicked(), and each repeat is one step().
        b->setAutoRepeat(true);
    }
    auto* arrows = new QVBoxLayout(spin_);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(label_, 1);
    row->addWidget(spin_);
    connect(up_, &QToolButton::clicked, this, [this] { step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

QString SpinLabel::text() const
{
    return label_->text();
}

void SpinLabel::setText(const QString& text)
{
    label_->setText(text);
}

void SpinLabel::step(int direction)
{
    const int now = roundToInt32(TextNumber(label_->text()));
    // The move comes before the clamp. With 0..100 and an increment of 5, a step up from 98 gives
    // 103 and then 100. A label set to 250 from outside comes back to 100 on the first step down.
    const int next = qBound(min_, now + direction * increment_, max_);
    // The text is compared as well, so a number at the limit but written differently is still
    // rewritten in plain form and reported.
    if (next == now && label_->text() == QString::number(now))
        return; // at the end of the range nothing changes
    label_->setText(QString::number(next));
    emit changed();
}

void SpinLabel::stopRepeat()
{
    // A button that is no longer down stops its repeat timer, and the
    // release that follows clicks nothing.
    up_->setDown(false);
    down_->setDown(false);
}

bool SpinLabel::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees mouse events of a disabled label before QWidget drops them, hence the
    // isEnabled() test. The event is passed on, not consumed.
    if (watched == label_ && event->type() == QEvent::MouseButtonRelease && label_->isEnabled() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        emit labelClicked();
    return QWidget::eventFilter(watched, event);
}

} // namespace korvel
