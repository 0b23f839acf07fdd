// A library object on one side of a pseudo-terminal, a scripted device on the other.
#pragma once

#include "FakeDevice.h"
#include "FakeLine.h"
#include "PtyPair.h"
#include "STDCommClass.h"

#include <korvel/KorvelComm10.h>

#include <gtest/gtest.h>

#include <memory>

namespace korveltest {

class CommOnPty : public testing::Test {
protected:
    void SetUp() override
    {
        comm->setComDevice(1, pty.slavePath());
        comm->setEventsCheck(true);
        comm->setTimeOut(300);
        ASSERT_TRUE(comm->PortOpen());
    }

    void answer(Responder responder, char terminator = '\x03', size_t fixedLength = 0)
    {
        device = std::make_unique<FakeDevice>(pty.master(), std::move(responder), terminator, fixedLength);
    }

    // A standard read of item 0080 of channel 1 of unit 0.
    std::string read(int16_t tries = 3, const std::string& item = "0080")
    {
        return comm->RWcomm(" ", "!", " ", item, "", tries);
    }

    PtyPair pty;
    korvel::STDCommPtr comm = korvel::createSTDComm();
    std::unique_ptr<FakeDevice> device;
};

// A library object on a fake line, on the line's own clock.
class CommOnFakeLine : public testing::Test {
protected:
    void SetUp() override
    {
        comm->setComDevice(1, "fake");
        comm->setEventsCheck(true);
        comm->setTimeOut(300);
        ASSERT_TRUE(comm->PortOpen());
    }

    // A standard read of an item of channel 1 of unit 0.
    std::string read(int16_t tries, const std::string& item)
    {
        return comm->RWcomm(" ", "!", " ", item, "", tries);
    }

    struct Released {
        void operator()(korvel::STDComm* c) const { c->Release(); }
    };

    FakeLine line;
    std::unique_ptr<korvel::STDComm, Released> comm{new korvel::STDComm(FakeLine::ops(), line)};
};

} // namespace korveltest
