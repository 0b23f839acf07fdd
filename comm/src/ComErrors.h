// Numbered errors of the library and their descriptions.
#pragma once

#include <korvel/STDComm.h>

namespace korvel {

// The description of a numbered error of this library (UTF-8).
const char* errorDescription(int number);

[[noreturn]] void raiseError(int number);

} // namespace korvel
