/*
 * Exchanges raw bytes with a terminal device, with no protocol logic beyond spotting the end of a
 * reply. The constructor opens the path non-blocking and in raw mode, and the other calls wait
 * with poll() around that descriptor. exchange() sends a frame and returns at the end of its
 * reply, while drain() always uses its whole window, which suits checks for silence or extra
 * bytes. request() builds the frames to send.
 */
#include "RawClient.h"

#include "SimFrame.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace korvel::sim::test {

using Clock = std::chrono::steady_clock;

RawClient::RawClient(const std::string& path)
{
    // The inner loop of reply() relies on O_NONBLOCK: a read with nothing left has to return at
    // once. O_NOCTTY keeps the device from becoming the controlling terminal.
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        throw std::system_error(errno, std::generic_category(), path);
    termios tio{};
    tcgetattr(fd_, &tio);
    // Raw mode turns off echo, line buffering and the translation of control characters, which
    // would alter the frames.
    cfmakeraw(&tio);
    tcsetattr(fd_, TCSANOW, &tio);
}

RawClient::~RawClient()
{
    ::close(fd_);
}

void RawClient::send(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                pollfd p{fd_, POLLOUT, 0};
                poll(&p, 1, 100);
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "write");
        }
        // A write may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string RawClient::reply(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    std::string got;
    bool started = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return got;
        pollfd p{fd_, POLLIN, 0};
        // The time left was rounded down to whole milliseconds, so one is added to avoid spinning
        // in the last fraction.
        if (poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0)
            continue;
        // Reading byte by byte leaves whatever follows the ETX for the next call.
        char c;
        while (::read(fd_, &c, 1) == 1) {
            got.push_back(c);
            // An ETX before any ACK or NAK is kept in the result but doesn't end it.
            if (c == kAck || c == kNak)
                started = true;
            else if (c == kEtx && started)
                return got;
        }
    }
}

std::string RawClient::drain(std::chrono::milliseconds window)
{
    const auto deadline = Clock::now() + window;
    std::string got;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return got;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buf[256];
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0)
            got.append(buf, static_cast<std::size_t>(n));
    }
}

std::string RawClient::exchange(std::string_view frame, std::chrono::milliseconds timeout)
{
    send(frame);
    return reply(timeout);
}

std::string request(char addr, char sub, char cmd, std::string_view item, std::string_view data)
{
    std::string body{addr, sub, cmd};
    body.append(item);
    body.append(data);
    std::string out(1, kStx);
    out += body;
    // The sum covers the fields only, without STX and ETX.
    out += frameSum(body);
    out.push_back(kEtx);
    return out;
}

} // namespace korvel::sim::test
