// How a picture of the window goes on paper: landscape for a picture wider
// than high, scaled to fill the printable page in one direction with its
// proportions kept, at the page's top-left corner; and which printer of the
// system's list a typed name means.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace korvel {

enum class PaperOrientation { Portrait, Landscape };

PaperOrientation PrintOrientation(const QSize& picture);

// The rectangle that the picture takes on a printable page of `page`.
QRect PrintFitRect(const QSize& picture, const QRect& page);

// The first position in `printers` whose name equals `name` exactly, or -1.
int FindPrinterIndex(const QStringList& printers, const QString& name);

} // namespace korvel
