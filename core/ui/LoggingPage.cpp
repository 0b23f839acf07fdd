/*
 * Builds the logging page and puts its controls behind the LoggingControls interface, so that the
 * logging code reads and sets them by unit number or position. User actions go the other way:
 * forwardTo connects the boxes and buttons to handlers of a CsvLogging object. The page keeps no
 * state beyond what its widgets hold. Captions come from setCaptions, which also fills the cycle
 * list, so a cycle position can be set only after it.
 */
#include "core/ui/LoggingPage.h"

#include "core/logging/CsvLogging.h"
#include "core/settings/WindowSettings.h"
#include "core/ui/ControlName.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel {

namespace {
constexpr int UnitBoxColumns = 10;
}

LoggingPage::LoggingPage(QWidget* parent)
    : QWidget(parent), Frame_logging(named<QGroupBox>(this, "Frame_logging")),
      Lbl_Time(named<QLabel>(Frame_logging, "Lbl_Time")),
      Logging_time(named<QComboBox>(Frame_logging, "Logging_time")),
      Check2(named<QCheckBox>(Frame_logging, "Check2")),
      Lbl_File(named<QLabel>(Frame_logging, "Lbl_File")),
      Savename_text(named<QLabel>(Frame_logging, "Savename_text"))
{
    auto* units = new QGridLayout;
    for (int u = 0; u < UnitCount; ++u) {
        Chk_VKD[u] = named<QCheckBox>(Frame_logging, arrayName("Chk_VKD", u));
        Chk_VKD[u]->setText(QString::number(u));
        // Ten boxes to a row: unit 23 goes to row 2, column 3.
        units->addWidget(Chk_VKD[u], u / UnitBoxColumns, u % UnitBoxColumns);
    }
    // The boxes keep their width when most are hidden (few units configured).
    units->setColumnStretch(UnitBoxColumns, 1);
    // Start and Stop are children of the page, not of the frame, so disabling the frame leaves
    // Stop usable. Browse, made inside the frame, is disabled with it.
    Command1[0] = named<QPushButton>(this, arrayName("Command1", 0));
    Command1[1] = named<QPushButton>(this, arrayName("Command1", 1));
    Command1[2] = named<QPushButton>(Frame_logging, arrayName("Command1", 2));

    Savename_text->setFrameShape(QFrame::Panel);
    Savename_text->setFrameShadow(QFrame::Sunken);
    Savename_text->setMinimumWidth(400);
    // A long path breaks after its slashes instead of widening the window.
    Savename_text->setWordWrap(true);

    auto* cycle = new QHBoxLayout;
    cycle->addWidget(Lbl_Time);
    cycle->addWidget(Logging_time);
    cycle->addSpacing(24);
    cycle->addWidget(Check2);
    cycle->addStretch();

    auto* file = new QHBoxLayout;
    file->addWidget(Savename_text, 1);
    file->addWidget(Command1[2]);

    auto* inside = new QVBoxLayout(Frame_logging);
    inside->addLayout(units);
    inside->addLayout(cycle);
    inside->addWidget(Lbl_File);
    inside->addLayout(file);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1[0]);
    buttons->addWidget(Command1[1]);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame_logging);
    layout->addLayout(buttons);
    layout->addStretch();
}

void LoggingPage::setCaptions(const Strings& strings)
{
    Frame_logging->setTitle(strings.text(69_sid));
    Lbl_Time->setText(strings.text(552_sid));
    Lbl_File->setText(strings.text(553_sid));
    Check2->setText(strings.text(554_sid));
    Command1[0]->setText(strings.text(666_sid));
    Command1[1]->setText(strings.text(667_sid));
    Command1[2]->setText(strings.text(334_sid));
    // Clearing first lets the captions be set again without doubling the list. A position chosen
    // before the call is lost with the old entries.
    Logging_time->clear();
    for (int p = 0; p < LogCycleCount; ++p)
        Logging_time->addItem(strings.text(sidRun(753_sid, 764_sid, p)));
}

} // namespace korvel

namespace korvel {

// The handlers hold `logging` by reference, so it must outlive the page's use of them. Call this
// once: a second call would connect everything again and run each handler twice per click.
void LoggingPage::forwardTo(CsvLogging& logging)
{
    // The signal is toggled, not clicked, so a tick changed from code through setUnitBoxTicked or
    // setUnitBoxEnabled runs the handler too. Setting a box to the state it already has emits
    // nothing.
    for (int u = 0; u < UnitCount; ++u)
        connect(Chk_VKD[std::size_t(u)], &QCheckBox::toggled, this,
                [&logging, u] { logging.Chk_VKD_Click(u); });
    for (int i = 0; i < int(Command1.size()); ++i)
        connect(Command1[std::size_t(i)], &QPushButton::clicked, this,
                [&logging, i] { logging.Command1_Click(i); });
}

bool LoggingPage::unitBoxTicked(int unit) const
{
    // A unit out of range counts as not ticked. A hidden box still answers with its own state.
    return unit >= 0 && unit < UnitCount && Chk_VKD[std::size_t(unit)]->isChecked();
}

void LoggingPage::setUnitBoxTicked(int unit, bool ticked)
{
    if (unit >= 0 && unit < UnitCount)
        Chk_VKD[std::size_t(unit)]->setChecked(ticked);
}

void LoggingPage::setUnitBoxEnabled(int unit, bool enabled)
{
    if (unit < 0 || unit >= UnitCount)
        return;
    QCheckBox* box = Chk_VKD[std::size_t(unit)];
    box->setEnabled(enabled);
    // A disabled unit can't stay chosen for logging. If the box was ticked, this emits toggled and
    // so runs the click handler; enabling the box later doesn't bring the tick back.
    if (!enabled)
        box->setChecked(false);
}

void LoggingPage::hideUnitBoxesFrom(int firstUnit)
{
    // A negative start hides all boxes, and one of UnitCount or more hides none. Boxes below the
    // start are left as they are, so a later call with a higher number doesn't show any again.
    for (int u = qMax(0, firstUnit); u < UnitCount; ++u)
        Chk_VKD[std::size_t(u)]->hide();
}

int LoggingPage::cyclePosition() const
{
    // -1 when the list has no current entry, as before the captions are set.
    return Logging_time->currentIndex();
}

void LoggingPage::setCyclePosition(int position)
{
    Logging_time->setCurrentIndex(position);
}

bool LoggingPage::continueSave() const
{
    return Check2->isChecked();
}

QString LoggingPage::fileNameText() const
{
    return Savename_text->text();
}

void LoggingPage::setFileNameText(const QString& path)
{
    Savename_text->setText(path);
}

void LoggingPage::setStartControlsEnabled(bool enabled)
{
    Command1[0]->setEnabled(enabled);
    // Takes the unit boxes, cycle, continue box and Browse along. A box disabled by
    // setUnitBoxEnabled stays disabled when the frame is enabled again, since Qt keeps a child's
    // own setting.
    Frame_logging->setEnabled(enabled);
}

std::optional<QString> LoggingPage::chooseLogFile(const LogFileDialog& request)
{
    // An open dialog that takes a new name as well: with "Continue to save
    // data" the file is appended to, so no "replace?" question.
    QFileDialog dialog(window(), Lbl_File->text().trimmed(), request.initialFolder, request.filter);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectFile(request.proposedName);
    // Cancelling gives no value rather than an empty path. The chosen path is only returned: the
    // shown file name changes when the caller passes it to setFileNameText.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace korvel
