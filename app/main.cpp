// The monitor program: the platform services, then the start. From the end of
// the start on, the sequencer's timer drives the program; it ends only
// through "end at once" (the end confirmed, or "Shut down" in a start dialog).
#include "core/program/EndAtOnce.h"
#include "core/settings/IniSettingsStore.h"
#include "core/ProgramFolder.h"
#include "core/text/StringTable.h"
#include "core/program/SystemClock.h"
#include "core/ui/EveryWindowOnScreen.h"
#include "app/MonitorProgram.h"
#include "app/ToolkitTranslation.h"

#include <QApplication>
#include <QLibraryInfo>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The main window stays hidden until the start-up read is done, and the
    // program ends only at once: no window closing may end it on the way.
    QApplication::setQuitOnLastWindowClosed(false);
    // Every window it opens, the toolkit's dialogs too, lies on the screen
    // with its frame.
    const korvel::EveryWindowOnScreen everyWindowOnScreen;

    korvel::StringTable strings;
    korvel::installToolkitTranslation(app, strings.language(),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    korvel::IniSettingsStore settings;
    korvel::SystemClock clock;
    korvel::EndAtOnce endAtOnce;

    korvel::MonitorProgram program(settings, strings, clock, korvel::ProgramFolder::ofExecutable(),
                                   endAtOnce);
    program.start();
    return app.exec();
}
