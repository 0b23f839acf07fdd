/*
 * Carries the chart's persisted values between a ChartProperties object and the container's
 * property bag. Reading converts each stored value, then checks the scale texts, the interval and
 * the X scale choice against the limits in ChartSettings.h. Writing stores the values unchecked,
 * so a bad one is only caught at the next read. Both directions build their keys from the same
 * texts; a key spelled differently in one of them would silently read back as its default.
 */
#include "chart/ChartProperties.h"

#include "chart/ChartPropertyBag.h"

#include <limits>

namespace korvel {

namespace {

QString pvKey(int pen)
{
    return QStringLiteral("Pv%1Caption").arg(pen);
}

QString statKey(int pen)
{
    return QStringLiteral("Stat%1Caption").arg(pen);
}

// The whole number of a text, when it is one within lo..hi.
bool wholeIn(const QString& text, int lo, int hi, int* out)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // On failure *out keeps its old content, so it may be used only after a true result.
    if (!ok || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// Reads through 64 bits so that the range can be tested before narrowing: a stored 40000 does not
// fit int16_t and yields def instead of wrapping to -25536.
template <class T>
T intValue(const QVariant& v, T def)
{
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
        return def;
    return T(n);
}

} // namespace

ChartProperties::ChartProperties()
{
    // All pens share this text, which lets read() and write() use element 0 as the default of
    // every pen.
    PvCaption.fill(QStringLiteral("0"));
}

ChartProperties ChartProperties::read(const ChartPropertyBag& bag)
{
    const ChartProperties d;
    ChartProperties p;
    for (int k = 1; k <= ChartPenCount; ++k)
        p.PvCaption[std::size_t(k - 1)] = bag.read(pvKey(k), d.PvCaption[0]).toString();
    p.ChartMaxCh = intValue<int16_t>(bag.read(QStringLiteral("ChartMaxCh"), 0), 0);
    p.Charttime = intValue<int32_t>(bag.read(QStringLiteral("Charttime"), 0), 0);
    p.XScaleLong = bag.read(QStringLiteral("XScaleLong"), true).toBool();
    p.YScaleLow = bag.read(QStringLiteral("YScaleLow"), d.YScaleLow).toString();
    p.YScaleHigh = bag.read(QStringLiteral("YScaleHigh"), d.YScaleHigh).toString();
    p.XScaleShort = bag.read(QStringLiteral("XScaleShort"), false).toBool();
    p.XScaleTime = bag.read(QStringLiteral("XScaleTime"), d.XScaleTime).toString();
    p.YScaleDivision = bag.read(QStringLiteral("YScaleDivision"), d.YScaleDivision).toString();
    for (int k = 1; k <= ChartPenCount; ++k)
        p.StatCaption[std::size_t(k - 1)] = intValue<int16_t>(bag.read(statKey(k), 0), 0);

    int v = 0;
    int high = 0;
    int low = 0;
    if (!wholeIn(p.XScaleTime, ChartCycleMin, ChartCycleMax, &v))
        p.XScaleTime = d.XScaleTime;
    if (!wholeIn(p.YScaleDivision, ChartDivMin, ChartDivMax, &v))
        p.YScaleDivision = d.YScaleDivision;
    // The limits fall back as a pair. With a stored high of 2500 and low of 500, resetting only
    // the high would give 400 over 500, still in the wrong order.
    if (!wholeIn(p.YScaleHigh, ChartLimitMin, ChartLimitMax, &high) ||
        !wholeIn(p.YScaleLow, ChartLimitMin, ChartLimitMax, &low) || high <= low) {
        p.YScaleHigh = d.YScaleHigh;
        p.YScaleLow = d.YScaleLow;
    }
    // The interval of a recording cycle of 1..60 s, or 0 before any was set.
    if (p.Charttime != 0 && (p.Charttime < ChartCycleMin * 1000 || p.Charttime > ChartCycleMax * 1000))
        p.Charttime = d.Charttime;
    // Both set or both clear names no single scale, so the pair returns to the long one.
    if (p.XScaleLong == p.XScaleShort) {
        p.XScaleLong = d.XScaleLong;
        p.XScaleShort = d.XScaleShort;
    }
    return p;
}

void ChartProperties::write(ChartPropertyBag& bag) const
{
    // The bag ignores the default passed to it, so values equal to their defaults are stored too.
    const ChartProperties d;
    for (int k = 1; k <= ChartPenCount; ++k)
        bag.write(pvKey(k), PvCaption[std::size_t(k - 1)], d.PvCaption[0]);
    bag.write(QStringLiteral("ChartMaxCh"), ChartMaxCh, 0);
    bag.write(QStringLiteral("Charttime"), Charttime, 0);
    bag.write(QStringLiteral("XScaleLong"), XScaleLong, true);
    bag.write(QStringLiteral("YScaleLow"), YScaleLow, d.YScaleLow);
    bag.write(QStringLiteral("YScaleHigh"), YScaleHigh, d.YScaleHigh);
    bag.write(QStringLiteral("XScaleShort"), XScaleShort, false);
    bag.write(QStringLiteral("XScaleTime"), XScaleTime, d.XScaleTime);
    bag.write(QStringLiteral("YScaleDivision"), YScaleDivision, d.YScaleDivision);
    for (int k = 1; k <= ChartPenCount; ++k)
        bag.write(statKey(k), StatCaption[std::size_t(k - 1)], 0);
}

} // namespace korvel
