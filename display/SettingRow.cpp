/*
 * Decides how the setting page presents one item of one channel. settingRowFacts copies what
 * matters out of the model into a plain struct; decideSettingRow and commandLook then work on that
 * struct alone, so they can be run without a model. A decision carries a row state and a reason
 * string, and panelOfState turns the state into a panel number. panelOfItem answers from the item
 * number alone, before any facts are gathered.
 */
#include "display/SettingRow.h"

#include "core/DataModel.h"
#include "core/Services.h"
#include "display/DisplayColours.h"
#include "display/Among.h"

namespace korvel {

namespace {

constexpr RowDecision V{RowState::Value, 0};
constexpr RowDecision X{RowState::Closed, 221_sid};
constexpr RowDecision S{RowState::Selection, 0};
constexpr RowDecision C{RowState::Command, 0};
constexpr RowDecision CH{RowState::NoCommand, 0};
constexpr RowDecision U(int reason) { return {RowState::Unsettable, reason}; }
constexpr RowDecision SU(int reason) { return {RowState::SelectionUnsettable, reason}; }

// "Other types": families outside 0..4 follow the common column.
bool other(int family) { return family < 0 || family > 4; }

// A value held back by another setting gets the general reason 221; the other reason ids below go
// with a missing option flag or, for item 26, the input type.
RowDecision valueWhen(bool settable) { return settable ? V : U(221_sid); }

} // namespace

SettingRowFacts settingRowFacts(const DataModel& m, int u, int ch, int item)
{
    SettingRowFacts f;
    f.item = item;
    f.family = m.ModelType(u);
    for (int k = 0; k < OptionFlagCount; ++k) {
        const QString& flag = m.OptionFlag(u, ch, k);
        // Each flag sets its bit in one mask at most: flag 5 holding "1" sets 0x20 in flagsOne,
        // and any text other than "1" or "0" leaves both masks alone.
        if (flag == QLatin1String("1"))
            f.flagsOne |= uint16_t(1u << k);
        else if (flag == QLatin1String("0"))
            f.flagsZero |= uint16_t(1u << k);
    }
    const auto p = [&](int n) { return int(m.Param(u, ch, n)); };
    f.p3 = p(3);
    f.p4 = p(4);
    f.p5 = p(5);
    f.p6 = p(6);
    f.p7 = p(7);
    f.p35 = p(35);
    f.p36 = p(36);
    f.p55 = p(55);
    f.p56 = p(56);
    f.p73 = p(73);
    f.p74 = p(74);
    f.inputType = p(68);
    // The casts keep the low 16 bits, so the shifts and masks applied later work on unsigned
    // values.
    f.status85 = uint16_t(m.Status85(u, ch));
    f.statusA2 = uint16_t(m.StatusA2(u, ch));
    return f;
}

// Each item number is handled in one place and the first matching test returns. Inside a block the
// order matters, because it picks the reason shown when several conditions fail together.
RowDecision decideSettingRow(const SettingRowFacts& f)
{
    const int n = f.item;
    const int t = f.family;
    const bool p4 = f.p4 != 0;

    if (among(n, {1, 4, 21, 27, 28, 29}))
        return V;
    if (n == 3)
        return C;
    if (among(n, {5, 9})) {
        if (t == 0)
            return U(221_sid);
        // The option is tested first, so a channel without flag 5 gets reason 225 whatever item 4
        // holds.
        return f.flag(5) ? valueWhen(p4) : U(225_sid);
    }
    if (among(n, {6, 7, 72}))
        return p4 ? V : X;
    if (n == 8) {
        // Bit 4 of this status word closes the row outright, before item 4 is looked at.
        if (f.statusA2 & 16u)
            return X;
        return valueWhen(p4);
    }
    if (n == 10) {
        if (t == 1 || t == 4)
            return U(221_sid);
        // With items 4, 6 and 7 at 1, 10 and 0 the value cannot be set; with item 7 at -1 this
        // test fails and the non-zero item 4 makes it settable.
        if (f.p4 > 0 && f.p6 > 0 && f.p7 >= 0)
            return U(221_sid);
        return valueWhen(p4);
    }
    if (among(n, {11, 37, 41})) {
        // Only a flag read as "0" gives reason 266. A flag never read goes on to the item 35 test,
        // unlike flag 1 in the next block, where it gives 267.
        if (f.flagIsZero(0))
            return U(266_sid);
        return valueWhen(f.p35 != 0);
    }
    if (among(n, {12, 38, 42})) {
        if (t == 0)
            return U(221_sid);
        return f.flag(1) ? valueWhen(f.p36 != 0) : U(267_sid);
    }
    if (among(n, {13, 39, 43})) {
        // Unknown families follow family 2 here, but family 1 for items 19 and 20, so they cannot
        // be mapped to one family up front as the one-channel rules do.
        if (t == 2 || other(t))
            return f.flag(2) ? valueWhen(f.p73 != 0) : U(271_sid);
        return U(221_sid);
    }
    if (among(n, {14, 40, 44})) {
        if (t == 2 || other(t))
            return f.flag(3) ? valueWhen(f.p74 != 0) : U(272_sid);
        return U(221_sid);
    }
    if (n == 15)
        return t == 3 ? U(221_sid) : f.flag(6) ? V : U(223_sid);
    if (among(n, {16, 17}))
        return t == 3 || t == 4 ? U(221_sid) : f.flag(4) ? V : U(224_sid);
    if (among(n, {18, 68, 69}))
        return S;
    if (among(n, {19, 20}))
        return t == 1 || other(t) ? V : U(221_sid);
    if (n == 22)
        return t == 0 ? U(221_sid) : f.flag(5) ? V : U(225_sid);
    // Only family 1 ties these items to the input type: type 29 makes them unsettable there, type
    // 30 settable.
    if (among(n, {24, 25}))
        return t == 1 ? valueWhen(f.inputType > 29) : V;
    if (n == 26)
        return f.inputType > 29 ? S : SU(226_sid);
    if (n == 30)
        return valueWhen(f.p4 == 0);
    if (n == 31) {
        if (t == 1 || t == 2 || t == 4)
            return f.flag(5) ? S : SU(225_sid);
        return SU(221_sid);
    }
    if (among(n, {32, 33}))
        return t == 0 || t == 3 ? U(221_sid) : f.flag(5) ? V : U(225_sid);
    if (n == 34) {
        if (t == 0)
            return U(221_sid);
        if (!f.flag(5))
            return U(225_sid);
        // Items 4 and 5 must both be non-zero to block item 34; with item 4 at 1 and item 5 at 0
        // it stays settable.
        return p4 && f.p5 != 0 ? U(221_sid) : V;
    }
    if (n == 35)
        return f.flag(0) ? S : SU(266_sid);
    if (n == 36)
        return t >= 1 && t <= 4 && f.flag(1) ? S : SU(267_sid);
    if (n == 50)
        return t == 4 ? S : SU(221_sid);
    if (among(n, {51, 52, 82, 83}))
        return t >= 0 && t <= 3 ? U(221_sid) : V;
    if (n == 55)
        return t == 0 ? CH : C;
    if (n == 56) {
        if (t == 2)
            return S;
        // Family 2 may always select here, while these families need status bit 12 to be set.
        if (t == 1 || t == 4 || other(t))
            return f.bit(12) ? S : SU(221_sid);
        return SU(221_sid);
    }
    if (n == 57)
        return t == 1 || t == 4 || other(t) ? valueWhen(f.p56 == 1) : U(221_sid);
    if (n == 64)
        return t == 3 ? SU(221_sid) : f.flag(0) ? S : SU(266_sid);
    if (n == 65)
        return t == 1 || t == 4 ? (f.flag(1) ? S : SU(267_sid)) : SU(221_sid);
    if (n == 66)
        return t == 0 || t == 2 || t == 3 ? (f.flag(0) ? S : SU(266_sid)) : SU(221_sid);
    if (n == 67)
        return t == 2 ? (f.flag(1) ? S : SU(267_sid)) : SU(221_sid);
    if (n == 71)
        return f.inputType <= 29 ? V : X;
    if (n == 73) {
        if (t == 2)
            return f.flag(2) ? S : SU(271_sid);
        // Family 4 holds a plain value in items 73 and 74, so the decision leads to panel 0 there,
        // although panelOfItem answers 1 for both.
        if (t == 4)
            return f.flag(7) ? V : U(223_sid);
        return SU(221_sid);
    }
    if (n == 74) {
        if (t == 2)
            return f.flag(3) ? S : SU(272_sid);
        return t == 4 ? V : SU(221_sid);
    }
    if (n == 75)
        return t == 2 ? (f.flag(2) ? S : SU(271_sid)) : SU(221_sid);
    if (n == 76)
        return t == 2 ? (f.flag(3) ? S : SU(272_sid)) : SU(221_sid);
    if (n == 77)
        return t == 2 || other(t) ? (f.flag(7) ? V : U(223_sid)) : U(221_sid);
    if (among(n, {80, 81}))
        return t == 2 || t == 4 ? S : SU(221_sid);
    if (n == 111)
        return t == 0 || t == 1 || t == 3 ? S : SU(221_sid);
    // An item number without a rule above is closed in every family.
    return X;
}

int panelOfState(RowState state)
{
    switch (state) {
    case RowState::Selection:
    case RowState::SelectionUnsettable:
        return 1;
    case RowState::Command:
    case RowState::NoCommand:
        return 2;
    default:
        return 0;
    }
}

int panelOfItem(int item)
{
    if (item == 3 || item == 55)
        return 2;
    if (among(item, {18, 26, 31, 35, 36, 50, 56, 64, 65, 66, 67, 68, 69, 73, 74, 75, 76, 80, 81, 111}))
        return 1;
    return 0;
}

CommandLook commandLook(const SettingRowFacts& f)
{
    // Either source lights the lamp: status bit 11 or item 3 at 1. The || binds before the ?:, so
    // both belong to the condition.
    if (f.item == 3)
        return {true, 102_sid, f.bit(11) || f.p3 == 1 ? LightYellow : White};
    if (f.item == 55) {
        // The empty look has shown false, which matches the NoCommand state decideSettingRow gives
        // item 55 in family 0.
        if (f.family == 0)
            return {};
        // The sense of item 55 depends on the family: 1 lights the lamp in family 2, 0 in the
        // others. controlOutputOn uses the same rule, so the two must change together.
        if (f.family == 2)
            return {true, 175_sid, f.p55 == 1 ? LampGreen : White};
        return {true, 313_sid, f.p55 == 0 ? LampGreen : White};
    }
    return {};
}

} // namespace korvel
