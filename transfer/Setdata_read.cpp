/*
 * Fills the DataModel once at start-up, over the line or, when DemoMode is set, from the model
 * defaults. On the line, Setdata_read first reads the units' own items; readChannels then probes
 * the channels of each present unit, and readChannel fetches the items of those that answer,
 * calling specialRead for certain heater options. The channel's status and option words, read
 * early, decide which later reads are made, so the order of the steps matters.
 */
#include "transfer/Setdata_read.h"

#include "core/poll/CmdCode.h"
#include "core/DataModel.h"
#include "core/poll/Exchange.h"
#include "core/setup/ItemValidity.h"
#include "core/MonitorContext.h"
#include "core/MonitorView.h"
#include "core/poll/OptionFlags.h"
#include "core/poll/ReadDataSet.h"
#include "core/text/TextNumber.h"
#include "transfer/SkipRules.h"

#include <cmath>
#include <limits>

namespace korvel {

namespace {

// Read ahead of the item loop in readChannel; StartupReadTakes refuses all three, so they are not
// requested twice.
enum : int16_t { ItemStatus = 133, ItemOption = 161, ItemStatusA2 = 162 };

constexpr uint16_t HeaterBurnout1Option = 0x40; // option word bit 6, families 0 and 1
constexpr uint16_t CtRatingBits = 0x600;        // bits 9 and 10 of the special word

// A model default as the demonstration stores it: rounded half to even and
// held inside 16 bits, so that a default out of range cannot end the fill.
int16_t demoValue(const QString& text)
{
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double v = std::nearbyint(TextNumber(text));
    // Both limits are compared as double, before the cast, because converting a double outside the
    // range of int16_t is undefined behaviour; a default of 40000 ends as 32767.
    if (v <= std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    if (v >= std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    return int16_t(v);
}

} // namespace

StartupRead::StartupRead(MonitorContext& ctx) : ctx_(ctx) {}

void StartupRead::Setdata_read()
{
    DataModel& m = ctx_.model;
    if (m.DemoMode != 0) {
        fillDemonstration();
        return;
    }

    ClearBuffers(ctx_.comm);
    int total = 0;
    for (int u = 0; u <= m.MaxUnitIndex; ++u)
        total += m.ChCountM1(u) + 1;
    // The sum includes the channels of absent units, while progress counts channels that answer,
    // so the bar stays short of its maximum: two units of 16 channels give 33, and progress can
    // reach 32.
    ctx_.view.setProgressMaximum(total + 1);
    int progress = 0;

    // Channel 0 stands for the unit itself. These reads go to every unit index; UnitPresent is
    // tested later, before the channels are probed.
    for (int16_t u = 0; u <= m.MaxUnitIndex; ++u)
        for (int16_t i = 1; i <= 11; ++i)
            ReadItem(ctx_, u, 0, i);
    for (int16_t u = 0; u <= m.MaxUnitIndex; ++u)
        ReadItem(ctx_, u, 0, 128);

    for (int u = 0; u <= m.MaxUnitIndex; ++u)
        if (m.UnitPresent(u) != 0)
            readChannels(u, progress);

    ctx_.view.setProgressValue(progress);
}

void StartupRead::readChannels(int u, int& progress)
{
    DataModel& m = ctx_.model;
    const int count = m.ChCountM1(u) + 1;
    for (int ch = 1; ch <= count; ++ch) {
        m.CommErrFlag = 0;
        const std::string probe = Exchange(ctx_, u, ch, CmdRead, CmdCode(0), {});
        // Any reply that is not empty, even a refusal, counts as a channel being there; silence
        // marks it absent and skips its item reads.
        if (probe.empty()) {
            m.ChEnabled(u, ch) = 0;
            m.CommErrFlag = -1;
        } else {
            m.ChEnabled(u, ch) = -1;
        }
        if (m.ChEnabled(u, ch) == -1) {
            readChannel(u, ch);
            ++progress;
            ctx_.view.setProgressValue(progress);
        }
        // Runs for answering and silent channels alike, and after the items of an answering one
        // have been read.
        LoadDecimalPoint(ctx_, u, ch);
    }
    // Positions beyond the unit's own count are marked absent too, so ChEnabled is defined for the
    // full range 1 to ChannelCount.
    for (int k = count + 1; k <= ChannelCount; ++k)
        m.ChEnabled(u, k) = 0;
}

void StartupRead::readChannel(int u, int ch)
{
    DataModel& m = ctx_.model;
    // Has to precede the two choices below: the option word decides on the special read, and the
    // status word gates items in the loop.
    for (int16_t item : {ItemStatus, ItemOption, ItemStatusA2}) {
        ReadItem(ctx_, int16_t(u), int16_t(ch), item);
        ctx_.view.setStatusPanel(1, QString());
    }

    const int family = m.ModelType(u);
    if ((family == 0 || family == 1) && (uint16_t(m.OptionA1(u, ch)) & HeaterBurnout1Option) != 0)
        specialRead(u, ch);

    for (int16_t i = 1; i <= 191; ++i) {
        if (IsItemValid(m, u, i) && StartupReadTakes(family, m.Status85(u, ch), i))
            ReadItem(ctx_, int16_t(u), int16_t(ch), i);
        ctx_.view.setStatusPanel(1, QString());
    }
}

// The current-transformer rating bits that item 161 lacks, read from the
// unit's own memory behind its access code. Nothing here writes history.
void StartupRead::specialRead(int u, int ch)
{
    DataModel& m = ctx_.model;
    const std::string address = m.ModelType(u) == 0 ? "FBAC" : "FBB0";
    struct Request {
        const char* cmd;
        std::string item;
        const char* data;
    };
    const Request requests[] = {
        {"P", CmdCode(0), SpecialReadAccessCode},
        {"a", address, ""},
        {"q", CmdCode(0), "0000"},
    };
    // All three requests go out whatever the replies, so "q" still follows when "a" fails.
    // CommErrFlag is reset for each reply and therefore ends with the outcome of the last one.
    for (const Request& r : requests) {
        const std::string reply = Exchange(ctx_, u, ch, r.cmd, r.item, r.data);
        m.CommErrFlag = 0;
        switch (ClassifyReply(reply)) {
        case ReplyClass::Ack:
            // The size test keeps the start of substr inside the reply; substr throws when its
            // start lies past the end.
            if (std::string(r.cmd) == "a" && reply.size() > 8) {
                const uint16_t word = uint16_t(HexWordValue(reply.substr(8, 4)));
                // Bits are added, never cleared: with 0x0040 held and 0x1640 read, the mask leaves
                // 0x0600 and the word becomes 0x0640.
                m.OptionA1(u, ch) = int16_t(uint16_t(m.OptionA1(u, ch)) | (word & CtRatingBits));
            }
            ctx_.view.setStatusPanel(1, QStringLiteral("OK"));
            break;
        case ReplyClass::Nak:
            ctx_.view.setStatusPanel(1, QStringLiteral("NG"));
            break;
        case ReplyClass::CheckError:
            break;
        case ReplyClass::None:
            ctx_.view.setCommErrorBoxVisible(true);
            m.CommErrFlag = -1;
            break;
        }
    }
}

void StartupRead::fillDemonstration()
{
    DataModel& m = ctx_.model;
    for (int u = 0; u <= m.MaxUnitIndex; ++u) {
        if (m.UnitPresent(u) != -1)
            continue;
        for (int ch = 1; ch <= m.ChCountM1(u) + 1; ++ch) {
            m.ChEnabled(u, ch) = -1;
            for (int i = 0; i < WireItemCount; ++i)
                m.Param(u, ch, i) = demoValue(m.ItemDefault(u, i));
            m.PV(u, ch) = 30;
            m.PvReceived(u, ch) = -1;
            m.MV1(u, ch) = 1000;
            // The option word is copied from item 0, so this has to follow the fill above; the
            // flags are unpacked after it.
            m.OptionA1(u, ch) = m.Param(u, ch, 0);
            UnpackOptionFlags(m, u, ch);
        }
    }
    ctx_.view.setStatusPanel(1, QString());
    ctx_.view.setStatusPanel(3, QString());
}

} // namespace korvel
