// Writes that the controller did not confirm, against the simulated units on
// the fake line:
// unit 0 of two channels whose SVs the controller holds, the requests as the
// entry and the set-value dialogs file them, and the poll that follows.
#pragma once

#include "SimFixture.h"

#include "core/poll/CmdCode.h"
#include "core/poll/Recovery.h"
#include "core/poll/RereadSpacing.h"
#include "tests/support/FiledWrite.h"
#include "transfer/SetValueFile.h"

namespace korvel::test {

constexpr int HeldSv = 320;    // what the controller holds
constexpr int EnteredSv = 350; // what the user entered

class UnconfirmedFixture : public FakeLineFixture {
protected:
    // Unit 0 of two channels and unit items; channel 1 holds the SV 320, channel 2 330.
    void startTwoChannels()
    {
        configure({{0, 0, 2, 2}});
        valid(0, {1, 2, 68});
        for (int ch = 1; ch <= 2; ++ch) {
            bus.setItem(0, ch, 1, HeldSv + 10 * (ch - 1));
            bus.setItem(0, ch, 2, 40);
            bus.setItem(0, ch, 68, 1);
        }
        bus.setItem(0, 0, 8, 3);
        startMonitor();
    }
    // Channel ch (0: the whole unit) answers nothing, and takes no write.
    void silence(int ch)
    {
        bus.addFault(sim::FaultAt(sim::Target::Any, 0, ch == 0 ? -1 : ch, -1, sim::Action::Silent));
    }
    void fileItem(int ch, int item, int16_t value, int state = 4)
    {
        FileItemWrite(model, 0, ch, item, value, state);
    }
    // A whole channel, as a set-value load or move stages it: the SV entered, others beside it.
    void fileChannel(int ch)
    {
        model.Param(0, ch, 1) = EnteredSv;
        model.Param(0, ch, 2) = 44;
        model.Param(0, ch, 68) = 3;
        model.ReqUnit = 0;
        model.ReqCh = int16_t(ch);
        model.SeqState = 5;
    }
    // The SV entered for channel ch and written while channel silentCh is silent.
    void writeSvWhileSilent(int silentCh, int ch)
    {
        silence(silentCh);
        fileItem(ch, 1, EnteredSv);
        seq.Timer1_Timer();
    }
    // Every channel answers again; the poll runs, and the recovery tick
    // releases the channels' errors on the way.
    void answerAgainAndPoll(int ticks = 16)
    {
        bus.clearFaults();
        for (int i = 0; i < ticks; ++i) {
            seq.Timer1_Timer();
            if (i % 2 == 1)
                recovery.Timer6_Timer();
        }
    }
    int readsOf(int ch, int item) const
    {
        int n = 0;
        for (const Req& r : requests())
            n += r.unit == 0 && r.ch == ch && r.cmd == ' ' && r.item == CmdCode(item);
        return n;
    }

    Recovery recovery{ctx, &seq};
};

} // namespace korvel::test
