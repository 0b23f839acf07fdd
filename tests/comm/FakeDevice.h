// A scripted device on the far side of a pseudo-terminal: it reads request
// frames and answers each with the chunks its responder gives.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korveltest {

struct Chunk {
    std::string bytes;
    int delayMs = 0; // pause before the chunk
};

using Responder = std::function<std::vector<Chunk>(size_t index, const std::string& request)>;

class FakeDevice {
public:
    // Requests end with the terminator (ETX for the standard protocol), or,
    // with a fixed length (Modbus RTU), are that many bytes each.
    FakeDevice(int fd, Responder responder, char terminator = '\x03', size_t fixedLength = 0);
    ~FakeDevice();

    std::vector<std::string> requests();
    size_t requestCount();

private:
    void run();
    bool pause(int ms);

    int fd_;
    Responder responder_;
    char terminator_;
    size_t fixedLength_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// Standard-protocol helpers, computed here independently of the library.
std::string sum2(const std::string& body);
// ACK or NAK, the body, its sum, ETX.
std::string stdReply(char head, const std::string& body);
// STX, the body, its sum, ETX.
std::string stdRequest(const std::string& body);
// MEWTOCOL-COM check code: the exclusive OR of all bytes, two hex digits.
std::string bcc(const std::string& text);
// Modbus ASCII check code of a body of hex pairs, two hex digits.
std::string lrc(const std::string& hexBody);
// Modbus RTU check code of the bytes.
uint16_t crc16(const std::string& bytes);

constexpr char ACK = 6;
constexpr char NAK = 21;

} // namespace korveltest
