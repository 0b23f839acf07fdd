// Where a window goes on a screen: no larger than the screen's available
// area, so that every part of it can be reached without a window manager
// that moves or shrinks windows, and in the middle of that area or as near
// to where it stands as the area allows.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace korvel {

// The frame rectangle of a window that would like `wanted` (frame included)
// and cannot be smaller than `minimum`, within `area`: each side is cut to
// the area's and centred in it. A window whose minimum is still larger than
// the area starts at the area's left or top edge, where its title and its
// first controls are. An empty area leaves the size as wanted.
QRect FitWithin(const QRect& area, const QSize& wanted, const QSize& minimum);

// The frame rectangle `placed` moved into `area` as little as it takes, each
// side cut to the area's where it is longer but not below `minimum`; a side
// that the minimum keeps longer than the area starts at the area's edge. An
// empty area leaves it as it is.
QRect KeepWithin(const QRect& area, const QRect& placed, const QSize& minimum);

// The frame that a window manager says it puts around a window, as one that
// can be counted within `area`: a negative side is no side, and a frame that
// leaves the area no room across or down cannot be one, so it is no frame.
QMargins BoundFrame(const QMargins& said, const QRect& area);

} // namespace korvel
