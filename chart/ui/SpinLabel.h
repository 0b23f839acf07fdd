// A bordered white number label bound to an up-down pair on its right edge:
// a click on an arrow moves the label's number by the increment within
// min..max, the label shows the new number, then changed() is emitted. The
// step starts from the number the label shows, so a label set by other
// means stays in step.
#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace korvel {

class SpinLabel : public QWidget {
    Q_OBJECT
public:
    SpinLabel(const char* labelName, const char* spinName, int min, int max, int increment,
              QWidget* parent = nullptr);

    QLabel* label() const { return label_; }
    QWidget* spin() const { return spin_; }
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }
    QString text() const;
    void setText(const QString& text);
    // One click on an arrow: +1 up, -1 down.
    void step(int direction);
    // Lets go of a held arrow: it steps no further until pressed again.
    void stopRepeat();

signals:
    void changed();
    void labelClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* label_;
    QWidget* spin_;
    QToolButton* up_;
    QToolButton* down_;
    int min_;
    int max_;
    int increment_;
};

} // namespace korvel
