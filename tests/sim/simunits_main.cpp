// korvel-simunits: serves a scenario of simulated units on a pseudo-terminal.
// The first line of standard output is the device path to open; then, with
// --log, one line per request. Runs until SIGINT/SIGTERM or the time limit.
#include "SimBus.h"
#include "SimScenario.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void usage()
{
    std::cerr << "usage: korvel-simunits [--limit SECONDS] [--log] [--link PATH] SCENARIO\n"
                 "  --limit SECONDS  stop after SECONDS (default: run until killed)\n"
                 "  --log            print every request and its answer\n"
                 "  --link PATH      make PATH a symbolic link to the device while running\n";
}

// A link we made, removed on the way out if it still points at our device.
struct Link {
    std::string path;
    std::string target;
    ~Link()
    {
        char buf[4096];
        const ssize_t n = path.empty() ? -1 : readlink(path.c_str(), buf, sizeof buf - 1);
        if (n > 0 && std::string(buf, static_cast<std::size_t>(n)) == target)
            unlink(path.c_str());
    }
};

} // namespace

int main(int argc, char** argv)
{
    double limit = 0;
    bool logRequests = false;
    std::string linkPath;
    std::string scenario;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--limit" && i + 1 < argc) {
            char* end = nullptr;
            limit = std::strtod(argv[++i], &end);
            if (*end != '\0' || limit <= 0) {
                usage();
                return 2;
            }
        } else if (a == "--log") {
            logRequests = true;
        } else if (a == "--link" && i + 1 < argc) {
            linkPath = argv[++i];
        } else if (!a.empty() && a[0] != '-' && scenario.empty()) {
            scenario = a;
        } else {
            usage();
            return 2;
        }
    }
    if (scenario.empty()) {
        usage();
        return 2;
    }

    // Signals are taken by sigtimedwait below; the serving thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        korvel::sim::SimBus bus;
        korvel::sim::loadScenarioFile(bus, scenario);
        // Nobody reads the log here; --log prints each line as it comes. Keep
        // a little of it so that days of polling cannot fill the memory.
        bus.setLogLimit(1000);
        Link link;
        if (!linkPath.empty()) {
            struct stat st{};
            if (lstat(linkPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
                unlink(linkPath.c_str());
            if (symlink(bus.devicePath().c_str(), linkPath.c_str()) != 0) {
                std::cerr << "korvel-simunits: " << linkPath << ": " << std::strerror(errno) << "\n";
                return 1;
            }
            link.path = linkPath;
            link.target = bus.devicePath();
        }
        if (logRequests) {
            bus.onLog([](const korvel::sim::LogEntry& e) {
                std::printf("%s\n", korvel::sim::describe(e).c_str());
                std::fflush(stdout);
            });
        }
        std::printf("%s\n", bus.devicePath().c_str());
        std::fflush(stdout);
        bus.start();

        int sig = -1;
        if (limit > 0) {
            timespec wait{};
            wait.tv_sec = static_cast<time_t>(limit);
            wait.tv_nsec = static_cast<long>((limit - static_cast<double>(wait.tv_sec)) * 1e9);
            do {
                sig = sigtimedwait(&stopSignals, nullptr, &wait);
            } while (sig < 0 && errno == EINTR);
        } else {
            sigwait(&stopSignals, &sig);
        }
        bus.stop();
    } catch (const korvel::sim::ScenarioError& e) {
        std::cerr << "korvel-simunits: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "korvel-simunits: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
