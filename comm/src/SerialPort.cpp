/*
 * Keeps one serial device open through a table of device operations and puts a receive buffer in
 * front of it. Reads go through fill(), which moves bytes from the device to the end of rx_, while
 * rxHead_ marks the first byte not yet handed out. Settings are stored while the port is closed
 * and applied by open(). Refused settings and failed opens throw std::system_error, and calls that
 * need an open device raise the not-open error.
 */
#include "SerialPort.h"

#include "ComErrors.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <poll.h>
#include <system_error>

namespace korvel {

namespace {

// poll() takes an int of milliseconds, and a negative one means no limit.
int pollTimeout(Millis ms)
{
    // A deadline already passed gives 0, which polls once without waiting.
    return static_cast<int>(std::clamp<Millis>(ms, 0, std::numeric_limits<int>::max()));
}

} // namespace

SerialPort::SerialPort(const PortOps& ops, Clock& clock) : ops_(ops), clock_(clock)
{
    // COM1 starts as /dev/ttyS0 and COM8 as /dev/ttyS7, until setDevicePath replaces them.
    for (int i = 0; i < 8; ++i)
        paths_[i] = "/dev/ttyS" + std::to_string(i);
}

SerialPort::~SerialPort()
{
    close();
}

void SerialPort::setDevicePath(int com, const std::string& path)
{
    if (com < 1 || com > 8)
        raiseError(ErrPortNumber);
    paths_[com - 1] = path;
}

const std::string& SerialPort::devicePath(int com) const
{
    return paths_.at(com - 1);
}

void SerialPort::setPortNumber(int number)
{
    if (number < 1 || number > 8)
        raiseError(ErrPortNumber);
    number_ = number;
}

void SerialPort::setLineSettings(const LineSettings& settings)
{
    // The handshaking in the argument is ignored: it has its own setter, and the code set there
    // must survive new line settings.
    const int handshaking = settings_.handshaking;
    settings_ = settings;
    settings_.handshaking = handshaking;
}

void SerialPort::setHandshaking(int code)
{
    // The code is stored first, so it stays in settings_ even when the device refuses it and this
    // throws.
    settings_.handshaking = code;
    if (isOpen() && ops_.configure(fd_, settings_) != 0)
        throw std::system_error(errno, std::generic_category(), "handshaking");
}

void SerialPort::open()
{
    if (isOpen())
        return;
    const std::string& path = devicePath(number_);
    const int fd = ops_.open(path.c_str());
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), path);
    if (ops_.configure(fd, settings_) != 0) {
        // Closing may change errno, so the reason for the failure is saved before it.
        const int e = errno;
        ops_.close(fd);
        throw std::system_error(e, std::generic_category(), path);
    }
    // Set only after the device has accepted its settings, so a failed open leaves the port
    // closed. Bytes left from an earlier device are dropped with it.
    fd_ = fd;
    rx_.clear();
    rxHead_ = 0;
}

void SerialPort::close()
{
    if (!isOpen())
        return;
    ops_.close(fd_);
    fd_ = -1;
    rx_.clear();
    rxHead_ = 0;
}

bool SerialPort::cts() const
{
    return isOpen() && ops_.cts(fd_);
}

void SerialPort::requireOpen() const
{
    if (!isOpen())
        raiseError(ErrNotOpen);
}

int SerialPort::inputCount()
{
    requireOpen();
    // Counts the bytes in both places: 3 in the buffer and 5 still in the device give 8.
    return static_cast<int>(buffered()) + ops_.inputWaiting(fd_);
}

int SerialPort::outputCount()
{
    requireOpen();
    return ops_.outputWaiting(fd_);
}

void SerialPort::discardInput()
{
    requireOpen();
    rx_.clear();
    rxHead_ = 0;
    ops_.discard(fd_, true);
}

void SerialPort::discardOutput()
{
    requireOpen();
    ops_.discard(fd_, false);
}

bool SerialPort::fill()
{
    // Space is reclaimed only once everything has been read; until then rxHead_ must stay valid,
    // so new bytes are just appended.
    if (rxHead_ == rx_.size()) {
        rx_.clear();
        rxHead_ = 0;
    }
    char buf[512];
    const ssize_t n = ops_.read(fd_, buf, sizeof buf);
    // No data and a read error look the same here; waitInput is what tells a broken device.
    if (n <= 0)
        return false;
    rx_.append(buf, static_cast<size_t>(n));
    return true;
}

bool SerialPort::hasInput()
{
    requireOpen();
    return buffered() > 0 || fill();
}

bool SerialPort::readChar(char& ch)
{
    requireOpen();
    if (buffered() == 0 && !fill())
        return false;
    ch = rx_[rxHead_++];
    return true;
}

std::string SerialPort::input()
{
    requireOpen();
    // Empties the device into the buffer before the length limit applies. With a limit of 4 and 10
    // bytes there, 4 are returned and 6 stay for the next read.
    while (fill()) {
    }
    size_t n = buffered();
    if (inputLen_ > 0 && n > static_cast<size_t>(inputLen_))
        n = static_cast<size_t>(inputLen_);
    std::string out = rx_.substr(rxHead_, n);
    rxHead_ += n;
    return out;
}

bool SerialPort::output(const std::string& bytes, Millis deadline)
{
    requireOpen();
    size_t done = 0;
    // A write may take only part of the bytes, so done moves on and the rest is offered again. The
    // deadline is a point in clock_ time, looked at only when the device took nothing.
    while (done < bytes.size()) {
        const ssize_t n = ops_.write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        const Millis left = deadline - clock_.now();
        if (left <= 0)
            return false;
        // A wait that ends with 0 is no failure yet: the loop tries the write once more and then
        // finds the deadline passed or waits again.
        const int r = ops_.wait(fd_, POLLOUT, pollTimeout(left));
        if (r < 0 || (r & (POLLERR | POLLHUP | POLLNVAL)))
            return false;
    }
    return true;
}

SerialPort::WaitResult SerialPort::waitInput(Millis timeoutMs)
{
    requireOpen();
    // Buffered bytes must be looked at first, because poll() knows only what the device still
    // holds and could wait in vain.
    if (buffered() > 0)
        return WaitResult::Ready;
    const int r = ops_.wait(fd_, POLLIN, pollTimeout(timeoutMs));
    // May come before the time is up: the termios table also reports 0 for a poll that a signal
    // interrupted.
    if (r == 0)
        return WaitResult::TimedOut;
    // A hung-up device (unplugged adapter, closed pseudo-terminal) reports
    // itself readable without data; it must not be polled again at once.
    if (r < 0 || ((r & (POLLERR | POLLHUP | POLLNVAL)) && ops_.inputWaiting(fd_) == 0))
        return WaitResult::Broken;
    return WaitResult::Ready;
}

} // namespace korvel
