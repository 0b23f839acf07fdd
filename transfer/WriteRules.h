// The write rules of a whole-channel write: the order in which items 1 to
// 127 go, and which of them a controller takes, by its family (ModelType),
// its option flags, its status word and the staged values of other items.
#pragma once

#include <array>

namespace korvel {

struct DataModel;

inline constexpr int ChannelItemCount = 127; // setting items 1..127

// Items 1..127, each once: the input type, items 24 and 25 and the alarm
// types first (they change the limits of the others), auto-tuning last.
const std::array<int, ChannelItemCount>& AllsetParaOrder();

// True when channel (u, ch) is sent `item` by the whole-channel write. Item 26
// of family 2 is never sent (the program keeps that decimal point itself).
bool WriteRuleAllows(const DataModel& model, int u, int ch, int item);

} // namespace korvel
