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
    // Whether the last attempt at the unit passed over a NAK and then heard
    // nothing more of its own until its time-out.
    bool nakThenSilence(const std::string& address) const;
    // An attempt at the unit timed out after `came` of the replies it owed
    // had come; `nakPassed`: one of them was a NAK.
    void timedOut(const std::string& address, int came, bool nakPassed);
    // The unit has answered the request under way: it answers in order, so
    // nothing sent before it is still to come.
    void settle(const std::string& address) { units_.erase(address); }

private:
    struct Unit {
        int owed = 0;
        bool nakThenSilence = false;
    };
    std::map<std::string, Unit> units_;
};

} // namespace korvel
