/*
 * Builds a group box of radio buttons from a table entry and lets a dialog set and read the choice
 * by number. The button group's ids equal the positions in `options`, so select() and selected()
 * use the same index.
 */
#include "entry/ui/OptionFrameBox.h"

#include "core/ui/ControlName.h"
#include "entry/OptionFrames.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace korvel {

OptionFrameBox::OptionFrameBox(const OptionFrame& frame, QWidget* parent)
    : QGroupBox(parent), group_(new QButtonGroup(this))
{
    setObjectName(frame.frameName);
    setTitle(frame.caption);
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(16);
    const QByteArray arrayBase = frame.optionName.toLatin1();
    for (int i = 0; i < frame.options.size(); ++i) {
        auto* b = named<QRadioButton>(this, arrayName(arrayBase.constData(), i));
        b->setText(frame.options[i]);
        b->setVisible(frame.visible[i]);
        group_->addButton(b, i);
        // Fills column by column: with 3 rows, option 4 lands in row 1, column 1. `rows` must not
        // be 0.
        grid->addWidget(b, i % frame.rows, i / frame.rows);
        options.push_back(b);
    }
    grid->setRowStretch(frame.rows, 1);
}

void OptionFrameBox::select(int index)
{
    if (index >= 0 && index < static_cast<int>(options.size())) {
        options[index]->setChecked(true);
        return;
    }
    // A group that must keep one button checked lets go only this way.
    group_->setExclusive(false);
    for (QRadioButton* b : options)
        b->setChecked(false);
    // Exclusive again, so that the next click clears the previous choice.
    group_->setExclusive(true);
}

int OptionFrameBox::selected() const
{
    return group_->checkedId();
}

} // namespace korvel
