/*
 * Computes page orientation and the scaled print rectangle, and looks up a printer by name.
 */
#include "core/program/PrintLayout.h"

#include <cmath>

namespace korvel {

PaperOrientation PrintOrientation(const QSize& picture)
{
    return picture.width() > picture.height() ? PaperOrientation::Landscape : PaperOrientation::Portrait;
}

QRect PrintFitRect(const QSize& picture, const QRect& page)
{
    // An empty picture would make the divisions below divide by zero.
    if (picture.isEmpty() || page.isEmpty())
        return QRect(page.topLeft(), QSize(0, 0));
    // Compared as cross products, so that equal ratios fill the width.
    const qint64 pw = picture.width(), ph = picture.height();
    // For an 800x600 picture on a 1000x500 page, 400000 is less than 600000, so the height is
    // filled and the width becomes 667.
    if (pw * page.height() >= ph * page.width()) {
        const int h = int(std::lround(double(page.width()) * double(ph) / double(pw)));
        return QRect(page.topLeft(), QSize(page.width(), h));
    }
    const int w = int(std::lround(double(page.height()) * double(pw) / double(ph)));
    return QRect(page.topLeft(), QSize(w, page.height()));
}

int FindPrinterIndex(const QStringList& printers, const QString& name)
{
    return int(printers.indexOf(name));
}

} // namespace korvel
