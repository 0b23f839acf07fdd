/*
 * Turns the raw integer of a unit, channel and item into its display text. FormatParamValue checks
 * that the model has the item, gathers the raw value, controller family and input type in a
 * Context, and formatValid picks a number format, a table text or a placeholder by item number.
 * FormatChannelValue and FormatPvValue add a check of the channel's state around it. Nothing is
 * kept between calls.
 */
#include "core/text/ValueFormat.h"

#include "core/DataModel.h"
#include "core/setup/ItemValidity.h"
#include "core/text/NumberText.h"
#include "core/Services.h"

namespace korvel {

namespace {

// Also serves as a marker: FormatPvValue compares its result with this text.
const QString Missing = QStringLiteral("----");

bool isTenthsType(int t)
{
    switch (t) {
    case 1: case 7: case 11: case 12: case 16: case 22: case 26: case 27:
        return true;
    default:
        return false;
    }
}

// These types take their decimal point from a setting instead of having a fixed resolution.
bool isLinearType(int t)
{
    return t >= 30 && t <= 35;
}

// The raw value of an item: the poll's own array, or the parameter image.
int rawValue(const DataModel& m, int unit, int ch, int item)
{
    switch (item) {
    case 128: return m.PV(unit, ch);
    case 129: return m.MV1(unit, ch);
    case 130: return m.MV2(unit, ch);
    case 133: return m.Status85(unit, ch);
    case 134: return m.CT1_T4(unit, ch);
    case 135: return m.CT2_T4(unit, ch);
    case 136: return m.CT1_T2(unit, ch);
    case 137: return m.CT2_T2(unit, ch);
    case 161: return m.OptionA1(unit, ch);
    case 162: return m.StatusA2(unit, ch);
    default: return m.Param(unit, ch, item);
    }
}

// The facts about one value for the length of a call. FormatParamValue fills it by position, and
// most fields are int, so a changed field order would mix them up without a compile error. The
// model and strings are held by reference and must outlive it.
struct Context {
    const DataModel& m;
    const Strings& s;
    int unit;
    int ch;
    int item;
    int v;
    int type; // controller family
    int t;    // input type

    QString text(int id) const { return s.text(id); }
    // Any value other than 0 takes the second text.
    QString pick(int zeroId, int otherId) const { return text(v == 0 ? zeroId : otherId); }
    // Text of the v-th id of the run first..last; "" outside it.
    QString listed(int first, int last) const { return text(sidRun(first, last, v)); }
    QString tenths() const { return ScaledText(v, 1); }
    QString whole() const { return WholeText(v); }
    QString byItem26() const { return DecimalPointText(v, m.Param(unit, ch, 26)); }
    // Family 2 keeps the decimal point of its linear inputs in the program.
    QString byKeptPoint() const
    {
        return type == 2 ? DecimalPointText(v, m.DecimalPoint(unit, ch)) : byItem26();
    }
    // The common rule: by the input type's resolution.
    QString byInputType() const
    {
        if (isTenthsType(t))
            return tenths();
        if (isLinearType(t))
            return byKeptPoint();
        return whole();
    }
};

// The picture shown for item 26 itself, with d places after the point: 2 gives "XX. XX". A value
// outside 0 to 3 gives an empty text.
QString decimalPointPattern(int d)
{
    switch (d) {
    case 0: return QStringLiteral("XXXX");
    case 1: return QStringLiteral("XXX. X");
    case 2: return QStringLiteral("XX. XX");
    case 3: return QStringLiteral("X. XXX");
    default: return QString();
    }
}

// Relies on the caller having checked the item with IsItemValid. The item number decides first;
// family and input type refine the choice where the same item is shown differently.
QString formatValid(const Context& c)
{
    const int type = c.type;
    switch (c.item) {
    case 0:
        return QString();
    case 3:
        return c.pick(55_sid, 56_sid);
    case 4:
        // Linear inputs show tenths here too, whatever decimal point item 26 sets.
        if (type == 1 || type == 4)
            return isTenthsType(c.t) || isLinearType(c.t) ? c.tenths() : c.whole();
        return c.tenths();
    case 5: case 15: case 27: case 77:
    case 129: case 130: case 134: case 135: case 136: case 137:
        return c.tenths();
    case 6: case 7: case 8: case 9: case 16: case 28: case 29: case 32: case 33:
    case 41: case 42: case 43: case 44: case 72: case 83:
        return c.whole();
    case 10: case 21: case 22: case 30: case 34: case 37: case 38: case 39: case 40: case 82:
        // Every input type that is not linear shows tenths here, even one whose readings are
        // whole; items 19 and 20 below make that distinction.
        return isLinearType(c.t) ? c.byItem26() : c.tenths();
    case 18:
        if (type == 2) {
            // Raw values 0 to 2 share one text, 3 has its own, and others give an empty text.
            if (c.v >= 0 && c.v <= 2)
                return c.text(244_sid);
            return c.v == 3 ? c.text(245_sid) : QString();
        }
        return c.listed(273_sid, 276_sid);
    case 19: case 20:
        if (isTenthsType(c.t))
            return c.tenths();
        return isLinearType(c.t) ? c.byItem26() : c.whole();
    case 24: case 25:
        // Family 1 shows these items for linear inputs only.
        if (type == 1)
            return isLinearType(c.t) ? c.byItem26() : Missing;
        return c.byInputType();
    case 26: {
        // Types up to 29 have no adjustable decimal point to show.
        if (c.t <= 29)
            return Missing;
        const int d = type == 2 ? c.m.DecimalPoint(c.unit, c.ch) : c.v;
        return decimalPointPattern(d);
    }
    case 31:
        return c.listed(217_sid, 219_sid);
    case 35: case 36:
        return AlarmTypeText(c.s, c.v);
    case 50:
        return c.listed(85_sid, 88_sid);
    case 55:
        if (type == 2)
            return c.pick(160_sid, 161_sid);
        // The ids run downwards here: 0 takes 364, any other value 363.
        if (type == 1 || type == 3 || type == 4)
            return c.pick(364_sid, 363_sid);
        return QString();
    case 56:
        if (type == 2)
            return c.pick(160_sid, 161_sid);
        if (type == 1 || type == 4)
            return c.pick(277_sid, 278_sid);
        return QString();
    case 57:
        if (type == 1 || type == 4)
            return (c.m.Status85(c.unit, c.ch) & 0x4000) ? c.tenths() : Missing;
        return QString();
    case 64: case 65:
        return type == 3 ? QString() : c.pick(242_sid, 243_sid);
    case 66: case 67: case 75: case 76:
        return c.pick(268_sid, 269_sid);
    case 68:
        // MakeRange is given the item number and not v, since it reads the value from the model
        // itself.
        return MakeRange(c.m, c.s, c.unit, c.ch, 68);
    case 69:
        return c.pick(213_sid, 214_sid);
    case 73:
        // For family 2, items 73 and 74 hold alarm type codes; for the others they are plain
        // numbers.
        return type == 2 ? AlarmTypeText(c.s, c.v) : c.tenths();
    case 74:
        return type == 2 ? AlarmTypeText(c.s, c.v) : c.whole();
    case 80:
        if (type == 2)
            return c.pick(164_sid, 165_sid);
        return type == 4 ? c.listed(90_sid, 96_sid) : QString();
    case 81:
        if (type == 2) {
            // Only 1 and 2 are told apart; 0 and all other values share the text of id 84.
            if (c.v == 1)
                return c.text(82_sid);
            return c.text(c.v == 2 ? 83_sid : 84_sid);
        }
        return type == 4 ? c.listed(73_sid, 79_sid) : QString();
    case 111:
        return type == 2 ? QString() : c.pick(279_sid, 280_sid);
    case 112:
        return Missing;
    // Items without a case of their own, the PV (128) among them, follow the input type: type 7
    // shows tenths, type 31 the set decimal point, type 2 a whole number.
    default:
        return c.byInputType();
    }
}

} // namespace

QString FormatParamValue(const DataModel& model, const Strings& strings, int unit, int ch, int item)
{
    // Stands before the value is read, so no raw value is fetched for an item the model lacks.
    if (!IsItemValid(model, unit, item))
        return Missing;
    // Item 68 is the channel's input type, on which the number formats above depend.
    const Context c{model,
                    strings,
                    unit,
                    ch,
                    item,
                    rawValue(model, unit, ch, item),
                    model.ModelType(unit),
                    model.Param(unit, ch, 68)};
    return formatValid(c);
}

QString FormatChannelValue(const DataModel& model, const Strings& strings, int unit, int ch, int item)
{
    // Only -1 counts as answered. This check comes first, so a channel that did not answer shows
    // an empty text even for an item its model lacks.
    return model.ChEnabled(unit, ch) == -1 ? FormatParamValue(model, strings, unit, ch, item) : QString();
}

QString FormatPvValue(const DataModel& model, const Strings& strings, int unit, int ch)
{
    const QString text = FormatParamValue(model, strings, unit, ch, 128);
    return text == Missing || model.PvReceived(unit, ch) != 0 ? text : QString();
}

} // namespace korvel
