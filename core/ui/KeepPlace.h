// A control that a refresh may hide keeps its place and size in its layout:
// what stands around it neither moves into the gap nor stretches over it,
// so a unit with fewer channels or options, or fewer pens, shows the same
// page with places left empty.
#pragma once

#include <QSizePolicy>
#include <QWidget>

namespace korvel {

// Set before the control is wrapped in a LayoutGate: the gate takes the
// control's size policy.
inline void keepPlaceWhenHidden(QWidget* w)
{
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

} // namespace korvel
