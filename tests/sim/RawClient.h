// A tiny client of the simulated units for their own tests: raw bytes on the
// slave side of the pseudo-terminal, nothing of the library.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace korvel::sim::test {

class RawClient {
public:
    explicit RawClient(const std::string& path); // throws std::system_error
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    void send(std::string_view bytes);
    // Bytes up to the ETX that ends a reply (after an ACK or NAK), or all
    // that came before the timeout.
    std::string reply(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
    // Every byte that arrives within the window.
    std::string drain(std::chrono::milliseconds window);
    std::string exchange(std::string_view frame,
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

private:
    int fd_ = -1;
};

// STX, the fields, their sum, ETX.
std::string request(char addr, char sub, char cmd, std::string_view item, std::string_view data = "");

} // namespace korvel::sim::test
