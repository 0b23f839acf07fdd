#include "core/program/LauncherFileOpener.h"

#include <QProcess>

#include <utility>

namespace korvel {

LauncherFileOpener::LauncherFileOpener(QString launcher) : launcher_(std::move(launcher)) {}

// A browser that a launcher started stays open: only the launcher ends.
LauncherFileOpener::~LauncherFileOpener()
{
    for (QProcess* process : running_.findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        QObject::disconnect(process, nullptr, &running_, nullptr);
        process->kill();
        process->waitForFinished();
    }
}

void LauncherFileOpener::openFile(const QString& path, Done done)
{
    auto* process = new QProcess(&running_);
    // The launcher's complaints reach the program's own error output; a
    // text-mode browser it might fall back on gets no terminal to take over.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(process, &QProcess::finished, &running_,
                     [process, done](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         done(outcomeOf(status == QProcess::NormalExit, exitCode));
                     });
    // A launcher that cannot be started never finishes.
    QObject::connect(process, &QProcess::errorOccurred, &running_,
                     [process, done](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         done(outcomeOf(false, 0));
                     });
    process->start(launcher_, {path});
}

FileOpener::Outcome LauncherFileOpener::outcomeOf(bool exited, int exitCode)
{
    if (!exited)
        return Outcome::NoProgram;
    switch (exitCode) {
    case 0:
        return Outcome::Opened;
    case 2:
        return Outcome::FileMissing;
    default:
        return Outcome::NoProgram;
    }
}

} // namespace korvel
