// The alarm-colour dialog: a colour for each of alarms 1 to 4, chosen in the
// colour picker and shown on its swatch; OK makes them the alarm colours and
// stores them ("Alm1color" .. "Alm4color").
#pragma once

#include <QColor>
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace korvel {

struct DataModel;
class SettingsStore;
class Strings;
class View;

class SubDisp_Alarm : public QDialog {
    Q_OBJECT
public:
    // The colour picker: the chosen colour, or nothing when cancelled.
    using ColourPicker = std::function<std::optional<QColor>(const QColor& start, QWidget* parent)>;
    SubDisp_Alarm(DataModel& model, SettingsStore& settings, const Strings& strings, View& view,
                  QWidget* parent = nullptr);
    // Tests choose colours without the platform's picker.
    void setColourPicker(ColourPicker picker) { picker_ = std::move(picker); }

    // Captions, and the swatches from the stored colours.
    void Form_Load();
    QColor swatch(int index) const;

    std::array<QPushButton*, 4> Cmd_Alm{};
    std::array<QLabel*, 4> Lbl_alm{};
    QPushButton* Cmd_Def;
    QPushButton* Cmd_OK;
    QPushButton* Cmd_End;

private:
    void Cmd_Alm_Click(int index);
    void Cmd_Def_Click();
    void Cmd_OK_Click();
    void setSwatch(int index, const QColor& colour);
    int32_t& alarmColour(int index);

    DataModel& model_;
    SettingsStore& settings_;
    const Strings& strings_;
    View& view_;
    ColourPicker picker_;
};

} // namespace korvel
