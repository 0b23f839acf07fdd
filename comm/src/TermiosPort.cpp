// Serial devices through POSIX termios.
#include "PortOps.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace korvel {

namespace {

int openDevice(const char* path)
{
    const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    termios t{};
    // flock keeps out other openers, root included; TIOCEXCL keeps out
    // programs that do not lock.
    if (::tcgetattr(fd, &t) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        const int e = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

speed_t speedOf(int baud)
{
    switch (baud) {
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 19200:
        return B19200;
    }
    return B9600;
}

int configureDevice(int fd, const LineSettings& s)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return -1;
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= s.dataBits == 7 ? CS7 : CS8;
    if (s.parity != 'N')
        t.c_cflag |= PARENB | (s.parity == 'O' ? PARODD : 0);
    if (s.stopBits == 2)
        t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (s.handshaking == 1 || s.handshaking == 3)
        t.c_iflag |= IXON | IXOFF;
    if (s.handshaking == 2 || s.handshaking == 3)
        t.c_cflag |= CRTSCTS;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, speedOf(s.baud));
    ::cfsetospeed(&t, speedOf(s.baud));
    if (::tcsetattr(fd, TCSANOW, &t) == 0)
        return 0;
    if (errno != EINVAL)
        return -1;
    // A pseudo-terminal may refuse a character size or parity it cannot hold:
    // keep the ones it has, so that the rest (raw mode above all) still applies.
    termios held{};
    if (::tcgetattr(fd, &held) != 0)
        return -1;
    const tcflag_t frame = CSIZE | PARENB | PARODD;
    t.c_cflag = (t.c_cflag & ~frame) | (held.c_cflag & frame);
    if (::tcsetattr(fd, TCSANOW, &t) != 0 && errno != EINVAL)
        return -1;
    return 0;
}

void closeDevice(int fd)
{
    // Output that flow control holds back would make close() wait for it.
    ::tcflush(fd, TCOFLUSH);
    // A pseudo-terminal keeps the exclusive flag while its other side lives.
    ::ioctl(fd, TIOCNXCL);
    ::flock(fd, LOCK_UN);
    ::close(fd);
}

bool ctsLine(int fd)
{
    int lines = 0;
    if (::ioctl(fd, TIOCMGET, &lines) != 0)
        return true; // no modem-control lines
    return (lines & TIOCM_CTS) != 0;
}

int inputWaiting(int fd)
{
    int n = 0;
    return ::ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

int outputWaiting(int fd)
{
    int n = 0;
    return ::ioctl(fd, TIOCOUTQ, &n) == 0 ? n : 0;
}

void discard(int fd, bool input)
{
    ::tcflush(fd, input ? TCIFLUSH : TCOFLUSH);
}

int waitDevice(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, timeoutMs);
    if (n < 0)
        return errno == EINTR ? 0 : -1;
    return n == 0 ? 0 : p.revents;
}

const PortOps ops = {openDevice, configureDevice, closeDevice, ctsLine, inputWaiting, outputWaiting,
                     ::read,     ::write,         discard,     waitDevice};

} // namespace

const PortOps& termiosPortOps()
{
    return ops;
}

} // namespace korvel
