// Page 4 of the main window, the logging display: the units to log, the
// cycle, "Continue to save data", the file name and the Start, Stop and
// Browse buttons. It shows and forwards: what the boxes and buttons do
// belongs to CSV logging.
#pragma once

#include "core/DataModel.h"
#include "core/logging/LoggingControls.h"
#include "core/Services.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace korvel {

class CsvLogging;

class LoggingPage : public QWidget, public LoggingControls {
    Q_OBJECT
public:
    explicit LoggingPage(QWidget* parent = nullptr);
    void setCaptions(const Strings& strings);
    // The unit boxes and the buttons run their handlers in `logging`.
    void forwardTo(CsvLogging& logging);

    // LoggingControls
    bool unitBoxTicked(int unit) const override;
    void setUnitBoxTicked(int unit, bool ticked) override;
    void setUnitBoxEnabled(int unit, bool enabled) override;
    void hideUnitBoxesFrom(int firstUnit) override;
    int cyclePosition() const override;
    void setCyclePosition(int position) override;
    bool continueSave() const override;
    QString fileNameText() const override;
    void setFileNameText(const QString& path) override;
    void setStartControlsEnabled(bool enabled) override;
    std::optional<QString> chooseLogFile(const LogFileDialog& dialog) override;

    QGroupBox* Frame_logging;
    std::array<QCheckBox*, UnitCount> Chk_VKD{}; // captioned "0" .. "94"
    QLabel* Lbl_Time;
    QComboBox* Logging_time;
    QCheckBox* Check2;
    QLabel* Lbl_File;
    QLabel* Savename_text;
    std::array<QPushButton*, 3> Command1{}; // Start, Stop, Browse
};

} // namespace korvel
