// Time per standard-protocol read against a device that answers at once,
// side by side with libmodbus reading one register from a libmodbus RTU
// server, both over pseudo-terminal pairs joined by the same relay; and the
// wall time and CPU share of exchanges waiting on a silent device.
//
// comm_bench [reads per figure = 2000]
#include <korvel/KorvelComm10.h>

#include <modbus/modbus.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Pty {
    Pty()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            throw std::runtime_error("posix_openpt");
        path = ::ptsname(master);
        // Kept open for the lifetime of the pair: on Linux, once the last opener of path closes
        // it, the master reports a hang-up instead of waiting for data.
        holder = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios t{};
        ::tcgetattr(holder, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(holder, TCSANOW, &t);
    }
    ~Pty()
    {
        ::close(holder);
        ::close(master);
    }
    int master = -1;
    int holder = -1;
    std::string path;
};

// Copies bytes between two masters, so two programs each open a device path.
class Relay {
public:
    // The thread starts in the initializer list, so thread_ is declared last: run() already uses
    // a_, b_ and stop_.
    Relay(int a, int b) : a_(a), b_(b), thread_([this] { run(); }) {}
    ~Relay()
    {
        stop_ = true;
        thread_.join();
    }

private:
    void run()
    {
        char buf[512];
        while (!stop_) {
            pollfd p[2] = {{a_, POLLIN, 0}, {b_, POLLIN, 0}};
            // The 20 ms limit lets the loop look at stop_ on an idle line; without it the
            // destructor's join could wait for ever.
            if (::poll(p, 2, 20) <= 0)
                continue;
            for (int i = 0; i < 2; ++i) {
                if (!(p[i].revents & POLLIN))
                    continue;
                const ssize_t n = ::read(p[i].fd, buf, sizeof buf);
                if (n > 0 && ::write(i == 0 ? b_ : a_, buf, static_cast<size_t>(n)) != n)
                    std::perror("relay");
            }
        }
    }
    int a_, b_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Answers every standard request at once with a fixed read reply.
class InstantDevice {
public:
    explicit InstantDevice(const std::string& path) : thread_([this, path] { run(path); }) {}
    ~InstantDevice()
    {
        stop_ = true;
        thread_.join();
    }

private:
    void run(const std::string& path)
    {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        // The value part 00FA is what standardRead compares against; changing one without the
        // other makes its reads fail.
        const std::string reply = "\x06 ! 008000FAF0\x03";
        char buf[256];
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(fd, buf, sizeof buf);
            // Only the last byte of a chunk is looked at: a request arriving in two pieces is
            // answered once, after the piece ending in 0x03. Its contents are not checked.
            if (n > 0 && buf[n - 1] == '\x03' && ::write(fd, reply.data(), reply.size()) < 0)
                std::perror("device");
        }
        ::close(fd);
    }
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The comparison partner: a libmodbus RTU server with address 1 and 16 holding registers, which
// libmodbus fills with zeros, answering from its own thread.
class ModbusServer {
public:
    explicit ModbusServer(const std::string& path)
    {
        map_ = modbus_mapping_new(0, 0, 16, 0);
        ctx_ = modbus_new_rtu(path.c_str(), 19200, 'N', 8, 1);
        if (!ctx_ || modbus_set_slave(ctx_, 1) != 0 || modbus_connect(ctx_) != 0)
            throw std::runtime_error("libmodbus server");
        // modbus_receive gives up after 50 ms without a request, so the loop gets to test stop_; n
        // is then -1 and nothing is sent.
        modbus_set_indication_timeout(ctx_, 0, 50000);
        thread_ = std::thread([this] {
            uint8_t q[MODBUS_RTU_MAX_ADU_LENGTH];
            while (!stop_) {
                const int n = modbus_receive(ctx_, q);
                if (n > 0)
                    modbus_reply(ctx_, q, n, map_);
            }
        });
    }
    ~ModbusServer()
    {
        stop_ = true;
        // The thread must be finished before the context and mapping it uses are freed.
        thread_.join();
        modbus_close(ctx_);
        modbus_free(ctx_);
        modbus_mapping_free(map_);
    }

private:
    modbus_t* ctx_ = nullptr;
    modbus_mapping_t* map_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Average wall time of one read in microseconds. A tenth of the count runs untimed first: 2000
// reads have 200 before them, fewer than 10 have none. One failed read throws, so a figure never
// includes failures.
double microsPerRead(int reads, const std::function<bool()>& readOnce)
{
    for (int i = 0; i < reads / 10; ++i) // warm up
        if (!readOnce())
            throw std::runtime_error("warm-up read failed");
    const auto start = Clock::now();
    for (int i = 0; i < reads; ++i)
        if (!readOnce())
            throw std::runtime_error("read failed");
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / reads;
}

// Locals are destroyed in reverse order: the comm pointer goes first, then the device and relay
// threads are joined, and only then do the pairs close their descriptors.
double standardRead(int reads)
{
    Pty ours, theirs;
    Relay relay(ours.master, theirs.master);
    InstantDevice device(theirs.path);
    auto comm = korvel::createSTDComm();
    comm->setComDevice(1, ours.path);
    comm->setBaudRate("19200");
    comm->setEventsCheck(true);
    comm->setTimeOut(1000);
    if (!comm->PortOpen())
        throw std::runtime_error("PortOpen");
    return microsPerRead(reads, [&] { return comm->GetNData(comm->RWcomm(" ", "!", " ", "0080", "", 1), 1) == "00FA"; });
}

// Laid out like standardRead, with the same relay between two pairs, so both figures carry the
// same forwarding hops.
double libmodbusRead(int reads)
{
    Pty ours, theirs;
    Relay relay(ours.master, theirs.master);
    ModbusServer server(theirs.path);
    modbus_t* ctx = modbus_new_rtu(ours.path.c_str(), 19200, 'N', 8, 1);
    if (!ctx || modbus_set_slave(ctx, 1) != 0 || modbus_connect(ctx) != 0)
        throw std::runtime_error("libmodbus client");
    modbus_set_response_timeout(ctx, 1, 0);
    uint16_t value;
    const double us = microsPerRead(reads, [&] { return modbus_read_registers(ctx, 0, 1, &value) == 1; });
    modbus_close(ctx);
    modbus_free(ctx);
    return us;
}

// Counts the calling thread alone; work the library did in another thread would not appear in the
// CPU share.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One exchange with a device that never answers: its wall time against the
// bound of one time-out more than its attempts, the time to send each frame
// at the line's speed and the Modbus RTU silent intervals; and its CPU share.
void silentWait(int16_t protocol, const char* name, int16_t tries, int32_t timeOutMs)
{
    // Nobody reads or writes the master, so the request stays unanswered and the exchange can end
    // only by time-out.
    Pty pty;
    auto comm = korvel::createSTDComm();
    comm->setComDevice(1, pty.path);
    comm->setEventsCheck(true);
    comm->setTimeOut(timeOutMs);
    comm->setSelectProtocol(protocol);
    if (!comm->PortOpen())
        throw std::runtime_error("PortOpen");
    const double cpu0 = threadCpuSeconds();
    const auto start = Clock::now();
    const std::string reply = protocol == 0 ? comm->RWcomm(" ", "!", " ", "0080", "", tries)
                                            : comm->RWcomm("01", "", "03", "00800001", "", tries);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = threadCpuSeconds() - cpu0;
    // Two silent intervals per attempt: three attempts add six, converted from milliseconds to
    // seconds.
    const double gaps = protocol == 3 ? 2.0 * tries * comm->getModRTUspeed() / 1000.0 : 0.0;
    // Ten bits a character (7 data bits, parity, start and stop).
    const double sending = tries * 10.0 * static_cast<double>(comm->getOutputBuffer().size()) /
                           std::stod(comm->getBaudRate());
    // With three attempts of 300 ms the bound starts at (3 + 1) * 300 / 1000 = 1.2 s, before gaps
    // and sending are added.
    std::printf("silent device, %s, %d attempt(s), TimeOut %d ms: reply %s, wall %.3f s (bound %.3f s), "
                "CPU %.6f s, CPU share %.4f %%\n",
                name, tries, timeOutMs, reply.empty() ? "empty" : "present", wall,
                (tries + 1) * timeOutMs / 1000.0 + gaps + sending, cpu, 100.0 * cpu / wall);
}

// The number of reads per figure: a whole decimal number of at least 1.
std::optional<int> readsArgument(const char* text)
{
    constexpr long MaxReads = 10'000'000;
    // strtol would accept leading blanks and a sign, so the first character must be a digit; the
    // cast keeps isdigit defined for negative char values.
    if (!*text || !std::isdigit(static_cast<unsigned char>(*text)))
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    // Trailing text such as 20x leaves end on the x and is refused, as are 0, overflow and counts
    // above MaxReads, which also keeps the cast to int lossless.
    if (*end || errno == ERANGE || n < 1 || n > MaxReads)
        return std::nullopt;
    return static_cast<int>(n);
}

} // namespace

int main(int argc, char** argv)
{
    // Emptied by a second argument or an unreadable one; both lead to the usage text and exit code
    // 2, while a failed measurement gives 1.
    std::optional<int> reads = 2000;
    if (argc > 2)
        reads.reset();
    else if (argc == 2)
        reads = readsArgument(argv[1]);
    if (!reads) {
        std::fprintf(stderr, "usage: comm_bench [reads per figure, 1 to 10000000; default 2000]\n");
        return 2;
    }
    try {
        const double ours = standardRead(*reads);
        const double theirs = libmodbusRead(*reads);
        std::printf("reads per figure: %d (pseudo-terminal pairs joined by a relay, 19200 baud set)\n", *reads);
        std::printf("standard read (KorvelComm10 RWcomm + GetNData): %8.1f us/read\n", ours);
        std::printf("libmodbus RTU read of one register:            %8.1f us/read\n", theirs);
        std::printf("ratio standard / libmodbus:                    %8.2f\n", ours / theirs);
        silentWait(0, "standard", 1, 1000);
        silentWait(0, "standard", 3, 300);
        silentWait(3, "Modbus RTU", 3, 300);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "comm_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
