/*
 * Checks the writing and reading of comma-separated records with quoted texts. CommaRecord gathers
 * items through chained text() and number() calls and turns them into one line with line();
 * CommaFieldReader takes a list of such lines and hands out the items one by one. The reader keeps
 * its position between calls, so each expectation on it depends on the calls before it. The last
 * test feeds a written line straight to the reader and so ties both halves together.
 */
#include "core/text/QuotedComma.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(CommaRecord, TextsAreQuotedNumbersBare)
{
    EXPECT_EQ(CommaRecord()
                  .text(QStringLiteral("3:5:9 PM"))
                  .text(QStringLiteral("Ch07"))
                  .text(QString())
                  .text(QStringLiteral("Checksum error occurred."))
                  .line(),
              QStringLiteral("\"3:5:9 PM\",\"Ch07\",\"\",\"Checksum error occurred.\""));
    EXPECT_EQ(CommaRecord()
                  .text(QStringLiteral("Process variable data"))
                  .text(QStringLiteral("VKD-100 instrument number "))
                  .number(0)
                  .text(QString())
                  .number(12)
                  .text(QString())
                  .line(),
              QStringLiteral("\"Process variable data\",\"VKD-100 instrument number \",0,\"\",12,\"\""));
    EXPECT_EQ(CommaRecord().number(-32768).line(), QStringLiteral("-32768"));
    // A record without items is an empty line, while a single empty text would give a pair of
    // quotes.
    EXPECT_EQ(CommaRecord().line(), QString());
}

TEST(CommaRecord, TrailingCommaEnding)
{
    // The comma follows the last item too, so three texts give three commas.
    EXPECT_EQ(CommaRecord()
                  .text(QStringLiteral("Date  : "))
                  .text(QStringLiteral("Time  :"))
                  .text(QStringLiteral("Ch01"))
                  .line(CommaRecord::Ending::TrailingComma),
              QStringLiteral("\"Date  : \",\"Time  :\",\"Ch01\","));
}

TEST(CommaRecord, QuotesInsideATextAreNotEscaped)
{
    EXPECT_EQ(CommaRecord().text(QStringLiteral("a\"b,c")).line(), QStringLiteral("\"a\"b,c\""));
}

TEST(CommaFieldReader, ReadsASetValueRecord)
{
    CommaFieldReader reader({QStringLiteral("\"VKD-100\""), QStringLiteral("-5"), QStringLiteral("0"),
                             QStringLiteral("1200")});
    EXPECT_EQ(reader.next(), QStringLiteral("VKD-100"));
    EXPECT_EQ(reader.nextInteger(), -5);
    EXPECT_EQ(reader.nextInteger(), 0);
    EXPECT_EQ(reader.nextInteger(), 1200);
    EXPECT_TRUE(reader.atEnd());
    // Past the end both calls return an empty optional; an empty item, by contrast, is a present
    // but empty string.
    EXPECT_FALSE(reader.next().has_value());
    EXPECT_FALSE(reader.nextInteger().has_value());
}

TEST(CommaFieldReader, SplitsAtCommasAndLineEnds)
{
    // Blanks around an item are dropped and a comma inside quotes does not split, so the first
    // line holds four items: a,b then 12, an empty text and x y.
    CommaFieldReader reader({QStringLiteral("\"a,b\" , 12 ,\"\",x y "), QString(), QStringLiteral("last,")});
    EXPECT_EQ(reader.next(), QStringLiteral("a,b"));
    EXPECT_EQ(reader.nextInteger(), 12);
    EXPECT_EQ(reader.next(), QString());
    EXPECT_EQ(reader.next(), QStringLiteral("x y"));
    EXPECT_EQ(reader.next(), QString()) << "an empty line is one empty item";
    // The comma that ends this line opens no further item: the reader is at its end right after
    // it.
    EXPECT_EQ(reader.next(), QStringLiteral("last"));
    EXPECT_TRUE(reader.atEnd());
}

TEST(CommaFieldReader, ItemThatIsNotAWholeNumberIsRefused)
{
    for (const QString& item : {QStringLiteral("12a"), QStringLiteral("1.5"), QStringLiteral("\"\""), QString(),
                                QStringLiteral("- 3")}) {
        CommaFieldReader reader({item});
        EXPECT_FALSE(reader.nextInteger().has_value()) << item.toStdString();
    }
}

TEST(CommaFieldReader, WrittenRecordsReadBack)
{
    const QString line =
        CommaRecord().text(QStringLiteral("name, with comma")).number(-7).text(QStringLiteral(" pad ")).line();
    CommaFieldReader reader({line});
    EXPECT_EQ(reader.next(), QStringLiteral("name, with comma"));
    EXPECT_EQ(reader.nextInteger(), -7);
    // Blanks inside the quotes belong to the text and survive, unlike those around a bare item.
    EXPECT_EQ(reader.next(), QStringLiteral(" pad "));
    EXPECT_TRUE(reader.atEnd());
}

} // namespace
} // namespace korvel
