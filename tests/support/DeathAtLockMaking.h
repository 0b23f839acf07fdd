// A kill in the middle of making a lock, made certain: the process ends by
// SIGKILL at the flock that QLockFile takes on the lock file it has just
// made, either before that flock or once it holds it. Either way the file
// stays as a real kill there leaves it: made, and empty.
//
// The flock is caught by this file's own flock, which takes the place of the
// C library's in the test program that it is built into (the tests that use
// it list it among their sources).
#pragma once

#include <QByteArray>
#include <QString>

namespace korvel::test {

class DeathAtLockMaking {
public:
    enum class When { BeforeItsFlock, OnceItHoldsIt };

    // `lockPath` names the lock file that is yet to be made.
    DeathAtLockMaking(const QString& lockPath, When when);
    ~DeathAtLockMaking();
    DeathAtLockMaking(const DeathAtLockMaking&) = delete;
    DeathAtLockMaking& operator=(const DeathAtLockMaking&) = delete;

private:
    QByteArray path_;
};

} // namespace korvel::test
