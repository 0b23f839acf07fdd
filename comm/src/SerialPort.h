// The library's serial port: port number, line settings, handshaking, its own
// receive buffer and the input length of a read, over a table of device
// operations.
#pragma once

#include "Clock.h"
#include "PortOps.h"

#include <array>
#include <string>

namespace korvel {

class SerialPort {
public:
    SerialPort(const PortOps& ops, Clock& clock);
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Device path of COM1..COM8.
    void setDevicePath(int com, const std::string& path);
    const std::string& devicePath(int com) const;

    // 1..8; anything else raises the port's own error and keeps the number.
    void setPortNumber(int number);
    int portNumber() const { return number_; }

    // Applied at the next open.
    void setLineSettings(const LineSettings& settings);
    // Applied at once when the port is open.
    void setHandshaking(int code);
    int handshaking() const { return settings_.handshaking; }

    // Opens the device of the port number; throws std::system_error.
    void open();
    // Closes without waiting for output.
    void close();
    bool isOpen() const { return fd_ >= 0; }
    bool cts() const;

    // The following raise the not-open error on a closed port.
    int inputCount();
    void discardInput();
    void discardOutput();
    // Reads per the input length: everything waiting for 0, else up to that many.
    std::string input();
    // Whether a received byte is there to read: the port's own buffer first,
    // else one read of whatever the device holds into that buffer (one
    // system call, where the input count would ask the device every time).
    bool hasInput();
    // One received byte; the caller has seen inputCount() > 0 or hasInput().
    bool readChar(char& ch);
    // Bytes already taken from the device and not yet read.
    size_t buffered() const { return rx_.size() - rxHead_; }
    // Writes all bytes by the deadline; false when the device refuses them.
    bool output(const std::string& bytes, Millis deadline);

    int outputCount();

    enum class WaitResult { Ready, TimedOut, Broken };
    // Waits for input up to timeoutMs; a wait longer than one poll() can
    // take is cut to that, never taken for "forever".
    WaitResult waitInput(Millis timeoutMs);

    void setInputLen(int len) { inputLen_ = len; }
    int inputLen() const { return inputLen_; }

    void setInputBufSize(int size) { inputBufSize_ = size; }
    int inputBufSize() const { return inputBufSize_; }
    void setOutputBufSize(int size) { outputBufSize_ = size; }
    int outputBufSize() const { return outputBufSize_; }
    void setRThreshold(int threshold) { rThreshold_ = threshold; }
    int rThreshold() const { return rThreshold_; }

    // Identifier of the open device (its descriptor), -1 when closed.
    int commId() const { return fd_; }

private:
    void requireOpen() const;
    bool fill();

    const PortOps& ops_;
    Clock& clock_;
    int fd_ = -1;
    std::array<std::string, 8> paths_;
    int number_ = 1;
    LineSettings settings_;
    int inputLen_ = 0;
    int inputBufSize_ = 1024;
    int outputBufSize_ = 512;
    int rThreshold_ = 0;
    // Bytes taken from the device and not yet handed out.
    std::string rx_;
    size_t rxHead_ = 0;
};

} // namespace korvel
