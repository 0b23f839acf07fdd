// Records what the setting entry asked of the window, in order.
#pragma once

#include "entry/EntryDialogs.h"

#include <QString>
#include <QStringList>

namespace korvel::test {

class RecordingDialogs : public EntryDialogs {
public:
    void showNumericEntry() override { log << QStringLiteral("numeric"); }
    void showOptionSelection() override { log << QStringLiteral("option"); }
    void showUnitOption(int unit) override { log << QStringLiteral("unitOption %1").arg(unit); }
    void showTimeOfDay(int unit) override { log << QStringLiteral("time %1").arg(unit); }
    void focusTabs() override { log << QStringLiteral("focus"); }

    QStringList log;
};

} // namespace korvel::test
