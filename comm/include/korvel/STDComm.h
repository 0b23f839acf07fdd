// The automation interface of the library class STDComm.
//
// Hosts get an object through DllGetClassObject (KorvelComm10.h) and call it
// through this interface. Member order is the interface order; the member ids
// of the flat C entry are listed in KorvelComm10.h.
//
// Texts on the line are byte strings: Modbus RTU frames hold NUL and 0xFF.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace korvel {

// Numbered error raised by the class, with its description (UTF-8).
class ComError : public std::runtime_error {
public:
    ComError(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    int number() const { return number_; }
    std::string description() const { return what(); }

private:
    int number_;
};

// Error numbers raised by the class.
enum ComErrorNumber : int {
    ErrPort = 30001,
    ErrBaud = 30002,
    ErrParity = 30003,
    ErrDataBit = 30004,
    ErrStopBit = 30005,
    ErrFlow = 30006,
    ErrOpen = 30019,
    // Errors of the library's serial port itself.
    ErrNotOpen = 30020,    // exchange, buffer clear or input on a closed port
    ErrPortNumber = 30021, // port number outside 1..8 (Port Let while ComMsgCheck is true)
    ErrOverflow = 6,       // buffer size, threshold or data group count outside 16 bits
};

class _STDComm {
public:
    virtual ~_STDComm() = default;

    // Public fields.
    virtual bool getMewtcolflg() = 0;
    virtual void setMewtcolflg(bool v) = 0;
    virtual bool getModASCflg() = 0;
    virtual void setModASCflg(bool v) = 0;
    virtual bool getModRTUflg() = 0;
    virtual void setModRTUflg(bool v) = 0;
    virtual int16_t getModRTUspeed() = 0;
    virtual void setModRTUspeed(int16_t v) = 0;
    virtual bool getBSuccessFlag() = 0;
    virtual void setBSuccessFlag(bool v) = 0;

    // One request/reply exchange: the reply frame, "\x1b" on a check-code
    // failure of the last attempt, or an empty text when nothing came back.
    // Raises ErrNotOpen on a closed port (unless Inttry is 0 or less).
    // RecvBufClear, SendBufClear and InputBuffer Get raise it too.
    //
    // Each attempt discards the input not yet read, then sends its frame; its
    // time-out runs from the moment the frame has gone out (Modbus RTU: from
    // the end of the silent interval after it). After MEWTOCOL-COM item
    // "0010000100" the line is read until it has been quiet for 200 ms (at
    // most 2 s). What follows the reply stays in the input, for InputBuffer,
    // until the next attempt reads it away.
    //
    // A reply is taken only by the request it answers. The library keeps the
    // frames sent whose reply may still come (in every protocol) and judges
    // each reply as at the earliest moment it can have come: a device answers
    // in order, so a reply settles the first frame owed that it may answer
    // (by what it repeats of its request) and every frame before it. A frame
    // is owed until one time-out after its own time-out, and past that while
    // its device may only be stalled (asked in vain for 3 s at most). A reply
    // that an earlier frame meaning something else may have sent is never taken:
    // with attempts left the attempt ends at its time-out, the last one waits
    // until one time-out more for a reply that can only be its own. A reply
    // that only the same frame sent before may have sent answers it.
    // An exchange lasts at most one time-out more than its attempts, plus the
    // time to send each frame, the Modbus RTU silent intervals and the
    // MEWTOCOL-COM read above.
    virtual std::string RWcomm(const std::string& StrAddr, const std::string& StrSubAddr,
                               const std::string& StrCmdType, const std::string& StrItem,
                               const std::string& StrData, int16_t Inttry) = 0;
    // Discards the input not yet read; the replies in it first settle what
    // they answer of the frames owed.
    virtual void RecvBufClear() = 0;
    virtual void SendBufClear() = 0;
    virtual void PortClose() = 0;

    virtual void setOutputBuffer(const std::string& v) = 0;
    virtual std::string getOutputBuffer() = 0;
    virtual std::string getInputBuffer() = 0;
    virtual void setRecvError(const std::string& v) = 0;
    virtual std::string getRecvError() = 0;
    virtual void setTimeOut(int32_t ms) = 0;
    virtual void setOutputBufSize(int32_t v) = 0;
    virtual int32_t getOutputBufSize() = 0;
    virtual void setInputBufSize(int32_t v) = 0;
    virtual int32_t getInputBufSize() = 0;
    virtual void setFlow(const std::string& v) = 0;
    virtual std::string getFlow() = 0;
    virtual void setStopBit(const std::string& v) = 0;
    virtual std::string getStopBit() = 0;
    virtual void setPality(const std::string& v) = 0;
    virtual std::string getPality() = 0;
    virtual void setDataBit(const std::string& v) = 0;
    virtual std::string getDataBit() = 0;
    virtual void setBaudRate(const std::string& v) = 0;
    virtual std::string getBaudRate() = 0;
    virtual void setRThreshold(int32_t v) = 0;
    virtual int32_t getRThreshold() = 0;
    virtual int32_t getCommID() = 0;
    // Closes the port if open, checks the settings and opens the device of
    // Port. True when open with CTS asserted; otherwise the port is left
    // closed and ErrOpen is raised, or false returned while ComMsgCheck is true.
    virtual bool PortOpen() = 0;
    virtual void setPort(const std::string& v) = 0;
    virtual std::string getPort() = 0;
    virtual std::string GetNData(const std::string& StrRecv, int16_t n) = 0;
    virtual int16_t isDataNum(const std::string& StrRecv) = 0;
    virtual bool getEventsCheck() = 0;
    virtual void setEventsCheck(bool v) = 0;
    virtual bool getComMsgCheck() = 0;
    virtual void setComMsgCheck(bool v) = 0;
    virtual int16_t getSelectProtocol() = 0;
    virtual void setSelectProtocol(int16_t v) = 0;

    // Host services on Linux; not reachable by member id.
    // Device path for COM1..COM8 (default /dev/ttyS0../dev/ttyS7).
    virtual void setComDevice(int com, const std::string& path) = 0;
    // Called while an exchange waits and EventsCheck is false.
    virtual void setYieldCallback(std::function<void()> yield) = 0;
    // Shows the library's own message boxes (default: standard error).
    virtual void setMessageBoxCallback(std::function<void(const std::string&)> show) = 0;

    // Reference counting of the class factory.
    virtual void AddRef() = 0;
    virtual void Release() = 0;
};

// The event interface __STDComm (member ids 1 and 2). Declared for hosts that
// mirror the interface; the class never raises these events.
class STDCommEvents {
public:
    virtual ~STDCommEvents() = default;
    virtual void Checked(bool BOperation) = 0;
    virtual void OnComm(int32_t ComEvent) = 0;
};

} // namespace korvel
