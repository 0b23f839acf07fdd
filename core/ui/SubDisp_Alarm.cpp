/*
 * Lets the user edit four alarm colours on swatches before they take effect. Form_Load must run
 * before the dialog is shown, as the constructor sets neither captions nor colours. Picking a
 * colour or restoring the defaults changes only the swatches; OK copies them to the model and then
 * to the settings, and cancelling drops them.
 */
#include "core/ui/SubDisp_Alarm.h"

#include "core/DataModel.h"
#include "core/Services.h"
#include "core/settings/SettingNumber.h"
#include "core/settings/SettingsKeys.h"
#include "core/settings/WindowSettings.h"
#include "core/ui/ColorValue.h"
#include "core/ui/ControlName.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel {

namespace {

constexpr int32_t DefaultAlarmColour = 255; // red

std::optional<QColor> platformPicker(const QColor& start, QWidget* parent)
{
    // Full custom-colour panel, starting from the given colour.
    const QColor chosen = QColorDialog::getColor(start, parent);
    // Qt returns an invalid colour when the user cancels; it becomes an empty result, so the
    // swatch is left alone.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

} // namespace

// The model, settings, strings and view are held by reference and must outlive the dialog.
SubDisp_Alarm::SubDisp_Alarm(DataModel& model, SettingsStore& settings, const Strings& strings,
                             View& view, QWidget* parent)
    : QDialog(parent), Cmd_Def(named<QPushButton>(this, "Cmd_Def")),
      Cmd_OK(named<QPushButton>(this, "Cmd_OK")), Cmd_End(named<QPushButton>(this, "Cmd_End")),
      model_(model), settings_(settings), strings_(strings), view_(view), picker_(platformPicker)
{
    setObjectName(QStringLiteral("SubDisp_Alarm"));
    setModal(true);
    auto* rows = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        const auto n = std::size_t(i);
        Cmd_Alm[n] = named<QPushButton>(this, arrayName("Cmd_Alm", i));
        Lbl_alm[n] = named<QLabel>(this, arrayName("Lbl_alm", i));
        Lbl_alm[n]->setFrameShape(QFrame::Box);
        // A label does not normally paint its own background; without this the palette colour set
        // by setSwatch would not show.
        Lbl_alm[n]->setAutoFillBackground(true);
        Lbl_alm[n]->setMinimumSize(60, 24);
        rows->addWidget(Cmd_Alm[n], i, 0);
        rows->addWidget(Lbl_alm[n], i, 1);
        // The index is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(Cmd_Alm[n], &QPushButton::clicked, this, [this, i] { Cmd_Alm_Click(i); });
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Cmd_Def);
    buttons->addStretch();
    buttons->addWidget(Cmd_OK);
    buttons->addWidget(Cmd_End);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(buttons);

    connect(Cmd_Def, &QPushButton::clicked, this, [this] { Cmd_Def_Click(); });
    connect(Cmd_OK, &QPushButton::clicked, this, [this] { Cmd_OK_Click(); });
    // Cancel goes straight to reject, so neither the model nor the settings are written.
    connect(Cmd_End, &QPushButton::clicked, this, &QDialog::reject);
}

void SubDisp_Alarm::Form_Load()
{
    setWindowTitle(strings_.text(40_sid));
    constexpr std::array<int, 4> captions = {41_sid, 42_sid, 53_sid, 54_sid};
    for (int i = 0; i < 4; ++i)
        Cmd_Alm[std::size_t(i)]->setText(strings_.text(captions[std::size_t(i)]));
    Cmd_Def->setText(strings_.text(44_sid));
    Cmd_OK->setText(QStringLiteral("OK"));
    Cmd_End->setText(strings_.text(46_sid));
    for (int i = 0; i < 4; ++i) {
        // Indexes run from 0 to 3 but the keys from 1 to 4: index 0 reads the key of alarm 1. The
        // bounds 0 to 0xFFFFFF span 24 bits.
        const int32_t stored = SettingNumber(settings_, alarmColorKey(i + 1), DefaultAlarmColour, 0, 0xFFFFFF);
        setSwatch(i, colorFromValue(stored));
        // Loading already writes the model, so it holds the loaded colours even if the dialog is
        // then cancelled.
        alarmColour(i) = valueFromColor(swatch(i));
    }
}

QColor SubDisp_Alarm::swatch(int index) const
{
    return Lbl_alm[std::size_t(index)]->palette().color(QPalette::Window);
}

// The label's palette is the only place where an unconfirmed colour is kept; swatch() reads the
// same Window role back, so the two must go on using one role.
void SubDisp_Alarm::setSwatch(int index, const QColor& colour)
{
    QLabel* label = Lbl_alm[std::size_t(index)];
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    label->setPalette(p);
}

// Returns a reference so that callers can assign through it. The index must be 0 to 3; the last
// case takes whatever is not 0, 1 or 2.
int32_t& SubDisp_Alarm::alarmColour(int index)
{
    switch (index) {
    case 0: return model_.AlarmColor1;
    case 1: return model_.AlarmColor2;
    case 2: return model_.AlarmColor3;
    default: return model_.AlarmColor4;
    }
}

void SubDisp_Alarm::Cmd_Alm_Click(int index)
{
    // The picker starts from the alarm's colour, not from the swatch.
    const std::optional<QColor> chosen = picker_(colorFromValue(alarmColour(index)), this);
    // An injected picker may hand back an invalid colour, which is treated like a cancel.
    if (chosen && chosen->isValid())
        setSwatch(index, *chosen);
}

void SubDisp_Alarm::Cmd_Def_Click()
{
    // Any answer but OK leaves the swatches as they are. After OK the defaults still wait for the
    // dialog's own OK to reach the model.
    if (view_.messageBox(strings_.text(45_sid), View::Buttons::OkCancel, View::Icon::Question,
                         strings_.text(40_sid)) != View::Answer::Ok)
        return;
    for (int i = 0; i < 4; ++i)
        setSwatch(i, colorFromValue(DefaultAlarmColour));
}

void SubDisp_Alarm::Cmd_OK_Click()
{
    for (int i = 0; i < 4; ++i)
        alarmColour(i) = valueFromColor(swatch(i));
    // Stored as decimal text, the form of a plain number: a value of 255 is written as "255".
    // Index 3 goes under the key of alarm 4.
    for (int i = 0; i < 4; ++i)
        settings_.set(SettingsSection, alarmColorKey(i + 1), QString::number(valueFromColor(swatch(i))));
    accept();
}

} // namespace korvel
