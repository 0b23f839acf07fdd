// The toolkit's own texts follow the program's language: a message box's
// buttons read in Japanese when the system has the toolkit's translation,
// and stay English without it.
#include "app/ToolkitTranslation.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace korvel::test {
namespace {

QString yesButtonText()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("t"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text();
}

// Takes the translation out again, so that the other tests stay English.
struct Installed {
    explicit Installed(QTranslator* t) : translator(t) {}
    ~Installed()
    {
        if (translator)
            QCoreApplication::removeTranslator(translator.get());
    }
    std::unique_ptr<QTranslator> translator;
};

TEST(ToolkitTranslation, JapaneseMessageBoxButtonsReadInJapanese)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(folder + QStringLiteral("/qtbase_ja.qm")))
        GTEST_SKIP() << "the toolkit's Japanese translation is not installed (qt6-translations-l10n)";
    const Installed installed(installToolkitTranslation(*QCoreApplication::instance(), Language::Japanese, folder));
    ASSERT_NE(installed.translator, nullptr);
    EXPECT_EQ(yesButtonText(), QString::fromUtf8("はい(&Y)"));
}

TEST(ToolkitTranslation, EnglishOrAMissingTranslationLeavesTheToolkitEnglish)
{
    const QTemporaryDir empty;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const auto& [language, from] : {std::pair{Language::English, folder}, std::pair{Language::Japanese, empty.path()}}) {
        const Installed installed(installToolkitTranslation(*QCoreApplication::instance(), language, from));
        EXPECT_EQ(installed.translator, nullptr);
        EXPECT_EQ(yesButtonText(), QStringLiteral("&Yes"));
    }
}

} // namespace
} // namespace korvel::test
