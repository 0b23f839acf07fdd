/*
 * Builds a small modal box completely in its constructor: icon, title, version, product code and
 * an OK button. The strings are read only during construction, whereas the view is kept by
 * reference for the beep on OK and so must outlive the box. Command1_Click is the single slot, and
 * it ends the dialog as accepted.
 */
#include "core/ui/SubDisp_About.h"

#include "core/program/ProgramVersion.h"
#include "core/Services.h"
#include "core/ui/ControlName.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace korvel {

SubDisp_About::SubDisp_About(const Strings& strings, View& view, QWidget* parent)
    : QDialog(parent), Image1(named<QLabel>(this, "Image1")), Label1(named<QLabel>(this, "Label1")),
      Label3(named<QLabel>(this, "Label3")), Label4(named<QLabel>(this, "Label4")),
      Label6(named<QLabel>(this, "Label6")), Command1(named<QPushButton>(this, "Command1")),
      view_(view)
{
    setObjectName(QStringLiteral("SubDisp_About"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(strings.text(256_sid));
    // An application without an icon of its own gets the style's computer icon, so the picture is
    // not left blank.
    const QIcon icon = QApplication::windowIcon().isNull()
                           ? QApplication::style()->standardIcon(QStyle::SP_ComputerIcon)
                           : QApplication::windowIcon();
    Image1->setPixmap(icon.pixmap(32, 32));
    Label1->setText(strings.text(1_sid));
    QFont title = Label1->font();
    title.setBold(true);
    Label1->setFont(title);
    Label3->setText(QStringLiteral("Version"));
    Label4->setText(ProgramVersion());
    Label6->setText(ProductCode);
    Command1->setText(QStringLiteral("OK"));
    // Enter presses OK, and so goes through Command1_Click and its beep.
    Command1->setDefault(true);
    Command1->setMinimumWidth(90);

    auto* text = new QGridLayout;
    // The title and the product code span both columns; otherwise a long title would widen column
    // 0 and push the version away from its label.
    text->addWidget(Label1, 0, 0, 1, 2);
    text->addWidget(Label3, 1, 0);
    text->addWidget(Label4, 1, 1);
    text->addWidget(Label6, 2, 0, 1, 2);
    text->setColumnStretch(1, 1);
    text->setHorizontalSpacing(12);

    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(text);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The box is held at the size its contents ask for and the user cannot resize it; a longer
    // text makes it grow by itself.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &SubDisp_About::Command1_Click);
}

void SubDisp_About::Command1_Click()
{
    // Only OK beeps: Escape or the title bar's close button rejects the dialog without coming
    // here.
    view_.beep();
    accept();
}

} // namespace korvel
