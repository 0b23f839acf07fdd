#include "tests/support/JapaneseDesktop.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace korvel::test {

namespace {

const char Argument[] = "--japanese-fonts=";

struct FontSet {
    const char* name;
    const char* folder; // where the Debian package puts the fonts
    const char* file;   // one of them, to see whether they are installed
    const char* package;
};

const FontSet JapaneseSets[] = {
    {"ipa", "/usr/share/fonts/opentype/ipafont-gothic", "ipag.ttf", "fonts-ipafont-gothic"},
    {"vlgothic", "/usr/share/fonts/truetype/vlgothic", "VL-Gothic-Regular.ttf", "fonts-vlgothic"},
    {"notocjk", "/usr/share/fonts/opentype/noto", "NotoSansCJK-Regular.ttc", "fonts-noto-cjk"},
};

// The Latin fonts of every Debian machine (fontconfig's own choice).
const char LatinFolder[] = "/usr/share/fonts/truetype/dejavu";

// The distribution's rules (aliases, hinting, the languages of the
// fonts), then only the folders given, and the distribution's caches with a
// folder of the run's own for what they lack.
QByteArray configuration(const QStringList& folders, const QString& cache)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n"
                     "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                     "<fontconfig>\n"
                     "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                     "  <reset-dirs/>\n";
    for (const QString& folder : folders)
        xml += "  <dir>" + folder.toUtf8() + "</dir>\n";
    xml += "  <cachedir>/var/cache/fontconfig</cachedir>\n"
           "  <cachedir>" + cache.toUtf8() + "</cachedir>\n"
           "</fontconfig>\n";
    return xml;
}

} // namespace

JapaneseDesktop::JapaneseDesktop(int& argc, char** argv)
{
    const std::size_t length = std::strlen(Argument);
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], Argument, length) == 0)
            choose(QString::fromLocal8Bit(argv[i] + length));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
}

void JapaneseDesktop::choose(const QString& set)
{
    // Fontconfig takes its language from FC_LANG before the locale.
    qputenv("FC_LANG", "ja");
    if (set == QLatin1String("desktop"))
        return;
    for (const FontSet& fonts : JapaneseSets) {
        if (set != QLatin1String(fonts.name))
            continue;
        const QString folder = QString::fromLatin1(fonts.folder);
        if (!QFileInfo::exists(folder + u'/' + QLatin1String(fonts.file))) {
            unavailable_ = QStringLiteral("%1 is not installed (%2)").arg(QLatin1String(fonts.package), folder);
            return;
        }
        folder_ = std::make_unique<QTemporaryDir>();
        const QString file = folder_->filePath(QStringLiteral("fonts.conf"));
        QStringList folders = {folder};
        if (QFileInfo::exists(QLatin1String(LatinFolder)))
            folders.prepend(QLatin1String(LatinFolder));
        QFile conf(file);
        if (!folder_->isValid() || !conf.open(QIODevice::WriteOnly) ||
            conf.write(configuration(folders, folder_->filePath(QStringLiteral("cache")))) < 0 ||
            !conf.flush()) {
            unavailable_ = QStringLiteral("cannot write the font configuration ") + file;
            return;
        }
        qputenv("FONTCONFIG_FILE", QFile::encodeName(file));
        return;
    }
    unavailable_ = QStringLiteral("no Japanese font set is called \"%1\"").arg(set);
}

bool JapaneseDesktop::skipsTheRun() const
{
    if (unavailable_.isEmpty() || GTEST_FLAG_GET(list_tests))
        return false;
    std::printf("[  SKIPPED ] every test: %s\n", unavailable_.toLocal8Bit().constData());
    return true;
}

} // namespace korvel::test
