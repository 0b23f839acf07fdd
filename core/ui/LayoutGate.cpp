/*
 * Stands between one widget and the layouts above it, showing, hiding and sizing the widget as
 * they ask. A layout request from the widget ends here: the gate compares the current hints with
 * the pair it last passed on and calls updateGeometry only on a difference. An event filter
 * carries the widget's shows and hides over to the gate, and each resize of the gate goes down to
 * the widget.
 */
#include "core/ui/LayoutGate.h"

#include <QEvent>

namespace korvel {

LayoutGate::LayoutGate(QWidget* inner, QWidget* parent)
    : QWidget(parent), inner_(inner), hint_(sizeHint()), minimumHint_(minimumSizeHint())
{
    // Read before setParent, which hides the widget itself. A widget never shown also reports
    // isHidden, so only an explicit hide counts.
    const bool hidden = inner_->testAttribute(Qt::WA_WState_ExplicitShowHide) && inner_->isHidden();
    inner_->setParent(this);
    if (hidden)
        hide();
    setSizePolicy(inner_->sizePolicy());
    setObjectName(inner_->objectName() + QStringLiteral("_gate"));
    inner_->installEventFilter(this);
}

bool LayoutGate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == inner_) {
        // The ToParent events arrive even while the gate is hidden, so showing the widget can
        // bring the gate back.
        if (event->type() == QEvent::ShowToParent)
            show();
        else if (event->type() == QEvent::HideToParent)
            hide();
    }
    return false;
}

QSize LayoutGate::sizeHint() const
{
    // The maximum wins: hint 50, minimum 80, maximum 60 gives 60.
    return inner_->sizeHint().expandedTo(inner_->minimumSize()).boundedTo(inner_->maximumSize());
}

QSize LayoutGate::minimumSizeHint() const
{
    // As a layout takes a widget's least size: an explicit minimum first.
    const QSize hint = inner_->minimumSizeHint();
    const QSize set = inner_->minimumSize();
    return {set.width() > 0 ? set.width() : hint.width(), set.height() > 0 ? set.height() : hint.height()};
}

bool LayoutGate::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest: // the inner widget's geometry was updated
    case QEvent::Show:          // requests are not sent to a hidden gate
        passHintChanges();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void LayoutGate::passHintChanges()
{
    const QSize hint = sizeHint();
    const QSize minimumHint = minimumSizeHint();
    if (hint == hint_ && minimumHint == minimumHint_)
        return;
    hint_ = hint;
    minimumHint_ = minimumHint;
    updateGeometry();
}

void LayoutGate::resizeEvent(QResizeEvent*)
{
    inner_->setGeometry(rect());
}

} // namespace korvel
