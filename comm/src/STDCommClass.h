// The library class STDComm.
#pragma once

#include "Clock.h"
#include "OwedReplies.h"
#include "ReplyReader.h"
#include "SerialPort.h"

#include <korvel/STDComm.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace korvel {

// Joins the stored settings, one SerialPort and a reference count behind the interface. The simple
// setters only keep a value for a later PortOpen or RWcomm, while those defined in the source file
// also pass it to port_ at once.
class STDComm final : public _STDComm {
public:
    // Created with one reference; Release deletes it.
    explicit STDComm(const PortOps& ops = termiosPortOps(), Clock& clock = steadyClock());
    ~STDComm() override;

    // The three protocol flags can be set from outside, but RWcomm overwrites them on each attempt
    // from the frame it has built.
    bool getMewtcolflg() override { return Mewtcolflg; }
    void setMewtcolflg(bool v) override { Mewtcolflg = v; }
    bool getModASCflg() override { return ModASCflg; }
    void setModASCflg(bool v) override { ModASCflg = v; }
    bool getModRTUflg() override { return ModRTUflg; }
    void setModRTUflg(bool v) override { ModRTUflg = v; }
    int16_t getModRTUspeed() override { return ModRTUspeed; }
    // Holds until the next PortOpen, which replaces it with the gap of the baud rate.
    void setModRTUspeed(int16_t v) override { ModRTUspeed = v; }
    bool getBSuccessFlag() override { return BSuccessFlag; }
    void setBSuccessFlag(bool v) override { BSuccessFlag = v; }

    std::string RWcomm(const std::string& StrAddr, const std::string& StrSubAddr, const std::string& StrCmdType,
                       const std::string& StrItem, const std::string& StrData, int16_t Inttry) override;
    void RecvBufClear() override;
    void SendBufClear() override;
    void PortClose() override;

    void setOutputBuffer(const std::string& v) override { m_OutputBuffer = v; }
    std::string getOutputBuffer() override { return m_OutputBuffer; }
    std::string getInputBuffer() override;
    void setRecvError(const std::string& v) override { m_RecvError = v; }
    std::string getRecvError() override { return m_RecvError; }
    void setTimeOut(int32_t ms) override { m_TimeOut = ms; }
    void setOutputBufSize(int32_t v) override;
    int32_t getOutputBufSize() override;
    void setInputBufSize(int32_t v) override;
    int32_t getInputBufSize() override;
    void setFlow(const std::string& v) override;
    std::string getFlow() override;
    // Stop bits, parity, data bits and baud rate are kept as given, without a check; a wrong text
    // shows up only when PortOpen fails.
    void setStopBit(const std::string& v) override { m_StopBit = v; }
    std::string getStopBit() override { return m_StopBit; }
    void setPality(const std::string& v) override { m_Pality = v; }
    std::string getPality() override { return m_Pality; }
    void setDataBit(const std::string& v) override { m_DataBit = v; }
    std::string getDataBit() override { return m_DataBit; }
    void setBaudRate(const std::string& v) override { m_BaudRate = v; }
    std::string getBaudRate() override { return m_BaudRate; }
    void setRThreshold(int32_t v) override;
    int32_t getRThreshold() override;
    int32_t getCommID() override { return port_.commId(); }
    bool PortOpen() override;
    void setPort(const std::string& v) override;
    std::string getPort() override;
    std::string GetNData(const std::string& StrRecv, int16_t n) override;
    int16_t isDataNum(const std::string& StrRecv) override;
    bool getEventsCheck() override { return m_EventsCheck; }
    void setEventsCheck(bool v) override { m_EventsCheck = v; }
    bool getComMsgCheck() override { return m_ComMsgCheck; }
    void setComMsgCheck(bool v) override { m_ComMsgCheck = v; }
    int16_t getSelectProtocol() override { return m_Protocol; }
    // A number outside 0..3 selects protocol 0 instead of raising: both 4 and -1 give 0.
    void setSelectProtocol(int16_t v) override { m_Protocol = (v < 0 || v > 3) ? 0 : v; }

    // Takes effect at the next open; a port that is already open stays on its device. A com
    // outside 1..8 raises an error.
    void setComDevice(int com, const std::string& path) override { port_.setDevicePath(com, path); }
    // May be empty: PortClose tests it before each call.
    void setYieldCallback(std::function<void()> yield) override { yield_ = std::move(yield); }
    void setMessageBoxCallback(std::function<void(const std::string&)> show) override;

    void AddRef() override;
    void Release() override;
    // Count after the change, for the C entry.
    uint32_t addRef();
    // When this gives 0 the object is already deleted, and the pointer must not be used again.
    uint32_t release();

private:
    // Does the opening and lets errors out as exceptions; PortOpen closes the port and turns them
    // into false or the open error.
    bool openPort();
    void showMessage(const std::string& text);

    // Public fields of the interface.
    bool Mewtcolflg = false;
    bool ModASCflg = false;
    bool ModRTUflg = false;
    int16_t ModRTUspeed = 0;
    bool BSuccessFlag = false;

    // Used by PortOpen when the host sets nothing: COM1 at 9600 baud, 7 data bits, even parity, 1
    // stop bit, no flow control.
    std::string m_Port = "COM1";
    std::string m_BaudRate = "9600";
    std::string m_DataBit = "7";
    std::string m_Pality = "EVEN";
    std::string m_StopBit = "1";
    std::string m_Flow = "NONE";
    // Both sizes start at the same values as in SerialPort, so field and port agree before the
    // first setter call.
    int32_t m_InputBufSize = 1024;
    int32_t m_OutputBufSize = 512;
    std::string m_InputBuffer;
    std::string m_OutputBuffer;
    // In milliseconds.
    int32_t m_TimeOut = 100;
    std::string m_RecvError;
    // Must equal the threshold that the constructor gives the port.
    int32_t m_RThreshold = 4;
    bool m_EventsCheck = false;
    bool m_ComMsgCheck = false;
    int16_t m_Protocol = 0;
    std::string m_LastItem;
    // Passed together with quietSince_ to each attempt and to RecvBufClear, so what one exchange
    // leaves behind is known to the next. PortOpen clears this record but not quietSince_.
    OwedReplies m_Owed;
    Millis quietSince_ = 0;
    RecvBytes m_RecvBytes{};
    // Written only for Modbus RTU frames, so after a request in another protocol it still holds
    // the last RTU one.
    std::array<uint8_t, 8> m_SendBytes{};

    // Held by reference, here and in port_, so the clock must outlive this object.
    Clock& clock_;
    SerialPort port_;
    std::function<void()> yield_;
    std::function<void(const std::string&)> messageBox_;
    // Starts at 1 for the creator, whose own Release is therefore needed before the object can go.
    // Atomic, so that references may be counted from several threads.
    std::atomic<uint32_t> refs_{1};
};

} // namespace korvel
