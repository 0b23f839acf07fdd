/*
 * Joins names to one base folder, held without trailing slashes; filePath joins unchecked,
 * safeFilePath checks the name first.
 */
#include "core/ProgramFolder.h"

#include <QFileInfo>

#include <utility>

namespace korvel {

bool isSafeFileName(const QString& name)
{
    // Two dots are refused anywhere, so "a..b" fails too; a NUL would cut the path short in system
    // calls.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(QStringLiteral(".."))
        && !name.contains(QChar(u'\0'));
}

ProgramFolder::ProgramFolder(QString path) : path_(std::move(path))
{
    // A lone "/" stays, which is why filePath tests for a slash before adding one.
    while (path_.size() > 1 && path_.endsWith(u'/'))
        path_.chop(1);
}

ProgramFolder ProgramFolder::ofExecutable()
{
    // /proc/self/exe works before (and without) a QCoreApplication.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return ProgramFolder(QFileInfo(exe.symLinkTarget()).absolutePath());
}

QString ProgramFolder::filePath(const QString& name) const
{
    return path_.endsWith(u'/') ? path_ + name : path_ + u'/' + name;
}

std::optional<QString> ProgramFolder::safeFilePath(const QString& name) const
{
    if (!isSafeFileName(name))
        return std::nullopt;
    return filePath(name);
}

} // namespace korvel
