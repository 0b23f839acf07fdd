#include "core/logging/LogFileName.h"

#include <QDir>
#include <QFileInfo>

namespace korvel {

namespace {

QString monthFolder(const QDate& date)
{
    return QStringLiteral("Logging/%1/%2")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'));
}

} // namespace

QString DefaultLogFileName(const ProgramFolder& folder, const QDateTime& now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    return folder.filePath(monthFolder(d)
                           + QStringLiteral("/%1_%2_%3_%4_%5_%6.csv")
                                 .arg(d.year())
                                 .arg(d.month())
                                 .arg(d.day())
                                 .arg(t.hour())
                                 .arg(t.minute())
                                 .arg(t.second()));
}

QString logRootFolder(const ProgramFolder& folder)
{
    return folder.filePath(QStringLiteral("Logging/"));
}

bool makeLogFolders(const ProgramFolder& folder, const QDate& date)
{
    return QDir(folder.path()).mkpath(monthFolder(date));
}

std::optional<QString> checkedLogPath(const ProgramFolder& folder, const QString& text)
{
    if (text.isEmpty() || text.contains(QChar(u'\0')))
        return std::nullopt;
    const QStringList parts = text.split(u'/');
    // "." names the folder it stands in: the rows would go nowhere.
    if (parts.contains(QStringLiteral("..")) || !isSafeFileName(parts.last())
        || parts.last() == QStringLiteral("."))
        return std::nullopt;
    const QString path = text.startsWith(u'/') ? text : folder.filePath(text);
    if (QFileInfo(path).isDir())
        return std::nullopt;
    return path;
}

} // namespace korvel
