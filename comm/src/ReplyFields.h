// Data words of a reply (GetNData, isDataNum).
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

// The n-th data group of a reply, or the whole body for n = 0.
std::string getNData(const std::string& reply, int n);
// Number of whole data groups in a reply.
int16_t isDataNum(const std::string& reply);

} // namespace korvel
