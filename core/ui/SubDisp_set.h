// The unit set-up dialog, the first dialog of the start: how many units are
// connected, and each unit's controller model and channel count. Its logic
// lives in UnitSetup; the dialog shows and forwards.
#pragma once

#include "core/setup/UnitSetup.h"
#include "core/ui/ScreenPlacement.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace korvel {

class FullSizeScrollArea;

class SubDisp_set : public QDialog {
    Q_OBJECT
public:
    // `endAtOnce(exitCode)` ends the program: 0 after "Shut down", 1 after a
    // missing file. In the program it does not return; tests pass a routine
    // that records the call.
    using EndRoutine = std::function<void(int exitCode)>;
    SubDisp_set(UnitSetup& setup, const Strings& strings, EndRoutine endAtOnce,
                QWidget* parent = nullptr);

    // The dialog's load: captions, model list, stored choices. False when the
    // model list is missing; the program has then been ended.
    bool load();

protected:
    // Closing through the window frame acts as "Shut down".
    void closeEvent(QCloseEvent* event) override;
    // Escape does not close the dialog; there is no Cancel.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildRows();
    void showRows(int maxUnitIndex);
    UnitChoices choices() const;
    void unitCountChanged(int position);
    void confirm();
    void shutDown();
    void endProgram(int exitCode);

    UnitSetup& setup_;
    const Strings& strings_;
    EndRoutine endAtOnce_;

    QLabel* label1_;
    QComboBox* cmbVkd_;
    FullSizeScrollArea* rows_ = nullptr;
    std::array<QLabel*, UnitCount> label2_{};
    std::array<QComboBox*, UnitCount> cmbSelect_{};
    std::array<QComboBox*, UnitCount> cmbNo_{};
    QPushButton* command1_;
    QPushButton* command3_;
    ScreenPlacement placement_;
};

} // namespace korvel
