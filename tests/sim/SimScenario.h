// Scenario files for the simulated units: a plain text form of their setup
// (SimStation.h), for either transport.
//
// One statement per line; "#" starts a comment; words are separated by blanks.
// Numbers are decimal ("-1") or hexadecimal with "0x" ("0x8000"). Times are
// milliseconds, or seconds with the suffix "s" ("1500", "1500ms", "2s"); they
// count from the moment the bus starts serving.
//
// UNITS is a unit number 0..94, a range "0-3", or "*" (every unit declared so
// far). CHANS is a channel 1..16, 0 for the unit itself, a range "1-4", or "*"
// (channels 1 to the unit's count). ITEM is an item number 0..383.
//
//   seed N                               seed of the fault generator
//   wire BAUD [TURNAROUND]               wire timing: 9600 or 19200 baud, 10 bits
//                                        a character, plus TURNAROUND ms; "off"
//   accesscode XXXX                      data word of "P" to "0000" that opens "a"
//   clearcode XXXX                       data word of "P" to "0000" that clears data
//   unit UNITS channels N [special FBAC|FBB0]
//                                        units present with N controllers; special:
//                                        the only address the unit's "a" takes
//   item UNITS CHANS ITEM VALUE          image value
//   steps UNITS CHANS ITEM T=V.. [repeat PERIOD]
//                                        value V from time T on (before the first
//                                        step the image answers)
//   sequence UNITS CHANS ITEM V.. [repeat]
//                                        the n-th read gets the n-th value
//   wave UNITS CHANS ITEM LO HI PERIOD [stagger MS]
//                                        triangle between LO and HI; each further
//                                        channel of the list is MS later
//   keys UNITS CHANS FROM TO [endcode C] front keys in use from FROM to TO; the
//                                        first write probe after answers NAK C ("0")
//   probe UNITS CHANS read|write ack|silent|nak C
//                                        answer to " " of "0000" / "P" to "0000"
//   special UNITS CHANS WORD             data word of the "a" read (CT rating in
//                                        bits 9 and 10: 0x0200, 0x0400, 0x0600)
//   fault TARGET UNIT CHAN ITEM ACTION [skip N] [times N] [prob P] [from T] [to T]
//        TARGET  any | read | write | readprobe | writeprobe | special | clear
//        UNIT, CHAN, ITEM  a number or "*" (any); ITEM may be hexadecimal ("0xFBAC")
//        ACTION  silent | nak C | badsum | wrongecho | wrongecho-right | noise N |
//                secondack | split N PAUSE | late MS | slow MS
//        Of the matching requests the first `skip` pass, then `times` of them (all
//        when absent) meet the fault, each with probability P (from the seed).
//        The first fault line that matches a request decides.
//
// Example:
//   unit 0-3 channels 16
//   wave * * 128 200 300 20s stagger 500
//   steps 1 3 133 0=0 5s=0x0004 12s=0 repeat 20s   # alarm 1 rises and falls
//   fault read 2 7 128 badsum prob 0.05
#pragma once

#include <istream>
#include <stdexcept>
#include <string>

namespace korvel::sim {

class SimStation;

class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Applies every statement to the bus. Throws ScenarioError naming the
// source and line of the first statement it cannot take.
void loadScenario(SimStation& bus, std::istream& in, const std::string& source);
void loadScenarioFile(SimStation& bus, const std::string& path);

} // namespace korvel::sim
