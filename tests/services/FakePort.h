// A library object that only reports PortClose on standard error, for
// tests that watch the program end.
#pragma once

#include "korvel/STDComm.h"

#include <cstdio>
#include <stdexcept>

namespace korvel::test {

// Gives every operation of the interface a body so that the class can be instantiated. Apart from
// PortClose nothing has an effect: setters drop their value and getters return a fixed false, zero
// or empty result.
class FakePort : public _STDComm {
public:
    // Pass true for a close that fails after it has been reported.
    explicit FakePort(bool closeThrows = false) : closeThrows_(closeThrows) {}

    void PortClose() override
    {
        // Printed before the throw, so that a failing close is seen too, and to standard error
        // because that is the stream gtest's exit tests match.
        std::fputs("PortClose called\n", stderr);
        if (closeThrows_)
            throw ComError(ErrOpen, "device gone");
    }

    // A value that was set does not read back: after setMewtcolflg(true) this is still false. Code
    // that depends on stored settings needs another fake.
    bool getMewtcolflg() override { return false; }
    void setMewtcolflg(bool) override {}
    bool getModASCflg() override { return false; }
    void setModASCflg(bool) override {}
    bool getModRTUflg() override { return false; }
    void setModRTUflg(bool) override {}
    int16_t getModRTUspeed() override { return 0; }
    void setModRTUspeed(int16_t) override {}
    bool getBSuccessFlag() override { return false; }
    void setBSuccessFlag(bool) override {}
    std::string RWcomm(const std::string&, const std::string&, const std::string&, const std::string&,
                       const std::string&, int16_t) override
    {
        // Nothing is sent, and the reply is empty whatever the arguments are.
        return {};
    }
    void RecvBufClear() override {}
    void SendBufClear() override {}
    void setOutputBuffer(const std::string&) override {}
    std::string getOutputBuffer() override { return {}; }
    std::string getInputBuffer() override { return {}; }
    void setRecvError(const std::string&) override {}
    std::string getRecvError() override { return {}; }
    void setTimeOut(int32_t) override {}
    void setOutputBufSize(int32_t) override {}
    int32_t getOutputBufSize() override { return 0; }
    void setInputBufSize(int32_t) override {}
    int32_t getInputBufSize() override { return 0; }
    void setFlow(const std::string&) override {}
    std::string getFlow() override { return {}; }
    void setStopBit(const std::string&) override {}
    std::string getStopBit() override { return {}; }
    void setPality(const std::string&) override {}
    std::string getPality() override { return {}; }
    void setDataBit(const std::string&) override {}
    std::string getDataBit() override { return {}; }
    void setBaudRate(const std::string&) override {}
    std::string getBaudRate() override { return {}; }
    void setRThreshold(int32_t) override {}
    int32_t getRThreshold() override { return 0; }
    int32_t getCommID() override { return 0; }
    // No open state is kept, so PortClose reports each call, whether or not PortOpen came before
    // it.
    bool PortOpen() override { return false; }
    void setPort(const std::string&) override {}
    std::string getPort() override { return {}; }
    std::string GetNData(const std::string&, int16_t) override { return {}; }
    int16_t isDataNum(const std::string&) override { return 0; }
    bool getEventsCheck() override { return false; }
    void setEventsCheck(bool) override {}
    bool getComMsgCheck() override { return false; }
    void setComMsgCheck(bool) override {}
    int16_t getSelectProtocol() override { return 0; }
    void setSelectProtocol(int16_t) override {}
    void setComDevice(int, const std::string&) override {}
    // The callback is dropped and never called. A test that needs events to run during the close
    // overrides PortClose, as YieldingPort does.
    void setYieldCallback(std::function<void()>) override {}
    void setMessageBoxCallback(std::function<void(const std::string&)>) override {}
    // References are not counted and Release deletes nothing, so the object can live on a test's
    // stack and ends with its scope.
    void AddRef() override {}
    void Release() override {}

private:
    bool closeThrows_;
};

} // namespace korvel::test
