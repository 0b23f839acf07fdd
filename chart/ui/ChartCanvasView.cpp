/*
 * Draws the chart into a QImage kept in device pixels and copies that image to the widget on
 * repaint. Drawing calls convert logical units with px and py, write pixels and ask for an update;
 * paintEvent adds the grey frame. ensureImage has to run before image_ is used, because it creates
 * the image and refits it after a change of size or device pixel ratio.
 */
#include "chart/ui/ChartCanvasView.h"

#include "chart/ChartScale.h"
#include "core/ui/ColorValue.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

constexpr int Border = 1;

} // namespace

ChartCanvasView::ChartCanvasView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picCanbus"));
    // Qt does not erase the background for an opaque widget, so paintEvent has to cover all of it:
    // the one-pixel frame and the image inside.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // 9000 x 3800 twips inside a one-pixel border.
    setFixedSize(CanvasWidth / 15 + 2 * Border, CanvasHeight / 15 + 2 * Border);
}

void ChartCanvasView::ensureImage()
{
    const qreal dpr = devicePixelRatioF();
    const QSize logical = size() - QSize(2 * Border, 2 * Border);
    const QSize device(qMax(1, qRound(logical.width() * dpr)), qMax(1, qRound(logical.height() * dpr)));
    if (image_.size() == device)
        return;
    QImage next(device, QImage::Format_RGB32);
    next.fill(Qt::white);
    // Nearest-pixel scaling keeps the plot's pure colours; smoothing would blend the lines into
    // the white.
    if (!image_.isNull()) // keep the plot when the canvas changes size
        next = image_.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                   .convertToFormat(QImage::Format_RGB32);
    next.setDevicePixelRatio(dpr);
    image_ = next;
}

int ChartCanvasView::px(float x) const
{
    // At ratio 1 the image is 600 pixels wide: x = 15 gives 1 and x = 9000 gives 600, one past the
    // last pixel, which point and column drop and span clips.
    return int(std::floor(double(x) * image_.width() / CanvasWidth));
}

int ChartCanvasView::py(float y) const
{
    return int(std::floor(double(y) * image_.height() / CanvasHeight));
}

QPoint ChartCanvasView::pixelOf(float x, float y) const
{
    const_cast<ChartCanvasView*>(this)->ensureImage();
    return {px(x), py(y)};
}

void ChartCanvasView::clear()
{
    ensureImage();
    image_.fill(Qt::white);
    update();
}

void ChartCanvasView::point(int x, int y, int32_t colour)
{
    ensureImage();
    const int ix = px(float(x));
    const int iy = py(float(y));
    if (ix >= 0 && iy >= 0 && ix < image_.width() && iy < image_.height())
        reinterpret_cast<QRgb*>(image_.scanLine(iy))[ix] = colorFromValue(colour).rgb();
    update();
}

void ChartCanvasView::span(int x1, int x2, int y, QRgb rgb)
{
    if (y < 0 || y >= image_.height())
        return;
    auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    for (int x = std::max(0, x1); x <= std::min(x2, image_.width() - 1); ++x)
        row[x] = rgb;
}

void ChartCanvasView::column(int x, int y1, int y2, QRgb rgb)
{
    if (x < 0 || x >= image_.width())
        return;
    for (int y = std::max(0, y1); y <= std::min(y2, image_.height() - 1); ++y)
        reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = rgb;
}

void ChartCanvasView::line(float x1, float y1, float x2, float y2, int32_t colour)
{
    ensureImage();
    const QRgb rgb = colorFromValue(colour).rgb();
    y1 = ChartScale::clampRow(y1);
    y2 = ChartScale::clampRow(y2);
    if (x1 == x2) {
        column(px(x1), py(std::min(y1, y2)), py(std::max(y1, y2)), rgb);
    } else if (y1 == y2) {
        span(px(std::min(x1, x2)), px(std::max(x1, x2)), py(y1), rgb);
    } else {
        QPainter p(&image_);
        p.setPen(QPen(QColor(rgb), 0));
        // The painter works in logical pixels on an image with a device pixel ratio, while pixelOf
        // returns device pixels; at ratio 2 the scale of 0.5 makes the two agree.
        p.scale(1.0 / image_.devicePixelRatio(), 1.0 / image_.devicePixelRatio());
        p.drawLine(pixelOf(x1, y1), pixelOf(x2, y2));
    }
    update();
}

void ChartCanvasView::paintEvent(QPaintEvent*)
{
    ensureImage();
    QPainter p(this);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawImage(QPoint(Border, Border), image_);
}

void ChartCanvasView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ensureImage();
}

} // namespace korvel
