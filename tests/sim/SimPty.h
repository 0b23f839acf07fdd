// A pseudo-terminal pair: the simulated units keep the master side, the
// program under test opens the slave side by its path.
#pragma once

#include <string>

namespace korvel::sim {

class SimPty {
public:
    // Throws std::system_error when no pseudo-terminal can be had.
    SimPty();
    ~SimPty();
    SimPty(const SimPty&) = delete;
    SimPty& operator=(const SimPty&) = delete;

    int master() const { return master_; }
    const std::string& slavePath() const { return path_; }

    // A client that dies without closing its port leaves the slave exclusive,
    // and it stays so while we hold the slave open: only root could open it
    // again. A serial adapter is free once its owner is gone, so the flag is
    // cleared when it is set and no one holds the device's lock any more.
    void releaseStaleExclusive();

private:
    int master_ = -1;
    // Held open so that the master never sees a hang-up between the clients'
    // opens, and so that the line is raw before any client sets it.
    int slave_ = -1;
    std::string path_;
};

} // namespace korvel::sim
