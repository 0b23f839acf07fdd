// picCanbus: the chart's canvas. What is drawn goes into a retained image in
// device pixels, shown again on every repaint; the logical 9000 x 3800 units
// are mapped onto it. All of the chart's lines are vertical or horizontal
// and are written straight into the image.
#pragma once

#include "chart/ChartCanvas.h"

#include <QImage>
#include <QWidget>

namespace korvel {

class ChartCanvasView : public QWidget, public ChartCanvas {
    Q_OBJECT
public:
    explicit ChartCanvasView(QWidget* parent = nullptr);

    void clear() override;
    void point(int x, int y, int32_t colour) override;
    void line(float x1, float y1, float x2, float y2, int32_t colour) override;

    // The retained image (device pixels) and the pixel of a logical point.
    const QImage& image() const { return image_; }
    QPoint pixelOf(float x, float y) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ensureImage();
    int px(float x) const;
    int py(float y) const;
    void span(int x1, int x2, int y, QRgb rgb);
    void column(int x, int y1, int y2, QRgb rgb);

    QImage image_;
};

} // namespace korvel
