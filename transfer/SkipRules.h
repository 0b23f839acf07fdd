// Which setting items each reader passes over, by the unit's controller
// family T (ModelType) and the channel's status word (bits 12 and 14 gate
// items 55 to 57). Items outside a reader's loop are not taken. Validity in
// the model file is tested apart.
#pragma once

#include <cstdint>

namespace korvel {

// The start-up read, items 1..191.
bool StartupReadTakes(int family, int16_t status, int item);
// The re-read of a unit after its data clear (Setdata_read2), items 1..191.
bool DataClearRereadTakes(int family, int16_t status, int item);
// The re-read of one channel (ReadPara_setflg), items 1..127.
bool ChannelRereadTakes(int family, int16_t status, int item);
// The re-read of every channel of a unit (ReadPara_allsetflg), items 1..127.
bool UnitRereadTakes(int family, int16_t status, int item);

} // namespace korvel
