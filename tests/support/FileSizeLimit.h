// A disk that takes no more than `bytes` of any one file, also for the
// superuser: while it lives, a write past the limit fails with EFBIG, as on
// a disk that is full. SIGXFSZ is ignored meanwhile, or it would end the test.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace korvel::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set.
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool ok_ = false;
};

} // namespace korvel::test
