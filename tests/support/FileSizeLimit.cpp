/*
 * Lowers the process's own file size limit and puts the saved limit and signal handler back at the
 * end.
 */
#include "tests/support/FileSizeLimit.h"

namespace korvel::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    if (::getrlimit(RLIMIT_FSIZE, &old_) != 0)
        return;
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    // Only the soft limit moves, so raising it again needs no privilege.
    small.rlim_cur = bytes;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (ok_)
        ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}

} // namespace korvel::test
