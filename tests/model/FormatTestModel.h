// A data model with one configured channel for the formatting tests.
#pragma once

#include "core/DataModel.h"

#include <memory>

namespace korvel::test {

inline constexpr int U = 5;  // unit under test
inline constexpr int C = 16; // channel under test

// Every wire item valid on unit U.
inline std::unique_ptr<DataModel> makeFormatModel()
{
    auto m = std::make_unique<DataModel>();
    for (int r = 0; r < WireItemCount; ++r)
        m->ItemValid(U, r) = QStringLiteral("1");
    return m;
}

// Stores v where the poll keeps item `item`.
inline void setRaw(DataModel& m, int unit, int ch, int item, int v)
{
    const auto w = static_cast<int16_t>(v);
    switch (item) {
    case 128: m.PV(unit, ch) = w; break;
    case 129: m.MV1(unit, ch) = w; break;
    case 130: m.MV2(unit, ch) = w; break;
    case 133: m.Status85(unit, ch) = w; break;
    case 134: m.CT1_T4(unit, ch) = w; break;
    case 135: m.CT2_T4(unit, ch) = w; break;
    case 136: m.CT1_T2(unit, ch) = w; break;
    case 137: m.CT2_T2(unit, ch) = w; break;
    case 161: m.OptionA1(unit, ch) = w; break;
    case 162: m.StatusA2(unit, ch) = w; break;
    default: m.Param(unit, ch, item) = w; break;
    }
}

} // namespace korvel::test
