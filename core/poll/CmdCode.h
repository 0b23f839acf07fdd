// Wire code of an item: the item number as four upper-case hexadecimal digits.
#pragma once

#include <string>

namespace korvel {

// "0000" .. "00BF" for the items that have a wire code (0..191).
std::string CmdCode(int item);

} // namespace korvel
