// A race made certain: a file that a reader has looked at by name is swapped
// for a FIFO before the reader opens it. While one of these lives, every
// stat, stat64 or statx of the path sees the regular file that stood there,
// and every open finds the FIFO that took its place; nothing writes to the
// FIFO, so an open that waits for a writer waits for ever.
//
// The looks are caught by this file's own stat functions, which take the
// place of the C library's in the test program that it is built into (the
// tests of the readers list it among their sources). Only the path named
// here is answered otherwise.
#pragma once

#include <QByteArray>
#include <QString>

namespace korvel::test {

class FifoAfterLook {
public:
    // `path` names an existing regular file, by an absolute, clean path as
    // the reader names it.
    explicit FifoAfterLook(const QString& path);
    // The file takes its place again.
    ~FifoAfterLook();
    FifoAfterLook(const FifoAfterLook&) = delete;
    FifoAfterLook& operator=(const FifoAfterLook&) = delete;

    bool ready() const { return ready_; }

private:
    QByteArray path_;
    QByteArray aside_; // where the regular file lies meanwhile
    bool ready_ = false;
};

} // namespace korvel::test
