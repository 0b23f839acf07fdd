// Hands a local file to the desktop's program for its type (a web browser
// for the help pages). Behind an interface so that tests need no desktop.
#pragma once

#include <QString>

#include <functional>

namespace korvel {

class FileOpener {
public:
    // How the desktop answered.
    enum class Outcome {
        Opened,
        FileMissing, // the file went away before the desktop read it
        NoProgram,   // no program was found to take the file, or it failed
    };
    using Done = std::function<void(Outcome)>;

    virtual ~FileOpener() = default;
    // Does not wait for the desktop: `done` runs once, on this thread, when
    // the desktop has answered (at once if it cannot be asked), and never
    // after the opener has gone.
    virtual void openFile(const QString& path, Done done) = 0;
};

} // namespace korvel
