// The end of the program on the user's word (Form_Unload): the window's state
// is stored first, whatever the answer, then the user is asked.
#pragma once

#include "core/Services.h"

namespace korvel {

struct WindowState;

// Stores the state, empties status panel 1 and asks "Do you want to close the
// program?". True on Yes: the caller ends the program at once. On No nothing
// is undone.
bool confirmProgramEnd(SettingsStore& settings, View& view, const Strings& strings,
                       const WindowState& state);

} // namespace korvel
