// The logging controls of the main window as CSV logging sees them: the unit
// boxes Chk_VKD, the cycle list Logging_time, "Continue to save data"
// (Check2), the file name label Savename_text, the Start button with the
// frame Frame_logging, and the file dialog. The logging page implements it;
// tests fake it.
#pragma once

#include <QString>

#include <optional>

namespace korvel {

// What the file dialog of Start and Browse is opened with.
struct LogFileDialog {
    QString proposedName;  // path of the file proposed
    QString initialFolder; // ends with '/'
    QString defaultSuffix; // "csv"
    QString filter;        // "*.csv"
};

class LoggingControls {
public:
    virtual ~LoggingControls() = default;

    virtual bool unitBoxTicked(int unit) const = 0;
    // Changing a box runs the unit-tick handler, as a click does.
    virtual void setUnitBoxTicked(int unit, bool ticked) = 0;
    // A disabled box is unticked too.
    virtual void setUnitBoxEnabled(int unit, bool enabled) = 0;
    // The boxes of units firstUnit..94 are hidden.
    virtual void hideUnitBoxesFrom(int firstUnit) = 0;

    // Position selected in Logging_time; -1 when none is selected.
    virtual int cyclePosition() const = 0;
    virtual void setCyclePosition(int position) = 0;

    virtual bool continueSave() const = 0; // Check2 ticked

    virtual QString fileNameText() const = 0; // Savename_text
    virtual void setFileNameText(const QString& path) = 0;

    // Command1(0) and Frame_logging together.
    virtual void setStartControlsEnabled(bool enabled) = 0;

    // The chosen path, or nothing when the dialog was cancelled.
    virtual std::optional<QString> chooseLogFile(const LogFileDialog& dialog) = 0;
};

} // namespace korvel
