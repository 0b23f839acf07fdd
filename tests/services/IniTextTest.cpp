// The settings file's text: what QSettings reads back from it, and the same
// bytes as QSettings itself writes for the same values.
#include "core/settings/IniText.h"

#include <QFile>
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

TEST_F(IniTextTest, NothingToKeepIsAnEmptyFile)
{
    EXPECT_TRUE(IniFileBytes({}).isEmpty());
    EXPECT_TRUE(IniFileBytes({{Section, {}}}).isEmpty());
}

} // namespace
} // namespace korvel
