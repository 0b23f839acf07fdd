// The channel-name dialog: the 16 names of one unit at a time, edited in
// ChannelNameEdit and written to ChName.dat on OK, all 95 units. The boxes
// show the names as they were read; an edit that takes a name beyond 12 bytes
// in the ANSI code page replaces it by the Chname key's text at once.
#pragma once

#include "core/DataModel.h"
#include "core/ProgramFolder.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvel {

class ProgramFolder;
class SettingsStore;
class Strings;
class View;

inline constexpr int ChannelNameBytes = 12;

class SubDisp_Chname : public QDialog {
    Q_OBJECT
public:
    // `reread` is the main window's ReadChannelNameFile, run after a write.
    SubDisp_Chname(DataModel& model, const SettingsStore& settings, const Strings& strings,
                   const ProgramFolder& folder, View& view, std::function<void()> reread,
                   QWidget* parent = nullptr);

    // Opened from the menu: shows CurViewUnit's names.
    void Form_Load();

    QComboBox* Cmb_ChNo3;
    std::array<QLineEdit*, ChannelCount + 1> ChName1{}; // index 1..16
    QPushButton* Command1; // OK
    QPushButton* Command2; // Cancel

private:
    void Cmb_ChNo3_Click();
    void ChName1_Change(int ch);
    qsizetype byteCount(int ch, const QString& name) const;
    void setBox(int ch, const QString& text, qsizetype cursor);
    void resetBox(int ch);
    void Command1_Click();
    void storeBoxes(int unit);
    void showNames(const FixedArray<QString, Units, Channels>& names, int unit);

    DataModel& model_;
    const SettingsStore& settings_;
    const Strings& strings_;
    ProgramFolder folder_;
    View& view_;
    std::function<void()> reread_;
    int16_t NameDlgUnit = 0;
    int16_t NameDlgSkipSave = -1; // the first unit selection stores nothing
    bool settingBox_ = false;
    std::array<QString, ChannelCount + 1> shown_; // each box's text before its latest change

    QLabel* Lbl_No;
    std::array<QLabel*, 3> Label_channel{};
    std::array<QLabel*, ChannelCount + 1> Label1{};
};

} // namespace korvel
