/*
 * Builds the frame lists of the two option dialogs and translates between an item's raw value and
 * an option index. ControllerFrameIndex and UnitFrameIndex return positions in the lists that
 * ControllerOptionFrames and UnitOptionFrames build, so list and enum must agree in order.
 * OptionPreset goes from raw value to option, OptionStoredValue back. No state is kept, and the
 * family changes captions but never the number or order of the frames.
 */
#include "entry/OptionFrames.h"

#include "core/Services.h"

namespace korvel {

namespace {

// Fills one frame with its options all visible. Without a positive rows value the options form one
// column; the alarm frame passes 7 for its ten options and so needs a second column.
OptionFrame frame(const char* name, const char* option, QString caption, QStringList options, int rows = 0)
{
    OptionFrame f;
    f.frameName = QLatin1String(name);
    f.optionName = QLatin1String(option);
    f.caption = std::move(caption);
    f.options = std::move(options);
    f.visible.assign(f.options.size(), true);
    f.rows = rows > 0 ? rows : static_cast<int>(f.options.size());
    return f;
}

// Keeps the order and the repeats of ids: the position of a text is the option index, in general
// also the raw value, so sorting the ids or dropping a repeat would change what gets stored.
QStringList texts(const Strings& s, std::initializer_list<int> ids)
{
    QStringList out;
    for (int id : ids)
        out << s.text(id);
    return out;
}

// Position of each frame in ControllerOptionFrames.
enum Controller {
    // The order must follow the push_back calls in ControllerOptionFrames: a frame inserted there
    // without its enumerator here shifts the later ones, and their items open the wrong frame.
    Lock, Memolock, Dp, Cool, Alarm, Outdisp, Onoff, Manual, Reigi, Keep, Sensor, Hc, Inout, Bklt,
    Reset, Color, Keylock,
};

// Positions in UnitOptionFrames, not item numbers: MV2 serves item 11 but stands at 8, and
// LogCycle serves item 8 from position 5.
enum Unit { PV, SV, MV1, STATUS, AutoStart, LogCycle, Ec, Logging, MV2 };

} // namespace

// Joins a range text with either a temperature unit and sensor name (t 0..29) or a DC signal name
// (t 30..35). For t = 26 and family 4 the range is "-320.0 to 1500.0 ", the unit is string 216,
// and 26 % 15 = 11 adds " Pt100".
QString InputTypeCaption(const Strings& s, int family, int t)
{
    // Range texts: other families, family 2, family 4 (nullptr: as others).
    struct Row {
        const char* other;
        const char* family2;
        const char* family4;
    };
    static const Row ranges[36] = {
        {"-200 to 1370 ", nullptr, nullptr},
        {"-199.9 to 400.0 ", "-199.9 to 500.0 ", "-200.0 to 400.0 "},
        {"-200 to 1000 ", nullptr, nullptr},
        {"0 to 1760 ", nullptr, nullptr},
        {"0 to 1760 ", nullptr, nullptr},
        {"0 to 1820 ", nullptr, nullptr},
        {"-200 to 800 ", nullptr, nullptr},
        {"-199.9 to 400.0 ", nullptr, "-200.0 to 400.0 "},
        {"-200 to 1300 ", nullptr, nullptr},
        {"0 to 1390 ", nullptr, nullptr},
        {"0 to 2315 ", nullptr, nullptr},
        {"-199.9 to 850.0 ", nullptr, "-200.0 to 850.0 "},
        {"-199.9 to 500.0 ", nullptr, "-200.0 to 500.0 "},
        {"-200 to 850 ", nullptr, nullptr},
        {"-200 to 500 ", nullptr, nullptr},
        {"-320 to 2500 ", nullptr, nullptr},
        {"-199.9 to 750.0 ", "-199.9 to 932.0 ", "-320.0 to 750.0 "},
        {"-320 to 1800 ", nullptr, nullptr},
        {"0 to 3200 ", nullptr, nullptr},
        {"0 to 3200 ", nullptr, nullptr},
        {"0 to 3300 ", nullptr, nullptr},
        {"-320 to 1500 ", nullptr, nullptr},
        {"-199.9 to 750.0 ", nullptr, "-320.0 to 750.0 "},
        {"-320 to 2300 ", nullptr, nullptr},
        {"0 to 2500 ", nullptr, nullptr},
        {"0 to 4200 ", nullptr, nullptr},
        {"-199.9 to 999.9 ", nullptr, "-320.0 to 1500.0 "},
        {"-199.9 to 900.0 ", nullptr, "-320.0 to 900.0 "},
        {"-300 to 1500 ", nullptr, nullptr},
        {"-300 to 900 ", nullptr, nullptr},
        {"-1999 to 9999 ", nullptr, "-2000 to 10000 "},
        {"-1999 to 9999 ", nullptr, "-2000 to 10000 "},
        {"-1999 to 9999 ", nullptr, "-2000 to 10000 "},
        {"-1999 to 9999 ", nullptr, "-2000 to 10000 "},
        {"-1999 to 9999 ", nullptr, "-2000 to 10000 "},
        {"-1999 to 9999 ", nullptr, "-2000 to 10000 "},
    };
    // Shared by both temperature units: t and t + 15 name the same sensor. The nullptr at index 9,
    // reached by t = 9 and t = 24, stands for a name taken from the string table.
    static const char* const sensors[15] = {
        " K", " K", " J", " R", " S", " B", " E", " T", " N", nullptr, " C(W/Re5-26)", " Pt100",
        " JPt100", " Pt100", " JPt100",
    };
    static const char* const dcTypes[6] = {
        " 4 to 20mA DC", " 0 to 20mA DC", " 0 to 1V DC", " 0 to 5V DC", " 1 to 5V DC", " 0 to 10V DC",
    };
    if (t < 0 || t > 35)
        return QString();
    const Row& r = ranges[t];
    const char* range = r.other;
    // A nullptr falls back to the common text, so family 2 keeps "-199.9 to 400.0 " for t = 7
    // although it has its own range for t = 1.
    if (family == 2 && r.family2)
        range = r.family2;
    else if (family == 4 && r.family4)
        range = r.family4;
    QString caption = QLatin1String(range);
    if (t >= 30)
        return caption + QLatin1String(dcTypes[t - 30]);
    caption += s.text(t < 15 ? 215_sid : 216_sid);
    const char* sensor = sensors[t % 15];
    return caption + (sensor ? QLatin1String(sensor) : u' ' + s.text(565_sid));
}

std::vector<OptionFrame> ControllerOptionFrames(const Strings& s, int family)
{
    std::vector<OptionFrame> f;
    f.push_back(frame("Select_lock", "Option_lock", s.text(170_sid), texts(s, {171_sid, 172_sid, 173_sid, 174_sid})));
    f.push_back(frame("Select_Memolock", "Option_Memolock", s.text(118_sid),
                      texts(s, {244_sid, 244_sid, 244_sid, 245_sid})));
    // Options 1 and 2 are hidden rather than left out, so the last option keeps index 3 and a raw
    // value of 3 still selects it.
    f.back().visible = {true, false, false, true};
    f.push_back(frame("Select_dp", "Option_dp", s.text(156_sid),
                      {QStringLiteral("XXXX"), QStringLiteral("XXX. X"), QStringLiteral("XX. XX"),
                       QStringLiteral("X. XXX")}));
    f.push_back(frame("Select_cool", "Option_cool", s.text(127_sid), texts(s, {238_sid, 239_sid, 240_sid})));
    f.push_back(frame("Select_alarm", "Option_alarm", s.text(234_sid),
                      texts(s, {200_sid, 201_sid, 203_sid, 205_sid, 207_sid, 209_sid, 211_sid, 202_sid,
                                204_sid, 206_sid}),
                      7));
    QStringList outdisp;
    for (int i = 0; i < 4; ++i)
        outdisp << s.text(sidRun(85_sid, 88_sid, i));
    f.push_back(frame("Select_outdisp", "Option_outdisp", s.text(89_sid), outdisp));
    f.push_back(frame("Select_onoff", "Option_onoff", s.text(144_sid), texts(s, {160_sid, 161_sid})));
    // Both branches add exactly one frame, which keeps Reigi and the frames after it at their enum
    // positions for every family.
    if (family == 2)
        f.push_back(frame("Select_manual", "Option_manual", s.text(144_sid), texts(s, {160_sid, 161_sid})));
    else
        f.push_back(frame("Select_manual", "Option_manual", s.text(176_sid), texts(s, {277_sid, 278_sid})));
    f.push_back(frame("Select_reigi", "Option_reigi", s.text(241_sid), texts(s, {242_sid, 243_sid})));
    f.push_back(frame("Select_keep", "Option_keep", s.text(159_sid), texts(s, {268_sid, 269_sid})));
    QStringList sensor;
    for (int t = 0; t < 36; ++t)
        sensor << InputTypeCaption(s, family, t);
    f.push_back(frame("Select_sensor", "Option_sensor", s.text(150_sid), sensor, 12));
    f.push_back(frame("Select_hc", "Option_hc", s.text(151_sid), texts(s, {236_sid, 237_sid})));
    f.push_back(frame("Select_inout", "Option_inout", s.text(154_sid), texts(s, {164_sid, 165_sid})));
    QStringList bklt;
    QStringList color;
    for (int i = 0; i < 7; ++i) {
        bklt << s.text(sidRun(90_sid, 96_sid, i));
        color << s.text(sidRun(73_sid, 79_sid, i));
    }
    f.push_back(frame("Select_bklt", "Option_bklt", s.text(97_sid), bklt));
    f.push_back(frame("Select_reset", "Option_reset", s.text(191_sid), texts(s, {264_sid, 265_sid})));
    f.push_back(frame("Select_color", "Option_color", s.text(98_sid), color));
    f.push_back(frame("Select_keylock", "Option_keylock", s.text(281_sid), texts(s, {279_sid, 280_sid})));
    return f;
}

// The same item number can lead to another frame in another family: item 80 gives Inout for family
// 2 and Bklt otherwise. An item without a frame gives nullopt, which callers must test before
// indexing.
std::optional<int> ControllerFrameIndex(int item, int family)
{
    switch (item) {
    case 18: return family == 2 ? Memolock : Lock;
    case 26: return Dp;
    case 31: return Cool;
    case 35: case 36: case 73: case 74: return Alarm;
    case 50: return Outdisp;
    case 55: return Onoff;
    case 56: return Manual;
    case 64: case 65: return Reigi;
    case 66: case 67: case 75: case 76: return Keep;
    case 68: return Sensor;
    case 69: return Hc;
    case 80: return family == 2 ? Inout : Bklt;
    case 81: return family == 2 ? Reset : Color;
    case 111:
        if (family == 0 || family == 1 || family == 3)
            return Keylock;
        return std::nullopt;
    default: return std::nullopt;
    }
}

std::vector<OptionFrame> UnitOptionFrames(const Strings& s)
{
    const QStringList effective = texts(s, {687_sid, 688_sid});
    QStringList cycles;
    for (int i = 0; i < 15; ++i)
        cycles << s.text(sidRun(750_sid, 764_sid, i));
    std::vector<OptionFrame> f;
    f.push_back(frame("Select2_PV", "Option_PV", s.text(180_sid), effective));
    f.push_back(frame("Select2_SV", "Option_SV", s.text(181_sid), effective));
    f.push_back(frame("Select2_MV1", "Option_MV1", s.text(182_sid), effective));
    f.push_back(frame("Select2_STATUS", "Option_STATUS", s.text(183_sid), effective));
    f.push_back(frame("Select2_Auto_Start", "Option_Auto_Start", s.text(184_sid), effective));
    f.push_back(frame("Select2_Log_Cycle", "Option_Log_Cycle", s.text(187_sid), cycles, 6));
    f.push_back(frame("Select2_Ec", "Option_Ec", s.text(188_sid), texts(s, {689_sid, 690_sid})));
    // Index 0 stops, index 1 starts.
    f.push_back(frame("Select2_Logging", "Option_Logging", s.text(189_sid), texts(s, {667_sid, 666_sid})));
    f.push_back(frame("Select2_MV2", "Option_MV2", s.text(190_sid), effective));
    return f;
}

std::optional<int> UnitFrameIndex(int item)
{
    switch (item) {
    case 1: return PV;
    case 2: return SV;
    case 3: return MV1;
    case 4: return STATUS;
    case 5: return AutoStart;
    case 8: return LogCycle;
    case 9: return Ec;
    case 10: return Logging;
    case 11: return MV2;
    default: return std::nullopt;
    }
}

// Undoes OptionStoredValue for family 2's item 81: raw 2 gives option 1, raw 0 gives -1. Other
// values are checked against the option count, so 5 in a two-option frame selects nothing.
int OptionPreset(int item, int family, int optionCount, int v)
{
    if (item == 81 && family == 2)
        return v == 1 || v == 2 ? v - 1 : -1;
    return v >= 0 && v < optionCount ? v : -1;
}

// Expects the index of a real option; it is not checked here, and -1 would pass through as the raw
// value of an ordinary item.
int OptionStoredValue(int item, int family, int index)
{
    if (family == 2 && item == 18)
        return index <= 2 ? 0 : index;
    if (family == 2 && item == 81)
        return index + 1;
    return index;
}

} // namespace korvel
