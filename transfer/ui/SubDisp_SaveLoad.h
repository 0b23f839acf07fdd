// The channel set-value dialog: save one channel's setting items to a file,
// load a file into a channel, or move a channel's items to another channel
// of the same unit. SetValueTransfer does the work; the dialog shows and
// forwards.
#pragma once

#include "transfer/SetValueTransfer.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace korvel {

struct DataModel;
class Strings;

class SubDisp_SaveLoad : public QDialog, public SetValueDialogView {
    Q_OBJECT
public:
    SubDisp_SaveLoad(const DataModel& model, const Strings& strings, SetValueTransfer& transfer,
                     QWidget* parent = nullptr);

    // Captions, the unit list at the unit shown on the main window.
    void Form_Load();
    void Cmb_VKDNo3_Click();
    void Command1_Click(int index); // 0 move, 1 exit, 2 save, 3 load

    std::optional<QString> chooseSaveFile(const QString& folder) override;
    std::optional<QString> chooseOpenFile(const QString& folder) override;
    void showLoading(bool) override {}
    void showWritingChannel(const QString&) override {}

    QComboBox* Cmb_VKDNo3;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label3;
    std::array<QLabel*, 4> Label1{};
    std::array<QComboBox*, 2> SaveLoad_CHname{};
    std::array<QPushButton*, 4> Command1{};
    QLabel* Image1;

private:
    int unit() const;
    int channel(int list) const;

    const DataModel& model_;
    const Strings& strings_;
    SetValueTransfer& transfer_;
};

} // namespace korvel
