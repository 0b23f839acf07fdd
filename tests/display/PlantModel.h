// A plant of five units of 16 channels, one of each model of the shipped
// model list, with values on every channel: what the page tests and the
// page screenshots show.
#pragma once

#include "core/DataModel.h"
#include "core/setup/ModelFiles.h"
#include "core/ProgramFolder.h"
#include "core/Services.h"

namespace korvel::test {

inline void fillPlant(DataModel& m, const ProgramFolder& folder, const Strings& strings)
{
    const QStringList models = ReadModelList(folder, strings.language()).value_or(QStringList());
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

} // namespace korvel::test
