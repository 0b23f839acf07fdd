// Bytes in a file that no folder holds: it lies in memory and goes with the
// process however that ends, a kill among them, so nothing of it is ever
// left behind. While it lives, a reader opens it by its name under
// /proc/self/fd.
#pragma once

#include <QByteArray>
#include <QString>

namespace korvel {

class MemoryFile {
public:
    explicit MemoryFile(const QByteArray& bytes);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Empty when the file cannot be made or opened by its name (no memory
    // files, no /proc).
    //
    // A name comes again once its file is gone. QSettings keeps what it read
    // of a name for as long as the file's size and modification time stay,
    // so each file's time is its own: its inode number, as seconds.
    const QString& fileName() const { return name_; }

private:
    int fd_ = -1;
    QString name_;
};

} // namespace korvel
