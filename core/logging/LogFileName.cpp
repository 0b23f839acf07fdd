/*
 * Builds the default path of a CSV log, makes the month folder it lies in, and decides whether a
 * name given for a log can be used. The check looks at the text first and asks the disk only about
 * a name that passes; its fault code then selects the reason in the refusal message.
 */
#include "core/logging/LogFileName.h"

#include "core/text/WriteFailureText.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace korvel {

namespace {

QString monthFolder(const QDate& date)
{
    // The default name and the folder creation both take the folder from here, so they agree for
    // the same date: February 2026 gives Logging/2026/02.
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

LogPath checkLogPath(const ProgramFolder& folder, const QString& text)
{
    // Must come before the stat call: a C string ends at its first NUL, so the disk would be asked
    // about a shortened path.
    if (text.contains(QChar(u'\0')))
        return {QString(), LogNameFault::Nul};
    // Whole parts are compared, so "a..b.csv" passes while "x/../b.csv" is refused. An empty text
    // still gives one empty part, which keeps last() valid.
    const QStringList parts = text.split(u'/');
    if (parts.contains(QStringLiteral("..")))
        return {QString(), LogNameFault::ParentPart};
    // "." names the folder it stands in: the rows would go nowhere.
    if (parts.last().isEmpty() || parts.last() == QStringLiteral("."))
        return {QString(), LogNameFault::NoFileName};
    const QString path = text.startsWith(u'/') ? text : folder.filePath(text);
    // Through links: a link to a log file is that file.
    struct stat st {};
    // A stat that fails for whatever reason, a missing folder included, lets the name pass; the
    // later write then meets the error.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return {QString(), LogNameFault::Folder};
        if (!S_ISREG(st.st_mode))
            return {QString(), LogNameFault::NotRegularFile};
    }
    return {path, LogNameFault::None};
}

QString RefusedLogNameText(const Strings& strings, const QString& name, LogNameFault fault)
{
    int why = 0;
    switch (fault) {
    case LogNameFault::Nul:
        why = 955_sid;
        break;
    case LogNameFault::ParentPart:
        why = 951_sid;
        break;
    case LogNameFault::NoFileName:
        why = 952_sid;
        break;
    case LogNameFault::Folder:
        why = 953_sid;
        break;
    case LogNameFault::NotRegularFile:
        why = 954_sid;
        break;
    case LogNameFault::None:
        break;
    }
    return WithCause(strings.text(950_sid) + u' ' + name, strings.text(why));
}

} // namespace korvel
