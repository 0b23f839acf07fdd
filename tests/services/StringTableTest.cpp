/*
 * Checks StringTable from its data file up to the choice of language. Exact texts are compared
 * through tables built for each language, and the raw resource is counted against the ids that the
 * table holds. The static helpers unescape(), parse() and languageFromLocale() are tried on small
 * inputs of their own, without a table. The test of the default constructor depends on
 * process-wide environment variables, so it runs under a guard that clears them first and puts
 * them back afterwards.
 */
#include "core/text/StringTable.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

namespace korvel {
namespace {

// Both texts are UTF-8 literals in their decoded form: a \n here is a real line break, not the two
// characters of an escape.
struct ExactText {
    int id;
    const char* english;
    const char* japanese;
};

// Texts whose blanks, line breaks, quotes, full-width characters or typos a
// careless table would lose.
const ExactText exactTexts[] = {
    {1, "VKD-100 Monitoring software", "VKD-100モニタソフトウェア"},
    {45, "Alarm color will revert to default. Is this OK? ", "警報表示色を初期値に戻します。よろしいですか？"},
    {55, "AT Cancel", "オ－トチューニング停止"},
    {67, "Please check the logging operation method and CF card section.", "ロギング操作方法、およびCFカード部の確認を行って下さい。\n"},
    {70, ": VKD-100 instrument number ", "：VKD-100機器番号選択"},
    {91, "Only PV diplay is backlit.", "PV表示点灯"},
    {175, "Control Allowed/Prohibited\n", "制御許可/禁止選択"},
    {185, "Start time setting\n", "開始時間設定"},
    {216, "deg.F", "ﾟF"},
    {224, "Unsettable: Option LP not added", "設定不可：.ループ警報なし"},
    {233, "Setting item selection ", "設定項目動作選択"},
    {241, "Alarm action Energized/Deenergized", "警報動作\u3000励磁/非励磁"},
    {269, "Aalarm Holding", "保持する"},
    {502, "The selected channel is not connected to the PC. Data cannot be transmitted. ",
     "計器が未接続のチャンネルです。このチャンネルにデータを、転送できません。"},
    {521, "<Date         |<Time           |", "<日付         |<時間     \u3000   |"},
    {522, "<VKD-100   |<Channel          |<Contents", "<VKD-100   |<チャンネル      |<内容"},
    {557, "Date  : ", "日付  : "},
    {558, "Time  :", "時間  :"},
    {565, "PL-2", "PL-Ⅱ"},
    {681, "The monitoring software cannot be started because \"TypeFile.dat\" file has not been found, ",
     "ファイル\"TypeFile.dat\"がありませんので、モニタソフトを起動できません。"},
    {684, "The monitoring software cannot be started because \"", "ファイル\""},
    {686, "\" file has not been found.", "\"がありませんので、モニタソフトを起動できません。"},
    {714, "*", "*"},
    {750, " 1 sec", " 1秒"},
    {764, "60 min", "60分"},
    {797, " to ", "～"},
    {853, " 4 to 20mA DC", " 4～20mA DC"},
};

class StringTableExactText : public ::testing::TestWithParam<ExactText> {};

// Covers both ways to pick a language: the one the table was built with, and an explicit argument
// that overrides it for a single call.
TEST_P(StringTableExactText, HoldsTheTextExactlyInBothLanguages)
{
    const ExactText& row = GetParam();
    const StringTable english(Language::English);
    const StringTable japanese(Language::Japanese);
    EXPECT_EQ(english.text(row.id), QString::fromUtf8(row.english));
    EXPECT_EQ(japanese.text(row.id), QString::fromUtf8(row.japanese));
    EXPECT_EQ(english.text(row.id, Language::Japanese), QString::fromUtf8(row.japanese));
}

// The id becomes the test name, such as Id45. GoogleTest needs these names to be unique, so an id
// may stand only once in exactTexts.
INSTANTIATE_TEST_SUITE_P(Ids, StringTableExactText, ::testing::ValuesIn(exactTexts),
                         [](const auto& info) { return "Id" + std::to_string(info.param.id); });

TEST(StringTable, MissingIdGivesAnEmptyText)
{
    const StringTable table(Language::English);
    EXPECT_FALSE(table.contains(0));
    EXPECT_TRUE(table.text(0).isEmpty());
    EXPECT_TRUE(table.text(99999).isEmpty());
    // The run 750 to 764 has 15 ids, so its offsets go from 0 to 14. Offsets 15 and -1 lie just
    // outside and must give an empty text, not that of a neighbouring id.
    EXPECT_EQ(table.text(sidRun(750_sid, 764_sid, 15)), QString());
    EXPECT_EQ(table.text(sidRun(750_sid, 764_sid, -1)), QString());
    EXPECT_EQ(table.text(sidRun(750_sid, 764_sid, 7)), QStringLiteral(" 1 min"));
}

TEST(StringTable, ForcedLanguageIsTheRunningOne)
{
    EXPECT_EQ(StringTable(Language::English).language(), Language::English);
    EXPECT_EQ(StringTable(Language::Japanese).language(), Language::Japanese);
    EXPECT_EQ(StringTable(Language::Japanese).text(451_sid), QStringLiteral("通信異常"));
    EXPECT_EQ(StringTable(Language::English).text(451_sid), QStringLiteral("Communication error"));
}

// The maker's line (string 2), which the splash shows, has a text of its own in
// each language.
TEST(StringTable, MakersLineDiffersBetweenTheLanguages)
{
    const StringTable table(Language::English);
    EXPECT_FALSE(table.text(2_sid).isEmpty());
    EXPECT_FALSE(table.text(2_sid, Language::Japanese).isEmpty());
    EXPECT_NE(table.text(2_sid), table.text(2_sid, Language::Japanese));
}

TEST(StringTable, EveryLineOfTheDataFileIsOneEntryWithBothTexts)
{
    // The raw file is read here apart from the table, so that its lines can be counted against the
    // table's ids.
    QFile file(QStringLiteral(":/strings.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    const StringTable table(Language::English);
    qsizetype entries = 0;
    for (const QByteArray& line : lines) {
        // A line break at the end of the file leaves an empty last piece after the split, which is
        // no entry.
        if (line.isEmpty())
            continue;
        ++entries;
        // Two tabs part the id, the English and the Japanese text. A tab within a text has to be
        // written as the escape \t, since parse() drops a line with a fourth field.
        EXPECT_EQ(line.count('\t'), 2) << line.toStdString();
    }
    // Entries that share an id count once in ids() but once per line here, so a duplicate makes
    // the two numbers differ.
    EXPECT_EQ(table.ids().size(), entries) << "an id stands twice";
    // An empty file would pass the comparison above with 0 on both sides; this lower bound rules
    // that out.
    EXPECT_GT(entries, 300);
    for (int id : table.ids()) {
        EXPECT_FALSE(table.text(id, Language::English).isEmpty()) << id;
        EXPECT_FALSE(table.text(id, Language::Japanese).isEmpty()) << id;
    }
}

// A Japanese run reads Japanese wherever the table can give it: only a
// model name with a number mark and a bare symbol read the same in both.
TEST(StringTable, EveryJapaneseTextIsItsOwnExceptNamesAndSymbols)
{
    // The check works both ways: an id outside this list fails when its texts are equal, and a
    // listed one fails when they differ. A change to either text of such an id may therefore need
    // a change here.
    const QList<int> same = {567, 714};
    const StringTable table(Language::English);
    for (int id : table.ids()) {
        EXPECT_EQ(table.text(id, Language::Japanese) == table.text(id, Language::English), same.contains(id))
            << "string " << id << ": " << table.text(id, Language::Japanese).toStdString();
    }
}

// The field is what stands in the data file, the text what it must decode to.
struct EscapeCase {
    const char* field;
    const char* text;
};

class StringTableUnescape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(StringTableUnescape, DecodesTheEscapes)
{
    EXPECT_EQ(StringTable::unescape(QString::fromUtf8(GetParam().field)), QString::fromUtf8(GetParam().text));
}

// The C++ literals add a level of backslashes. The field a\\nb, with two backslashes in the file,
// decodes to a backslash followed by the letter n, not to a line break, so an escaped backslash
// must be consumed as a pair. An unknown escape and a lone backslash at the end stay as they are.
INSTANTIATE_TEST_SUITE_P(Cases, StringTableUnescape,
                         ::testing::Values(EscapeCase{"plain", "plain"}, EscapeCase{"a\\nb", "a\nb"},
                                           EscapeCase{"a\\tb", "a\tb"}, EscapeCase{"a\\\\nb", "a\\nb"},
                                           EscapeCase{"end\\n", "end\n"}, EscapeCase{"odd\\x", "odd\\x"},
                                           EscapeCase{"tail\\", "tail\\"}, EscapeCase{"  blank  ", "  blank  "}));

TEST(StringTable, ParseSkipsMalformedLinesAndAcceptsCrLf)
{
    // Only ids 1 and 4 survive: the others have a bad id, too few fields or too many. The first
    // line ends in CR LF, and its CR must not become part of the Japanese text. The last line
    // shows that a single blank is a valid text and that parse() decodes escapes itself.
    const QByteArray data = "1\tOne\tイチ\r\n"
                            "x\tbad id\tbad\n"
                            "2\tonly two fields\n"
                            "3\ta\tb\tc\n"
                            "\n"
                            "4\t \t\\n\n";
    const auto entries = StringTable::parse(data);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.value(1).english, QStringLiteral("One"));
    EXPECT_EQ(entries.value(1).japanese, QStringLiteral("イチ"));
    EXPECT_EQ(entries.value(4).english, QStringLiteral(" "));
    EXPECT_EQ(entries.value(4).japanese, QStringLiteral("\n"));
}

// A nullptr stands for a variable that is not set, as opposed to one set to an empty string.
struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
};

class StringTableLanguage : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(StringTableLanguage, FirstSetVariableDecides)
{
    const LocaleCase& c = GetParam();
    EXPECT_EQ(StringTable::languageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected);
}

// The variables are asked in the order LC_ALL, LC_MESSAGES, LANG, and the first that is neither
// null nor empty settles the matter even when it is not Japanese: "C" in LC_ALL gives English
// despite a Japanese LANG. A bare "ja" is enough, "j" is not, and with nothing set the result is
// English.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringTableLanguage,
    ::testing::Values(LocaleCase{nullptr, nullptr, nullptr, Language::English},
                      LocaleCase{nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
                      LocaleCase{nullptr, nullptr, "en_US.UTF-8", Language::English},
                      LocaleCase{"C", nullptr, "ja_JP.UTF-8", Language::English},
                      LocaleCase{"ja_JP.eucJP", nullptr, "en_US.UTF-8", Language::Japanese},
                      LocaleCase{"", "ja_JP.UTF-8", "en_US.UTF-8", Language::Japanese},
                      LocaleCase{nullptr, "de_DE.UTF-8", "ja_JP.UTF-8", Language::English},
                      LocaleCase{"", "", "ja", Language::Japanese},
                      LocaleCase{"", "", "", Language::English},
                      LocaleCase{nullptr, nullptr, "j", Language::English}));

// Clears the locale variables for its lifetime and restores them when it goes, so that neither the
// user's locale affects the test nor the test's settings reach later ones.
class EnvironmentGuard {
public:
    EnvironmentGuard()
    {
        for (const char* name : names) {
            // qgetenv() gives an empty array both for an unset variable and for an empty one. The
            // separate flag keeps them apart, so the destructor removes a variable that was not
            // there instead of leaving it empty.
            saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
    }
    ~EnvironmentGuard()
    {
        for (const auto& s : saved_) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    static constexpr const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    QList<Saved> saved_;
};

TEST(StringTable, DefaultConstructorFollowsTheEnvironment)
{
    // Must come before the first qputenv(): it saves the values it finds, and would otherwise
    // restore the test's own.
    EnvironmentGuard guard;
    qputenv("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(StringTable().language(), Language::Japanese);
    EXPECT_EQ(StringTable().text(22_sid), QStringLiteral("モニタソフトを終了します。"));
    // LANG is still Japanese here, so the switch to English shows that LC_MESSAGES goes before it.
    // Each check builds a new table, as the language is picked on construction.
    qputenv("LC_MESSAGES", "en_GB.UTF-8");
    EXPECT_EQ(StringTable().language(), Language::English);
    EXPECT_EQ(StringTable().text(22_sid), QStringLiteral("The software will shut down."));
}

} // namespace
} // namespace korvel
