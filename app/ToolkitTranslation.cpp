/*
 * Installs a Qt translator for Japanese and returns null otherwise.
 */
#include "app/ToolkitTranslation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace korvel {

QTranslator* installToolkitTranslation(QCoreApplication& app, Language language, const QString& folder)
{
    if (language != Language::Japanese)
        return nullptr;
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"), folder) || !QCoreApplication::installTranslator(translator)) {
        // Parented to the application, it would otherwise stay allocated until exit though no
        // caller holds it.
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace korvel
