// What the set-value dialogs do: save, load and move channel records, save and
// load unit files, with the writes that follow reaching the simulated units.
#include "SimFixture.h"

#include "core/poll/CmdCode.h"
#include "core/settings/SettingsKeys.h"
#include "tests/support/SmallDisk.h"
#include "transfer/SetValueTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

namespace korvel::test {
namespace {

// Plays the user at the file dialogs and logs what the transfer shows. Answers are used up from
// the front, and an empty list counts as Cancel. What is left in the list tells whether a dialog
// was opened at all.
class ScriptedFiles : public SetValueDialogView {
public:
    std::optional<QString> chooseSaveFile(const QString& folder) override
    {
        folders.append(folder);
        return next();
    }
    std::optional<QString> chooseOpenFile(const QString& folder) override
    {
        folders.append(folder);
        return next();
    }
    void showLoading(bool visible) override { loading.append(visible); }
    void showWritingChannel(const QString& name) override { writing.append(name); }

    QList<std::optional<QString>> answers; // one per file dialog; nothing: Cancel
    QStringList folders;
    QList<bool> loading;
    QStringList writing;

private:
    std::optional<QString> next() { return answers.isEmpty() ? std::nullopt : answers.takeFirst(); }
};

class SetValueTransferTest : public FakeLineFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the folder is created here because the tests put files
        // straight into it.
        FakeLineFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    QString file(const char* name) const { return folder + "/" + name; }
    // Writes the model directly, past the writer, so staging alone sends no request. Item i gets
    // base + i: stage(0, 1, 100) makes item 68 hold 168.
    void stage(int u, int ch, int16_t base)
    {
        for (int i = 1; i <= 127; ++i)
            model.Param(u, ch, i) = int16_t(base + i);
    }
    ChannelRecord recordOf(int u, int ch) const { return RecordOf(model, u, ch); }
    QStringList boxTexts() const
    {
        QStringList out;
        for (const auto& b : view.plain.boxes())
            out.append(b.text);
        return out;
    }
    QString text(int id) const { return strings.text(id); }
    void useFile(const QString& path) { files.answers.append(path); }
    QByteArray bytes(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    // Members are built in the order of declaration: folder needs dir, and transfer needs folder,
    // so the order of these lines matters.
    QString folder = dir.filePath("Setdata");
    ScriptedFiles files;
    SetValueTransfer transfer{ctx, writer, seq, folder};
};

TEST_F(SetValueTransferTest, ChannelSaveThenLoadIntoAnotherChannelIsWritten)
{
    configure({{0, 0, 2, 2}});
    valid(0, {1, 2, 68});
    startMonitor();
    stage(0, 1, 100);
    useFile(file("ch1.dat"));
    transfer.saveChannel(0, 1, files);
    EXPECT_EQ(files.folders, QStringList{folder});
    EXPECT_TRUE(boxTexts().isEmpty());

    // Kept so that the check after the load proves a change, and not two channels that were equal
    // from the start.
    const int16_t before = model.Param(0, 2, 5);
    useFile(file("ch1.dat"));
    transfer.loadChannel(0, 2, files);
    EXPECT_EQ(boxTexts(), QStringList{text(509)});
    EXPECT_EQ(recordOf(0, 2), recordOf(0, 1));
    EXPECT_NE(model.Param(0, 2, 5), before);
    // The load puts the values into the model at once but sends nothing yet: it files channel 2 as
    // the request and leaves the writing to the sequencer. Panel 3 shows its text until that is
    // done.
    EXPECT_EQ(model.SeqState, 5);
    EXPECT_EQ(model.ReqUnit, 0);
    EXPECT_EQ(model.ReqCh, 2);
    EXPECT_EQ(view.panel(3), "Data is being changed now.");

    // Drops the requests of the start, so that the list below holds just what the next tick sends.
    takeRequests();
    seq.Timer1_Timer();
    // Of the 127 items loaded, the three named in valid() go out, item 68 (hex 44) ahead of items
    // 1 and 2. The data words are the staged values: 100 + 68 = 168 = 00A8 and 100 + 1 = 101 =
    // 0065.
    EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 2, "0044", "00A8"), Write(0, 2, "0001", "0065"),
                                            Write(0, 2, "0002", "0066")}));
    EXPECT_EQ(view.panel(3), "");
}

TEST_F(SetValueTransferTest, LongChannelFileLoadsAndAZeroRecordToo)
{
    configure({{0, 0, 1, 1}});
    startMonitor();
    for (int i = 1; i <= 127; ++i)
        model.Param(0, 1, i) = int16_t(-20000 + i);
    // The values run from -19999 to -19873, six characters each, which makes 127 * 8 + 11 = 1027
    // bytes.
    useFile(file("long.dat"));
    transfer.saveChannel(0, 1, files);
    ASSERT_GT(bytes(file("long.dat")).size(), 600);
    const ChannelRecord saved = recordOf(0, 1);
    // Overwrites the channel, so that the equality below can come from the file alone.
    stage(0, 1, 0);
    useFile(file("long.dat"));
    transfer.loadChannel(0, 1, files);
    EXPECT_EQ(recordOf(0, 1), saved);

    for (int i = 1; i <= 127; ++i)
        model.Param(0, 1, i) = 0;
    useFile(file("zero.dat"));
    transfer.saveChannel(0, 1, files);
    EXPECT_EQ(bytes(file("zero.dat")).size(), 392);
}

TEST_F(SetValueTransferTest, BrokenOrWrongKindOfFileChangesNothing)
{
    configure({{0, 0, 2, 2}});
    startMonitor();
    stage(0, 1, 10);
    stage(0, 2, 20);
    useFile(file("unit.dat"));
    transfer.saveUnit(0, files);
    QFile broken(file("broken.dat"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The first record takes 557 bytes, so 700 bytes hold it whole, then the second header and 33
    // of its values. A loader that stored records as it read them would be caught by this file.
    broken.write(bytes(file("unit.dat")).left(700));
    broken.close();

    // Moves the channel away from what the files hold; a record stored by mistake would otherwise
    // go unnoticed.
    stage(0, 1, 500);
    const ChannelRecord kept = recordOf(0, 1);
    struct Row {
        const char* file;
        int message;
    };
    // A unit file of two records is readable but is no channel file, and so has a message of its
    // own. A missing file gets the same message as a broken one.
    for (const Row& r : {Row{"broken.dat", 920}, Row{"unit.dat", 510}, Row{"missing.dat", 920}}) {
        view.plain.clear();
        // Starting from 1 in each row shows that a refused load files no write request.
        model.SeqState = 1;
        useFile(file(r.file));
        transfer.loadChannel(0, 1, files);
        EXPECT_EQ(boxTexts(), (QStringList{text(509), text(r.message)})) << r.file;
        EXPECT_EQ(recordOf(0, 1), kept) << r.file;
        EXPECT_EQ(model.SeqState, 1) << r.file;
    }
    view.plain.clear();
    useFile(file("broken.dat"));
    transfer.loadUnit(0, files);
    EXPECT_EQ(boxTexts(), (QStringList{text(536), text(920)}));
    // The complete first record at the head of the broken unit file is not stored either.
    EXPECT_EQ(recordOf(0, 1), kept);
    // Guards the comparisons above: if the text were empty, they would also pass for a box that
    // says nothing.
    EXPECT_FALSE(text(920).isEmpty());
}

TEST_F(SetValueTransferTest, ChannelLoadRefusals)
{
    configure({{0, 0, 2, 2}});
    startMonitor();
    stage(0, 1, 1);
    useFile(file("a.dat"));
    transfer.saveChannel(0, 1, files);

    // A channel that is not connected is refused before the question and before the file dialog,
    // so the scripted answer stays in the list.
    model.ChEnabled(0, 2) = 0;
    view.plain.clear();
    useFile(file("a.dat"));
    transfer.loadChannel(0, 2, files);
    EXPECT_EQ(boxTexts(), QStringList{text(502)}) << "not connected: nothing asked";
    EXPECT_EQ(model.Param(0, 2, 1), 0);
    EXPECT_EQ(files.answers.size(), 1) << "no file dialog";

    // Removes the answer left over from the refusal above; otherwise the count after the next load
    // would be 2.
    files.answers.clear();
    view.plain.clear();
    view.plain.scriptAnswers({View::Answer::No});
    useFile(file("a.dat"));
    transfer.loadChannel(0, 1, files);
    EXPECT_EQ(files.answers.size(), 1) << "answered No: no file dialog";

    // The question is answered Yes this time, since the scripted No is used up, and then the file
    // dialog is cancelled. Item 1 keeps 7 + 1 = 8, where the file holds 2.
    files.answers = {std::nullopt};
    stage(0, 1, 7);
    transfer.loadChannel(0, 1, files);
    EXPECT_EQ(model.Param(0, 1, 1), 8) << "cancelled: nothing read";
    EXPECT_EQ(model.SeqState, 1);
}

TEST_F(SetValueTransferTest, SaveQuestionsAndAutoTuning)
{
    configure({{0, 0, 2, 2}});
    startMonitor();
    stage(0, 1, 1);
    useFile(file("s.dat"));
    transfer.saveChannel(0, 1, files);
    const QByteArray first = bytes(file("s.dat"));

    // Other values than in the first save, so that the bytes of the file tell whether it was
    // replaced.
    stage(0, 1, 2);
    view.plain.clear();
    view.plain.scriptAnswers({View::Answer::No});
    useFile(file("s.dat"));
    transfer.saveChannel(0, 1, files);
    // A No to the question whether to replace the file is followed by a second box.
    EXPECT_EQ(boxTexts(), (QStringList{text(507), text(508)}));
    EXPECT_EQ(view.plain.boxes()[0].icon, View::Icon::Question);
    EXPECT_EQ(bytes(file("s.dat")), first);

    view.plain.clear();
    useFile(file("s.dat"));
    transfer.saveChannel(0, 1, files);
    EXPECT_EQ(boxTexts(), QStringList{text(507)});
    EXPECT_NE(bytes(file("s.dat")), first) << "Yes replaces the file";

    view.plain.clear();
    // One channel with this bit set refuses the save of the whole unit, and no file appears.
    // Saving that channel by itself is refused with the same text.
    model.Status85(0, 2) = 0x800;
    model.ChEnabled(0, 2) = 0; // a channel that is not connected counts too
    useFile(file("t.dat"));
    transfer.saveUnit(0, files);
    EXPECT_EQ(boxTexts(), QStringList{text(506)});
    EXPECT_FALSE(QFile::exists(file("t.dat")));
    view.plain.clear();
    transfer.saveChannel(0, 2, files);
    EXPECT_EQ(boxTexts(), QStringList{text(506)});
}

TEST_F(SetValueTransferTest, SaveIntoAMissingFolderSaysTheFolderIsMissing)
{
    configure({{0, 0, 1, 1}});
    startMonitor();
    // The folder is not created by the save. The box joins the general text and the cause with a
    // line break, and no question comes first because there is no file to replace.
    useFile(folder + "/no such folder/x.dat");
    transfer.saveChannel(0, 1, files);
    EXPECT_EQ(boxTexts(), QStringList{text(921) + "\n" + text(960)});
}

// A folder or a FIFO chosen as the file is not replaced, and the message says
// what stands there.
TEST_F(SetValueTransferTest, SaveOverAFolderOrFifoSaysWhatItIs)
{
    configure({{0, 0, 1, 1}});
    startMonitor();
    const QString fifo = file("pipe.dat");
    // The FIFO has no reader or writer, so a plain open of it would block: the checks of this test
    // look at its type and do not go through bytes().
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString sub = file("sub.dat");
    ASSERT_TRUE(QDir().mkdir(sub));
    const struct {
        QString path;
        int cause;
    } cases[] = {{sub, 953}, {fifo, 954}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        view.plain.clear();
        useFile(c.path);
        transfer.saveChannel(0, 1, files); // over what is there: Yes
        EXPECT_EQ(boxTexts(), QStringList({text(507), text(921) + "\n" + text(c.cause)}));
    }
    EXPECT_TRUE(QFileInfo(sub).isDir());
    // lstat looks at the entry itself without opening it.
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO was replaced";
    // QDir::Files leaves out folders and, without QDir::System, FIFOs too, so the two entries made
    // above do not count. Hidden is added so that a temporary whose name begins with a dot would
    // show.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no temporary left";
}

// A full disk, or one that takes no writes: the message names the cause, and
// the file saved before stays as it was, for a channel's file and a unit's
// alike.
TEST_F(SetValueTransferTest, SaveOnAFullOrReadOnlyDiskNamesTheCauseAndKeepsThePreviousFile)
{
    // The lambdas capture nothing and so convert to plain function pointers; the disk they act on
    // is passed in, since a new one is made for each round.
    const struct {
        const char* name;
        bool (*make)(SmallDisk&);
        int cause;
    } disks[] = {
        {"full", [](SmallDisk& d) { return d.fill(); }, 941},
        {"read-only", [](SmallDisk& d) { return d.makeReadOnly(); }, 942},
    };
    configure({{0, 0, 2, 2}});
    startMonitor();
    const struct {
        const char* name;
        std::function<void()> save;
    } saves[] = {
        {"channel", [&] { transfer.saveChannel(0, 1, files); }},
        {"unit", [&] { transfer.saveUnit(0, files); }},
    };
    for (const auto& d : disks) {
        for (const auto& s : saves) {
            SCOPED_TRACE(std::string(d.name) + " disk, " + s.name + " file");
            // A fresh disk for each pair: the one before has been filled or made read-only, and
            // the first save of a round has to succeed.
            SmallDisk disk;
            // Where no small disk can be mounted, the skip leaves the whole test and not just this
            // round.
            if (!disk.mounted())
                GTEST_SKIP() << disk.why();
            const QString path = disk.filePath(QStringLiteral("set.dat"));
            stage(0, 1, 10);
            stage(0, 2, 10);
            useFile(path);
            s.save();
            const QByteArray before = bytes(path);
            // bytes() returns an empty array for a file that it cannot open, so without this check
            // the comparison at the end could pass on two failures.
            ASSERT_FALSE(before.isEmpty());
            ASSERT_TRUE(d.make(disk));
            // New values make the second save differ from the first, so an overwritten or
            // half-written file cannot look like the old one.
            stage(0, 1, 20);
            stage(0, 2, 20);
            view.plain.clear();
            useFile(path);
            s.save(); // over the file saved before: Yes
            EXPECT_EQ(boxTexts(), QStringList({text(507), text(921) + "\n" + text(d.cause)}));
            EXPECT_EQ(bytes(path), before);
            EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{"set.dat"}) << "no temporary left";
        }
    }
}

TEST_F(SetValueTransferTest, MoveBetweenChannels)
{
    configure({{0, 0, 4, 4}});
    startMonitor();
    stage(0, 1, 40);
    stage(0, 3, 0);
    model.ChEnabled(0, 2) = 0;
    model.Status85(0, 4) = 0x800;
    struct Row {
        int src, dst;
        int message; // 0: none
    };
    // The refusals in turn: the source is not connected, the target is not connected, source and
    // target are the same (nothing happens, without a box), and the target has the status bit set.
    // None of them may file a request.
    for (const Row& r : {Row{2, 3, 501}, Row{1, 2, 502}, Row{1, 1, 0}, Row{1, 4, 503}}) {
        view.plain.clear();
        transfer.moveChannel(0, r.src, r.dst);
        EXPECT_EQ(boxTexts(), r.message ? QStringList{text(r.message)} : QStringList{}) << r.src << r.dst;
        EXPECT_EQ(model.SeqState, 1);
    }
    // The refused move from 2 to 3 must have left channel 3 alone; this also shows that the move
    // below has something to change.
    EXPECT_NE(recordOf(0, 3), recordOf(0, 1));
    transfer.moveChannel(0, 1, 3);
    EXPECT_EQ(recordOf(0, 3), recordOf(0, 1));
    // A move goes the way of a channel load: the model changes at once, and the target channel is
    // filed for the sequencer to write.
    EXPECT_EQ(model.SeqState, 5);
    EXPECT_EQ(model.ReqCh, 3);
    EXPECT_EQ(view.panel(3), "Data is being changed now.");
}

TEST_F(SetValueTransferTest, UnitLoadGoesToTheChannelsConnectedNowAndIsWrittenAtOnce)
{
    configure({{0, 0, 4, 4}});
    valid(0, {1});
    startMonitor();
    for (int ch = 1; ch <= 4; ++ch)
        stage(0, ch, int16_t(ch * 1000));
    // The file gets four records, one for each channel connected at the time of saving.
    QList<ChannelRecord> saved;
    for (int ch = 1; ch <= 4; ++ch)
        saved.append(recordOf(0, ch));
    useFile(file("unit.dat"));
    transfer.saveUnit(0, files);

    for (int ch = 1; ch <= 4; ++ch)
        stage(0, ch, 0);
    // With channel 3 gone, records are matched by rank among the connected channels and not by
    // channel number: record 3 goes to channel 4, and record 4 finds no channel and is left out.
    model.ChEnabled(0, 3) = 0;
    takeRequests();
    view.plain.clear();
    useFile(file("unit.dat"));
    transfer.loadUnit(0, files);

    EXPECT_EQ(boxTexts(), QStringList{text(536)});
    EXPECT_EQ(recordOf(0, 1), saved[0]);
    EXPECT_EQ(recordOf(0, 2), saved[1]);
    EXPECT_EQ(recordOf(0, 4), saved[2]) << "the third record goes to the third connected channel";
    EXPECT_EQ(model.Param(0, 3, 1), 1) << "not connected: untouched";
    // valid() names item 1 alone, so there is one write for each channel. No timer tick was
    // needed, unlike the load of a single channel.
    EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 1, "0001", DataWord(1001)),
                                            Write(0, 2, "0001", DataWord(2001)),
                                            Write(0, 4, "0001", DataWord(3001))}))
        << "written inside the handler, channel after channel";
    // The empty name at the end takes the channel display away again.
    EXPECT_EQ(files.writing, (QStringList{"Ch01", "Ch02", "Ch04", ""}));
    EXPECT_EQ(files.loading.last(), false);
    EXPECT_EQ(view.panel(3), "");
    EXPECT_EQ(writer.BatchLoadToggle, 0);
    EXPECT_EQ(model.SeqState, 1) << "the sequencer is not involved";
}

// A channel that falls silent ends the load there: the channels after it are
// not written and show what their controllers hold, and a box that the poll
// does not wait for says that the transfer failed.
TEST_F(SetValueTransferTest, UnitLoadEndsAtASilentChannel)
{
    configure({{0, 0, 3, 3}});
    valid(0, {1, 2});
    // Gives the controllers values that differ from the file's 1001, 2001 and 3001, so that the
    // checks can tell where a shown value comes from.
    for (int ch = 1; ch <= 3; ++ch)
        bus.setItem(0, ch, 1, 300 + ch);
    startMonitor();
    for (int ch = 1; ch <= 3; ++ch)
        stage(0, ch, int16_t(ch * 1000));
    useFile(file("unit.dat"));
    transfer.saveUnit(0, files);
    // The fault is added after the start and the save, so that the channel falls silent only for
    // the load.
    bus.addFault(sim::FaultAt(sim::Target::Any, 0, 2, -1, sim::Action::Silent));
    takeRequests();
    view.plain.clear();
    useFile(file("unit.dat"));
    transfer.loadUnit(0, files);

    // Channel 1 gets both of its valid items. Channel 2 gets its first write and no more, and
    // channel 3 gets none.
    EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 1, "0001", DataWord(1001)),
                                            Write(0, 1, "0002", DataWord(1002)),
                                            Write(0, 2, "0001", DataWord(2001))}))
        << "ended at the first write that channel 2 left unanswered";
    EXPECT_EQ(model.Param(0, 1, 1), 1001) << "taken, and so shown";
    // The file's 2001 got no answer and must not be shown as if the controller held it; the
    // display goes back to 302. Item 2 was not given a value on the simulated unit and shows 0.
    EXPECT_EQ(model.Param(0, 2, 1), 302);
    EXPECT_EQ(model.Param(0, 2, 2), 0);
    EXPECT_EQ(model.Param(0, 3, 1), 303) << "not written: the controller's value shows";
    EXPECT_EQ(RecordOf(model, 0, 3)[0], 303) << "and a save writes it";
    // The first box is the question before the load, the second the report of the failure.
    ASSERT_EQ(view.plain.boxes().size(), 2);
    EXPECT_EQ(view.plain.boxes()[1].text, text(502));
    EXPECT_FALSE(view.plain.boxes()[1].waited) << "the poll goes on behind the box";
    EXPECT_EQ(files.loading.last(), false);
    EXPECT_EQ(model.SeqState, 1);

    bus.clearFaults();
    takeRequests();
    // With the fault gone, these ticks let the poll get to channel 2 again, after which nothing of
    // it may stand unconfirmed. The rest of the file is given up: a request with data would be a
    // late write.
    for (int i = 0; i < 8; ++i)
        seq.Timer1_Timer();
    EXPECT_EQ(model.Param(0, 2, 1), 302);
    EXPECT_FALSE(model.Unconfirmed.owes(0, 2));
    for (const Req& r : requests())
        EXPECT_FALSE(r.cmd == 'P' && !r.data.empty()) << "no write is sent twice";
}

TEST_F(SetValueTransferTest, UnitLoadJudgesEveryItemByItsOwnChannelWhateverRunsInsideABox)
{
    // Unit 0 is loaded. At the poll cursor a key operation on unit 1 has
    // just ended, so a poll step would file unit 1's re-read in the mailbox;
    // both are of family 2, which keeps the decimal point (item 26) itself.
    configure({{0, 2, 1, 1}, {1, 2, 1, 1}});
    valid(0, {68, 5, 26});
    startMonitor();
    stage(0, 1, 0);
    model.Param(0, 1, 68) = 1;
    model.Param(0, 1, 5) = 55;
    model.Param(0, 1, 26) = 2;
    useFile(file("unit.dat"));
    transfer.saveUnit(0, files);
    // Unit 1 holds 3 where unit 0 holds 2, so a decimal point taken from the wrong unit would be
    // seen.
    model.Param(1, 1, 26) = 3;
    bus.setProbeAnswer(1, 1, sim::Probe::Write, {sim::ProbeAnswer::Kind::Nak, '3'});

    // The write of the input type is refused; the history line it writes
    // raises a box, inside which something else runs.
    struct Row {
        const char* what;
        std::function<void()> insideTheBox;
    };
    const Row rows[] = {
        {"a tick of the sequencer", [&] { seq.Timer1_Timer(); }},
        {"another request filed", [&] {
             model.ReqUnit = 1;
             model.ReqCh = 1;
         }},
    };
    for (const Row& r : rows) {
        // The two channels get opposite flags, so that judging an item by the flags of the other
        // one changes which items are written.
        for (int k = 0; k < OptionFlagCount; ++k) {
            model.OptionFlag(0, 1, k) = "1";
            model.OptionFlag(1, 1, k) = "0";
        }
        model.DecimalPoint(0, 1) = 0;
        model.DecimalPoint(1, 1) = 0;
        settings.set(SettingsSection, "Decimalpoint002", "0");
        // Everything that the load or the code inside the box may have changed is set back, so
        // that the second row starts like the first.
        model.SeqState = 1;
        poll.PollUnit = 1;
        poll.PollCh = 1;
        poll.ChKeyOp(1, 1) = -1;
        sim::Fault refused = sim::FaultAt(sim::Target::Write, 0, 1, 68, sim::Action::Nak, '2');
        // The refusal holds for one write, so the write of item 5 that follows is accepted.
        refused.times = 1;
        bus.clearFaults();
        bus.addFault(refused);
        history.lines.clear();
        // Runs while the load is still inside its first write, when the history line for the
        // refusal is added.
        history.onLine = r.insideTheBox;
        takeRequests();
        useFile(file("unit.dat"));
        transfer.loadUnit(0, files);
        history.onLine = nullptr;

        EXPECT_EQ(history.lines, (std::vector<HistoryLine>{{"NAK", 0, 1, 0}})) << r.what;
        // The refused write does not end the load: item 5 follows with 55 = hex 37. Item 26 is not
        // sent, as the program keeps it; its value 2 ends up in DecimalPoint and in the settings.
        EXPECT_EQ(requests(), (std::vector<Req>{Write(0, 1, "0044", "0001"), Write(0, 1, "0005", "0037")}))
            << r.what << ": heating/cooling by its own channel's options, and no poll in between";
        EXPECT_EQ(model.DecimalPoint(0, 1), 2) << r.what;
        EXPECT_EQ(model.DecimalPoint(1, 1), 0) << r.what;
        EXPECT_EQ(settings.get(SettingsSection, "Decimalpoint002", "none"), "2") << r.what;
    }
    // The ticks made inside the box must not leave the sequencer marked as busy.
    EXPECT_FALSE(seq.stepRunning());
}

TEST_F(SetValueTransferTest, UnitLoadRefusals)
{
    configure({{0, 0, 3, 3}});
    startMonitor();
    stage(0, 1, 5);
    useFile(file("one.dat"));
    transfer.saveChannel(0, 1, files);
    // With no channel connected, the unit still saves, as a file of zero bytes, which the first
    // row below then tries to load.
    model.ChEnabled(0, 1) = 0;
    model.ChEnabled(0, 2) = 0;
    model.ChEnabled(0, 3) = 0;
    useFile(file("empty.dat"));
    transfer.saveUnit(0, files);
    EXPECT_EQ(bytes(file("empty.dat")).size(), 0) << "no channel connected: an empty file";
    // Two channels are connected again while one.dat holds one record, which is too few for the
    // unit.
    model.ChEnabled(0, 1) = -1;
    model.ChEnabled(0, 2) = -1;

    stage(0, 1, 0);
    stage(0, 2, 0);
    const ChannelRecord zero = recordOf(0, 1);
    struct Row {
        const char* file;
        uint16_t status3;
        int message;
    };
    // No records gives 532, and one record for two channels gives 922. The middle row would fail
    // for the same shortage, but the status bit is looked at first, even on channel 3, which is
    // not connected.
    for (const Row& r : {Row{"empty.dat", 0, 532}, Row{"one.dat", 0x800, 533}, Row{"one.dat", 0, 922}}) {
        view.plain.clear();
        takeRequests();
        model.Status85(0, 3) = int16_t(r.status3);
        useFile(file(r.file));
        transfer.loadUnit(0, files);
        EXPECT_EQ(boxTexts(), (QStringList{text(536), text(r.message)})) << r.file;
        // Channel 1 was staged with 1 to 127, while one.dat begins with 6, so a record stored in
        // spite of the refusal would show.
        EXPECT_EQ(recordOf(0, 1), zero) << r.file;
        EXPECT_TRUE(requests().empty()) << r.file;
    }
}

TEST_F(SetValueTransferTest, UnitLoadInDemonstrationHandlesEveryChannelOnce)
{
    configure({{0, 0, 3, 0}});
    model.DemoMode = -1;
    bus.start();
    port.communicate();
    // Ticks until the sequencer is at 1, the state from which the other tests start, with a limit
    // so that a failed start ends in the assertion and not in an endless loop.
    for (int i = 0; i < 3 && model.SeqState != 1; ++i)
        seq.Timer1_Timer();
    ASSERT_EQ(model.SeqState, 1);
    for (int ch = 1; ch <= 3; ++ch)
        stage(0, ch, int16_t(ch * 10));
    useFile(file("demo.dat"));
    transfer.saveUnit(0, files);
    for (int ch = 1; ch <= 3; ++ch)
        stage(0, ch, 0);
    useFile(file("demo.dat"));
    transfer.loadUnit(0, files);
    // Channel 3 was saved with 30 + 1 in item 1 and then staged to 1, so 31 can only come from the
    // file.
    EXPECT_EQ(model.Param(0, 3, 1), 31) << "the pages show the file's values";
    EXPECT_EQ(files.writing, (QStringList{"Ch01", "Ch02", "Ch03", ""}));
    EXPECT_EQ(writer.BatchLoadToggle, -1) << "left set by the last channel";
    // In demonstration mode the load goes through the same channels and names, but no request
    // reaches the line.
    EXPECT_TRUE(requests().empty());
}

} // namespace
} // namespace korvel::test
