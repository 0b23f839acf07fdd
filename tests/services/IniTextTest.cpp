// The settings file's text: what QSettings reads back from it, and the same
// bytes as QSettings itself writes for the same values.
#include "core/settings/IniText.h"

#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvel {
namespace {

const QString Section = QStringLiteral("TQV-VKD01M_R103");

struct Entry {
    QString key;
    QString value;
};

// Keys and texts that the store keeps, and some a hand or a mistake could bring.
const Entry Entries[] = {
    {QStringLiteral("Port"), QStringLiteral("3")},
    {QStringLiteral("LogName 3"), QStringLiteral("1")},
    {QStringLiteral("Log_Filename"), QStringLiteral("/home/user/logs/a, b \"c\"/2026_2_3_9_5_7.csv")},
    {QStringLiteral("Chname07"), QStringLiteral("炉 No.7")},
    {QStringLiteral("Empty"), QString()},
    {QStringLiteral("Blanks"), QStringLiteral("  two at each end  ")},
    {QStringLiteral("Separators"), QStringLiteral("a;b=c")},
    {QStringLiteral("Escapes"), QStringLiteral("back\\slash\ttab\r\nline")},
    {QStringLiteral("Control"), QStringLiteral("\x01" "1f\x7f" "A")},
    {QStringLiteral("At"), QStringLiteral("@Invalid()")},
    {QStringLiteral("Typed"), QStringLiteral("@ByteArray(x)")},
    {QStringLiteral("Beyond the BMP"), QStringLiteral("\U0001F321 hot")},
    {QStringLiteral("キー/with slash%"), QStringLiteral("#not a comment")},
};

class IniTextTest : public ::testing::Test {
protected:
    IniSections sections() const
    {
        IniSections s;
        for (const Entry& e : Entries)
            s[Section][e.key] = e.value;
        s[QStringLiteral("Ports")][QStringLiteral("COM1")] = QStringLiteral("/dev/ttyUSB0");
        return s;
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

TEST_F(IniTextTest, QSettingsReadsBackEveryText)
{
    QFile file(path("mine.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(IniFileBytes(sections()));
    file.close();
    const QSettings read(path("mine.ini"), QSettings::IniFormat);
    EXPECT_EQ(read.status(), QSettings::NoError);
    for (const Entry& e : Entries) {
        const QVariant value = read.value(Section + u'/' + e.key);
        EXPECT_EQ(value.typeId(), QMetaType::QString) << e.key.toStdString();
        EXPECT_EQ(value.toString(), e.value) << e.key.toStdString();
    }
    EXPECT_EQ(read.value(QStringLiteral("Ports/COM1")).toString(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(read.allKeys().size(), qsizetype(std::size(Entries)) + 1);
}

// The store writes its file in the very form that QSettings writes it.
TEST_F(IniTextTest, SameBytesAsQSettingsWrites)
{
    const IniSections values = sections();
    {
        QSettings theirs(path("theirs.ini"), QSettings::IniFormat);
        for (auto section = values.cbegin(); section != values.cend(); ++section) {
            for (auto key = section->cbegin(); key != section->cend(); ++key)
                theirs.setValue(section.key() + u'/' + key.key(), key.value());
        }
    }
    QFile file(path("theirs.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(IniFileBytes(values).toStdString(), file.readAll().toStdString());
}

// A change touches the value of its own key, or adds a line to its section,
// and leaves every other byte; QSettings reads the changed keys as set.
TEST_F(IniTextTest, ChangesTouchOnlyTheirOwnLines)
{
    const struct {
        const char* name;
        QByteArray text;
        IniSections changes;
        QByteArray expected;
    } cases[] = {
        {"in place, CR LF kept", "[S]\r\nA=1\r\nB=2\r\n", {{"S", {{"A", "x"}}}}, "[S]\r\nA=x\r\nB=2\r\n"},
        {"added after the section's last line, comments stay",
         "[S]\nA=1 ; one\n\n; of T\n[T]\nC=3\n", {{"S", {{"B", "2"}}}},
         "[S]\nA=1 ; one\nB=2\n\n; of T\n[T]\nC=3\n"},
        {"new section after a last line without its end", "[S]\nA=1", {{"T", {{"B", "2"}}}},
         "[S]\nA=1\n\n[T]\nB=2\n"},
        {"values over two lines replaced whole", "[S]\nA=\"x\ny\"\nB=a\\\nb\n",
         {{"S", {{"A", "1"}, {"B", "2"}}}}, "[S]\nA=1\nB=2\n"},
        {"a key in a hand's form", "[S]\nLogName 3 = 1\n", {{"S", {{"LogName 3", "0"}}}}, "[S]\nLogName 3 =0\n"},
        {"a key of the section written in the root", "S\\A=1\n", {{"S", {{"A", "2"}}}}, "S\\A=2\n"},
        {"a key ending in a slash is another key", "[S]\nA/=1\n", {{"S", {{"A", "2"}}}}, "[S]\nA/=1\nA=2\n"},
        {"a group named General", "[General]\nA=1\n", {{"General", {{"A", "2"}}}},
         "[General]\nA=1\n\n[%General]\nA=2\n"},
        {"an empty file", "", {{"S", {{"A", "a, b"}}}}, "[S]\nA=\"a, b\"\n"},
        // A last line that would take up what follows it.
        {"after a last backslash, first in the section", "[S]\nA=1\n[T]\nNote=C:\\",
         {{"T", {{"B", "2"}}}, {"S", {{"C", "3"}}}}, "[S]\nA=1\nC=3\n[T]\nB=2\nNote=C:\\"},
        {"after a last backslash, CR LF kept", "[S]\r\nNote=C:\\\\\\", {{"S", {{"B", "2"}}}},
         "[S]\r\nB=2\r\nNote=C:\\\\\\"},
        {"after an open quote", "[S] ; mine\nA=1\nNote=\"C:\\a;b", {{"S", {{"B", "2"}}}},
         "[S] ; mine\nB=2\nA=1\nNote=\"C:\\a;b"},
        {"after a quote right behind the section's header, under the header again", "[S]A, B\"\nA=1\n",
         {{"S", {{"B", "2"}, {"C", "3"}}}}, "[S]\nB=2\nC=3\n[S]A, B\"\nA=1\n"},
        {"after an open quote in the root, a byte order mark dropped", "\xef\xbb\xbf" "A=1\nNote=\"abc",
         {{"", {{"B", "2"}}}}, "B=2\nA=1\nNote=\"abc"},
        {"a new section before the root's keys, a byte order mark dropped", "\xef\xbb\xbf" "A=1\nNote=\"abc",
         {{"T", {{"B", "2"}}}}, "[T]\nB=2\n\n[General]\nA=1\nNote=\"abc"},
        {"a header behind a byte order mark, the mark dropped", "\xef\xbb\xbf[S]\nA=1\n", {{"S", {{"B", "2"}}}},
         "[S]\nA=1\nB=2\n"},
        {"a new section before the first", "A=1\n[S]\nNote=\"abc", {{"T", {{"B", "2"}}}},
         "A=1\n[T]\nB=2\n\n[S]\nNote=\"abc"},
        {"a new section before the root's keys", "Note=C:\\", {{"T", {{"B", "2"}}}},
         "[T]\nB=2\n\n[General]\nNote=C:\\"},
        {"an escaped line end at the end is not open", "[S]\nNote=C:\\\n", {{"S", {{"B", "2"}}}},
         "[S]\nNote=C:\\\n\nB=2"},
        {"a CR escaped alone at a section's end gets its LF before a new key", "[S]\rNote=C:\\\r\r[T]\rA=1\r",
         {{"S", {{"B", "2"}}}}, "[S]\rNote=C:\\\r\n\nB=2\r[T]\rA=1\r"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray changed = IniTextWithChanges(c.text, c.changes);
        EXPECT_EQ(changed.toStdString(), c.expected.toStdString());
        // A name of its own: QSettings keeps what it read of a name.
        const QString name = path("changed") + QString::number(++n) + QStringLiteral(".ini");
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(changed);
        file.close();
        const QSettings read(name, QSettings::IniFormat);
        read.allKeys(); // every section parsed, the root's among them
        QSet<QString> changedKeys;
        for (auto section = c.changes.cbegin(); section != c.changes.cend(); ++section) {
            for (auto key = section->cbegin(); key != section->cend(); ++key) {
                changedKeys.insert(IniFullKey(section.key(), key.key()));
                EXPECT_EQ(read.value(IniFullKey(section.key(), key.key())), QVariant(key.value()))
                    << key.key().toStdString();
            }
        }
        EXPECT_EQ(read.status(), QSettings::NoError);
        // Every other key reads as it did.
        const QString before = path("before") + QString::number(n) + QStringLiteral(".ini");
        QFile original(before);
        ASSERT_TRUE(original.open(QIODevice::WriteOnly));
        original.write(c.text);
        original.close();
        const QSettings was(before, QSettings::IniFormat);
        for (const QString& key : was.allKeys()) {
            // QSettings looks a key up without its last slash.
            if (!changedKeys.contains(key.endsWith(u'/') ? key.chopped(1) : key)) {
                EXPECT_EQ(read.value(key), was.value(key))
                    << key.toStdString() << ": " << read.value(key).toString().toStdString();
            }
        }
    }
}

// However the last line ends (a line end of either kind, none, a backslash
// alone or before one), new keys of its section, of a new section and of the
// root stand apart from it, in a file of LF and in one of CR LF: QSettings
// reads them as set and every other key as it was.
TEST_F(IniTextTest, NewKeysStandApartFromTheLastLineHoweverItEnds)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } endings[] = {
        {"no ending", ""},
        {"CR", "\r"},
        {"LF", "\n"},
        {"CR LF", "\r\n"},
        {"a backslash", "\\"},
        {"a backslash and CR", "\\\r"},
        {"a backslash and LF", "\\\n"},
        {"a backslash and CR LF", "\\\r\n"},
    };
    const QByteArray lineEnds[] = {"\n", "\r\n"};
    const IniSections changes[] = {
        {{"S", {{"B", "2"}}}},
        {{"T", {{"C", "3"}}}},
        {{"", {{"R", "4"}}}},
    };
    int n = 0;
    for (const auto& ending : endings) {
        for (const QByteArray& eol : lineEnds) {
            for (const IniSections& change : changes) {
                const QByteArray text = "[S]" + eol + "A=1" + eol + "Note=C:" + ending.bytes;
                SCOPED_TRACE(std::string(ending.name) + (eol == "\n" ? " in a file of LF, " : " in a file of CR LF, ")
                             + change.firstKey().toStdString() + '/' + change.first().firstKey().toStdString());
                const auto write = [&](const char* name, const QByteArray& bytes) {
                    const QString file = path(name) + QString::number(++n) + QStringLiteral(".ini");
                    QFile out(file);
                    EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
                    return file;
                };
                const QByteArray changed = IniTextWithChanges(text, change);
                const QSettings was(write("was", text), QSettings::IniFormat);
                const QSettings is(write("is", changed), QSettings::IniFormat);
                QStringList expected = was.allKeys();
                const QString key = IniFullKey(change.firstKey(), change.first().firstKey());
                expected.append(key);
                expected.sort();
                EXPECT_EQ(is.allKeys().join(u' ').toStdString(), expected.join(u' ').toStdString())
                    << changed.toStdString();
                EXPECT_EQ(is.value(key), QVariant(change.first().first())) << is.value(key).toString().toStdString();
                for (const QString& old : was.allKeys()) {
                    EXPECT_EQ(is.value(old), was.value(old))
                        << old.toStdString() << ": " << is.value(old).toString().toStdString();
                }
                EXPECT_EQ(is.status(), QSettings::NoError);
            }
        }
    }
}

// Every UTF-16 code unit, where a value begins, after an escape and within
// it, and a surrogate on either side of its pair: the text reads back as it
// was, U+FEFF and the surrogates without a pair among them.
TEST_F(IniTextTest, QSettingsReadsBackEveryCharacter)
{
    IniSections texts;
    for (int c = 0; c <= 0xFFFF; ++c) {
        const QString unit(QChar{char16_t(c)});
        texts[Section][QString::number(c, 16)] = unit + u'\t' + unit + u'a' + unit;
    }
    const QString pair = QStringLiteral("\U0001F321");
    texts[Section][QStringLiteral("pairs")] = pair + u'\t' + pair + pair[0] + u'a' + pair[1] + pair;
    QFile file(path("every.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(IniFileBytes(texts));
    file.close();
    const QSettings read(path("every.ini"), QSettings::IniFormat);
    EXPECT_EQ(read.status(), QSettings::NoError);
    QStringList otherwise;
    for (auto key = texts[Section].cbegin(); key != texts[Section].cend(); ++key) {
        if (read.value(Section + u'/' + key.key()) != QVariant(key.value()))
            otherwise.append(key.key());
    }
    EXPECT_TRUE(otherwise.isEmpty()) << otherwise.join(u' ').toStdString();
}

TEST_F(IniTextTest, NothingToKeepIsAnEmptyFile)
{
    EXPECT_TRUE(IniFileBytes({}).isEmpty());
    EXPECT_TRUE(IniFileBytes({{Section, {}}}).isEmpty());
}

} // namespace
} // namespace korvel
