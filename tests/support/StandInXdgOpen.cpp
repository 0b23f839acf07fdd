/*
 * Builds the script from a /bin/sh line, the body and a closing newline, and reports success only
 * if all its bytes were written and the owner's permissions were set.
 */
#include "tests/support/StandInXdgOpen.h"

#include <QDir>
#include <QFile>

namespace korvel::test {

bool WriteStandInXdgOpen(const QString& folder, const QByteArray& body)
{
    QFile script(QDir(folder).filePath(QStringLiteral("xdg-open")));
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = "#!/bin/sh\n" + body + '\n';
    const bool written = script.write(text) == text.size();
    script.close();
    return written && script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace korvel::test
