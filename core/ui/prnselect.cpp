/*
 * Lets the user pick or type a printer name and turns it into a position in the caller's list. The
 * result starts as the current position and is overwritten by the OK and Cancel handlers, so the
 * caller reads PrinterIndex() after exec() rather than the dialog's own result code.
 */
#include "core/ui/prnselect.h"

#include "core/program/PrintLayout.h"
#include "core/Services.h"
#include "core/ui/ControlName.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel {

prnselect::prnselect(const QStringList& printers, int current, const Strings& strings,
                     QWidget* parent)
    : QDialog(parent), Label1(named<QLabel>(this, "Label1")),
      prnName(named<QComboBox>(this, "prnName")), prnOK(named<QPushButton>(this, "prnOK")),
      prnCancel(named<QPushButton>(this, "prnCancel")), printers_(printers),
      printerIndex_(current)
{
    setObjectName(QStringLiteral("prnselect"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(strings.text(32_sid));
    Label1->setText(strings.text(35_sid));
    prnOK->setText(QStringLiteral("OK"));
    prnOK->setDefault(true);
    prnCancel->setText(strings.text(46_sid));
    // Otherwise Cancel would become the default button when focused and take the Enter key from
    // OK.
    prnCancel->setAutoDefault(false);

    prnName->setEditable(true);
    // A typed name is only looked up; without this, Enter would add it to the list.
    prnName->setInsertPolicy(QComboBox::NoInsert);
    prnName->setMinimumWidth(300);
    // The printer in use first, then every printer in the system's order.
    if (current >= 0 && current < printers.size())
        prnName->addItem(printers[current]);
    prnName->addItems(printers);
    prnName->setCurrentIndex(0);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(prnOK);
    buttons->addWidget(prnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(prnName);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(prnOK, &QPushButton::clicked, this, &prnselect::prnOK_Click);
    connect(prnCancel, &QPushButton::clicked, this, &prnselect::prnCancel_Click);
}

void prnselect::prnOK_Click()
{
    // Looked up by text because rows and positions differ: with printers A, B, C and current 1 the
    // rows are B, A, B, C, so row 3 is C at position 2.
    printerIndex_ = FindPrinterIndex(printers_, prnName->currentText());
    // Closes even when the name is unknown; WindowPrinter then sees NameNotFound and asks again.
    accept();
}

void prnselect::prnCancel_Click()
{
    printerIndex_ = Cancelled;
    reject();
}

// A dialog takes Escape as a close, which keeps the printer in use; here it
// is the keyboard's Cancel.
void prnselect::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        prnCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace korvel
