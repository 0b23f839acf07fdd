// The program's string table holds the texts that value formatting shows.
#include "FakeStrings.h"

#include "core/StringTable.h"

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

} // namespace
} // namespace korvel
