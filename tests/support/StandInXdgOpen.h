// A stand-in for the desktop's launcher: a shell script named "xdg-open",
// written into a folder that the test puts first on PATH, that runs the
// test's own lines instead of opening anything:
//
//     ASSERT_TRUE(WriteStandInXdgOpen(folder.path(), "exit 3"));
#pragma once

#include <QByteArray>
#include <QString>

namespace korvel::test {

// Writes (or rewrites) `folder`/xdg-open, runnable by its owner, to run
// `body` with /bin/sh; false when it cannot be written.
bool WriteStandInXdgOpen(const QString& folder, const QByteArray& body);

} // namespace korvel::test
