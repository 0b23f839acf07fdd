// Alarm history and alarm check stand-ins that record their calls.
#pragma once

#include "core/AlarmCheck.h"
#include "core/DataModel.h"
#include "core/HistoryWriter.h"

#include <QString>
#include <functional>
#include <vector>

namespace korvel::test {

struct HistoryLine {
    QString kind;
    int unit;
    int ch;
    int state;
    bool operator==(const HistoryLine&) const = default;
};

class RecordingHistory : public HistoryWriter {
public:
    void History_Write(const QString& kind, int16_t unit, int16_t ch, int16_t state) override
    {
        lines.push_back({kind, unit, ch, state});
        if (onLine)
            onLine();
    }
    std::vector<HistoryLine> lines;
    // Runs inside each line, where the real history may raise a box (a line
    // it cannot write) and so let the window's timers fire.
    std::function<void()> onLine;
};

// Records each check with the status word it found.
class RecordingAlarms : public AlarmCheck {
public:
    explicit RecordingAlarms(const DataModel& model) : model_(model) {}
    struct Check {
        int unit;
        int ch;
        int16_t status;
        bool operator==(const Check&) const = default;
    };
    void AlarmChk(int16_t unit, int16_t ch) override { checks.push_back({unit, ch, model_.Status85(unit, ch)}); }
    std::vector<Check> checks;

private:
    const DataModel& model_;
};

} // namespace korvel::test

#include <ostream>

namespace korvel::test {

inline void PrintTo(const HistoryLine& l, std::ostream* os)
{
    *os << "{\"" << l.kind.toStdString() << "\", u" << l.unit << ", ch" << l.ch << ", " << l.state << "}";
}

inline void PrintTo(const RecordingAlarms::Check& c, std::ostream* os)
{
    *os << "{u" << c.unit << ", ch" << c.ch << ", status " << c.status << "}";
}

} // namespace korvel::test
