/*
 * Builds the range label of an input type. The value of the parameter picks the form of the label
 * and, except for 30, is also the row of the unit's range tables that gives the two limits. A
 * value outside 0..35 gives an empty text.
 */
#include "core/text/ValueFormat.h"

#include "core/DataModel.h"
#include "core/text/NumberText.h"
#include "core/Services.h"

namespace korvel {

namespace {

// Sensor name with its opening parenthesis, by Celsius type 0..14.
QString sensorPrefix(const Strings& strings, int celsiusType)
{
    static const char* const prefixes[15] = {
        "K(", "K(", "J(", "R(", "S(", "B(", "E(", "T(", "N(", nullptr,
        "C(W/Re5-26)(", "Pt100(", "JPt100(", "Pt100(", "JPt100(",
    };
    // Type 9 has no literal in the table, its name being string 565, so it is handled before the
    // lookup.
    if (celsiusType == 9)
        return strings.text(565_sid) + u'(';
    return QString::fromLatin1(prefixes[celsiusType]);
}

} // namespace

QString MakeRange(const DataModel& model, const Strings& strings, int unit, int ch, int item)
{
    const int t = model.Param(unit, ch, item);
    const QString to = strings.text(797_sid);
    // A lambda, so that the tables are read only in branches where t is a known row.
    const auto range = [&] { return model.TypeRangeLow(unit, t) + to + model.TypeRangeHigh(unit, t); };

    if (t >= 0 && t <= 14)
        return sensorPrefix(strings, t) + range() + strings.text(798_sid) + u')';
    // The same sensors again with another ending: 20 takes prefix 5, "B(", but its limits still
    // come from row 20.
    if (t >= 15 && t <= 29)
        return sensorPrefix(strings, t - 15) + range() + strings.text(799_sid) + u')';
    if (t == 30) {
        // Scaled 4-20 mA input: the scale ends come from the channel itself,
        // low (item 25) first.
        return strings.text(853_sid) + WholeText(model.Param(unit, ch, 25)) + to
               + WholeText(model.Param(unit, ch, 24));
    }
    if (t >= 31 && t <= 35)
        return strings.text(sidRun(854_sid, 858_sid, t - 31)) + range();
    return QString();
}

} // namespace korvel
