/*
 * Mounts a 64 KiB tmpfs over a temporary directory and fills it on request.
 */
#include "tests/support/FullTmpfs.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace korvel::test {

FullTmpfs::FullTmpfs()
{
    if (!dir_.isValid()) {
        error_ = dir_.errorString();
        return;
    }
    if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=64k") != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    mounted_ = true;
}

FullTmpfs::~FullTmpfs()
{
    // Detaching works even while files are open, and comes before dir_ removes its directory.
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

bool FullTmpfs::fill() const
{
    QFile filler(dir_.path() + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // Unbuffered writes report a full disk at once; the loop ends at the first short or failed
    // one, then one page is given back.
    const QByteArray page(4096, 'x');
    while (filler.write(page) == page.size()) {
    }
    return filler.size() >= page.size() && filler.resize(filler.size() - page.size());
}

} // namespace korvel::test
