// Real Modbus peers over a pseudo-terminal relay: a pymodbus serial server
// (ASCII and RTU) run by the system's Python, and a libmodbus RTU server.
#include "CommFixture.h"

#include <modbus/modbus.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace korveltest;

namespace {

// An RTU reply is handed back as text shaped like an ASCII one, with these two raw bytes just
// before CR LF.
const std::string FF2 = "\xFF\xFF";

// The server script under the system's Python; ready once it prints READY.
class PymodbusServer {
public:
    PymodbusServer(const std::string& mode, const std::string& device)
    {
        int out[2];
        // With O_CLOEXEC the child loses both pipe ends at exec and keeps only the copy made on
        // its standard output, which does not inherit the flag.
        if (::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        const char* argv[] = {KORVEL_PYTHON, KORVEL_MODBUS_SERVER, mode.c_str(), device.c_str(), nullptr};
        const int rc = posix_spawn(&pid_, KORVEL_PYTHON, &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // posix_spawn returns its error instead of setting errno. The destructor does not run when
        // a constructor throws, so the read end has to be closed here.
        if (rc != 0) {
            ::close(out[0]);
            throw std::runtime_error("cannot start " KORVEL_PYTHON);
        }
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        char ch;
        // The parent's write end is closed by now, so a child that dies early gives end of file
        // and ends the loop. The 30 s limit applies to each character, not to the whole line.
        while (line.find('\n') == std::string::npos && ::poll(&p, 1, 30000) > 0 && ::read(out[0], &ch, 1) == 1)
            line += ch;
        ::close(out[0]);
        // A time-out, an early exit or other text leaves this false without an exception; the
        // fixtures' SetUp turns that into a test failure.
        ready_ = line == "READY\n";
    }
    // Runs only after a successful start, since the constructor throws otherwise. So pid_ is a
    // real child and not -1, which kill would take as every process it may signal.
    ~PymodbusServer()
    {
        ::kill(pid_, SIGTERM);
        // Waiting reaps the child and makes sure it has let go of the device before the base class
        // destroys the pseudo-terminals.
        int status;
        ::waitpid(pid_, &status, 0);
    }
    bool ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

// The port under test opens one pseudo-terminal and the peer opens the other, while the relay
// joins their masters. Derived fixtures add the server as a member, so it starts after the
// terminals exist and before SetUp opens the port.
class ModbusPeer : public testing::Test {
protected:
    void SetUp() override
    {
        comm->setComDevice(1, ours.slavePath());
        comm->setEventsCheck(true);
        // Generous: the peer is a separate program on a loaded machine.
        comm->setTimeOut(3000);
        // RTU frames hold bytes of any value, so all 8 data bits are needed; the libmodbus server
        // also runs with 8 bits and no parity. These settings come before PortOpen, which applies
        // them.
        comm->setDataBit("8");
        comm->setPality("NONE");
        ASSERT_TRUE(comm->PortOpen());
    }

    // Asks unit 01 with a single attempt. A read item is four hex digits of address and four of
    // count: "00100003" asks for three registers from 0x0010.
    std::string exchange(const std::string& function, const std::string& item, const std::string& data = "")
    {
        return comm->RWcomm("01", "", function, item, data, 1);
    }

    // Declaration order matters: the relay takes both masters when it is built, and members are
    // destroyed in reverse, so the relay goes before the terminals.
    PtyPair ours, theirs;
    PtyRelay relay{ours.master(), theirs.master()};
    korvel::STDCommPtr comm = korvel::createSTDComm();
};

class PymodbusAscii : public ModbusPeer {
protected:
    void SetUp() override
    {
        ModbusPeer::SetUp();
        ASSERT_TRUE(server.ready()) << "pymodbus server did not start";
        comm->setSelectProtocol(2);
    }
    PymodbusServer server{"ascii", theirs.slavePath()};
};

TEST_F(PymodbusAscii, ReadsOneRegister)
{
    const std::string reply = exchange("03", "00050001");
    EXPECT_TRUE(comm->getModASCflg());
    // Unit 01, function 03, then a count of 02 data bytes for one register.
    EXPECT_EQ(reply.substr(0, 7), ":010302");
    EXPECT_EQ(comm->GetNData(reply, 1), "1005");
    EXPECT_EQ(comm->isDataNum(reply), 1);
}

TEST_F(PymodbusAscii, ReadsSeveralRegisters)
{
    const std::string reply = exchange("03", "00100003");
    EXPECT_EQ(comm->isDataNum(reply), 3);
    EXPECT_EQ(comm->GetNData(reply, 1), "1010");
    EXPECT_EQ(comm->GetNData(reply, 3), "1012");
    // Indexes run from 1 to the number of registers. One past the end gives an empty string, and 0
    // gives all the values joined.
    EXPECT_EQ(comm->GetNData(reply, 4), "");
    EXPECT_EQ(comm->GetNData(reply, 0), "101010111012");
}

TEST_F(PymodbusAscii, WritesOneRegister)
{
    const std::string reply = exchange("06", "0007", "BEEF");
    // The answer to a single write echoes the request.
    EXPECT_EQ(reply, comm->getOutputBuffer());
    EXPECT_EQ(comm->GetNData(exchange("03", "00070001"), 1), "BEEF");
}

TEST_F(PymodbusAscii, WritesSeveralRegisters)
{
    const std::string reply = exchange("10", "00200002", "CAFE0102");
    // The answer to function 10 repeats the start address and the register count but not the data,
    // so only reading back proves the values were stored.
    EXPECT_EQ(reply.substr(0, 13), ":011000200002");
    const std::string back = exchange("03", "00200002");
    EXPECT_EQ(comm->GetNData(back, 1), "CAFE");
    EXPECT_EQ(comm->GetNData(back, 2), "0102");
}

TEST_F(PymodbusAscii, ExceptionReply)
{
    const std::string reply = exchange("03", "01000001");
    // An exception sets the high bit of the function, 03 to 83, and code 02 means an illegal
    // address. The check makes the bytes sum to zero: 01 + 83 + 02 = 86, and 100 - 86 = 7A.
    EXPECT_EQ(reply, ":0183027A\r\n");
    EXPECT_EQ(comm->GetNData(reply, 1), "");
    EXPECT_EQ(comm->isDataNum(reply), 0);
}

class PymodbusRtu : public ModbusPeer {
protected:
    void SetUp() override
    {
        ModbusPeer::SetUp();
        ASSERT_TRUE(server.ready()) << "pymodbus server did not start";
        comm->setSelectProtocol(3);
    }
    PymodbusServer server{"rtu", theirs.slavePath()};
};

TEST_F(PymodbusRtu, ReadsOneRegister)
{
    const std::string reply = exchange("03", "00050001");
    EXPECT_TRUE(comm->getModRTUflg());
    EXPECT_EQ(reply, ":0103021005" + FF2 + "\r\n");
    EXPECT_EQ(comm->GetNData(reply, 1), "1005");
}

TEST_F(PymodbusRtu, ReadsSeveralRegisters)
{
    const std::string reply = exchange("03", "00100004");
    EXPECT_EQ(comm->isDataNum(reply), 4);
    EXPECT_EQ(comm->GetNData(reply, 4), "1013");
}

TEST_F(PymodbusRtu, WritesOneRegister)
{
    EXPECT_EQ(exchange("06", "0009", "1234"), ":010600091234" + FF2 + "\r\n");
    EXPECT_EQ(comm->GetNData(exchange("03", "00090001"), 1), "1234");
}

TEST_F(PymodbusRtu, ExceptionReply)
{
    EXPECT_EQ(exchange("03", "01000001"), ":018302" + FF2 + "\r\n");
}

// A libmodbus RTU server in this process: unit 1, registers 0..99 holding 0x2000 + address.
class LibmodbusServer {
public:
    explicit LibmodbusServer(const std::string& device)
    {
        // The arguments count coils, discrete inputs, holding registers and input registers, so
        // only the 100 holding registers exist.
        map_ = modbus_mapping_new(0, 0, 100, 0);
        for (int a = 0; a < 100; ++a)
            map_->tab_registers[a] = static_cast<uint16_t>(0x2000 + a);
        ctx_ = modbus_new_rtu(device.c_str(), 9600, 'N', 8, 1);
        if (!ctx_ || modbus_set_slave(ctx_, 1) != 0 || modbus_connect(ctx_) != 0)
            throw std::runtime_error("libmodbus server on " + device);
        // After 50 ms without a request modbus_receive returns -1, which lets the loop look at
        // stop_. Without this the destructor's join could wait for a request that does not come.
        modbus_set_indication_timeout(ctx_, 0, 50000);
        // The thread starts last because it uses ctx_ and map_ at once.
        thread_ = std::thread([this] { serve(); });
    }
    ~LibmodbusServer()
    {
        // The thread must have ended before the context and the mapping it uses are freed.
        stop_ = true;
        thread_.join();
        modbus_close(ctx_);
        modbus_free(ctx_);
        modbus_mapping_free(map_);
    }
    uint16_t registerAt(int address) const { return map_->tab_registers[address]; }

private:
    void serve()
    {
        uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
        while (!stop_) {
            const int n = modbus_receive(ctx_, query);
            // A time-out or a bad frame gives -1 and a frame for another unit gives 0; neither is
            // answered.
            if (n > 0)
                modbus_reply(ctx_, query, n, map_);
        }
    }
    modbus_t* ctx_ = nullptr;
    modbus_mapping_t* map_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class LibmodbusRtu : public ModbusPeer {
protected:
    void SetUp() override
    {
        ModbusPeer::SetUp();
        comm->setSelectProtocol(3);
    }
    LibmodbusServer server{theirs.slavePath()};
};

TEST_F(LibmodbusRtu, ReadsOneAndSeveralRegisters)
{
    const std::string one = exchange("03", "00050001");
    EXPECT_EQ(one, ":0103022005" + FF2 + "\r\n");
    const std::string several = exchange("03", "00000005");
    EXPECT_EQ(comm->isDataNum(several), 5);
    EXPECT_EQ(comm->GetNData(several, 1), "2000");
    EXPECT_EQ(comm->GetNData(several, 5), "2004");
}

TEST_F(LibmodbusRtu, WritesOneRegister)
{
    EXPECT_EQ(exchange("06", "0011", "ABCD"), ":01060011ABCD" + FF2 + "\r\n");
    // The item is hexadecimal, so this is register 17. The server stores the value before it
    // replies, so it is there once the exchange has returned.
    EXPECT_EQ(server.registerAt(0x11), 0xABCD);
}

TEST_F(LibmodbusRtu, ExceptionReply)
{
    // Address 0x0100 is 256, beyond the 100 registers mapped, so the server answers with exception
    // 02.
    EXPECT_EQ(exchange("03", "01000001"), ":018302" + FF2 + "\r\n");
}

} // namespace
