#include "ReplyFields.h"

#include "ComErrors.h"

#include <cstdint>

namespace korvel {

namespace {

enum class Kind { Mewtocol, Modbus, Standard };

struct Body {
    Kind kind = Kind::Standard;
    bool valid = false;
    std::string text;
    size_t width = 0; // 0: the command type has no data groups
};

// Characters from..to of a text, counted from 1, both ends included; cut at
// the text's end, empty when the range starts outside it.
std::string chars(const std::string& s, size_t from, size_t to)
{
    if (from < 1 || to < from || from > s.size())
        return {};
    return s.substr(from - 1, to - from + 1);
}

size_t standardWidth(char commandType)
{
    switch (commandType) {
    case ' ':
    case 34:
    case 96:
    case 'a':
    case 'b':
        return 4;
    case '!':
    case '#':
        return 8;
    }
    return 0;
}

Body bodyOf(const std::string& r)
{
    Body b;
    const size_t l = r.size();
    if (r.empty())
        return b;
    if (r[0] == '%') {
        b.kind = Kind::Mewtocol;
        b.valid = l >= 13;
        if (b.valid)
            b.text = chars(r, 7, l - 3);
        b.width = 4;
    } else if (r[0] == ':') {
        b.kind = Kind::Modbus;
        b.valid = l >= 15;
        if (b.valid)
            b.text = chars(r, 8, l - 4);
        b.width = 4;
    } else {
        b.valid = l >= 15;
        if (b.valid) {
            b.text = chars(r, 9, l - 3);
            b.width = standardWidth(r[3]);
        }
    }
    return b;
}

// A MEWTOCOL-COM group is sent low word half first: characters 3 and 4, then 1 and 2.
std::string swapHalves(const std::string& group)
{
    return chars(group, 3, 4) + chars(group, 1, 2);
}

} // namespace

std::string getNData(const std::string& reply, int n)
{
    const Body b = bodyOf(reply);
    if (!b.valid || n < 0)
        return {};
    if (n == 0) {
        if (b.kind != Kind::Mewtocol)
            return b.text;
        std::string out;
        for (size_t i = 0; i < b.text.size(); i += 4)
            out += swapHalves(b.text.substr(i, 4));
        return out;
    }
    const size_t w = b.width;
    if (w == 0 || b.text.size() < static_cast<size_t>(n) * w)
        return {};
    const std::string group = b.text.substr((static_cast<size_t>(n) - 1) * w, w);
    return b.kind == Kind::Mewtocol ? swapHalves(group) : group;
}

int16_t isDataNum(const std::string& reply)
{
    const Body b = bodyOf(reply);
    if (!b.valid || b.width == 0 || b.text.size() % b.width != 0)
        return 0;
    // The count is 16-bit: a longer text is an overflow, not a wrapped count.
    const size_t groups = b.text.size() / b.width;
    if (groups > static_cast<size_t>(INT16_MAX))
        raiseError(ErrOverflow);
    return static_cast<int16_t>(groups);
}

} // namespace korvel
