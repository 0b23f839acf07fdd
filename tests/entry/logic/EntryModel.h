// A data model with one unit and channel for the setting-entry tests, with
// the input-type ends that the shipped model files give.
#pragma once

#include "core/DataModel.h"

#include <QString>
#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
// Test failures show texts as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace korvel::test {

inline constexpr int EU = 3; // unit under test
inline constexpr int EC = 2; // channel under test

inline std::unique_ptr<DataModel> makeEntryModel()
{
    auto m = std::make_unique<DataModel>();
    static const char* const ends[][2] = {
        {"-200", "1370"},   {"-199.9", "400.0"}, {"-200", "1000"},  {"0", "1760"},
        {"0", "1760"},      {"0", "1820"},       {"-200", "800"},   {"-199.9", "400.0"},
        {"-200", "1300"},   {"0", "1390"},       {"0", "2315"},     {"-199.9", "850.0"},
        {"-199.9", "500.0"}, {"-200", "850"},    {"-200", "500"},   {"-320", "2500"},
        {"-199.9", "750.0"}, {"-320", "1800"},   {"0", "3200"},     {"0", "3200"},
        {"0", "3300"},      {"-320", "1500"},    {"-199.9", "750.0"}, {"-320", "2300"},
        {"0", "2500"},      {"0", "4200"},       {"-199.9", "999.9"}, {"-199.9", "900.0"},
        {"-300", "1500"},   {"-300", "900"},     {"-1999", "9999"}, {"-1999", "9999"},
        {"-1999", "9999"},  {"-1999", "9999"},   {"-1999", "9999"}, {"-1999", "9999"},
    };
    for (int t = 0; t < 36; ++t) {
        m->TypeRangeLow(EU, t) = QString::fromLatin1(ends[t][0]).rightJustified(6);
        m->TypeRangeHigh(EU, t) = QString::fromLatin1(ends[t][1]).rightJustified(6);
    }
    m->MaxUnitIndex = EU;
    m->ChCountM1(EU) = 3;
    for (int ch = 1; ch <= 4; ++ch)
        m->ChEnabled(EU, ch) = -1;
    return m;
}

} // namespace korvel::test
