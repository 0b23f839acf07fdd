// What the two set-value dialogs do: save a channel's or a unit's setting
// items to a file, load them back and have them written, and move a channel's
// items to another channel of the same unit. A load or a move stages the
// values in Param; the channel dialog then leaves the writing to the
// sequencer (state 5), the unit dialog writes channel after channel itself.
#pragma once

#include "transfer/SetValueFile.h"

#include <QString>

#include <optional>

namespace korvel {

struct MonitorContext;
class ParamWriter;
class Sequencer;

// What the dialogs show and ask beyond the main window's messages.
class SetValueDialogView {
public:
    virtual ~SetValueDialogView() = default;
    // A file name from the save or open dialog, started in `folder`; nothing
    // when the user cancelled.
    virtual std::optional<QString> chooseSaveFile(const QString& folder) = 0;
    virtual std::optional<QString> chooseOpenFile(const QString& folder) = 0;
    // The unit dialog's "Loading..." and the name of the channel being written.
    virtual void showLoading(bool visible) = 0;
    virtual void showWritingChannel(const QString& name) = 0;
};

class SetValueTransfer {
public:
    // `setdataFolder`: where the file dialogs start. The unit load writes as
    // a step of `sequencer`, as the channel load is written by one.
    SetValueTransfer(MonitorContext& ctx, ParamWriter& writer, Sequencer& sequencer,
                     QString setdataFolder);

    // The channel dialog (u the unit, channels 1..16).
    void saveChannel(int u, int ch, SetValueDialogView& view);
    void loadChannel(int u, int ch, SetValueDialogView& view);
    void moveChannel(int u, int src, int dst);
    // The unit dialog.
    void saveUnit(int u, SetValueDialogView& view);
    void loadUnit(int u, SetValueDialogView& view);

    const QString& setdataFolder() const { return folder_; }

private:
    bool autoTuning(int u, int ch) const;
    bool anyAutoTuning(int u) const;
    // The overwrite question; true when the file may be written.
    bool mayWrite(const QString& path);
    void save(const QString& path, const QList<ChannelRecord>& records);
    // The file read whole; nothing (after a message) when it is broken.
    std::optional<QList<ChannelRecord>> read(const QString& path);
    // The opening of a load: the question `question`, the open dialog and
    // the file read; nothing after No, a cancelled dialog or a broken file.
    std::optional<QList<ChannelRecord>> askAndRead(int question, SetValueDialogView& view);
    void requestChannelWrite(int u, int ch);
    // Every connected channel of unit u written in turn, with its staged values.
    void writeUnit(int u, SetValueDialogView& view);
    bool ask(int id);
    void tell(int id);

    MonitorContext& ctx_;
    ParamWriter& writer_;
    Sequencer& sequencer_;
    QString folder_;
    SetValueFile file_;
};

} // namespace korvel
