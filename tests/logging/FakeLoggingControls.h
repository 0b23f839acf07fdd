// The logging page as a test sees it: ticks, the boxes enabled and hidden,
// cycle, Check2, the file name, the enabled state and scripted file-dialog
// answers.
#pragma once

#include "core/logging/CsvLogging.h"
#include "core/DataModel.h"
#include "core/logging/LoggingControls.h"

#include <QList>
#include <array>
#include <optional>

namespace korvel::test {

class FakeLoggingControls : public LoggingControls {
public:
    bool unitBoxTicked(int unit) const override { return ticked[std::size_t(unit)]; }
    // As on the page: a change runs the unit-tick handler.
    void setUnitBoxTicked(int unit, bool on) override
    {
        if (ticked[std::size_t(unit)] == on)
            return;
        ticked[std::size_t(unit)] = on;
        if (logging)
            logging->Chk_VKD_Click(unit);
    }
    void setUnitBoxEnabled(int unit, bool on) override
    {
        boxEnabled[std::size_t(unit)] = on;
        if (!on)
            setUnitBoxTicked(unit, false);
    }
    void hideUnitBoxesFrom(int firstUnit) override { hiddenFrom = firstUnit; }
    int cyclePosition() const override { return position; }
    void setCyclePosition(int p) override { position = p; }
    bool continueSave() const override { return append; }
    QString fileNameText() const override { return name; }
    void setFileNameText(const QString& path) override { name = path; }
    void setStartControlsEnabled(bool on) override { enabled = on; }
    std::optional<QString> chooseLogFile(const LogFileDialog& dialog) override
    {
        dialogs.append(dialog);
        return dialogScript.isEmpty() ? dialogAnswer : dialogScript.takeFirst();
    }

    CsvLogging* logging = nullptr;
    std::array<bool, UnitCount> ticked{};
    std::array<bool, UnitCount> boxEnabled = [] {
        std::array<bool, UnitCount> all{};
        all.fill(true);
        return all;
    }();
    int hiddenFrom = -1; // boxes of units from here on hidden
    int position = 0;
    bool append = true;
    QString name;
    bool enabled = true;
    QList<LogFileDialog> dialogs;
    std::optional<QString> dialogAnswer; // nothing: the dialog is cancelled
    QList<std::optional<QString>> dialogScript; // answers given first, one per dialog
};

} // namespace korvel::test
