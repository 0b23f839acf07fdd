/*
 * A thread plays the device: it cuts the bytes it reads into requests, records each one, then
 * writes the chunks the responder returns for it. The test's thread sees the requests through
 * copies or counts taken under the mutex that guards the list. The check-code functions at the end
 * share no state with the device.
 */
#include "FakeDevice.h"

#include <chrono>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace korveltest {

FakeDevice::FakeDevice(int fd, Responder responder, char terminator, size_t fixedLength)
    : fd_(fd), responder_(std::move(responder)), terminator_(terminator), fixedLength_(fixedLength)
{
    thread_ = std::thread([this] { run(); });
}

FakeDevice::~FakeDevice()
{
    // Set before the join, which would otherwise never return: run() and pause() leave their loops
    // on this flag.
    stop_ = true;
    thread_.join();
}

std::vector<std::string> FakeDevice::requests()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

size_t FakeDevice::requestCount()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

bool FakeDevice::pause(int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Sleeps of 5 ms at most let the destructor cut a long delay short; a delay of 0 skips the
    // loop.
    while (!stop_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 5)));
    return !stop_;
}

void FakeDevice::run()
{
    std::string pending;
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN))
            continue;
        char buf[512];
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0)
            continue;
        pending.append(buf, static_cast<size_t>(n));
        size_t end;
        // With a fixed length of 8 and 11 bytes pending, end is 7: the request takes 8 bytes and 3
        // stay for the next read.
        while ((end = fixedLength_ > 0 ? (pending.size() >= fixedLength_ ? fixedLength_ - 1 : std::string::npos)
                                        : pending.find(terminator_)) != std::string::npos) {
            const std::string request = pending.substr(0, end + 1);
            pending.erase(0, end + 1);
            size_t index;
            {
                // Released before the responder runs, so its delays don't block requests().
                std::lock_guard<std::mutex> lock(mutex_);
                index = requests_.size();
                requests_.push_back(request);
            }
            for (const Chunk& c : responder_(index, request)) {
                if (!pause(c.delayMs))
                    return;
                if (!c.bytes.empty() && ::write(fd_, c.bytes.data(), c.bytes.size()) < 0)
                    std::perror("fake device write");
            }
        }
    }
}

std::string sum2(const std::string& body)
{
    unsigned s = 0;
    for (unsigned char c : body)
        s += c;
    char out[3];
    // The outer mask keeps a zero sum at two digits: 0x100 - 0 would print as 100, but becomes 00.
    std::snprintf(out, sizeof out, "%02X", (0x100 - (s & 0xFF)) & 0xFF);
    return out;
}

std::string stdReply(char head, const std::string& body)
{
    return std::string(1, head) + body + sum2(body) + "\x03";
}

std::string stdRequest(const std::string& body)
{
    return "\x02" + body + sum2(body) + "\x03";
}

std::string bcc(const std::string& text)
{
    unsigned x = 0;
    for (unsigned char c : text)
        x ^= c;
    char out[3];
    std::snprintf(out, sizeof out, "%02X", x);
    return out;
}

std::string lrc(const std::string& hexBody)
{
    unsigned s = 0;
    // A last digit without a partner is left out. 010300000001 adds up to 5, which gives FB.
    for (size_t i = 0; i + 1 < hexBody.size(); i += 2)
        s += static_cast<unsigned>(std::stoul(hexBody.substr(i, 2), nullptr, 16));
    char out[3];
    std::snprintf(out, sizeof out, "%02X", (0x100 - (s & 0xFF)) & 0xFF);
    return out;
}

uint16_t crc16(const std::string& bytes)
{
    uint16_t crc = 0xFFFF;
    for (unsigned char b : bytes) {
        crc ^= b;
        // Bits are taken lowest first, hence the right shift and the reversed polynomial 0xA001.
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

} // namespace korveltest
