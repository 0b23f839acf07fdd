// A plant of five units of 16 channels, one of each model of the shipped
// model list, with values on every channel: what the page tests and the
// page screenshots show.
#pragma once

#include "core/DataModel.h"
#include "core/setup/ModelFiles.h"
#include "core/ProgramFolder.h"
#include "core/Services.h"

#include <vector>

namespace korvel::test {

inline void fillPlant(DataModel& m, const ProgramFolder& folder, const Strings& strings)
{
    const QStringList models = ReadModelList(folder, strings.language()).lines;
    m.MaxUnitIndex = 4;
    for (int u = 0; u <= 4; ++u) {
        m.ModelType(u) = int16_t(u);
        m.ModelName(u) = models.value(u);
        m.ChCountM1(u) = 15;
        m.UnitPresent(u) = -1;
        ReadModelFile(m, u, folder, m.ModelName(u), strings.language(), ModelHalfFor(strings));
        m.PV(u, 0) = 457;
        m.Param(u, 0, 1) = 1;
        m.Param(u, 0, 5) = 1;
        m.Param(u, 0, 6) = 510;
        m.Param(u, 0, 7) = 1050;
        m.Param(u, 0, 8) = 3;
        for (int ch = 1; ch <= 16; ++ch) {
            m.ChEnabled(u, ch) = -1;
            m.PV(u, ch) = int16_t(2000 + 37 * ch);
            m.PvReceived(u, ch) = -1;
            m.MV1(u, ch) = int16_t(10 * ch);
            m.MV2(u, ch) = int16_t(5 * ch);
            m.Param(u, ch, 1) = int16_t(2500 + ch);
            m.Param(u, ch, 4) = 30;
            m.Param(u, ch, 68) = int16_t(ch % 3 == 0 ? 16 : 1);
            m.CT1_T2(u, ch) = 123;
            m.CT1_T4(u, ch) = 45;
            for (int k = 0; k < OptionFlagCount; ++k)
                m.OptionFlag(u, ch, k) = QStringLiteral("1");
        }
        m.Status85(u, 2) = 0x0004;  // alarm 1
        m.Status85(u, 3) = 0x0100;  // overscale
        m.Status85(u, 5) = 0x0800;  // auto-tuning
        m.Status85(u, 7) = 0x0041;  // HB1 and output 1
        m.ChCommError(u, 6) = -1;
    }
}

// What a unit of the plant may lack: channels above its count, channels that
// did not answer at start-up, option flags (off on every channel) and the
// labels of status indicators (blank in its model file).
struct UnitShape {
    const char* name;
    int channels = 16;
    std::vector<int> absent;
    std::vector<int> flagsOff;
    std::vector<int> blankLabels;
};

// Units that hide frames, rows, indicators and groups of the pages.
inline const std::vector<UnitShape>& sparseShapes()
{
    static const std::vector<UnitShape> shapes = {
        {"1ch", 1, {}, {}, {}},
        // Channel 3 of four silent; of the indicators only HB1 left.
        {"3of4ch", 4, {3}, {0, 1, 2, 3, 4, 5, 7, 11, 12}, {8, 9, 11}},
        {"8ch", 8, {}, {}, {}},
        // No alarms 2 and 4, loop break, output 2, HB2 and its CT, AS2.
        {"16ch-few-options", 16, {}, {1, 3, 4, 5, 7, 12}, {}},
    };
    return shapes;
}

inline void shapeUnit(DataModel& m, int u, const UnitShape& shape)
{
    m.ChCountM1(u) = int16_t(shape.channels - 1);
    for (int ch = 1; ch <= 16; ++ch)
        m.ChEnabled(u, ch) = ch <= shape.channels ? -1 : 0;
    for (int ch : shape.absent)
        m.ChEnabled(u, ch) = 0;
    // A channel that never answered is not polled, so it is never in error.
    for (int ch = 1; ch <= 16; ++ch)
        if (m.ChEnabled(u, ch) == 0)
            m.ChCommError(u, ch) = 0;
    for (int ch = 1; ch <= 16; ++ch)
        for (int k : shape.flagsOff)
            m.OptionFlag(u, ch, k) = QStringLiteral("0");
    for (int k : shape.blankLabels)
        m.ItemLabel(u, k) = QStringLiteral("   ");
}

} // namespace korvel::test
