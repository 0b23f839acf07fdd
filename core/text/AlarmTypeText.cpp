#include "core/text/ValueFormat.h"

#include "core/Services.h"

#include <array>

namespace korvel {

QString AlarmTypeText(const Strings& strings, int code)
{
    // The string ids do not follow the order of the codes.
    static constexpr std::array<int, 10> ids{
        200_sid, 201_sid, 203_sid, 205_sid, 207_sid, 209_sid, 211_sid, 202_sid, 204_sid, 206_sid,
    };
    if (code < 0 || code >= int(ids.size()))
        return QString();
    return strings.text(ids[code]);
}

} // namespace korvel
