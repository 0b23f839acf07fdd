// A holder of one widget that keeps the widget's layout work to itself.
//
// A new text in a label asks every layout above it to run again, up to the
// main window, and each of them lays out its widgets anew, once per poll step
// on a page of changing values. Behind a gate that request stops: the gate
// passes it on only when its widget's size hints really changed, so a value
// box whose new text fits costs the repaint of its own pixels and nothing
// more. The widget always fills the gate, and the gate is shown and hidden
// with it, so a layout sees the pair as it saw the widget alone.
#pragma once

#include <QSize>
#include <QWidget>

namespace korvel {

class LayoutGate : public QWidget {
public:
    // Takes `inner` as its child; the gate takes the inner widget's size policy.
    explicit LayoutGate(QWidget* inner, QWidget* parent = nullptr);

    QWidget* inner() const { return inner_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Passes a change of the inner widget's hints up to the layouts above.
    void passHintChanges();

    QWidget* inner_;
    QSize hint_;
    QSize minimumHint_;
};

} // namespace korvel
