#include "core/poll/ReadDataSet.h"

#include "core/AlarmCheck.h"
#include "core/DataModel.h"
#include "core/poll/OptionFlags.h"
#include "korvel/STDComm.h"

namespace korvel {

namespace {

enum : int16_t {
    ItemPV = 128,
    ItemMV1 = 129,
    ItemMV2 = 130,
    Item131 = 131,
    ItemStatus = 133,
    ItemCT1T4 = 134,
    ItemCT2T4 = 135,
    ItemCT1T2 = 136,
    ItemCT2T2 = 137,
    ItemOption = 161,
    ItemStatusA2 = 162,
};

// Stores v in a[unit, ch] when both indexes are in the array's range.
template <class Array>
bool store(Array& a, int unit, int ch, int16_t v)
{
    if (!Array::contains(unit, ch))
        return false;
    a(unit, ch) = v;
    return true;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

int16_t HexWordValue(const std::string& word)
{
    uint32_t v = 0;
    for (char c : word) {
        const int d = hexDigit(c);
        if (d < 0)
            break;
        v = (v << 4) | uint32_t(d);
    }
    return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFFu));
}

void ReadDataSet(DataModel& model, _STDComm& comm, AlarmCheck& alarms,
                 const std::string& reply, int16_t unit, int16_t ch, int16_t item)
{
    const std::string word = comm.GetNData(reply, 1);
    // An ACK cut short carries no value: storing 0 would fake a reading and
    // turn every alarm of the channel off.
    if (word.empty())
        return;
    const int16_t v = HexWordValue(word);

    switch (item) {
    case ItemPV:
        if (store(model.PV, unit, ch, v))
            store(model.PvReceived, unit, ch, -1); // column 0, the unit's card usage, has no flag
        break;
    case ItemMV1: store(model.MV1, unit, ch, v); break;
    case ItemMV2: store(model.MV2, unit, ch, v); break;
    case Item131: store(model.Item83, unit, ch, v); break;
    case ItemStatus:
        if (store(model.Status85, unit, ch, v))
            alarms.AlarmChk(unit, ch);
        break;
    case ItemCT1T4: store(model.CT1_T4, unit, ch, v); break;
    case ItemCT2T4: store(model.CT2_T4, unit, ch, v); break;
    case ItemCT1T2: store(model.CT1_T2, unit, ch, v); break;
    case ItemCT2T2: store(model.CT2_T2, unit, ch, v); break;
    case ItemOption:
        if (store(model.OptionA1, unit, ch, v))
            UnpackOptionFlags(model, unit, ch);
        break;
    case ItemStatusA2: store(model.StatusA2, unit, ch, v); break;
    default:
        HoldControllerValue(model, unit, ch, item, v);
        model.Unconfirmed.settle(unit, ch, item); // the controller's own value now
        break;
    }
}

} // namespace korvel
