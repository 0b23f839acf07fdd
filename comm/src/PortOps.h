// The operations a serial device offers the port, as a table, so that a test
// can stand in for parts of the device (modem lines, output that never drains).
#pragma once

#include <sys/types.h>

namespace korvel {

struct LineSettings {
    int baud = 9600;
    char parity = 'E'; // 'N', 'E', 'O'
    int dataBits = 7;
    int stopBits = 1;
    int handshaking = 0; // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both
};

struct PortOps {
    // Opens the device and takes it for this port alone: fd, or -1 with errno.
    int (*open)(const char* path);
    // Applies the line settings: 0, or -1 with errno.
    int (*configure)(int fd, const LineSettings& settings);
    // Gives the device back and closes it.
    void (*close)(int fd);
    // The CTS line; asserted for a device without modem-control lines.
    bool (*cts)(int fd);
    // Bytes received and not yet read; bytes written and not yet sent.
    int (*inputWaiting)(int fd);
    int (*outputWaiting)(int fd);
    ssize_t (*read)(int fd, void* buf, size_t count);
    ssize_t (*write)(int fd, const void* buf, size_t count);
    // Discards received (input true) or unsent data.
    void (*discard)(int fd, bool input);
    // poll() on the device: its revents, 0 on time-out, -1 on error.
    int (*wait)(int fd, short events, int timeoutMs);
};

// POSIX termios device: flock and TIOCEXCL while open.
const PortOps& termiosPortOps();

} // namespace korvel
