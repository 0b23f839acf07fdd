/*
 * Builds a program folder and a config folder side by side under one temporary folder, copies the
 * data files into the first and points the environment at the second. Old values are saved as the
 * variables are changed, and the destructor puts them back. If the folders cannot be made, the
 * constructor stops before touching the environment; a failed copy is added to the error text and
 * the rest goes on.
 */
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>


namespace korvel::test {

namespace {

void setVariable(const char* name, const std::optional<QByteArray>& value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

} // namespace

TempProgramFolder::TempProgramFolder()
{
    if (!dir_.isValid()) {
        error_ = QStringLiteral("cannot make a temporary folder: ") + dir_.errorString();
        return;
    }
    const QDir root(dir_.path());
    if (!root.mkpath(QStringLiteral("program")) || !root.mkpath(QStringLiteral("config"))) {
        error_ = QStringLiteral("cannot make the folders in ") + dir_.path();
        return;
    }
    for (const QString& name : shippedDataFiles()) {
        const QString from = QStringLiteral(MONITOR_DATA_SOURCE_DIR) + u'/' + name;
        if (!QFile::copy(from, filePath(name)))
            error_ += QStringLiteral("cannot copy %1\n").arg(from);
    }

    // LC_ALL overrides LC_MESSAGES, which overrides LANG, so the first two are unset for LANG to
    // count.
    const QList<QPair<const char*, std::optional<QByteArray>>> environment = {
        {"XDG_CONFIG_HOME", configHome().toLocal8Bit()},
        {"LANG", QByteArray("C.UTF-8")},
        {"LC_ALL", std::nullopt},
        {"LC_MESSAGES", std::nullopt},
    };
    for (const auto& [name, value] : environment) {
        // Stays empty for a variable that was not set, so that the destructor unsets it again
        // instead of leaving it as an empty string.
        std::optional<QByteArray> old;
        if (qEnvironmentVariableIsSet(name))
            old = qgetenv(name);
        savedEnvironment_.append({QByteArray(name), old});
        setVariable(name, value);
    }
}

TempProgramFolder::~TempProgramFolder()
{
    for (const auto& [name, value] : savedEnvironment_)
        setVariable(name.constData(), value);
}

QString TempProgramFolder::path() const
{
    return dir_.path() + QStringLiteral("/program");
}

QString TempProgramFolder::filePath(const QString& name) const
{
    return path() + u'/' + name;
}

QString TempProgramFolder::configHome() const
{
    return dir_.path() + QStringLiteral("/config");
}

QString TempProgramFolder::settingsFile() const
{
    return configHome() + QStringLiteral("/KORVEL MORWENT/TQV-VKD01M_R103.ini");
}

QStringList TempProgramFolder::shippedDataFiles()
{
    return QDir(QStringLiteral(MONITOR_DATA_SOURCE_DIR)).entryList(QDir::Files, QDir::Name);
}

} // namespace korvel::test
