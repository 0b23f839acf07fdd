// The layout shared by the ten-key dialogs: two label lines (present value,
// range), the entry box row, then the pad. Rows grow with their captions,
// so nothing is clipped in either language.
#pragma once

#include <QString>

class QDialog;
class QGridLayout;
class QLabel;
class QWidget;

namespace korvel {

class TenKeyPad;

class EntryLayout {
public:
    explicit EntryLayout(QDialog* dialog);

    // A caption at the left of the next label line.
    QLabel* label(const char* name, const QString& text);
    // The value at the right of the current label line (sunken frame).
    QLabel* value(const char* name, const QString& text);
    // The entry row: one box, or any widget holding the boxes.
    void addBox(QWidget* box);
    // The pad under the entry row, Cancel captioned from the string table.
    TenKeyPad* addPad(const QString& cancelCaption);

private:
    QDialog* dialog_;
    QGridLayout* grid_;
    int row_ = 0;
};

} // namespace korvel
