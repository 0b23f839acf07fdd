// The printer dialog: the printers of the system, and a PDF file, in an
// editable list. OK takes the printer whose name was chosen or typed (-1 when
// none has that name), Cancel and Escape give -2, closing by the frame keeps
// the current printer.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

namespace korvel {

class Strings;

class prnselect : public QDialog {
    Q_OBJECT
public:
    static constexpr int NameNotFound = -1;
    static constexpr int Cancelled = -2;

    // `printers`: the names to choose from, in order; `current`: the
    // position of the printer in use.
    prnselect(const QStringList& printers, int current, const Strings& strings,
              QWidget* parent = nullptr);

    int PrinterIndex() const { return printerIndex_; }

    void prnOK_Click();
    void prnCancel_Click();

    QLabel* Label1;
    QComboBox* prnName;
    QPushButton* prnOK;
    QPushButton* prnCancel;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringList printers_;
    int printerIndex_;
};

} // namespace korvel
