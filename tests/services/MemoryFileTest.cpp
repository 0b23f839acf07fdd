// A file in memory: read by its name while it lives, gone with it, and never
// taken by QSettings for the one before it under the same name.
#include "core/MemoryFile.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(MemoryFile, ReadsByItsNameWhileItLives)
{
    const QByteArray bytes("[S]\nA=1\n\0\xff", 10);
    QString name;
    {
        const MemoryFile file(bytes);
        name = file.fileName();
        ASSERT_FALSE(name.isEmpty());
        QFile read(name);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        EXPECT_EQ(read.readAll(), bytes);
    }
    QFile gone(name);
    EXPECT_FALSE(gone.open(QIODevice::ReadOnly) && gone.readAll() == bytes);
}

// Files of one size, one after another, so that each takes the name of the
// one before: QSettings reads each as it is.
TEST(MemoryFile, QSettingsReadsEachAsItIsUnderANameUsedBefore)
{
    QStringList names;
    for (int value = 0; value < 20; ++value) {
        const MemoryFile file("[S]\nA=" + QByteArray::number(value % 10) + '\n');
        ASSERT_FALSE(file.fileName().isEmpty());
        names.append(file.fileName());
        const QSettings read(file.fileName(), QSettings::IniFormat);
        EXPECT_EQ(read.value(QStringLiteral("S/A")), QVariant(QString::number(value % 10)))
            << value << ": " << read.value(QStringLiteral("S/A")).toString().toStdString();
        EXPECT_EQ(read.status(), QSettings::NoError);
    }
    names.removeDuplicates();
    EXPECT_LT(names.size(), 20) << "no name came again";
}

} // namespace
} // namespace korvel
