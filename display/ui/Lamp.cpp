/*
 * Paints the stored colour as a circle in a fixed 17 by 17 widget; setColour stores a new colour
 * and asks for the repaint.
 */
#include "display/ui/Lamp.h"

#include <QPainter>

namespace korvel {

Lamp::Lamp(QWidget* parent) : QWidget(parent)
{
    setFixedSize(17, 17);
}

void Lamp::setColour(const QColor& colour)
{
    if (colour == colour_)
        return;
    colour_ = colour;
    update();
}

void Lamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(colour_);
    // Half a pixel inset on each side keeps the 1-pixel outline inside the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace korvel
