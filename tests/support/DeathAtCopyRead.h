// A kill in the middle made certain: the process ends by SIGKILL as soon as
// it opens for reading a copy of a file, that is any regular file but the
// file itself that holds the file's bytes. Whatever the reader put where,
// for the copy, stays as a real kill would leave it.
//
// The opens are caught by this file's own open and open64, which take the
// place of the C library's in the test program that it is built into (the
// tests that use it list it among their sources).
#pragma once

#include <QByteArray>
#include <QString>

namespace korvel::test {

class DeathAtCopyRead {
public:
    // `path` names an existing regular file; its bytes are taken now.
    explicit DeathAtCopyRead(const QString& path);
    ~DeathAtCopyRead();
    DeathAtCopyRead(const DeathAtCopyRead&) = delete;
    DeathAtCopyRead& operator=(const DeathAtCopyRead&) = delete;

    bool ready() const { return ready_; }

private:
    QByteArray bytes_;
    bool ready_ = false;
};

} // namespace korvel::test
