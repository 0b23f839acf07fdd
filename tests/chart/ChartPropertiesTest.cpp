/*
 * Checks how chart properties pass through a ChartPropertyBag in both directions. write() fills a
 * bag whose key order and default text are fixed here, and read() builds a ChartProperties from a
 * bag, taking defaults for keys that are absent. A round trip shows that changed values survive,
 * and a table of unacceptable values shows each one giving way to its default. The tests share no
 * state, as each makes its own bag.
 */
#include "chart/ChartProperties.h"
#include "chart/ChartPropertyBag.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

TEST(ChartPropertiesTest, SaveWritesTheKeysInOrder)
{
    ChartPropertyBag bag;
    ChartProperties().write(bag);
    const auto& e = bag.entries();
    // 80 Pv captions, 8 scale and timing keys and 80 Stat captions make 168. It is an ASSERT
    // because the lines below index as far as entry 88.
    ASSERT_EQ(e.size(), 168);
    EXPECT_EQ(e.first().first, QStringLiteral("Pv1Caption"));
    EXPECT_EQ(e[79].first, QStringLiteral("Pv80Caption"));
    const char* middle[] = {"ChartMaxCh", "Charttime",   "XScaleLong", "YScaleLow",
                            "YScaleHigh", "XScaleShort", "XScaleTime", "YScaleDivision"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(e[80 + i].first, QString::fromLatin1(middle[i]));
    EXPECT_EQ(e[88].first, QStringLiteral("Stat1Caption"));
    EXPECT_EQ(e.last().first, QStringLiteral("Stat80Caption"));
    EXPECT_EQ(e[0].second.toString(), QStringLiteral("0"));
}

TEST(ChartPropertiesTest, EmptyBagGivesTheDefaults)
{
    const ChartProperties p = ChartProperties::read(ChartPropertyBag());
    EXPECT_EQ(p.PvCaption[79], QStringLiteral("0"));
    EXPECT_EQ(p.ChartMaxCh, 0);
    EXPECT_EQ(p.Charttime, 0);
    EXPECT_TRUE(p.XScaleLong);
    EXPECT_FALSE(p.XScaleShort);
    EXPECT_EQ(p.YScaleLow, QStringLiteral("0"));
    EXPECT_EQ(p.YScaleHigh, QStringLiteral("400"));
    EXPECT_EQ(p.XScaleTime, QStringLiteral("5"));
    EXPECT_EQ(p.YScaleDivision, QStringLiteral("4"));
    EXPECT_EQ(p.StatCaption[0], 0);
}

TEST(ChartPropertiesTest, RoundTrip)
{
    // Each value set here differs from its default, so a key lost by write() or skipped by read()
    // would come back as the default and fail.
    ChartProperties p;
    p.PvCaption[69] = QStringLiteral("23.5");
    p.ChartMaxCh = 80;
    p.Charttime = 7000;
    p.XScaleLong = false;
    p.XScaleShort = true;
    p.YScaleLow = QStringLiteral("-150");
    p.YScaleHigh = QStringLiteral("1200");
    p.XScaleTime = QStringLiteral("7");
    p.YScaleDivision = QStringLiteral("10");
    p.StatCaption[4] = 7;
    ChartPropertyBag bag;
    p.write(bag);
    const ChartProperties r = ChartProperties::read(bag);
    EXPECT_EQ(r.PvCaption, p.PvCaption);
    EXPECT_EQ(r.ChartMaxCh, 80);
    EXPECT_EQ(r.Charttime, 7000);
    EXPECT_TRUE(r.XScaleShort);
    EXPECT_FALSE(r.XScaleLong);
    EXPECT_EQ(r.YScaleLow, p.YScaleLow);
    EXPECT_EQ(r.YScaleHigh, p.YScaleHigh);
    EXPECT_EQ(r.XScaleTime, p.XScaleTime);
    EXPECT_EQ(r.YScaleDivision, p.YScaleDivision);
    EXPECT_EQ(r.StatCaption, p.StatCaption);
}

TEST(ChartPropertiesTest, ValuesTheControlsCannotProduceTakeTheirDefaults)
{
    struct Case {
        const char* key;
        QVariant value;
    } cases[] = {
        {"XScaleTime", "0"},        {"XScaleTime", "61"},      {"XScaleTime", "x"},
        {"YScaleDivision", "0"},    {"YScaleDivision", "11"},  {"YScaleHigh", "0"},
        {"YScaleHigh", "2001"},     {"YScaleLow", "400"},      {"YScaleLow", "-201"},
        {"Charttime", 999},         {"Charttime", 60001},      {"ChartMaxCh", 40000},
        {"XScaleShort", true}, // both scales selected
    };
    const ChartProperties d;
    for (const Case& c : cases) {
        ChartPropertyBag bag;
        // Just one key goes into the bag, so it is judged together with the defaults of the
        // others. YScaleLow "400" is refused because it equals the default YScaleHigh of 400, and
        // XScaleShort true clashes with the default XScaleLong of true.
        bag.write(QString::fromLatin1(c.key), c.value, QVariant());
        const ChartProperties r = ChartProperties::read(bag);
        EXPECT_EQ(r.XScaleTime, d.XScaleTime) << c.key;
        EXPECT_EQ(r.YScaleDivision, d.YScaleDivision) << c.key;
        EXPECT_EQ(r.YScaleHigh, d.YScaleHigh) << c.key;
        EXPECT_EQ(r.YScaleLow, d.YScaleLow) << c.key;
        EXPECT_EQ(r.Charttime, 0) << c.key;
        EXPECT_EQ(r.ChartMaxCh, 0) << c.key;
        EXPECT_TRUE(r.XScaleLong) << c.key;
        EXPECT_FALSE(r.XScaleShort) << c.key;
    }
}

} // namespace
