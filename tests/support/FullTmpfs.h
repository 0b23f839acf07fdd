// A small tmpfs of the test's own, to be filled once the files a test needs
// are in place: then a write of more than one page runs out of space part
// way. Mounting needs the right to (root in the test containers); error()
// says why it failed, and a test skips then.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace korvel::test {

class FullTmpfs {
public:
    FullTmpfs();
    ~FullTmpfs();
    FullTmpfs(const FullTmpfs&) = delete;
    FullTmpfs& operator=(const FullTmpfs&) = delete;

    // Empty when mounted.
    const QString& error() const { return error_; }
    QString path() const { return dir_.path(); }
    // Takes all the space left but one page; false when that failed.
    bool fill() const;

private:
    QTemporaryDir dir_;
    QString error_;
    bool mounted_ = false;
};

} // namespace korvel::test
