// The unit set-value dialog: save the setting items of every connected
// channel of a unit to one file, or load such a file into the unit, which
// writes the channels one after another before the click returns.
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

class SubDisp_AllSaveLoad : public QDialog, public SetValueDialogView {
    Q_OBJECT
public:
    SubDisp_AllSaveLoad(const DataModel& model, const Strings& strings, SetValueTransfer& transfer,
                        QWidget* parent = nullptr);

    void Form_Load();
    void Cmb_VKDNo4_Click();
    void Command1_Click(int index); // 0 save, 1 load, 2 exit

    std::optional<QString> chooseSaveFile(const QString& folder) override;
    std::optional<QString> chooseOpenFile(const QString& folder) override;
    // "Loading..." and the channel being written, painted at once: the load
    // writes without returning to the event loop.
    void showLoading(bool visible) override;
    void showWritingChannel(const QString& name) override;

    QComboBox* Cmb_VKDNo4;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    std::array<QLabel*, 2> Label1{};
    QLabel* Label2;
    std::array<QPushButton*, 3> Command1{};
    QLabel* Image1;

private:
    int unit() const;

    const DataModel& model_;
    const Strings& strings_;
    SetValueTransfer& transfer_;
};

} // namespace korvel
