// A round lamp: a filled circle in one colour with a dark outline (the
// setting page's Shape_OUT).
#pragma once

#include <QColor>
#include <QWidget>

namespace korvel {

class Lamp : public QWidget {
    Q_OBJECT
public:
    explicit Lamp(QWidget* parent = nullptr);
    QColor colour() const { return colour_; }
    void setColour(const QColor& colour); // repaints only on a change
    QSize sizeHint() const override { return {17, 17}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_{Qt::white};
};

} // namespace korvel
