// The sink of every answered read: stores the reply's data word in the data
// model by item, then runs the follow-up of the status and option words.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

struct DataModel;
class AlarmCheck;
class _STDComm;

// reply is a whole ACK reply frame. A reply without a whole data word, or an
// index outside the target array, stores nothing and runs no follow-up.
void ReadDataSet(DataModel& model, _STDComm& comm, AlarmCheck& alarms,
                 const std::string& reply, int16_t unit, int16_t ch, int16_t item);

// The 16-bit two's-complement value of a hexadecimal word, read up to the
// first character that is not a hexadecimal digit ("FFFF" is -1).
int16_t HexWordValue(const std::string& word);

} // namespace korvel
