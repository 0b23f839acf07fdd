/*
 * Saves, loads and copies the set values of a channel or a whole unit, asking and telling the user
 * through message boxes. A load first stages the file's values in Param, and then has them sent.
 * For one channel that is a request left to the sequencer; for a unit, writeUnit calls the
 * ParamWriter channel by channel as one sequencer step. Checks on the file and the channels come
 * before the staging, so a refused load leaves Param as it was.
 */
#include "transfer/SetValueTransfer.h"

#include "core/DataModel.h"
#include "core/MonitorContext.h"
#include "core/MonitorView.h"
#include "core/poll/Sequencer.h"
#include "core/settings/SettingsKeys.h"
#include "core/text/WriteFailureText.h"
#include "transfer/ParamWriter.h"

#include <QFileInfo>

#include <utility>

namespace korvel {

namespace {

constexpr uint16_t AutoTuningBit = 0x800; // bit 11 of the status word

} // namespace

SetValueTransfer::SetValueTransfer(MonitorContext& ctx, ParamWriter& writer, Sequencer& sequencer,
                                   QString setdataFolder)
    : ctx_(ctx), writer_(writer), sequencer_(sequencer), folder_(std::move(setdataFolder)),
      file_(codePageFor(ctx.strings.language()))
{
}

bool SetValueTransfer::ask(int id)
{
    const View::Icon icon = id == 507_sid ? View::Icon::Question : View::Icon::Warning;
    return ctx_.view.messageBox(ctx_.strings.text(id), View::Buttons::YesNo, icon) == View::Answer::Yes;
}

void SetValueTransfer::tell(int id)
{
    ctx_.view.messageBox(ctx_.strings.text(id));
}

bool SetValueTransfer::autoTuning(int u, int ch) const
{
    return (uint16_t(ctx_.model.Status85(u, ch)) & AutoTuningBit) != 0;
}

bool SetValueTransfer::anyAutoTuning(int u) const
{
    for (int ch = 1; ch <= ctx_.model.ChCountM1(u) + 1; ++ch)
        if (autoTuning(u, ch))
            return true;
    return false;
}

bool SetValueTransfer::mayWrite(const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    if (ask(507_sid))
        return true;
    tell(508_sid);
    return false;
}

void SetValueTransfer::save(const QString& path, const QList<ChannelRecord>& records)
{
    const WriteResult written = file_.save(path, records);
    if (written.ok())
        return;
    ctx_.view.messageBox(WithWriteFailureCause(ctx_.strings, ctx_.strings.text(921_sid), written.status));
}

std::optional<QList<ChannelRecord>> SetValueTransfer::read(const QString& path)
{
    SetValueContent content = file_.load(path);
    if (content.status != SetValueParse::Ok) {
        tell(920_sid);
        return std::nullopt;
    }
    return std::move(content.records);
}

// An empty result covers a refused question, a cancelled file choice and a broken file. The last
// has already been reported by read, so callers just return.
std::optional<QList<ChannelRecord>> SetValueTransfer::askAndRead(int question, SetValueDialogView& view)
{
    if (!ask(question))
        return std::nullopt;
    const std::optional<QString> path = view.chooseOpenFile(folder_);
    if (!path)
        return std::nullopt;
    return read(*path);
}

// Sends nothing itself: state 5 has the sequencer run AllsetPara for this unit and channel. The
// values must be in Param beforehand, as the write takes them from there.
void SetValueTransfer::requestChannelWrite(int u, int ch)
{
    DataModel& m = ctx_.model;
    m.ReqUnit = int16_t(u);
    m.ReqCh = int16_t(ch);
    m.SeqState = 5;
    ctx_.view.setStatusPanel(3, ctx_.strings.text(453_sid));
}

void SetValueTransfer::saveChannel(int u, int ch, SetValueDialogView& view)
{
    if (autoTuning(u, ch)) {
        tell(506_sid);
        return;
    }
    const std::optional<QString> path = view.chooseSaveFile(folder_);
    // The overwrite question comes only after a path was chosen; declining it ends the save with a
    // message and leaves the file alone.
    if (!path || !mayWrite(*path))
        return;
    save(*path, {RecordOf(ctx_.model, u, ch)});
}

void SetValueTransfer::loadChannel(int u, int ch, SetValueDialogView& view)
{
    DataModel& m = ctx_.model;
    if (m.ChEnabled(u, ch) != -1) {
        tell(502_sid);
        return;
    }
    const std::optional<QList<ChannelRecord>> records = askAndRead(509_sid, view);
    if (!records)
        return;
    // A unit file with several records is turned down here, as nothing in a record says which
    // channel it came from.
    if (records->size() != 1) {
        tell(510_sid);
        return;
    }
    StoreRecord(m, u, ch, records->front());
    requestChannelWrite(u, ch);
}

void SetValueTransfer::moveChannel(int u, int src, int dst)
{
    DataModel& m = ctx_.model;
    if (m.ChEnabled(u, src) == 0) {
        tell(501_sid);
        return;
    }
    if (m.ChEnabled(u, dst) == 0) {
        tell(502_sid);
        return;
    }
    if (src == dst)
        return;
    if (autoTuning(u, dst)) {
        tell(503_sid);
        return;
    }
    // Copies all 127 items in Param; which of them are then sent is decided item by item by the
    // write rules of AllsetPara.
    StoreRecord(m, u, dst, RecordOf(m, u, src));
    requestChannelWrite(u, dst);
}

void SetValueTransfer::saveUnit(int u, SetValueDialogView& view)
{
    if (anyAutoTuning(u)) {
        tell(506_sid);
        return;
    }
    const std::optional<QString> path = view.chooseSaveFile(folder_);
    if (!path || !mayWrite(*path))
        return;
    const DataModel& m = ctx_.model;
    QList<ChannelRecord> records;
    for (int ch = 1; ch <= m.ChCountM1(u) + 1; ++ch)
        if (m.ChEnabled(u, ch) == -1)
            records.append(RecordOf(m, u, ch));
    save(*path, records);
}

void SetValueTransfer::loadUnit(int u, SetValueDialogView& view)
{
    DataModel& m = ctx_.model;
    const std::optional<QList<ChannelRecord>> records = askAndRead(536_sid, view);
    if (!records)
        return;
    if (records->isEmpty()) {
        tell(532_sid);
        return;
    }
    // Tested after the question and the file choice, so that the state counts as it is just before
    // the values are staged.
    if (anyAutoTuning(u)) {
        tell(533_sid);
        return;
    }
    const int last = m.ChCountM1(u) + 1;
    QList<int> enabled;
    for (int ch = 1; ch <= last; ++ch)
        if (m.ChEnabled(u, ch) == -1)
            enabled.append(ch);
    // Too few records must be caught before the first StoreRecord, or some channels would be
    // staged and others not. With channels 1, 2 and 4 enabled, two records are refused; three go
    // to 1, 2 and 4 in that order.
    if (records->size() < enabled.size()) {
        tell(922_sid);
        return;
    }
    // Records go to the channels connected now, one after another; a record
    // left over is ignored.
    for (qsizetype n = 0; n < enabled.size(); ++n)
        StoreRecord(m, u, enabled[n], (*records)[n]);
    // A box raised by a reply lets the timers run; as a step of the
    // sequencer, no poll step serves a request in the middle of a channel.
    sequencer_.runAsStep([&] { writeUnit(u, view); });
}

void SetValueTransfer::writeUnit(int u, SetValueDialogView& view)
{
    DataModel& m = ctx_.model;
    MonitorView& main = ctx_.view;
    const int last = m.ChCountM1(u) + 1;
    int ch = 1;
    writer_.BatchLoadToggle = 0;
    while (ch <= last) {
        view.showLoading(true);
        if (m.ChEnabled(u, ch) != -1) {
            main.setStatusPanel(3, QString());
            ++ch;
            continue;
        }
        // AllsetPara sets the toggle back to 0 after a channel, but returns early in demonstration
        // mode and leaves -1. This turn then only resets it; ch was already moved on, so the next
        // turn writes that channel and none is skipped.
        if (writer_.BatchLoadToggle != 0) {
            // Left set by a write that sent nothing (demonstration).
            writer_.BatchLoadToggle = 0;
            continue;
        }
        view.showWritingChannel(ChnameSetting(ctx_.settings, ch));
        writer_.BatchLoadToggle = -1;
        // AllsetPara takes its target from the request fields, so they are set again for each
        // channel.
        m.ReqUnit = int16_t(u);
        m.ReqCh = int16_t(ch);
        writer_.AllsetPara();
        main.setStatusPanel(3, ctx_.strings.text(453_sid));
        if (writer_.channelWentSilent()) {
            // The load ends there: the channels after it keep what their
            // controllers hold.
            for (int rest = ch + 1; rest <= last; ++rest)
                for (int i = SettingItems.low; i <= SettingItems.high; ++i)
                    ShowControllerValue(m, u, rest, i);
            break;
        }
        ++ch;
    }
    // Reached both after the last channel and after a silent one, so the status text and the
    // loading display are cleared either way.
    main.setStatusPanel(3, QString());
    view.showWritingChannel(QString());
    view.showLoading(false);
}

} // namespace korvel
