// The layout shared by the selection dialogs: the option frames stacked in
// one place (hidden until the dialog shows the item's), OK and Cancel below.
// The dialog takes the size of the frame in view.
#pragma once

#include <QString>

class QDialog;
class QGridLayout;
class QPushButton;

namespace korvel {

struct OptionFrame;
class OptionFrameBox;

class SelectLayout {
public:
    explicit SelectLayout(QDialog* dialog);
    // A frame, hidden, in the common place.
    OptionFrameBox* addFrame(const OptionFrame& frame);
    // OK (returned) and Cancel (into *cancel) under the frames.
    QPushButton* addButtons(const QString& cancelCaption, QPushButton** cancel);

private:
    QDialog* dialog_;
    QGridLayout* grid_;
};

} // namespace korvel
