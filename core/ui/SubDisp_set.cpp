/*
 * Asks for the number of units and, for each unit, a model and a channel count, all exchanged with
 * UnitSetup as zero-based list positions. The constructor creates a row of controls for every
 * possible unit; load() then fills the lists, selects the stored choices and starts listening to
 * the unit count. A new count reports the choices to UnitSetup and shows or hides rows without
 * clearing them. OK lets UnitSetup decide between accepting and ending the program, and the other
 * ways out run through endProgram.
 */
#include "core/ui/SubDisp_set.h"

#include "core/ui/FullSizeScrollArea.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

namespace korvel {

namespace {

constexpr int RowsPerColumn = 20;

// Joins name and index with an underscore: "Cmb_No" and 5 give "Cmb_No_5".
QString indexedName(const char* name, int index)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

} // namespace

SubDisp_set::SubDisp_set(UnitSetup& setup, const Strings& strings,
                         EndRoutine endAtOnce, QWidget* parent)
    : QDialog(parent), setup_(setup), strings_(strings), endAtOnce_(std::move(endAtOnce)),
      label1_(new QLabel(this)), cmbVkd_(new QComboBox(this)),
      command1_(new QPushButton(QStringLiteral("OK"), this)), command3_(new QPushButton(this)),
      placement_(*this, [this](const QMargins& frame) { rows_->fitWindowOnScreen(frame); })
{
    setObjectName(QStringLiteral("SubDisp_set"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    label1_->setObjectName(QStringLiteral("Label1"));
    cmbVkd_->setObjectName(QStringLiteral("Cmb_VKD"));
    command1_->setObjectName(QStringLiteral("Command1"));
    command3_->setObjectName(QStringLiteral("Command3"));
    // Return confirms, as in the serial-settings dialog.
    command1_->setDefault(true);
    command3_->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(label1_);
    top->addWidget(cmbVkd_);
    top->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command1_);
    buttons->addWidget(command3_);

    auto* rows = new QWidget(this);
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < UnitCount; ++i) {
        label2_[i] = new QLabel(QStringLiteral("%1").arg(i, 2), rows);
        label2_[i]->setObjectName(indexedName("Label2", i));
        label2_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cmbSelect_[i] = new QComboBox(rows);
        cmbSelect_[i]->setObjectName(indexedName("Cmb_Select", i));
        cmbNo_[i] = new QComboBox(rows);
        cmbNo_[i]->setObjectName(indexedName("Cmb_No", i));
        // Hidden rows keep their place, so that the dialog keeps its size.
        for (QWidget* w : {static_cast<QWidget*>(label2_[i]), static_cast<QWidget*>(cmbSelect_[i]),
                           static_cast<QWidget*>(cmbNo_[i])}) {
            QSizePolicy policy = w->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            w->setSizePolicy(policy);
        }
        // Units 0..19 in the first column, 20..39 in the second, and so on.
        const int row = i % RowsPerColumn;
        // Each block takes three grid columns: number, model, channel count. Unit 25 has row 25 %
        // 20 = 5 and column 3 * (25 / 20) = 3, so its controls stand in columns 3, 4 and 5.
        const int column = 3 * (i / RowsPerColumn);
        grid->addWidget(label2_[i], row, column);
        grid->addWidget(cmbSelect_[i], row, column + 1);
        grid->addWidget(cmbNo_[i], row, column + 2);
    }
    // The empty row below the last unit row takes the spare height, so the rows stay close
    // together at the top.
    grid->setRowStretch(RowsPerColumn, 1);
    // On a screen too small for all rows they scroll, between the unit
    // count and the buttons, which stay on the screen.
    rows_ = new FullSizeScrollArea(rows, this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(rows_, 1);
    layout->addLayout(buttons);

    connect(command1_, &QPushButton::clicked, this, &SubDisp_set::confirm);
    connect(command3_, &QPushButton::clicked, this, &SubDisp_set::shutDown);
}

bool SubDisp_set::load()
{
    setWindowTitle(strings_.text(257_sid));
    label1_->setText(strings_.text(38_sid));
    command3_->setText(strings_.text(255_sid));

    // The return after endProgram matters where endAtOnce_ comes back: the rows must not be built
    // without a model list.
    if (!setup_.loadModelList()) {
        endProgram(1);
        return false;
    }
    buildRows();

    // Needs the lists from buildRows. A stored position outside its list leaves the box without a
    // selection, which unitCountChanged below turns into the first entry.
    const UnitChoices stored = setup_.storedChoices();
    for (int i = 0; i < UnitCount; ++i) {
        cmbSelect_[i]->setCurrentIndex(stored[i].modelType);
        cmbNo_[i]->setCurrentIndex(stored[i].chCountM1);
    }
    const int maxUnitIndex = setup_.storedMaxUnitIndex();
    {
        const QSignalBlocker block(cmbVkd_);
        cmbVkd_->setCurrentIndex(maxUnitIndex);
    }
    // Called directly because the signal was blocked, and because a stored position 0 is already
    // selected after buildRows and would signal no change.
    unitCountChanged(maxUnitIndex);
    connect(cmbVkd_, &QComboBox::currentIndexChanged, this, &SubDisp_set::unitCountChanged);
    return true;
}

void SubDisp_set::buildRows()
{
    // The first item added to an empty combo box becomes current and would signal a count change
    // while the rows are half filled.
    const QSignalBlocker block(cmbVkd_);
    cmbVkd_->clear();
    for (int i = 0; i < UnitCount; ++i) {
        // The text is one more than the position: position 4 reads "5" and stands for units 0 to
        // 4. The channel counts below work the same way, hence chCountM1.
        cmbVkd_->addItem(QString::number(i + 1));
        cmbNo_[i]->clear();
        for (int n = 1; n <= ChannelCount; ++n)
            cmbNo_[i]->addItem(QString::number(n));
        cmbSelect_[i]->clear();
        cmbSelect_[i]->addItems(setup_.modelNames());
    }
}

void SubDisp_set::showRows(int maxUnitIndex)
{
    for (int i = 0; i < UnitCount; ++i) {
        const bool shown = i <= maxUnitIndex;
        label2_[i]->setVisible(shown);
        cmbSelect_[i]->setVisible(shown);
        cmbNo_[i]->setVisible(shown);
    }
}

// Reads hidden rows too, so units beyond the chosen count keep their selections. A box without a
// selection gives -1.
UnitChoices SubDisp_set::choices() const
{
    UnitChoices c;
    for (int i = 0; i < UnitCount; ++i) {
        c[i].modelType = cmbSelect_[i]->currentIndex();
        c[i].chCountM1 = cmbNo_[i]->currentIndex();
    }
    return c;
}

void SubDisp_set::unitCountChanged(int position)
{
    // A list without a selection takes its first entry.
    for (int i = 0; i < UnitCount; ++i) {
        if (cmbSelect_[i]->currentIndex() < 0 && cmbSelect_[i]->count() > 0)
            cmbSelect_[i]->setCurrentIndex(0);
        if (cmbNo_[i]->currentIndex() < 0)
            cmbNo_[i]->setCurrentIndex(0);
    }
    // Runs after the loop above so that UnitSetup receives the filled-in defaults instead of -1.
    setup_.changeUnitCount(position, choices());
    showRows(position);
}

void SubDisp_set::confirm()
{
    // A false result from UnitSetup is treated like a missing model list: the program ends with
    // exit code 1.
    if (setup_.confirm(cmbVkd_->currentIndex(), choices()))
        accept();
    else
        endProgram(1);
}

void SubDisp_set::shutDown()
{
    setup_.announceShutDown();
    endProgram(0);
}

void SubDisp_set::endProgram(int exitCode)
{
    // Closes the dialog before endAtOnce_, which does not return in the program.
    done(QDialog::Rejected);
    endAtOnce_(exitCode);
}

void SubDisp_set::closeEvent(QCloseEvent* event)
{
    // shutDown() closes the dialog through done(), so the frame's own close is refused.
    event->ignore();
    shutDown();
}

void SubDisp_set::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace korvel
