// Whether an item or type number is one of a listed few: the display's
// tables name their exceptions as such lists.
#pragma once

#include <initializer_list>

namespace korvel {

inline bool among(int v, std::initializer_list<int> set)
{
    for (int x : set)
        if (x == v)
            return true;
    return false;
}

} // namespace korvel
