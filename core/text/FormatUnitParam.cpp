#include "core/text/ValueFormat.h"

#include "core/DataModel.h"
#include "core/text/NumberText.h"
#include "core/Services.h"

#include <cstdlib>

namespace korvel {

namespace {

// "#00": at least two digits, a minus sign before a negative value.
QString twoDigits(int v)
{
    const QString digits = QString::number(std::abs(v)).rightJustified(2, u'0');
    return v < 0 ? u'-' + digits : digits;
}

} // namespace

QString FormatUnitParam(const DataModel& model, const Strings& strings, int unit, int ch, int item)
{
    if (item == 128)
        return ScaledText(model.PV(unit, ch), 1); // CF-card usage in 0.1 %

    const int v = model.Param(unit, ch, item);
    switch (item) {
    case 1: case 2: case 3: case 4: case 5: case 11:
        return strings.text(v == 0 ? 687_sid : 688_sid);
    case 6: case 7:
        // Time of day in minutes; both parts keep the sign of v.
        return twoDigits(v / 60) + u':' + twoDigits(v % 60);
    case 8:
        return strings.text(sidRun(750_sid, 764_sid, v)); // logging cycle
    case 9:
        return strings.text(v == 0 ? 689_sid : 690_sid);
    case 10:
        return strings.text(v == 0 ? 331_sid : 330_sid);
    default:
        return QString();
    }
}

} // namespace korvel
