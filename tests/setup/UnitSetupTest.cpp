// The unit set-up logic: settings keys and their defaults, the loading of the
// configured units' model files, and the messages that end the program.
#include "core/setup/ModelFiles.h"
#include "core/text/StringTable.h"
#include "core/setup/UnitSetup.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <sys/stat.h>

namespace korvel {
namespace {

// Tests seed and look up the store under this section. It must be the one UnitSetup reads, or a
// seeded value would go unnoticed and the defaults would come back.
const QString Section = QStringLiteral("TQV-VKD01M_R103");
// The values are positions in the model list of the test program folder, in the order the first
// test checks: PRS10A is 0 and PRW13A is 4. Reordering them would make the tests pick other model
// files.
enum Model { PRS10A, PRS20A, MRX40C, PRS30B, PRW13A };

// GoogleTest builds a new fixture for each test, so one test's stored keys, message boxes and
// loaded tables don't reach the next. The setup under test works on a settings store in memory and
// a view that records its boxes, so the tests can look at both afterwards.
class UnitSetupTest : public test::MonitorTest {
protected:
    // Call this before loadModelList(), since the new setup has loaded nothing yet. The string
    // table is replaced first because the setup is built on it. The old setup was given the table
    // destroyed here, so it has to be replaced as well.
    void useLanguage(Language language)
    {
        strings = std::make_unique<StringTable>(language);
        setup = std::make_unique<UnitSetup>(*model, settings, *strings, view, program.folder());
    }
    QString stored(const QString& key) const { return settings.get(Section, key, "<none>"); }
    // Replaces the whole model list with these exact bytes, so a test decides on line ends and
    // trailing blanks itself. Call it before loadModelList(). It returns nothing because
    // ASSERT_TRUE can only be used in a void function.
    void writeTypeFile(const QByteArray& bytes)
    {
        // The file is closed when f goes out of scope, so the bytes are on disk before a test
        // loads the list.
        QFile f(program.filePath("TypeFile.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Fills the units from 0 upwards with pairs of model position and channel count minus one:
    // {PRW13A, 3} means model 4 with four channels. Units after the list keep their
    // value-initialised entry. The index is not checked, so the list must not be longer than
    // UnitChoices.
    static UnitChoices choices(std::initializer_list<UnitChoice> first)
    {
        UnitChoices c{};
        int i = 0;
        for (const UnitChoice& u : first)
            c[i++] = u;
        return c;
    }

    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    test::MemorySettingsStore settings;
    test::RecordingView view;
    std::unique_ptr<StringTable> strings = std::make_unique<StringTable>(Language::English);
    // Declared last because members are initialised in order of declaration and this one uses the
    // model, the store, the strings and the view. It is also destroyed first, while they still
    // exist.
    std::unique_ptr<UnitSetup> setup =
        std::make_unique<UnitSetup>(*model, settings, *strings, view, program.folder());
};

TEST_F(UnitSetupTest, EmptyStoreGivesOneUnitOfModelZeroWithOneChannel)
{
    ASSERT_TRUE(setup->loadModelList());
    EXPECT_EQ(setup->modelNames(), (QStringList{"PRS-10A", "PRS-20A", "MRX-40C", "PRS-30B", "PRW-13A"}));
    // The names also reach the data model: position 4 holds the last of the five, and the position
    // after it stays empty.
    EXPECT_EQ(model->ModelList(4), QStringLiteral("PRW-13A"));
    EXPECT_TRUE(model->ModelList(5).isEmpty());
    // This is the highest unit index, not a count, so 0 means one unit. The channel setting is
    // likewise one less than the number of channels.
    EXPECT_EQ(setup->storedMaxUnitIndex(), 0);
    for (const UnitChoice& c : setup->storedChoices()) {
        EXPECT_EQ(c.modelType, 0);
        EXPECT_EQ(c.chCountM1, 0);
    }
    EXPECT_TRUE(view.boxes().isEmpty());
    EXPECT_TRUE(settings.writes().isEmpty()); // reading writes nothing
}

// A stored text that is not a number, or a position outside its list, reads
// as the first entry.
TEST_F(UnitSetupTest, StoredPositionsOutsideTheirListsReadAsZero)
{
    ASSERT_TRUE(setup->loadModelList());
    struct Case {
        const char* text;
        int unitCount; // VKD_No
        int model;     // CONTROL_Type7 with five models
        int channels;  // VKD_Control7
    };
    // Each text is tried against three ranges. "5" is a valid unit index and channel position but
    // lies past the five models (0 to 4), so only the model falls back to 0. "15" is the last
    // channel position and "94" the last unit index. The texts from "-1" on are negative, not
    // whole numbers, or too large for a 32-bit integer.
    const Case cases[] = {
        {"0", 0, 0, 0},       {"3", 3, 3, 3},       {"4", 4, 4, 4},     {"5", 5, 0, 5},
        {"15", 15, 0, 15},    {"16", 16, 0, 0},     {"94", 94, 0, 0},   {"95", 0, 0, 0},
        {"-1", 0, 0, 0},      {"abc", 0, 0, 0},     {"", 0, 0, 0},      {"2x", 0, 0, 0},
        {"1.5", 0, 0, 0},     {"99999999999", 0, 0, 0},
    };
    // The same text goes into all three keys, so one row shows that each key is held against its
    // own limit. Unit 7 stands for any unit.
    for (const Case& c : cases) {
        settings.set(Section, "VKD_No", c.text);
        settings.set(Section, "CONTROL_Type7", c.text);
        settings.set(Section, "VKD_Control7", c.text);
        EXPECT_EQ(setup->storedMaxUnitIndex(), c.unitCount) << '"' << c.text << '"';
        const UnitChoices stored = setup->storedChoices();
        EXPECT_EQ(stored[7].modelType, c.model) << '"' << c.text << '"';
        EXPECT_EQ(stored[7].chCountM1, c.channels) << '"' << c.text << '"';
    }
}

// The limit for a stored model follows the length of the loaded list: 19 is accepted here with
// twenty names, though it would read as 0 with the usual five. Unit 94 covers the last unit as
// well.
TEST_F(UnitSetupTest, TwentyModelsOfferPositionsUpToNineteen)
{
    QByteArray lines;
    for (int k = 0; k < 20; ++k)
        lines += "M" + QByteArray::number(k) + "\r\n";
    writeTypeFile(lines);
    ASSERT_TRUE(setup->loadModelList());
    ASSERT_EQ(setup->modelNames().size(), 20);
    settings.set(Section, "CONTROL_Type94", "19");
    EXPECT_EQ(setup->storedChoices()[94].modelType, 19);
    EXPECT_EQ(model->ModelList(19), QStringLiteral("M19"));
}

// The file has M0 to M22, and M20 to M22 are dropped. A stored 20 therefore reads as 0 although
// the file has a line at that position.
TEST_F(UnitSetupTest, MoreThanTwentyLinesOfferTheFirstTwenty)
{
    QByteArray lines;
    for (int k = 0; k < 23; ++k)
        lines += "M" + QByteArray::number(k) + "\r\n";
    writeTypeFile(lines);
    ASSERT_TRUE(setup->loadModelList());
    ASSERT_EQ(setup->modelNames().size(), 20);
    EXPECT_EQ(setup->modelNames().last(), QStringLiteral("M19"));
    settings.set(Section, "CONTROL_Type0", "20");
    EXPECT_EQ(setup->storedChoices()[0].modelType, 0);
}

// Changing the unit count stores the choices of all units, also those above the new highest index,
// and copies them to the data model. It reads no model file; that is left to confirm().
TEST_F(UnitSetupTest, UnitCountChangeStoresEveryUnit)
{
    ASSERT_TRUE(setup->loadModelList());
    UnitChoices c = choices({{PRW13A, 3}, {MRX40C, 15}});
    // Units 50 and 94 lie far above the new highest index 2. They would stay unstored if only the
    // configured units were written.
    c[50] = {PRS30B, 7};
    c[94] = {PRS20A, 1};
    setup->changeUnitCount(2, c);

    EXPECT_EQ(model->MaxUnitIndex, 2);
    EXPECT_EQ(stored("VKD_No"), "2");
    // One write for the unit count, then a model and a channel key for each unit.
    EXPECT_EQ(settings.writes().size(), 1 + 2 * UnitCount);
    EXPECT_EQ(settings.fileWrites(), 1) << "one write of the file for the whole change";
    for (int i = 0; i < UnitCount; ++i) {
        EXPECT_EQ(stored(QStringLiteral("CONTROL_Type%1").arg(i)), QString::number(c[i].modelType));
        EXPECT_EQ(stored(QStringLiteral("VKD_Control%1").arg(i)), QString::number(c[i].chCountM1));
        EXPECT_EQ(model->ModelType(i), c[i].modelType);
        EXPECT_EQ(model->ChCountM1(i), c[i].chCountM1);
    }
    EXPECT_TRUE(model->ItemName(0, 1).isEmpty()); // nothing read yet
}

// Unlike a change of the unit count, confirm() stores and reads only the units up to the index it
// is given, here 0 to 2. The fourth choice is passed along to show that it is ignored.
TEST_F(UnitSetupTest, OkStoresAndReadsExactlyTheConfiguredUnits)
{
    ASSERT_TRUE(setup->loadModelList());
    settings.set(Section, "CONTROL_Type3", "1");
    settings.set(Section, "VKD_Control3", "9");
    // Forgets the two seeding writes, so that the list of keys compared below holds only what
    // confirm() wrote.
    settings.clearWrites();
    // Unit 3's model file is gone: reading it would fail.
    ASSERT_TRUE(QFile::remove(program.filePath("PRS-10A.dat")));

    // Unit 3 is given model 0 and channel position 4, both different from the stored 1 and 9, so a
    // stray write would show. Units 0 and 2 share a model, with another one between them.
    const UnitChoices c = choices({{PRW13A, 3}, {MRX40C, 15}, {PRW13A, 0}, {PRS10A, 4}});
    ASSERT_TRUE(setup->confirm(2, c));

    EXPECT_TRUE(view.boxes().isEmpty());
    EXPECT_EQ(model->MaxUnitIndex, 2);
    QStringList keys;
    for (const auto& w : settings.writes())
        keys << w.key + "=" + w.value;
    // The order counts too: the unit count comes first, then model and channels unit by unit.
    EXPECT_EQ(keys, (QStringList{"VKD_No=2", "CONTROL_Type0=4", "VKD_Control0=3", "CONTROL_Type1=2",
                                 "VKD_Control1=15", "CONTROL_Type2=4", "VKD_Control2=0"}));
    EXPECT_EQ(settings.fileWrites(), 1);
    EXPECT_EQ(stored("CONTROL_Type3"), "1");
    EXPECT_EQ(stored("VKD_Control3"), "9");

    EXPECT_EQ(model->ModelName(0), QStringLiteral("PRW-13A"));
    EXPECT_EQ(model->ModelName(1), QStringLiteral("MRX-40C"));
    EXPECT_EQ(model->ModelName(2), QStringLiteral("PRW-13A"));
    EXPECT_TRUE(model->ModelName(3).isEmpty());
    EXPECT_EQ(model->ChCountM1(1), 15);
    // Each unit has its own copy of its model's tables.
    EXPECT_EQ(model->ItemValid(0, 134), QStringLiteral("1"));
    // Item 134 is valid for PRW-13A but not for MRX-40C. Unit 2 reads "1" again after unit 1, so
    // tables shared between units would fail here.
    EXPECT_EQ(model->ItemValid(1, 134), QStringLiteral("0"));
    EXPECT_EQ(model->ItemValid(2, 134), QStringLiteral("1"));
    EXPECT_EQ(model->ItemName(0, 68), QStringLiteral("Input type"));
    EXPECT_EQ(model->ItemName(2, 68), QStringLiteral("Input type"));
    for (int r = 0; r < ItemCount; ++r)
        ASSERT_TRUE(model->ItemName(3, r).isEmpty() && model->ItemDefault(3, r).isEmpty()) << r;
}

// Units are read in ascending order and the first failure ends the run: unit 0 keeps its tables,
// unit 1 causes the box, and unit 2 is neither read nor stored.
TEST_F(UnitSetupTest, MissingModelFileShowsItsNameAndStopsReading)
{
    ASSERT_TRUE(setup->loadModelList());
    ASSERT_TRUE(QFile::remove(program.filePath("MRX-40C.dat")));
    settings.clearWrites();

    EXPECT_FALSE(setup->confirm(2, choices({{PRS10A, 0}, {MRX40C, 0}, {PRS20A, 0}})));

    ASSERT_EQ(view.boxes().size(), 1);
    // The text is compared exactly, including the missing blank after "found.", which differs from
    // the message for the model list.
    EXPECT_EQ(view.boxes()[0].text,
              QStringLiteral("The monitoring software cannot be started because \"MRX-40C.dat\" file "
                             "has not been found.The monitoring software will shut down."));
    EXPECT_EQ(view.boxes()[0].buttons, View::Buttons::Ok);
    EXPECT_TRUE(view.boxes()[0].title.isEmpty()); // the program's title
    EXPECT_FALSE(model->ItemName(0, 1).isEmpty());
    EXPECT_TRUE(model->ItemName(2, 1).isEmpty());
    // Unit 2's choice never reaches the store, so the stop at unit 1 also ends the storing.
    EXPECT_FALSE(settings.contains(Section, "CONTROL_Type2"));
}

TEST_F(UnitSetupTest, MissingModelFileMessageInJapanese)
{
    useLanguage(Language::Japanese);
    ASSERT_TRUE(setup->loadModelList());
    ASSERT_TRUE(QFile::remove(program.filePath("PRS-30B.dat")));
    EXPECT_FALSE(setup->confirm(0, choices({{PRS30B, 0}})));
    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].text,
              QString::fromUtf8("ファイル\"PRS-30B.dat\"がありませんので、モニタソフトを起動できません。"
                                "本モニタソフトを強制終了します。"));
}

// Without the list there are no models to choose from, so loadModelList() itself fails after
// showing one box. Its English text has a comma after "found" where the model file's message has a
// full stop.
TEST_F(UnitSetupTest, MissingModelListShowsItsMessage)
{
    ASSERT_TRUE(QFile::remove(program.filePath("TypeFile.dat")));
    EXPECT_FALSE(setup->loadModelList());
    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].text,
              QStringLiteral("The monitoring software cannot be started because \"TypeFile.dat\" file "
                             "has not been found, The monitoring software will shut down."));
    EXPECT_EQ(view.boxes()[0].buttons, View::Buttons::Ok);
    EXPECT_TRUE(view.boxes()[0].title.isEmpty());
}

// In Japanese this message matches the one for a missing model file except for the name.
TEST_F(UnitSetupTest, MissingModelListMessageInJapanese)
{
    useLanguage(Language::Japanese);
    ASSERT_TRUE(QFile::remove(program.filePath("TypeFile.dat")));
    EXPECT_FALSE(setup->loadModelList());
    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].text,
              QString::fromUtf8("ファイル\"TypeFile.dat\"がありませんので、モニタソフトを起動できません。"
                                "本モニタソフトを強制終了します。"));
}

// A folder or a FIFO in the place of the model list or a model file is there
// but is no file: the box says what it is instead of calling it missing.
TEST_F(UnitSetupTest, AFolderOrFifoInPlaceOfAModelFileIsNamedAsSuch)
{
    enum Kind { Folder, Fifo };
    const struct {
        const char* file;
        Kind kind;
        Language language;
        const char* text;
    } cases[] = {
        {"TypeFile.dat", Folder, Language::English,
         "The monitoring software cannot be started because \"TypeFile.dat\" file cannot be read.\n"
         "It is a folder, not a file.\nThe monitoring software will shut down."},
        {"TypeFile.dat", Fifo, Language::Japanese,
         "ファイル\"TypeFile.dat\"を読み込めませんので、モニタソフトを起動できません。\n"
         "パイプ、デバイスなどの特殊なファイルで、通常のファイルではありません。\n"
         "本モニタソフトを強制終了します。"},
        {"MRX-40C.dat", Folder, Language::Japanese,
         "ファイル\"MRX-40C.dat\"を読み込めませんので、モニタソフトを起動できません。\n"
         "ファイルではなく、フォルダです。\n本モニタソフトを強制終了します。"},
        {"MRX-40C.dat", Fifo, Language::English,
         "The monitoring software cannot be started because \"MRX-40C.dat\" file cannot be read.\n"
         "It is a pipe, a device or another special file, not a regular file.\n"
         "The monitoring software will shut down."},
    };
    // Each round gets its own program folder, so a file replaced in one case is intact in the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.kind == Folder ? " folder" : " FIFO"));
        test::TempProgramFolder folder;
        const QString path = folder.filePath(QString::fromLatin1(c.file));
        // The regular file has to go first, since neither mkdir nor mkfifo can create an entry
        // under a name already taken.
        ASSERT_TRUE(QFile::remove(path));
        // Nothing ever writes to the FIFO, so a plain blocking open for reading would hang the
        // test. The kind of the entry has to be found out without one.
        if (c.kind == Folder)
            ASSERT_TRUE(QDir().mkdir(path));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // The view is shared by all rounds; without this the count of boxes would include those of
        // earlier cases.
        view.clear();
        // These locals hide the fixture's members of the same name, to use the case's language and
        // folder. The data model and the store are still the fixture's.
        const StringTable strings(c.language);
        UnitSetup setup(*model, settings, strings, view, folder.folder());

        // A bad list fails at loading, while a bad model file is met only by confirm(), as unit 1.
        // The box's text, checked below, tells which of the two steps failed.
        if (QLatin1String(c.file) == ModelListFileName)
            EXPECT_FALSE(setup.loadModelList());
        else
            EXPECT_FALSE(setup.loadModelList() && setup.confirm(1, choices({{PRS10A, 0}, {MRX40C, 0}})));
        ASSERT_EQ(view.boxes().size(), 1);
        EXPECT_EQ(view.boxes()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(view.boxes()[0].buttons, View::Buttons::Ok);
    }
}

// A model name that would lead out of the program folder is refused like a
// missing model file, although the file it names exists.
TEST_F(UnitSetupTest, ModelNameLeavingTheProgramFolderIsRefused)
{
    // The copy lies next to the program folder, where the second name leads. The file can thus be
    // found, and only the check of the name can refuse it.
    ASSERT_TRUE(QFile::copy(program.filePath("PRS-10A.dat"), program.path() + "/../PRS-10A.dat"));
    writeTypeFile("PRS-10A\r\n../PRS-10A\r\n");
    ASSERT_TRUE(setup->loadModelList());
    // Unit 0 takes the plain name and unit 1 the one with "..", as positions 0 and 1 of the list
    // just written.
    EXPECT_FALSE(setup->confirm(1, choices({{0, 0}, {1, 0}})));
    // Removed before the ASSERT that follows, which on failure would leave the test and the copy
    // behind.
    QFile::remove(program.path() + "/../PRS-10A.dat");
    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_TRUE(view.boxes()[0].text.contains("\"../PRS-10A.dat\" file has not been found."));
    EXPECT_TRUE(model->ItemName(1, 1).isEmpty());
}

// Only the line end is cut from a name. The blank at its end stays and is part of the file name,
// "PRW 13A .dat"; trimming it would make the file missing.
TEST_F(UnitSetupTest, ModelNameWithBlanksReadsTheFileWithTheSameBlanks)
{
    ASSERT_TRUE(QFile::copy(program.filePath("PRW-13A.dat"), program.filePath("PRW 13A .dat")));
    writeTypeFile("PRW 13A \r\n");
    ASSERT_TRUE(setup->loadModelList());
    ASSERT_TRUE(setup->confirm(0, choices({{0, 0}})));
    EXPECT_EQ(model->ModelName(0), QStringLiteral("PRW 13A "));
    EXPECT_EQ(model->ItemName(0, 1), QStringLiteral("Set value (SV)"));
}

// Item 68 reads "Input type" in the English run above; here the language given to the setup
// selects the Japanese name of the item.
TEST_F(UnitSetupTest, JapaneseRunTakesTheJapaneseHalf)
{
    useLanguage(Language::Japanese);
    ASSERT_TRUE(setup->loadModelList());
    ASSERT_TRUE(setup->confirm(0, choices({{PRS20A, 0}})));
    EXPECT_EQ(model->ItemName(0, 68), QString::fromUtf8("入力種類"));
    EXPECT_EQ(model->ItemName(0, 24), QString::fromUtf8("スケーリング上限値"));
}

// This needs no loaded model list. It shows a single box with an OK button and, like the failure
// messages, leaves the title empty.
TEST_F(UnitSetupTest, ShutDownAnnouncesTheEnd)
{
    setup->announceShutDown();
    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].text, QStringLiteral("The software will shut down."));
    EXPECT_EQ(view.boxes()[0].buttons, View::Buttons::Ok);
    EXPECT_TRUE(view.boxes()[0].title.isEmpty());
}

} // namespace
} // namespace korvel
