// The program folder: the folder of the executable, which holds the model
// list, the model files, ChName.dat and the folders Logging, History and
// Setdata. Tests give their own temporary folder.
#pragma once

#include <QString>

#include <optional>

namespace korvel {

// A name read from a file or typed by the user that becomes part of a path:
// not empty, no '/', no "..", no NUL.
bool isSafeFileName(const QString& name);

class ProgramFolder {
public:
    explicit ProgramFolder(QString path);
    // The folder of the running executable.
    static ProgramFolder ofExecutable();

    const QString& path() const { return path_; }
    // path/name, for a name the program itself chose.
    QString filePath(const QString& name) const;
    // path/name, or nothing when the name is not a safe file name.
    std::optional<QString> safeFilePath(const QString& name) const;

private:
    QString path_;
};

} // namespace korvel
