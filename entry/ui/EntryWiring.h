// Connects the page buttons of the main window to the setting entry's
// handlers: each click reads the unit, channel and item from its page's
// lists and passes them on.
#pragma once

namespace korvel {

class OneChannelPage;
class SettingEntry;
class SettingPage;
class UnitSettingPage;

void ConnectSettingEntry(SettingEntry& entry, OneChannelPage& oneChannel, SettingPage& setting,
                         UnitSettingPage& unit);

} // namespace korvel
