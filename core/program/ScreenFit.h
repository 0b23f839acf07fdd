// Where a window goes on a screen: no larger than the screen's available
// area, so that every part of it can be reached without a window manager
// that moves or shrinks windows, and in the middle of that area.
#pragma once

#include <QRect>
#include <QSize>

namespace korvel {

// The frame rectangle of a window that would like `wanted` (frame included)
// and cannot be smaller than `minimum`, within `area`: each side is cut to
// the area's and centred in it. A window whose minimum is still larger than
// the area starts at the area's left or top edge, where its title and its
// first controls are. An empty area leaves the size as wanted.
QRect FitWithin(const QRect& area, const QSize& wanted, const QSize& minimum);

} // namespace korvel
