#include "core/ui/FullSizeScrollArea.h"

#include "core/ui/FitOnScreen.h"

#include <QApplication>
#include <QLayout>
#include <QScrollBar>

namespace korvel {

FullSizeScrollArea::FullSizeScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The controls inside take the focus, and the area scrolls to them.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(content);
    // However a control inside takes the focus (Tab from a control outside,
    // a click on the part in view, a call), it shows whole: the area's own
    // scrolling covers only Tab between controls inside.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && widget()->isAncestorOf(now))
            ensureWidgetVisible(now);
    });
}

QSize FullSizeScrollArea::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame, frame);
}

void FullSizeScrollArea::fitWindowOnScreen(const QMargins& frame)
{
    // The content may have grown since the window's layout last asked.
    updateGeometry();
    QWidget& outer = *window();
    QSize wanted = outer.sizeHint();
    FitOnScreen(outer, wanted, frame);
    if (outer.width() < wanted.width() || outer.height() < wanted.height()) {
        // The side cut short scrolls, and its scroll bar takes room across.
        wanted += QSize(verticalScrollBar()->sizeHint().width(),
                        horizontalScrollBar()->sizeHint().height());
        FitOnScreen(outer, wanted, frame);
    }
    outer.setMaximumSize(wanted);
    // The content takes its new size now, not when the event loop comes to
    // it: the window shows its controls laid out from the start.
    if (QLayout* content = widget()->layout())
        content->activate();
}

} // namespace korvel
