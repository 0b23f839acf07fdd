// A burst of settings writes (a dialog's load, a handler that stores many
// keys): the store writes its file once, when the outermost burst ends, in
// place of once per key. A crash loses at most the burst under way.
#pragma once

#include "core/Services.h"

namespace korvel {

class SettingsBurst {
public:
    explicit SettingsBurst(SettingsStore& store) : store_(store) { store_.beginBurst(); }
    ~SettingsBurst() { store_.endBurst(); }
    SettingsBurst(const SettingsBurst&) = delete;
    SettingsBurst& operator=(const SettingsBurst&) = delete;

private:
    SettingsStore& store_;
};

} // namespace korvel
