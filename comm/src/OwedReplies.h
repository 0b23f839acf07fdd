// Standard protocol: the replies each unit may still send to requests that
// timed out. A NAK names only its unit, so while a unit owes replies a NAK
// from it may answer an earlier request rather than the one under way.
#pragma once

#include <map>
#include <string>

namespace korvel {

class OwedReplies {
public:
    // Replies the unit of this address may still send.
    int count(const std::string& address) const;
    void set(const std::string& address, int count);
    // The unit has answered the request under way: it answers in order, so
    // nothing sent before it is still to come.
    void settle(const std::string& address) { owed_.erase(address); }

private:
    std::map<std::string, int> owed_;
};

} // namespace korvel
