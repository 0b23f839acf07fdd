// The program's string table holds the texts that value formatting shows.
#include "FakeStrings.h"

#include "FormatTestModel.h"

#include "core/text/StringTable.h"
#include "core/text/ValueFormat.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(StringTexts, FormattingTextsAreInTheProgramsTable)
{
    const StringTable table(Language::English);
    const test::FakeStrings expected;
    for (int id : expected.ids()) {
        for (Language lang : {Language::English, Language::Japanese}) {
            EXPECT_EQ(table.text(id, lang), expected.text(id, lang))
                << "id " << id << (lang == Language::English ? " (English)" : " (Japanese)");
        }
    }
}

// A value outside an item's list of meanings shows the empty text with the
// program's own table too, not some text filed under no id.
TEST(StringTexts, ValuesOutsideTheListsShowNothing)
{
    const struct {
        int family, item, v;
    } cases[] = {
        {0, 18, 4}, {2, 18, 4}, {0, 31, 3}, {0, 35, -1}, {0, 50, 4}, {4, 80, 7}, {4, 81, 7}, {0, 55, 0},
    };
    for (Language lang : {Language::English, Language::Japanese}) {
        const StringTable table(lang);
        for (const auto& c : cases) {
            auto m = test::makeFormatModel();
            m->ModelType(test::U) = int16_t(c.family);
            m->Param(test::U, test::C, c.item) = int16_t(c.v);
            EXPECT_EQ(FormatParamValue(*m, table, test::U, test::C, c.item), QString())
                << "item " << c.item << ", v " << c.v;
        }
        EXPECT_EQ(AlarmTypeText(table, 10), QString());
        auto m = std::make_unique<DataModel>();
        m->Param(test::U, 0, 8) = 15;
        EXPECT_EQ(FormatUnitParam(*m, table, test::U, 0, 8), QString());
        m->Param(test::U, test::C, 68) = 36;
        EXPECT_EQ(MakeRange(*m, table, test::U, test::C, 68), QString());
    }
}

} // namespace
} // namespace korvel
