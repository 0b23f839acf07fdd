// How one line of a model file fills a unit's model tables: the fixed
// columns and the rule that picks the half by language.
#include "core/DataModel.h"
#include "core/setup/ModelFiles.h"
#include "core/text/StringTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace korvel {
namespace {

// One row of the six model tables as a single value, so that one comparison covers every column
// and a failure shows them together. The expected values are filled by position, so the order of
// the members must stay in step with them and with row().
struct Fields {
    QString valid, label, low, high, def, name;
    bool operator==(const Fields&) const = default;
};

// googletest uses this to print a mismatch. The bars and brackets make leading and trailing blanks
// visible, which count here.
std::ostream& operator<<(std::ostream& os, const Fields& f)
{
    return os << '[' << f.valid.toStdString() << '|' << f.label.toStdString() << '|'
              << f.low.toStdString() << '|' << f.high.toStdString() << '|' << f.def.toStdString()
              << '|' << f.name.toStdString() << ']';
}

class ModelLineTest : public ::testing::Test {
protected:
    // Reads through the current model, so after a test replaces m it sees the new tables. The
    // tables are listed in the member order of Fields.
    Fields row(int unit, int r) const
    {
        return {m->ItemValid(unit, r), m->ItemLabel(unit, r), m->TypeRangeLow(unit, r),
                m->TypeRangeHigh(unit, r), m->ItemDefault(unit, r), m->ItemName(unit, r)};
    }

    std::unique_ptr<DataModel> m = std::make_unique<DataModel>();
};

// Characters at the positions that are not read are letters here, so that a
// field taken one position off shows.
TEST_F(ModelLineTest, ColumnsAreTakenExactlyAsTheyStand)
{
    struct Case {
        const char* line;
        Fields expected;
    };
    // Counted from 0, validity is at position 0, the label at 2 to 4, the low limit at 7 to 12,
    // the high limit at 14 to 19, the default at 21 to 26, and the name runs from 28 to the end.
    // In the first line x, yy, z, w and v fill the gaps at 1, 5 and 6, 13, 20 and 27. Blanks
    // inside a field are kept, and a field cut off by the line's end stays short: "-200" is not
    // padded to six.
    const Case cases[] = {
        {"1xA1 yy-199.9z 850.0w   383vName  with blanks  ",
         {"1", "A1 ", "-199.9", " 850.0", "   383", "Name  with blanks  "}},
        {"0    zz  -200z  1370w     0vNot used", {"0", "   ", "  -200", "  1370", "     0", "Not used"}},
        {"1 HB2   -2000  10000    -12 Text", {"1", "HB2", " -2000", " 10000", "   -12", "Text"}},
        // Short lines give short or empty fields.
        {"", {"", "", "", "", "", ""}},
        {"1", {"1", "", "", "", "", ""}},
        {"1 A", {"1", "A", "", "", "", ""}},
        {"1 A1   -200", {"1", "A1 ", "-200", "", "", ""}},
        {"1 A1     -200   1370    383", {"1", "A1 ", "  -200", "  1370", "   383", ""}},
        {"1 A1     -200   1370    383 ", {"1", "A1 ", "  -200", "  1370", "   383", ""}},
    };
    for (const Case& c : cases) {
        // A new model for each case, so a field expected to be empty cannot hold, or hide, a value
        // from the case before.
        m = std::make_unique<DataModel>();
        // The Japanese half stores all six fields and uses the line's index as the row, so row 10
        // shows the whole line.
        StoreModelLine(*m, 7, 10, QString::fromUtf8(c.line), ModelHalf::Japanese);
        EXPECT_EQ(row(7, 10), c.expected) << c.line;
    }
}

TEST_F(ModelLineTest, PositionsCountCharactersNotBytes)
{
    StoreModelLine(*m, 0, 3, QString::fromUtf8("1 A2        0   1760     25 オートチューニング(AT)"),
                   ModelHalf::Japanese);
    EXPECT_EQ(m->ItemName(0, 3), QString::fromUtf8("オートチューニング(AT)"));
    EXPECT_EQ(m->ItemDefault(0, 3), QStringLiteral("    25"));
}

TEST_F(ModelLineTest, HalfRuleByLanguage)
{
    const QString line = QStringLiteral("1 US     -200   1370    383 Item");
    const Fields all{"1", "US ", "  -200", "  1370", "   383", "Item"};
    const Fields defaultOnly{"", "", "", "", "   383", ""};
    const Fields allButDefault{"1", "US ", "  -200", "  1370", "", "Item"};
    // Default QStrings are null, and a null QString equals an empty one, so this matches a row
    // however its emptiness came about.
    const Fields nothing{};

    struct Case {
        ModelHalf half;
        int lineIndex;
        int rowChecked;
        Fields expected;
    };
    const Case cases[] = {
        {ModelHalf::Japanese, 0, 0, all},
        {ModelHalf::Japanese, 5, 5, all},
        {ModelHalf::Japanese, 191, 191, all},
        {ModelHalf::Japanese, 192, 0, nothing},
        {ModelHalf::Japanese, 197, 5, nothing},
        {ModelHalf::Japanese, 383, 191, nothing},
        {ModelHalf::Japanese, 384, 192, nothing},
        {ModelHalf::English, 0, 0, defaultOnly},
        {ModelHalf::English, 5, 5, defaultOnly},
        {ModelHalf::English, 191, 191, defaultOnly},
        {ModelHalf::English, 192, 0, allButDefault},
        {ModelHalf::English, 197, 5, allButDefault},
        {ModelHalf::English, 383, 191, allButDefault},
        {ModelHalf::English, 384, 192, nothing},
        {ModelHalf::English, 575, 383, nothing},
    };
    for (const Case& c : cases) {
        m = std::make_unique<DataModel>();
        StoreModelLine(*m, 3, c.lineIndex, line, c.half);
        EXPECT_EQ(row(3, c.rowChecked), c.expected)
            << (c.half == ModelHalf::English ? "English" : "Japanese") << " line " << c.lineIndex;
    }
}

TEST_F(ModelLineTest, EnglishTakesValidityFromTheEnglishHalfAndDefaultFromTheJapanese)
{
    // Both lines meet in row 5, since 197 - 192 = 5. The first has a blank validity and the
    // default 42, the second a validity of 1 and the default 99; the row must end up with 1 and
    // 42.
    StoreModelLine(*m, 0, 5, QStringLiteral("  J1     -111   2222     42 Japanese"), ModelHalf::English);
    StoreModelLine(*m, 0, 197, QStringLiteral("1 E1     -333   4444     99 English"), ModelHalf::English);
    EXPECT_EQ(row(0, 5), (Fields{"1", "E1 ", "  -333", "  4444", "    42", "English"}));
}

TEST_F(ModelLineTest, JapaneseIgnoresTheEnglishHalfCompletely)
{
    // The reference receives the first half only, while m receives both. If the tables are equal
    // afterwards, the second half has changed nothing.
    DataModel reference;
    for (int l = 0; l < 2 * ModelHalfLines; ++l) {
        const QString line = QStringLiteral("%1 L%2  %3 %4 %5 line %6")
                                 .arg(l % 2)
                                 .arg(l % 10, -2)
                                 .arg(-l, 6)
                                 .arg(l, 6)
                                 .arg(l * 3, 6)
                                 .arg(l);
        StoreModelLine(*m, 1, l, line, ModelHalf::Japanese);
        if (l < ModelHalfLines)
            StoreModelLine(reference, 1, l, line, ModelHalf::Japanese);
    }
    EXPECT_EQ(m->ItemValid, reference.ItemValid);
    EXPECT_EQ(m->ItemLabel, reference.ItemLabel);
    EXPECT_EQ(m->TypeRangeLow, reference.TypeRangeLow);
    EXPECT_EQ(m->TypeRangeHigh, reference.TypeRangeHigh);
    EXPECT_EQ(m->ItemDefault, reference.ItemDefault);
    EXPECT_EQ(m->ItemName, reference.ItemName);
    // Two models left empty would also compare equal, so one row is checked for real content.
    EXPECT_EQ(m->ItemName(1, 20), QStringLiteral("line 20"));
}

TEST_F(ModelLineTest, ALineFillsOnlyItsOwnUnit)
{
    StoreModelLine(*m, 4, 1, QStringLiteral("1 A1     -200   1370    383 Item"), ModelHalf::Japanese);
    // The units on both sides of unit 4 are checked, where a wrong offset would show first.
    EXPECT_EQ(row(3, 1), Fields{});
    EXPECT_EQ(row(5, 1), Fields{});
    EXPECT_EQ(m->ItemName(4, 1), QStringLiteral("Item"));
}

TEST_F(ModelLineTest, ClearEmptiesEveryRowOfTheUnit)
{
    const QString line = QStringLiteral("1 A1     -200   1370    383 Item");
    // Rows 0 and 191 are the first and last that a model file fills. Unit 3 gets the same line as
    // a control, to show that clearing unit 2 stops at its own rows.
    StoreModelLine(*m, 2, 0, line, ModelHalf::Japanese);
    StoreModelLine(*m, 2, 191, line, ModelHalf::Japanese);
    StoreModelLine(*m, 3, 0, line, ModelHalf::Japanese);
    ClearModelTables(*m, 2);
    EXPECT_EQ(row(2, 0), Fields{});
    EXPECT_EQ(row(2, 191), Fields{});
    EXPECT_EQ(m->ItemName(3, 0), QStringLiteral("Item"));
}

// A string table whose caption and reported language are set independently, so a test can make the
// two disagree and see which one decides.
class CaptionStrings : public Strings {
public:
    CaptionStrings(QString caption, Language language) : caption_(std::move(caption)), language_(language) {}
    // Any other id gives an empty string, so a rule that looked at a different text would not find
    // the caption.
    QString text(int id) const override { return id == 257_sid ? caption_ : QString(); }
    Language language() const override { return language_; }

private:
    QString caption_;
    Language language_;
};

TEST(ModelHalfTest, TheSetUpCaptionDecidesTheHalf)
{
    EXPECT_EQ(ModelHalfFor(StringTable(Language::English)), ModelHalf::English);
    EXPECT_EQ(ModelHalfFor(StringTable(Language::Japanese)), ModelHalf::Japanese);
    // The caption's text decides, not the language the table reports.
    EXPECT_EQ(ModelHalfFor(CaptionStrings(QStringLiteral("Instrument condition setting display"),
                                          Language::Japanese)),
              ModelHalf::English);
    // One trailing blank is enough to lose the match: the caption is compared exactly, and one
    // that differs selects the Japanese half even though the table reports English.
    EXPECT_EQ(ModelHalfFor(CaptionStrings(QStringLiteral("Instrument condition setting display "),
                                          Language::English)),
              ModelHalf::Japanese);
}

TEST(ModelHalfTest, ModelFileNameKeepsBlanks)
{
    EXPECT_EQ(ModelFileName(QStringLiteral("PRW-13A")), QStringLiteral("PRW-13A.dat"));
    // Leading, inner and trailing blanks all stay, and the extension follows directly after the
    // last one.
    EXPECT_EQ(ModelFileName(QStringLiteral(" AB  C ")), QStringLiteral(" AB  C .dat"));
}

} // namespace
} // namespace korvel
