// The shared objects that the sequencer, the port set-up, the start-up read
// and the re-reads work on. The program builds one and passes it on; tests
// build theirs from fakes.
#pragma once

namespace korvel {

struct DataModel;
struct PollState;
class _STDComm;
class SettingsStore;
class Strings;
class MonitorView;
class HistoryWriter;
class AlarmCheck;
class ElapsedTime;

struct MonitorContext {
    DataModel& model;
    PollState& poll;
    _STDComm& comm; // the library object VKD100Com
    SettingsStore& settings;
    const Strings& strings;
    MonitorView& view;
    HistoryWriter& history;
    AlarmCheck& alarms;
    const ElapsedTime& elapsed; // spaces the reads of values a write left unconfirmed
};

} // namespace korvel
