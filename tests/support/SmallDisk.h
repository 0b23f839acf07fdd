// A small file system of its own for a test of a full or read-only disk: a
// tmpfs mounted on a temporary folder. Only a test that may mount (as root)
// gets one; the others skip:
//
//     SmallDisk disk;
//     if (!disk.mounted())
//         GTEST_SKIP() << disk.why();
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <string>

namespace korvel::test {

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 64);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    // Why there is no disk: the system's answer to the mount.
    const std::string& why() const { return why_; }

    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // Takes every free byte with a file of its own, but for `leaveKilobytes`:
    // on a full disk a file that ends on a page boundary, or a new one, gets
    // no further byte.
    bool fill(int leaveKilobytes = 0);
    // The filling file goes again.
    void freeSpace();
    // Every write is refused from now on.
    bool makeReadOnly();

private:
    QTemporaryDir dir_;
    QString options_;
    bool mounted_ = false;
    std::string why_;
};

} // namespace korvel::test
