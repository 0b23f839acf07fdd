// Page 4 of the main window, the logging display: the units to log, the
// cycle, "Continue to save data", the file name and the Start, Stop and
// Browse buttons. What the buttons do belongs to CSV logging.
#pragma once

#include "core/DataModel.h"
#include "core/Services.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace korvel {

class LoggingPage : public QWidget {
    Q_OBJECT
public:
    explicit LoggingPage(QWidget* parent = nullptr);
    void setCaptions(const Strings& strings);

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
