// The serial-settings dialog: port, speed, retries, time-out and the
// demonstration mode, shown at start and again while no unit answers. Its
// logic lives in SerialSettings; the dialog shows and forwards.
#pragma once

#include "core/settings/SerialSettings.h"
#include "core/Services.h"
#include "core/ui/ScreenPlacement.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace korvel {

class FullSizeScrollArea;

class SubDisp_comm : public QDialog {
    Q_OBJECT
public:
    // What closing the dialog through its frame does: before the main window
    // exists it is "Shut down"; later the settings loaded stay in force and
    // nothing is written.
    enum class FrameClose { ShutDown, KeepLoaded };
    // `endAtOnce(exitCode)` ends the program; in the program it does not return.
    using EndRoutine = std::function<void(int exitCode)>;

    SubDisp_comm(SerialSettings& settings, const Strings& strings, View& view,
                 EndRoutine endAtOnce, FrameClose frameClose, QWidget* parent = nullptr);

    // The dialog's load: captions, lists, the stored settings put in force
    // and selected, the demonstration box clear.
    void Form_Load();

    void Command1_Click(); // OK
    void Command3_Click(); // Shut down

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape does not close the dialog; there is no Cancel.
    void keyPressEvent(QKeyEvent* event) override;

private:
    SerialSettings& settings_;
    const Strings& strings_;
    View& view_;
    EndRoutine endAtOnce_;
    FrameClose frameClose_;

    QLabel* Label1;
    QComboBox* Combo_Port;
    QLabel* Label2;
    QComboBox* Combo_Speed;
    QLabel* Lbl_bps;
    QLabel* Label3;
    QComboBox* Combo_Retry;
    QLabel* Label4;
    QComboBox* Combo1;
    QLabel* Lbl_msec;
    QCheckBox* Chk_demo;
    QPushButton* Command1;
    QPushButton* Command3;
    FullSizeScrollArea* rows_ = nullptr;
    ScreenPlacement placement_;
};

} // namespace korvel
