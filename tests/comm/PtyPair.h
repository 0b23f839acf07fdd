// Pseudo-terminal pairs for the tests, and a relay that joins two of them so
// that two programs can each open a device path.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace korveltest {

class PtyPair {
public:
    // raw false leaves the device side as a new terminal is: echo, lines.
    explicit PtyPair(bool raw = true);
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    int master() const { return master_; }
    const std::string& slavePath() const { return path_; }
    // A descriptor of the device side, for looking at its line settings.
    int slave() const { return holder_; }
    // Hangs up the device side, as an unplugged adapter would.
    void closeMaster();

private:
    int master_ = -1;
    int holder_ = -1; // keeps the device side alive and raw
    std::string path_;
};

class PtyRelay {
public:
    PtyRelay(int masterA, int masterB);
    ~PtyRelay();

private:
    void run();
    int a_;
    int b_;
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

} // namespace korveltest
