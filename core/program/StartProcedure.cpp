#include "core/program/StartProcedure.h"

#include "core/history/AlarmHistory.h"
#include "core/DataModel.h"
#include "core/history/HistoryFile.h"
#include "core/poll/PollState.h"

#include <QDir>
#include <QtGlobal>
#include <exception>
#include <utility>

namespace korvel {

namespace {

// A step whose failure is passed over: the start goes on with the next one.
template <class F>
void passOver(const char* step, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        qWarning("start, %s: %s", step, e.what());
    }
}

} // namespace

StartProcedure::StartProcedure(DataModel& model, PollState& poll, ProgramFolder folder,
                               const Clock& clock, Language language, AlarmHistory& history)
    : model_(model), poll_(poll), folder_(std::move(folder)), clock_(clock), language_(language),
      history_(history)
{
}

void StartProcedure::Main(StartSteps& steps)
{
    model_.SelItem = 1;
    model_.DispRefresh = -1;
    poll_.PollCh = 1;

    prepareFiles();

    bool goOn = true;
    passOver("unit set-up", [&] { goOn = steps.showUnitSetup(); });
    if (!goOn)
        return;
    passOver("serial settings", [&] { goOn = steps.showSerialSettings(); });
    if (!goOn)
        return;
    passOver("splash", [&] { steps.showSplash(); });
    passOver("main window", [&] { steps.loadMainWindow(); });
    passOver("regRead", [&] { steps.regRead(); });
    passOver("system_init", [&] { steps.system_init(); });
    passOver("communicate", [&] { steps.communicate(); });
}

void StartProcedure::prepareFiles()
{
    // Folder creation that fails is passed over; the writers report later.
    // The program folder is the current folder from here on, so that a name
    // given without a folder lies beside the program.
    QDir::setCurrent(folder_.path());
    const QDir root(folder_.path());
    const QDate today = clock_.now().date();
    root.mkpath(QStringLiteral("Logging/%1/%2")
                    .arg(today.year(), 4, 10, QLatin1Char('0'))
                    .arg(today.month(), 2, 10, QLatin1Char('0')));
    root.mkpath(QStringLiteral("History"));
    passOver("history file", [&] {
        history_.setAlarmHistoryPath(CreateHistoryFile(folder_, clock_, language_).path);
    });
    root.mkpath(QStringLiteral("Setdata"));
}

} // namespace korvel
