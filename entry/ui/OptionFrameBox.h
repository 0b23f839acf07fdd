// One frame of option buttons of a selection dialog, built from its table
// entry (entry/OptionFrames.h): the buttons Name_0.. in columns, exactly
// one or none selected.
#pragma once

#include <QGroupBox>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace korvel {

struct OptionFrame;

class OptionFrameBox : public QGroupBox {
    Q_OBJECT
public:
    OptionFrameBox(const OptionFrame& frame, QWidget* parent = nullptr);

    // Selects option `index`, clearing the others; -1 clears them all.
    void select(int index);
    // The selected option, hidden buttons included, or -1.
    int selected() const;

    std::vector<QRadioButton*> options;

private:
    QButtonGroup* group_;
};

} // namespace korvel
