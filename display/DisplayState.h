// What the page refresh and the tab and item switching keep from one refresh
// to the next: the unit last taken by each page's unit sync, the one-channel
// page's channel and the setting page's item, kept across page changes. One
// object, held by the main window; 0 at program start.
#pragma once

#include <cstdint>

namespace korvel {

struct DisplayState {
    int16_t LastUnitMain = 0; // pages 0 and 1 share it
    int16_t LastUnitSet = 0;  // page 2
    int16_t LastUnitVkd = 0;  // page 3
    int16_t SelChIdx = 0;     // 0-based channel of the one-channel page; -1 none
    int16_t SelItemSaved = 0; // item 1..127 last chosen in Select_Command
};

} // namespace korvel
