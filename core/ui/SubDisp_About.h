// The About box: the program's title, its version from the build and the
// product code.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace korvel {

class Strings;
class View;

class SubDisp_About : public QDialog {
    Q_OBJECT
public:
    SubDisp_About(const Strings& strings, View& view, QWidget* parent = nullptr);

    void Command1_Click(); // OK: beeps and closes

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label6;
    QPushButton* Command1;

private:
    View& view_;
};

} // namespace korvel
