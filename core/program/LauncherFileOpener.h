// Opens files through the desktop's launcher, xdg-open, run as a process of
// its own: its exit status tells whether a program took the file, where
// QDesktopServices only tells that the launcher started. The launcher may
// run as long as the browser it started, so nothing waits for it.
#pragma once

#include "core/program/FileOpener.h"

#include <QObject>

namespace korvel {

class LauncherFileOpener : public FileOpener {
public:
    // `launcher` is looked up on PATH when a file is opened.
    explicit LauncherFileOpener(QString launcher = QStringLiteral("xdg-open"));
    // Launchers still running are ended; their answers are not told.
    ~LauncherFileOpener() override;
    LauncherFileOpener(const LauncherFileOpener&) = delete;
    LauncherFileOpener& operator=(const LauncherFileOpener&) = delete;

    void openFile(const QString& path, Done done) override;

    // What the launcher's end means. `exited` is false when it could not be
    // started or crashed; `exitCode` counts only when it exited: 0 opened,
    // 2 the file is missing, 3 no program or tool found, 4 the program
    // failed, 1 the launcher was misused.
    static Outcome outcomeOf(bool exited, int exitCode);

private:
    QString launcher_;
    QObject running_; // parent of the running launchers, the context of their answers
};

} // namespace korvel
