/*
 * Turns an item number into the text of its row in the one-channel list, with a few small lookups
 * beside it. oneChannelItemText asks oneChannelItemRule for a rule by item and model family, tests
 * that rule against the channel's option flag or item 4, and gives either dashes or the formatted
 * value. No state is kept here, so a result depends on the arguments and the model alone.
 */
#include "display/OneChannelRules.h"

#include "core/DataModel.h"
#include "core/Services.h"
#include "core/text/TextNumber.h"
#include "core/text/ValueFormat.h"
#include "display/Among.h"

namespace korvel {

namespace {

constexpr ItemRule V{ItemShow::Value, 0};
constexpr ItemRule D{ItemShow::Dash, 0};
constexpr ItemRule F(int k) { return {ItemShow::FlagValue, k}; }

const QString Dashes = QStringLiteral("----");

} // namespace

ItemRule oneChannelItemRule(int p, int family)
{
    // Negative families are judged as family 2 as well, so the tests below see only 0 to 4: item
    // 39 in family 7 becomes F(2).
    const int t = family < 0 || family > 4 ? 2 : family;
    if (among(p, {5, 9, 22, 34}))
        return t == 0 ? D : F(5);
    if (among(p, {11, 35, 37, 41, 64}))
        return F(0);
    if (among(p, {12, 36, 38, 42, 65}))
        return F(1);
    if (p == 15)
        return t == 3 ? D : F(6);
    if (among(p, {16, 17}))
        return t <= 2 ? F(4) : D;
    if (p == 30)
        return {ItemShow::ValueWhenP4Zero, 0};
    if (among(p, {31, 32, 33}))
        return t == 0 || t == 3 ? D : F(5);
    if (among(p, {39, 43, 75}))
        return t == 2 ? F(2) : D;
    if (among(p, {40, 44, 76}))
        return t == 2 ? F(3) : D;
    if (p == 66)
        return t == 1 || t == 4 ? D : F(0);
    if (p == 67)
        return t == 2 ? F(1) : D;
    if (p == 73)
        return t == 2 ? F(2) : t == 4 ? F(7) : D;
    if (p == 74)
        return t == 2 ? F(3) : t == 4 ? V : D;
    if (p == 77)
        return t == 2 ? F(7) : D;
    return V;
}

QString oneChannelItemText(const DataModel& m, const Strings& strings, int u, int ch, int p)
{
    if (p == 0)
        return m.ModelName(u);
    // Item 0 has already returned, so the model name shows even for a channel that did not answer.
    if (m.ChEnabled(u, ch) != -1)
        return QString(); // a channel that did not answer at start: nothing its unit sent
    const ItemRule rule = oneChannelItemRule(p, m.ModelType(u));
    switch (rule.show) {
    case ItemShow::Dash:
        return Dashes;
    case ItemShow::FlagValue:
        // Any text but "1" gives dashes, so a flag never read counts as not fitted.
        if (m.OptionFlag(u, ch, rule.flag) != QLatin1String("1"))
            return Dashes;
        break;
    case ItemShow::ValueWhenP4Zero:
        if (m.Param(u, ch, 4) != 0)
            return Dashes;
        break;
    case ItemShow::Value:
        break;
    }
    return FormatParamValue(m, strings, u, ch, p);
}

int temperatureUnitId(int t)
{
    if (t >= 0 && t <= 14)
        return 215_sid;
    if (t >= 15 && t <= 29)
        return 216_sid;
    return 0;
}

bool controlOutputOn(int family, int p55)
{
    return family == 2 ? p55 == 1 : p55 == 0;
}

bool demoOutputOn(const QString& svText, const QString& pvText)
{
    return TextNumber(svText) > TextNumber(pvText);
}

int ctValueItem(const QString& modelName, int n)
{
    // Group 1 reads item 135 on the named model and item 137 on the others.
    return (modelName == QLatin1String("PRW-13A") ? 134 : 136) + n;
}

} // namespace korvel
