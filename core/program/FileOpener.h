// Hands a local file to the desktop's program for its type (a web browser
// for the help pages). Behind an interface so that tests need no desktop.
#pragma once

#include <QString>

namespace korvel {

class FileOpener {
public:
    virtual ~FileOpener() = default;
    // False when no program could be found to take the file.
    virtual bool openFile(const QString& path) = 0;
};

} // namespace korvel
