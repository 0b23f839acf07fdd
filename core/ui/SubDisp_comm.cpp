/*
 * Lets the user pick port, speed, retries, time-out and demonstration mode as list positions and
 * hands them to SerialSettings. The constructor builds the controls and connects the buttons;
 * Form_Load must run before the dialog is shown, since it fills the lists and selects the stored
 * values. From there OK passes the positions on and accepts, while Shut down rejects and ends the
 * program. The frame's close button takes one of two paths, fixed at construction by frameClose_.
 */
#include "core/ui/SubDisp_comm.h"

#include "core/ui/ControlName.h"
#include "core/ui/FullSizeScrollArea.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace korvel {

// rows_ is still null while placement_ is being built. The lambda reads it when called, so it must
// not run before the scroll area exists further down.
SubDisp_comm::SubDisp_comm(SerialSettings& settings, const Strings& strings, View& view,
                           EndRoutine endAtOnce, FrameClose frameClose, QWidget* parent)
    : QDialog(parent), settings_(settings), strings_(strings), view_(view),
      endAtOnce_(std::move(endAtOnce)), frameClose_(frameClose),
      Label1(named<QLabel>(this, "Label1")), Combo_Port(named<QComboBox>(this, "Combo_Port")),
      Label2(named<QLabel>(this, "Label2")), Combo_Speed(named<QComboBox>(this, "Combo_Speed")),
      Lbl_bps(named<QLabel>(this, "Lbl_bps")), Label3(named<QLabel>(this, "Label3")),
      Combo_Retry(named<QComboBox>(this, "Combo_Retry")), Label4(named<QLabel>(this, "Label4")),
      Combo1(named<QComboBox>(this, "Combo1")), Lbl_msec(named<QLabel>(this, "Lbl_msec")),
      Chk_demo(named<QCheckBox>(this, "Chk_demo")),
      Command1(named<QPushButton>(this, "Command1")),
      Command3(named<QPushButton>(this, "Command3")),
      placement_(*this, [this](const QMargins& frame) { rows_->fitWindowOnScreen(frame); })
{
    setObjectName(QStringLiteral("SubDisp_comm"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Lbl_bps->setText(QStringLiteral("bps"));
    Lbl_msec->setText(QStringLiteral("msec"));
    Command1->setText(QStringLiteral("OK"));
    // Return confirms, as OK is what a user expects it to do.
    Command1->setDefault(true);
    // A button in a dialog is auto-default unless told otherwise, and Return would then press Shut
    // down whenever it has the focus.
    Command3->setAutoDefault(false);

    // The choices scroll on a screen too small for them; the buttons stay.
    auto* choices = new QWidget(this);
    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Combo_Port, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Combo_Speed, 1, 1);
    grid->addWidget(Lbl_bps, 1, 2);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Combo_Retry, 2, 1);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(Combo1, 3, 1);
    grid->addWidget(Lbl_msec, 3, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);

    auto* choiceLayout = new QVBoxLayout(choices);
    choiceLayout->setContentsMargins(0, 0, 0, 0);
    choiceLayout->addLayout(grid);
    choiceLayout->addWidget(Chk_demo);
    rows_ = new FullSizeScrollArea(choices, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rows_);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &SubDisp_comm::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &SubDisp_comm::Command3_Click);
}

void SubDisp_comm::Form_Load()
{
    setWindowTitle(strings_.text(252_sid));
    Label1->setText(strings_.text(253_sid));
    Label2->setText(strings_.text(254_sid));
    Label3->setText(strings_.text(37_sid));
    Label4->setText(strings_.text(49_sid));
    Chk_demo->setText(strings_.text(99_sid));
    Command3->setText(strings_.text(255_sid));

    Combo_Port->clear();
    Combo_Port->addItems(SerialSettings::portTexts());
    Combo_Speed->clear();
    Combo_Speed->addItems(SerialSettings::speedTexts());
    Combo_Retry->clear();
    Combo_Retry->addItems(SerialSettings::retryTexts());
    Combo1->clear();
    Combo1->addItems(SerialSettings::timeoutTexts());

    // load() comes before the positions are read from settings_, and the lists are filled before a
    // position is set, because an empty combo box cannot take a selection.
    settings_.load();
    Combo_Port->setCurrentIndex(settings_.portPosition());
    Combo_Speed->setCurrentIndex(settings_.speedPosition());
    Combo_Retry->setCurrentIndex(settings_.retryPosition());
    Combo1->setCurrentIndex(settings_.timeoutPosition());
    Chk_demo->setChecked(false);
}

void SubDisp_comm::Command1_Click()
{
    settings_.accept(Combo_Port->currentIndex(), Combo_Speed->currentIndex(),
                     Combo_Retry->currentIndex(), Combo1->currentIndex(), Chk_demo->isChecked());
    accept();
}

void SubDisp_comm::Command3_Click()
{
    // The announcement comes first and endAtOnce_ last, as nothing after that call runs in the
    // program. Where the routine does return, the dialog is already closed as rejected.
    AnnounceShutDown(view_, strings_);
    done(QDialog::Rejected);
    endAtOnce_(0);
}

void SubDisp_comm::closeEvent(QCloseEvent* event)
{
    if (frameClose_ == FrameClose::KeepLoaded) {
        // QDialog's handler rejects a visible dialog, so settings_.accept() is not reached.
        QDialog::closeEvent(event);
        return;
    }
    // The event is ignored because Command3_Click closes the dialog itself through done().
    event->ignore();
    Command3_Click();
}

void SubDisp_comm::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject on Escape. Other keys go on to it, so Return still presses the default
    // button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace korvel
