// Parts that the two set-value dialogs share: the unit list, the model box,
// the white bordered boxes and the dialogs' picture.
#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QWidget;

namespace korvel {

struct DataModel;

// Unit numbers "0" to MaxUnitIndex, list position = unit; CurViewUnit selected.
void FillUnitList(QComboBox* list, const DataModel& model);
// The first seven characters of the unit's model name.
QString ModelCaption(const DataModel& model, int unit);
// A white, bordered label that shows a value.
QLabel* MakeValueBox(QWidget* parent, const char* name);
// The dialogs' 32 x 32 picture.
QLabel* MakeDesignImage(QWidget* parent);

} // namespace korvel
