// The pad of a ten-key dialog: digit keys Ten_key_0..9 in rows 7 8 9,
// 4 5 6, 1 2 3 and 0 +/- CE, with OK to the right of the middle rows and
// Cancel to the right of the last row. The clicks come out as signals; the
// dialog applies the key rules (entry/TenKeyEntry.h).
#pragma once

#include <QWidget>
#include <array>

class QPushButton;

namespace korvel {

class TenKeyPad : public QWidget {
    Q_OBJECT
public:
    explicit TenKeyPad(QWidget* parent = nullptr);
    // Cancel's caption from the string table.
    void setCancelCaption(const QString& text);
    // Tab order after `first`: the digits, +/-, OK, Cancel, CE last.
    void setTabOrderAfter(QWidget* first);

    std::array<QPushButton*, 10> Ten_key{};
    QPushButton* Command1; // +/-
    QPushButton* Command2; // CE
    QPushButton* Command3; // OK
    QPushButton* Command4; // Cancel

signals:
    void Ten_key_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
};

} // namespace korvel
