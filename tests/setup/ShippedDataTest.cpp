// The data files that ship beside the program: their format, and that what
// they hold agrees with the rules that read them (status-lamp labels, the
// items of each controller family, the input-type ranges, the defaults that
// demonstration mode uses).
#include "core/text/AnsiText.h"
#include "core/DataModel.h"
#include "core/setup/ModelFiles.h"
#include "core/poll/OptionFlags.h"
#include "core/text/StringTable.h"
#include "core/text/ValueFormat.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace korvel {
namespace {

// Checks the data files twice: first as raw bytes, then as the program's own readers load them.
// The byte tests look at line ends, encoding, line counts and the copies in the install folder.
// The parameterised fixture then loads the model file of family f into unit f, once per language,
// and its tests compare labels, valid items, ranges and defaults with tables written out here. The
// lamp and item tables give families as bit masks, where family f is 1u << f. A change in a data
// file and a change in these tables therefore have to be made together.
const QString Shipped = QStringLiteral(SHIPPED_DATA_DIR);
const QString Installed = QStringLiteral(INSTALLED_DATA_DIR);
// Family numbers run from 0 to 4 and follow the order of the model list. The masks F0 to F4 and
// the per-family columns in the tables below depend on this number.
constexpr int Families = 5;

// A file that cannot be opened gives an empty array and no failure of its own, so the callers
// catch it by asserting that the content is not empty or has a certain ending.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Uses the program's own list reader, so the position of a name in the result is the family number
// used throughout these tests.
QStringList modelNames()
{
    return ReadModelList(ProgramFolder(Shipped), Language::English).lines;
}

TEST(ShippedFilesTest, ModelListHasOneModelPerFamilyTheLastBeingPrw13a)
{
    const QStringList names = modelNames();
    ASSERT_EQ(names.size(), Families);
    // Family 4 is tied to this name. The tests below that single out f == 4 rely on it standing
    // last.
    EXPECT_EQ(names[4], QStringLiteral("PRW-13A"));
    for (int f = 0; f < 4; ++f)
        EXPECT_FALSE(names[f].startsWith(QStringLiteral("PRW-13A")));
    for (const QString& n : names) {
        // The pages show the first seven characters of a model name.
        EXPECT_LE(n.size(), 7) << n.toStdString();
        EXPECT_TRUE(isSafeFileName(ModelFileName(n))) << n.toStdString();
    }
    // A set drops duplicates, so its size equals the number of families only when no model is
    // listed twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), Families);
    // The raw bytes are checked as well, because the reader's result does not show whether the
    // last line is terminated or blank lines follow it.
    EXPECT_TRUE(bytesOf(Shipped + "/TypeFile.dat").endsWith("PRW-13A\r\n"));
}

// Every line ends with CR LF, the English half is ASCII, and the Japanese
// half is CP932 that decodes and encodes back to the same bytes.
TEST(ShippedFilesTest, ModelFilesHave384CrLfLinesInCp932)
{
    const AnsiText cp932(CodePage::Cp932);
    for (const QString& name : modelNames()) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = bytesOf(Shipped + u'/' + ModelFileName(name));
        ASSERT_FALSE(bytes.isEmpty());
        ASSERT_TRUE(bytes.endsWith("\r\n"));
        // The final CR LF is cut off first, otherwise the split would add an empty element at the
        // end. Splitting bytes before decoding is possible because the second byte of a CP932
        // character starts at 0x40 and so can't be a line feed or carriage return.
        const QList<QByteArray> lines = bytes.chopped(2).split('\n');
        ASSERT_EQ(lines.size(), 2 * ModelHalfLines);
        for (int l = 0; l < lines.size(); ++l) {
            // Splitting at the line feed leaves the carriage return on each line but the last,
            // which lost its own with the chopped ending.
            ASSERT_TRUE(lines[l].endsWith('\r') || l == lines.size() - 1) << "line " << l;
            const QByteArray line = l == lines.size() - 1 ? lines[l] : lines[l].chopped(1);
            ASSERT_FALSE(line.contains('\r')) << "line " << l;
            const QString text = cp932.decode(line);
            // Bytes with no meaning in the code page would decode to the replacement character.
            // The comparison that follows also catches bytes that decode but encode back
            // differently.
            ASSERT_FALSE(text.contains(QChar::ReplacementCharacter)) << "line " << l;
            ASSERT_EQ(cp932.encode(text), line) << "line " << l;
            // The Japanese half comes first and the English half starts at line ModelHalfLines.
            // The cast to uchar matters where char is signed, since bytes from 0x80 up would
            // otherwise compare as negative numbers.
            if (l >= ModelHalfLines) {
                for (char c : line)
                    ASSERT_TRUE(uchar(c) >= 0x20 && uchar(c) < 0x7F) << "line " << l;
            }
        }
    }
}

TEST(ShippedFilesTest, ChannelNameFileHoldsTheDefaultNamesOfAllUnits)
{
    const QByteArray bytes = bytesOf(Shipped + "/ChName.dat");
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    const QList<QByteArray> lines = bytes.chopped(2).split('\n');
    // The file has one line per channel with no separators between units, so a missing or extra
    // line would shift the names of all units after it.
    ASSERT_EQ(lines.size(), UnitCount * ChannelCount);
    for (int u = 0; u < UnitCount; ++u)
        for (int ch = 1; ch <= ChannelCount; ++ch) {
            QByteArray line = lines[16 * u + ch - 1];
            if (line.endsWith('\r'))
                line.chop(1);
            // The reset text of the channel-name dialog: "Ch" and two digits.
            ASSERT_EQ(line, "\"Ch" + QByteArray::number(ch).rightJustified(2, '0') + '"')
                << "unit " << u << " channel " << ch;
        }
    // The loop accepts a line without a carriage return, so this count is what proves that each
    // line has its CR LF.
    EXPECT_EQ(bytes.count("\r\n"), UnitCount * ChannelCount);
}

TEST(ShippedFilesTest, BuildPutsEveryDataFileNextToTheProgram)
{
    const QStringList files = QDir(Shipped).entryList(QDir::Files, QDir::Name);
    // The total is nine with five families. An added file fails here until the number is raised,
    // and a missing folder gives an empty list and fails too.
    EXPECT_EQ(files.size(), 2 + Families + 2) << "the model list, the models, ChName.dat, two help pages";
    for (const QString& name : files) {
        // The channel names there are the user's: the build copies them only when missing.
        if (name == QStringLiteral("ChName.dat"))
            EXPECT_TRUE(QFile::exists(Installed + u'/' + name));
        else
            EXPECT_EQ(bytesOf(Installed + u'/' + name), bytesOf(Shipped + u'/' + name)) << name.toStdString();
    }
}

// ---- Content against the rules that read it -------------------------------

class ShippedModelTest : public ::testing::TestWithParam<Language> {
protected:
    // Each family goes into the unit of the same number, so the tests can use f both as family and
    // as unit index. The half of the file that is read follows the language of the string table. A
    // fatal failure here keeps the test body from running on a half-filled model.
    void SetUp() override
    {
        strings = std::make_unique<StringTable>(GetParam());
        names = modelNames();
        ASSERT_EQ(names.size(), Families);
        for (int f = 0; f < Families; ++f) {
            m->ModelType(f) = int16_t(f);
            m->ModelName(f) = names[f];
            ASSERT_EQ(ReadModelFile(*m, f, ProgramFolder(Shipped), names[f], GetParam(), ModelHalfFor(*strings)),
                      FileStatus::Ok);
        }
    }
    // Only the text "1" counts as valid, so a blank or any other text looks the same as "0".
    // EachFamilyHasTheItemsItsRulesOffer checks that nothing else occurs.
    bool valid(int f, int item) const { return m->ItemValid(f, item) == QStringLiteral("1"); }
    // Text that is not a number comes out as 0 here. DefaultsAreWholeNumbersOfSixteenBits is the
    // test that tells such text from a real 0.
    int def(int f, int item) const { return m->ItemDefault(f, item).trimmed().toInt(); }

    std::unique_ptr<StringTable> strings;
    QStringList names;
    // googletest builds a new fixture for each test, so the input types and option words that some
    // tests write into the model do not reach the others.
    std::unique_ptr<DataModel> m = std::make_unique<DataModel>();
};

// Each TEST_P of the fixture runs twice, and the last argument makes the test name end in the
// language instead of a number.
INSTANTIATE_TEST_SUITE_P(BothLanguages, ShippedModelTest,
                         ::testing::Values(Language::English, Language::Japanese),
                         [](const auto& info) {
                             return info.param == Language::English ? "English" : "Japanese";
                         });

// Which families can fit an option at all: the option-word unpacking by
// family (alarm 1..4, loop break, heating/cooling, HB1, HB2, CE1, CE2).
constexpr unsigned F0 = 1, F1 = 2, F2 = 4, F3 = 8, F4 = 16, All = 31;
// One status lamp: its bit number, which also selects its label in the model, and the families
// that may show it.
struct Lamp {
    int bit;
    const char* caption; // the main page's caption of the lamp
    unsigned families;   // families whose option word can fit it
};
// A mask is the sum of the family bits. "A2" has F1 | F2 | F3 | F4 = 30, so 30 & (1u << 0) is 0
// and family 0 must have a blank label for bit 3.
const Lamp Lamps[] = {
    {2, "A1", All},          {3, "A2", F1 | F2 | F3 | F4}, {4, "A3", F2},
    {5, "A4", F2},           {6, "HB1", F0 | F1 | F2 | F4}, {7, "LP", F0 | F1 | F2},
    {8, "US", All},          {9, "DS", All},               {10, "CE1", F2},
    {11, "AT", All},         {12, "HB2", F2 | F4},         {13, "CE2", F2},
};

TEST_P(ShippedModelTest, StatusLampLabelsNameTheLampsEachFamilyCanHave)
{
    for (int f = 0; f < Families; ++f)
        for (const Lamp& lamp : Lamps) {
            const QString label = m->ItemLabel(f, lamp.bit);
            // The label is a fixed column of three characters, so a lamp that the family lacks is
            // three blanks and not an empty string.
            ASSERT_EQ(label.size(), 3) << "family " << f << " bit " << lamp.bit;
            if (lamp.families & (1u << f)) {
                // Trimming leaves it open on which side a two-letter caption is padded.
                EXPECT_EQ(label.trimmed(), QString::fromLatin1(lamp.caption))
                    << "family " << f << " bit " << lamp.bit;
            }
            else
                EXPECT_EQ(label, QStringLiteral("   ")) << "family " << f << " bit " << lamp.bit;
        }
}

// The setting items 1..127 that the setting page can offer for setting on
// each family (its decision table): those exist on the model, every other
// item does not.
struct Offer {
    std::initializer_list<int> items;
    unsigned families;
};
// Each item may stand in one row only, because the test assigns the mask and does not combine it.
// With an item in two rows, the later row would win.
const Offer Offers[] = {
    {{1, 4, 21, 27, 28, 29}, All},
    {{3}, All},
    {{5, 9}, F1 | F2 | F3 | F4},
    {{6, 7, 72}, All},
    {{8}, All},
    {{10}, F0 | F2 | F3},
    {{11, 37, 41}, All},
    {{12, 38, 42}, F1 | F2 | F3 | F4},
    {{13, 39, 43, 14, 40, 44}, F2},
    {{15}, F0 | F1 | F2 | F4},
    {{16, 17}, F0 | F1 | F2},
    {{18, 68, 69}, All},
    {{19, 20}, F1},
    {{22}, F1 | F2 | F3 | F4},
    {{24, 25}, All},
    {{26}, All},
    {{30}, All},
    {{31}, F1 | F2 | F4},
    {{32, 33}, F1 | F2 | F4},
    {{34}, F1 | F2 | F3 | F4},
    {{35}, All},
    {{36}, F1 | F2 | F3 | F4},
    {{50}, F4},
    {{51, 52, 82, 83}, F4},
    {{55}, F1 | F2 | F3 | F4},
    {{56}, F1 | F2 | F4},
    {{57}, F1 | F4},
    {{64}, F0 | F1 | F2 | F4},
    {{65}, F1 | F4},
    {{66}, F0 | F2 | F3},
    {{67}, F2},
    {{71}, All},
    {{73, 74}, F2 | F4},
    {{75, 76}, F2},
    {{77}, F2},
    {{80, 81}, F2 | F4},
    {{111}, F0 | F1 | F3},
};

TEST_P(ShippedModelTest, EachFamilyHasTheItemsItsRulesOffer)
{
    std::map<int, unsigned> offered;
    for (const Offer& o : Offers)
        for (int item : o.items)
            offered[item] = o.families;
    for (int f = 0; f < Families; ++f)
        for (int item = 1; item <= 127; ++item) {
            // The count is tested first so that looking up an absent item does not insert it into
            // the map. Item 10 has the mask F0 | F2 | F3 = 13, and 13 & 2 is 0, so it must be
            // invalid on family 1. Items without a row, such as 2, must be invalid on every
            // family.
            const bool expected = offered.count(item) && (offered[item] & (1u << f));
            EXPECT_EQ(valid(f, item), expected) << "family " << f << " item " << item;
            EXPECT_TRUE(m->ItemValid(f, item) == "0" || m->ItemValid(f, item) == "1");
        }
}

TEST_P(ShippedModelTest, MonitoredItemsFollowThePollAndThePages)
{
    for (int f = 0; f < Families; ++f) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(valid(f, 128)); // PV
        EXPECT_TRUE(valid(f, 129)); // MV1
        EXPECT_TRUE(valid(f, 133)); // status word
        // Output 2 is polled when item 5 is valid.
        EXPECT_EQ(valid(f, 130), valid(f, 5));
        // CT inputs: items 134/135 on the "PRW-13A" family, 136/137 on family 2.
        EXPECT_EQ(valid(f, 134), f == 4);
        EXPECT_EQ(valid(f, 135), f == 4);
        EXPECT_EQ(valid(f, 136), f == 2);
        EXPECT_EQ(valid(f, 137), f == 2);
    }
}

// Input-type ranges, types 0..35: other families, family 2, family 4
// (nullptr: the same as other families).
struct TypeRange {
    const char* other;
    const char* family2;
    const char* family4;
};
// The index is the input type, so the order of the rows matters and none may be left out, even
// where neighbours are equal. The blank at the end of each text is trimmed off by rangeEnds().
const TypeRange Ranges[36] = {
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

// Returns the low and the high end as text, taking a family's own range where the table has one.
// Type 1 gives "-199.9" and "500.0" on family 2, "-200.0" and "400.0" on family 4, and "-199.9"
// and "400.0" on the others.
QStringList rangeEnds(int family, int type)
{
    const TypeRange& r = Ranges[type];
    const char* text = family == 2 && r.family2 ? r.family2 : family == 4 && r.family4 ? r.family4 : r.other;
    return QString::fromLatin1(text).trimmed().split(QStringLiteral(" to "));
}

TEST_P(ShippedModelTest, InputTypeRangesAreThoseOfTheOptionDialog)
{
    for (int f = 0; f < Families; ++f)
        for (int t = 0; t < 36; ++t) {
            SCOPED_TRACE(testing::Message() << "family " << f << " type " << t);
            const QStringList ends = rangeEnds(f, t);
            ASSERT_EQ(ends.size(), 2);
            // Six-character columns, the number right-aligned.
            EXPECT_EQ(m->TypeRangeLow(f, t), ends[0].rightJustified(6));
            EXPECT_EQ(m->TypeRangeHigh(f, t), ends[1].rightJustified(6));

            // Item 68 holds the input type, so writing each type there in turn makes MakeRange()
            // describe that type. This ties the text shown to the same table as the stored
            // columns.
            m->Param(f, 1, 68) = int16_t(t);
            const QString text = MakeRange(*m, *strings, f, 1, 68);
            EXPECT_FALSE(text.isEmpty());
            if (t != 30) { // type 30 shows items 25 and 24 instead
                EXPECT_TRUE(text.contains(ends[0]) && text.contains(ends[1])) << text.toStdString();
            }
        }
}

TEST_P(ShippedModelTest, ItemsHaveNamesThatTellThemApart)
{
    const bool english = GetParam() == Language::English;
    for (int f = 0; f < Families; ++f) {
        QSet<QString> seen;
        for (int item = 0; item < WireItemCount; ++item) {
            SCOPED_TRACE(testing::Message() << "family " << f << " item " << item);
            // Items that are not valid still need a name without outer blanks, but only valid ones
            // have to be unique and match the language.
            const QString name = m->ItemName(f, item);
            ASSERT_FALSE(name.trimmed().isEmpty());
            EXPECT_EQ(name, name.trimmed());
            if (!valid(f, item))
                continue;
            EXPECT_FALSE(seen.contains(name)) << name.toStdString();
            seen.insert(name);
            bool ascii = true;
            for (QChar c : name)
                ascii = ascii && c.unicode() < 0x80;
            // This works in both directions: an English name must be pure ASCII, and a Japanese
            // name must hold at least one character outside it. It shows that the right half of
            // the file was read.
            EXPECT_EQ(ascii, english) << name.toStdString();
        }
        // The items from WireItemCount on exist in the model but get no name from the file.
        for (int item = WireItemCount; item < ItemCount; ++item)
            ASSERT_TRUE(m->ItemName(f, item).isEmpty());
    }
}

// Row n of the first half belongs to row ModelHalfLines + n of the second. Their first 28
// characters must be equal, so validity, defaults and ranges cannot depend on the language if only
// that part holds them.
TEST_P(ShippedModelTest, BothHalvesAgreeOnTheFixedColumns)
{
    for (const QString& name : names) {
        const ReadResult read = AnsiText(CodePage::Cp932).readLines(Shipped + u'/' + ModelFileName(name));
        ASSERT_TRUE(read.ok());
        ASSERT_EQ(read.lines.size(), 2 * ModelHalfLines);
        for (int n = 0; n < ModelHalfLines; ++n)
            EXPECT_EQ(read.lines[n].left(28), read.lines[ModelHalfLines + n].left(28))
                << name.toStdString() << " row " << n;
    }
}

// ---- Defaults: what demonstration mode puts into the parameter image -----

TEST_P(ShippedModelTest, DefaultsAreWholeNumbersOfSixteenBits)
{
    for (int f = 0; f < Families; ++f)
        for (int item = 0; item < WireItemCount; ++item) {
            const QString text = m->ItemDefault(f, item);
            // Six characters are just enough for the longest 16-bit value, "-32768".
            ASSERT_EQ(text.size(), 6) << "family " << f << " item " << item;
            bool ok = false;
            const int v = text.trimmed().toInt(&ok);
            ASSERT_TRUE(ok && v >= -32768 && v <= 32767) << "family " << f << " item " << item;
        }
}

// Enumerated items: the default is one of the item's options.
TEST_P(ShippedModelTest, DefaultsOfOptionItemsAreOptions)
{
    // An option is stored as its position counted from 0, so a count of 10 allows defaults from 0
    // to 9. A count of 0 leaves the family out of this test.
    struct Options {
        int item;
        int count[Families]; // options per family
    };
    // Counts can differ by family: item 81 allows 0 to 2 on family 2 and 0 to 6 on family 4. Item
    // 73 has options on family 2 only. On family 4 it is a number, which
    // HeaterBreakDefaultsFitTheRating checks.
    const Options options[] = {
        {3, {2, 2, 2, 2, 2}},     {18, {4, 4, 4, 4, 4}},    {26, {4, 4, 4, 4, 4}},
        {31, {3, 3, 3, 3, 3}},    {35, {10, 10, 10, 10, 10}}, {36, {10, 10, 10, 10, 10}},
        {50, {4, 4, 4, 4, 4}},    {55, {2, 2, 2, 2, 2}},    {56, {2, 2, 2, 2, 2}},
        {64, {2, 2, 2, 2, 2}},    {65, {2, 2, 2, 2, 2}},    {66, {2, 2, 2, 2, 2}},
        {67, {2, 2, 2, 2, 2}},    {68, {36, 36, 36, 36, 36}}, {69, {2, 2, 2, 2, 2}},
        {73, {0, 0, 10, 0, 0}},   {74, {0, 0, 10, 0, 0}},   {75, {2, 2, 2, 2, 2}},
        {76, {2, 2, 2, 2, 2}},    {80, {0, 0, 2, 0, 7}},    {81, {0, 0, 3, 0, 7}},
        {111, {2, 2, 2, 2, 2}},
    };
    for (const Options& o : options)
        for (int f = 0; f < Families; ++f) {
            if (!valid(f, o.item) || o.count[f] == 0)
                continue;
            const int v = def(f, o.item);
            EXPECT_TRUE(v >= 0 && v < o.count[f]) << "family " << f << " item " << o.item << " = " << v;
        }
}

// Numeric items: the default lies inside the item's entry limits.
TEST_P(ShippedModelTest, DefaultsOfNumericItemsAreInsideTheirEntryLimits)
{
    // Both ends are allowed, and the same limits apply to each family on which the item is valid.
    struct Limit {
        int item, low, high;
    };
    const Limit limits[] = {
        {5, 0, 100},  {6, 0, 1000},  {7, 0, 300},    {8, 1, 120},    {9, 1, 120},  {16, 0, 200},
        {21, -1000, 1000}, {22, -1000, 1000}, {27, 0, 100}, {30, 1, 1000}, {34, 1, 1000}, {37, 1, 1000},
        {38, 1, 1000}, {39, 1, 1000}, {40, 1, 1000}, {41, 0, 9999}, {42, 0, 9999}, {43, 0, 9999},
        {44, 0, 9999}, {51, 0, 10000}, {52, 0, 10000}, {72, 0, 100}, {82, 1, 1000}, {83, 0, 99},
    };
    for (const Limit& l : limits)
        for (int f = 0; f < Families; ++f)
            if (valid(f, l.item)) {
                EXPECT_TRUE(def(f, l.item) >= l.low && def(f, l.item) <= l.high)
                    << "family " << f << " item " << l.item << " = " << def(f, l.item);
            }
    for (int f = 0; f < Families; ++f) {
        SCOPED_TRACE(f);
        EXPECT_NE(def(f, 4), 0); // PID control, so that I and D apply
        // Items 29 and 28 are a low and a high limit, so checking them as a chain also rules out a
        // crossed pair. Items 33 and 32 follow the same rule where the model has them.
        EXPECT_TRUE(def(f, 29) >= 0 && def(f, 29) <= def(f, 28) && def(f, 28) <= 100);
        if (valid(f, 32)) {
            EXPECT_TRUE(def(f, 33) >= 0 && def(f, 33) <= def(f, 32) && def(f, 32) <= 100);
        }
    }
}

// The set value lies inside its limits, and those inside the input type's range.
TEST_P(ShippedModelTest, DefaultSetValueFitsTheDefaultInputType)
{
    for (int f = 0; f < Families; ++f) {
        SCOPED_TRACE(f);
        const int t = def(f, 68);
        // Being fatal, this check also keeps the table lookup in rangeEnds() inside its 36 rows.
        ASSERT_TRUE(t >= 0 && t <= 29); // a temperature input, so the unit text shows
        const QStringList ends = rangeEnds(f, t);
        // These are the types whose ranges have a decimal point. Their values are stored in
        // tenths, so a low end of -199.9 is compared as -1999, while the other types compare
        // unscaled.
        const bool tenths = QList<int>{1, 7, 11, 12, 16, 22, 26, 27}.contains(t);
        const double scale = tenths ? 10.0 : 1.0;
        // Family 1 takes its set-value limits from items 20 and 19, which exist on that family
        // alone. The others use items 25 and 24.
        const int low = f == 1 ? def(f, 20) : def(f, 25);
        const int high = f == 1 ? def(f, 19) : def(f, 24);
        EXPECT_GE(low, ends[0].toDouble() * scale);
        EXPECT_LE(high, ends[1].toDouble() * scale);
        EXPECT_TRUE(def(f, 1) >= low && def(f, 1) <= high) << def(f, 1);
        // Demonstration PV is 30: a set value above it shows output 1 on.
        EXPECT_GT(def(f, 1), 30);
    }
}

// Item 0's default becomes the option word in demonstration mode.
TEST_P(ShippedModelTest, DemonstrationOptionWordFitsTheModel)
{
    for (int f = 0; f < Families; ++f) {
        SCOPED_TRACE(f);
        // The word has to be stored before it is unpacked, since UnpackOptionFlags() gets only the
        // model, the unit and the channel.
        m->OptionA1(f, 1) = int16_t(def(f, 0));
        UnpackOptionFlags(*m, f, 1);
        EXPECT_EQ(m->OptionFlag(f, 1, 0), QStringLiteral("1")); // alarm 1 fitted
        for (const Lamp& lamp : Lamps) {
            // Maps a lamp's bit to the option flag that fits it. The two orders differ: bit 7
            // belongs to flag 4 and bit 12 to flag 7. US, DS and AT have no entry and are skipped
            // because no option flag is matched with them.
            static const std::map<int, int> flagOfBit{{2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 6},
                                                      {7, 4}, {10, 11}, {12, 7}, {13, 12}};
            const auto it = flagOfBit.find(lamp.bit);
            if (it != flagOfBit.end() && m->OptionFlag(f, 1, it->second) == QStringLiteral("1")) {
                // The check runs one way only. A fitted option needs a label, but a label may
                // exist for an option that the default word leaves out.
                EXPECT_NE(m->ItemLabel(f, lamp.bit), QStringLiteral("   ")) << "bit " << lamp.bit;
            }
        }
        // Flag 5 is heating/cooling, which needs the second output: its setting in item 5 and its
        // monitored value in item 130.
        if (m->OptionFlag(f, 1, 5) == QStringLiteral("1")) {
            EXPECT_TRUE(valid(f, 5) && valid(f, 130));
        }
        // Item 161 must repeat the option word of item 0, so the two defaults have to be changed
        // together.
        EXPECT_EQ(def(f, 161), def(f, 0));
    }
}

// Heater-break set values lie inside the current transformer's rating that
// the demonstration option word gives.
TEST_P(ShippedModelTest, HeaterBreakDefaultsFitTheRating)
{
    for (int f = 0; f < Families; ++f) {
        const int oa = def(f, 0);
        int rating;
        if (f == 2)
            rating = oa & 0x80 ? 200 : 1000;
        else if (f == 4)
            rating = oa & 0x08 ? 500 : 200;
        else
            rating = QList<int>{50, 100, 200, 500}[(oa & 0x600) >> 9];
        for (int item : {15, 77, 73}) {
            // Item 73 is a set value on family 4 only; on family 2 it is an option and is tested
            // above. Family 3 has none of the three items and passes without a comparison.
            if (!valid(f, item) || (item == 73 && f != 4))
                continue;
            EXPECT_TRUE(def(f, item) >= 0 && def(f, item) <= rating)
                << "family " << f << " item " << item << " = " << def(f, item);
        }
    }
}

// Control output on in demonstration: family 2 allows control with 1, the
// others switch the output on with 0.
TEST_P(ShippedModelTest, DemonstrationStartsWithTheControlOutputOn)
{
    // Starts at 1 because family 0 does not have item 55.
    for (int f = 1; f < Families; ++f)
        EXPECT_EQ(def(f, 55), f == 2 ? 1 : 0) << "family " << f;
}

} // namespace
} // namespace korvel
