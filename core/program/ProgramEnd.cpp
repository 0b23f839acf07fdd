/*
 * Writes the window state before the box opens, so it is stored whatever the answer; anything but
 * Yes counts as a refusal.
 */
#include "core/program/ProgramEnd.h"

#include "core/settings/WindowSettings.h"

namespace korvel {

bool confirmProgramEnd(SettingsStore& settings, View& view, const Strings& strings,
                       const WindowState& state)
{
    writeWindowState(settings, state);
    view.setStatusPanel(1, QString());
    return view.messageBox(strings.text(17_sid), View::Buttons::YesNo, View::Icon::Warning)
        == View::Answer::Yes;
}

} // namespace korvel
