// The standalone program korvel-simunits, run as a person would run it.
#include "RawClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using korvel::sim::test::RawClient;
using korvel::sim::test::request;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

extern char** environ;

namespace {

// Runs the program as a child with its standard output and error on pipes. A test reads them with
// line() and errors(), stops the child with signal() or lets it end, and collects it with
// exitCode(); the destructor kills a child that was not collected.
class Program {
public:
    explicit Program(std::vector<std::string> args)
    {
        int out[2];
        int err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_adddup2(&fa, err[1], 2);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        posix_spawn_file_actions_addclose(&fa, err[0]);
        // Must come before argv is filled: argv points into the strings of args, and an insertion
        // could move them. The program name is argv[0] by convention.
        args.insert(args.begin(), SIM_PROGRAM);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, SIM_PROGRAM, &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        // The parent must drop its write ends, or read() would find no end of file after the child
        // has exited and errors() would wait out its full timeout.
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
        if (rc != 0)
            throw std::runtime_error("cannot start " SIM_PROGRAM);
    }

    ~Program()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
        close(err_);
    }

    // Everything up to a newline (without it), or what came before the timeout.
    std::string line(std::chrono::milliseconds timeout = 5s) { return read(out_, timeout, true); }
    // Reads until the program closes its standard error, so it is quick after the exit and takes
    // the full 2 s while the program still runs.
    std::string errors() { return read(err_, 2s, false); }
    // Use it before exitCode() has collected the program; afterwards pid_ no longer names it.
    void signal(int sig) { kill(pid_, sig); }

    // Exit code, or -1 when the program is still running after the timeout.
    int exitCode(std::chrono::milliseconds timeout = 5s)
    {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // The pid may be reused once the child is collected; -1 keeps the destructor from
                // killing another process.
                pid_ = -1;
                // A program ended by a signal gives 128 plus the signal number, as shells do: an
                // unhandled SIGTERM, 15, gives 143 and so differs from a normal exit with 0.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            poll(nullptr, 0, 10);
        }
        return -1;
    }

private:
    static std::string read(int fd, std::chrono::milliseconds timeout, bool toNewline)
    {
        const auto deadline = Clock::now() + timeout;
        std::string got;
        while (Clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            // Waits in slices of 20 ms so that the deadline is checked in between. A closed pipe
            // also wakes poll, and the read then returns 0.
            if (poll(&p, 1, 20) <= 0)
                continue;
            char c;
            // One byte at a time, so that what follows the newline stays in the pipe for the next
            // line().
            if (::read(fd, &c, 1) != 1)
                break; // end of file
            if (toNewline && c == '\n')
                break;
            got.push_back(c);
        }
        return got;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
};

TEST(Program, PrintsTheDeviceAndServesTheScenarioUntilKilled)
{
    Program p({"--log", SIM_DEMO_SCENARIO});
    const std::string path = p.line();
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path << p.errors();
    {
        RawClient c(path);
        // '#' is 0x23, and 0x23 - 0x20 is unit 3, the number expected in the log line below.
        EXPECT_EQ(c.exchange(request('#', ' ', 'P', "0000")), "\x06# P0000AD\x03");
    }
    const std::string logged = p.line();
    EXPECT_NE(logged.find("unit  3 ch  0  cmd 'P' item 0000"), std::string::npos) << logged;
    EXPECT_NE(logged.find("-> ACK"), std::string::npos) << logged;
    p.signal(SIGTERM);
    EXPECT_EQ(p.exitCode(), 0);
}

TEST(Program, EndsByItselfAtItsTimeLimit)
{
    Program p({"--limit", "0.3", SIM_DEMO_SCENARIO});
    EXPECT_EQ(p.line().rfind("/dev/pts/", 0), 0u);
    EXPECT_EQ(p.exitCode(), 0);
}

TEST(Program, LinksTheDeviceToAStablePath)
{
    const std::string link = ::testing::TempDir() + "simunits-link-" + std::to_string(getpid());
    Program p({"--link", link, SIM_DEMO_SCENARIO});
    const std::string path = p.line();
    // readlink adds no terminator; the zeroed buffer and the one byte held back supply it.
    char target[256] = {};
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(path, target);
    p.signal(SIGINT);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_NE(access(link.c_str(), F_OK), 0) << "the link is removed at the end";
}

TEST(Program, ABadScenarioEndsWithItsLineNumber)
{
    const std::string file = ::testing::TempDir() + "simunits-bad-" + std::to_string(getpid()) + ".txt";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program starts.
    std::ofstream(file) << "unit 0 channels 2\nwave 0 1 128 1 2\n";
    Program p({file});
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_NE(p.errors().find(file + ":2: "), std::string::npos);
    std::remove(file.c_str());
}

TEST(Program, UsageWithoutAScenario)
{
    Program p({});
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_NE(p.errors().find("usage: korvel-simunits"), std::string::npos);
}

} // namespace
