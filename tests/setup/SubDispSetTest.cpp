// The unit set-up dialog on an offscreen display.
#include "core/text/StringTable.h"
#include "core/setup/UnitSetup.h"
#include "core/ui/SubDisp_set.h"
#include "tests/support/MemorySettingsStore.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempProgramFolder.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <memory>

namespace korvel {
namespace {

// Drives the dialog through its child widgets, found by object name, and checks what reaches the
// model, the settings store, the message boxes and the end callback. The store and the view are
// test doubles, and the data files lie in a temporary program folder, so a test can remove files
// or preset choices. The usual order is to prepare files and settings, call makeDialog(), call
// load() and then operate the widgets. Settings hold combo box indexes counted from 0, so a stored
// unit count of "0" means one unit.
const QString Section = QStringLiteral("TQV-VKD01M_R103");

class SubDispSetTest : public test::MonitorTest {
protected:
    // Builds the objects in the order in which they refer to each other: strings, set-up logic,
    // dialog. The callback only records the end code, so a test can go on and inspect the state
    // after the program would have ended.
    void makeDialog(Language language = Language::English)
    {
        strings = std::make_unique<StringTable>(language);
        setup = std::make_unique<UnitSetup>(*model, settings, *strings, view, program.folder());
        dialog = std::make_unique<SubDisp_set>(*setup, *strings, [this](int code) { ends.push_back(code); });
    }
    // Both the object name and the widget class must match. The check is not fatal, because
    // googletest's ASSERT macros cannot be used in a function that returns a value, so a missing
    // widget is reported and null is returned.
    template <class W>
    W* find(const QString& name) const
    {
        W* w = dialog->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QComboBox* combo(const char* name, int i) const { return find<QComboBox>(QStringLiteral("%1_%2").arg(name).arg(i)); }
    QComboBox* unitCount() const { return find<QComboBox>("Cmb_VKD"); }
    // isVisibleTo() tells whether the row would show if the dialog did. isVisible() would be false
    // for every row in the tests that never show the dialog. The label and both combo boxes of a
    // row must agree.
    bool rowShown(int i) const
    {
        const bool label = find<QLabel>(QStringLiteral("Label2_%1").arg(i))->isVisibleTo(dialog.get());
        const bool model = combo("Cmb_Select", i)->isVisibleTo(dialog.get());
        const bool channels = combo("Cmb_No", i)->isVisibleTo(dialog.get());
        EXPECT_TRUE(label == model && model == channels) << "row " << i;
        return label;
    }
    int shownRows() const
    {
        int n = 0;
        for (int i = 0; i < UnitCount; ++i)
            n += rowShown(i) ? 1 : 0;
        return n;
    }
    QString stored(const QString& key) const { return settings.get(Section, key, "<none>"); }

    // Members are destroyed in reverse order, so the dialog goes first, then the set-up logic,
    // then the strings, store and model they refer to.
    std::unique_ptr<DataModel> model = std::make_unique<DataModel>();
    test::MemorySettingsStore settings;
    test::RecordingView view;
    std::vector<int> ends;
    std::unique_ptr<StringTable> strings;
    std::unique_ptr<UnitSetup> setup;
    std::unique_ptr<SubDisp_set> dialog;
};

TEST_F(SubDispSetTest, DefaultStateWithAnEmptyStore)
{
    makeDialog();
    ASSERT_TRUE(dialog->load());
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(view.boxes().isEmpty());

    EXPECT_EQ(dialog->objectName(), QStringLiteral("SubDisp_set"));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Instrument condition setting display"));
    EXPECT_EQ(find<QLabel>("Label1")->text(), QStringLiteral("Number of connected VKD-100 units"));
    EXPECT_EQ(find<QPushButton>("Command1")->text(), QStringLiteral("OK"));
    EXPECT_EQ(find<QPushButton>("Command3")->text(), QStringLiteral("Shut down"));

    ASSERT_EQ(unitCount()->count(), UnitCount);
    EXPECT_EQ(unitCount()->itemText(0), QStringLiteral("1"));
    // The text is the index plus one, so index 94 stands for 95 units.
    EXPECT_EQ(unitCount()->itemText(94), QStringLiteral("95"));
    EXPECT_EQ(unitCount()->currentIndex(), 0);
    const QStringList models{"PRS-10A", "PRS-20A", "MRX-40C", "PRS-30B", "PRW-13A"};
    for (int i = 0; i < UnitCount; ++i) {
        SCOPED_TRACE(i);
        // Row labels show the index counted from 0, padded to two characters: " 0" for the first
        // row and "10" for the eleventh.
        EXPECT_EQ(find<QLabel>(QStringLiteral("Label2_%1").arg(i))->text(),
                  QStringLiteral("%1").arg(i, 2));
        QComboBox* select = combo("Cmb_Select", i);
        ASSERT_EQ(select->count(), models.size());
        for (int k = 0; k < models.size(); ++k)
            EXPECT_EQ(select->itemText(k), models[k]);
        EXPECT_EQ(select->currentIndex(), 0);
        QComboBox* channels = combo("Cmb_No", i);
        ASSERT_EQ(channels->count(), ChannelCount);
        EXPECT_EQ(channels->itemText(0), QStringLiteral("1"));
        EXPECT_EQ(channels->itemText(15), QStringLiteral("16"));
        EXPECT_EQ(channels->currentIndex(), 0);
    }
    EXPECT_TRUE(rowShown(0));
    EXPECT_EQ(shownRows(), 1);

    // The load's unit-count change has stored every unit's choice.
    EXPECT_EQ(stored("VKD_No"), "0");
    for (int i = 0; i < UnitCount; ++i) {
        EXPECT_EQ(stored(QStringLiteral("CONTROL_Type%1").arg(i)), "0");
        EXPECT_EQ(stored(QStringLiteral("VKD_Control%1").arg(i)), "0");
    }
    EXPECT_TRUE(model->ItemName(0, 1).isEmpty()); // no model file read before OK
}

TEST_F(SubDispSetTest, JapaneseCaptions)
{
    makeDialog(Language::Japanese);
    ASSERT_TRUE(dialog->load());
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("機器条件設定画面"));
    EXPECT_EQ(find<QLabel>("Label1")->text(), QString::fromUtf8("VKD-100接続台数設定"));
    EXPECT_EQ(find<QPushButton>("Command3")->text(), QString::fromUtf8("強制終了"));
}

TEST_F(SubDispSetTest, StoredChoicesArePreselected)
{
    // An index of 4 means five units, so rows 0 to 4 must show.
    settings.set(Section, "VKD_No", "4");
    settings.set(Section, "CONTROL_Type3", "2");
    settings.set(Section, "VKD_Control3", "7");
    settings.set(Section, "CONTROL_Type4", "9"); // outside the list of five
    makeDialog();
    ASSERT_TRUE(dialog->load());
    EXPECT_EQ(unitCount()->currentIndex(), 4);
    EXPECT_EQ(combo("Cmb_Select", 3)->currentIndex(), 2);
    EXPECT_EQ(combo("Cmb_No", 3)->currentIndex(), 7);
    EXPECT_EQ(combo("Cmb_Select", 4)->currentIndex(), 0);
    // The load has written the choice back: the 9 that does not fit the list falls back to index
    // 0, and that replaces the old value in the store.
    EXPECT_EQ(stored("CONTROL_Type4"), "0");
    for (int i = 0; i < UnitCount; ++i)
        EXPECT_EQ(rowShown(i), i <= 4) << i;
}

TEST_F(SubDispSetTest, RowsStandInFiveColumnsOfTwenty)
{
    makeDialog();
    ASSERT_TRUE(dialog->load());
    // Selects the highest count so that the rows take part in the layout, since hidden widgets get
    // no position of their own. The window must also be shown before the geometry is read.
    unitCount()->setCurrentIndex(94);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    auto at = [this](int i) { return find<QLabel>(QStringLiteral("Label2_%1").arg(i))->geometry(); };
    for (int column = 0; column < 5; ++column)
        for (int row = 0; row < 20; ++row) {
            // Units fill a column downwards before the next one starts: column 2, row 3 is unit
            // 43. The last column is left early when the units run out.
            const int i = 20 * column + row;
            if (i >= UnitCount)
                break;
            EXPECT_EQ(at(i).top(), at(row).top()) << i;
            EXPECT_EQ(at(i).left(), at(20 * column).left()) << i;
            if (row > 0) {
                EXPECT_GT(at(i).top(), at(i - 1).top()) << i;
            }
            if (column > 0) {
                // Compares with the label in the same row one column to the left, so columns may
                // not overlap.
                EXPECT_GT(at(i).left(), at(i - 20).right()) << i;
            }
        }
    dialog->hide();
}

TEST_F(SubDispSetTest, UnitCountChangeShowsTheRowsAndStoresTheChoices)
{
    makeDialog();
    ASSERT_TRUE(dialog->load());
    // Row 60 is hidden with one unit configured, but its combo box can still be set from code. The
    // writes are cleared afterwards so that only those of the unit-count change are counted.
    combo("Cmb_Select", 60)->setCurrentIndex(3);
    settings.clearWrites();
    unitCount()->setCurrentIndex(2);
    EXPECT_EQ(stored("VKD_No"), "2");
    EXPECT_EQ(model->MaxUnitIndex, 2);
    // One write for the unit count and two for each unit, its model and its channel count, whether
    // or not the unit is shown.
    EXPECT_EQ(settings.writes().size(), 1 + 2 * UnitCount);
    EXPECT_EQ(stored("CONTROL_Type60"), "3"); // hidden units are stored too
    for (int i = 0; i < UnitCount; ++i)
        EXPECT_EQ(rowShown(i), i <= 2) << i;
    unitCount()->setCurrentIndex(0);
    EXPECT_EQ(shownRows(), 1);
    EXPECT_EQ(stored("VKD_No"), "0");
}

TEST_F(SubDispSetTest, ThreeUnitsAndOkReadExactlyThreeModelFiles)
{
    // Only the models of units 0..2 are left; every other unit names a model
    // whose file is gone, so reading one more would fail.
    for (const char* gone : {"PRS-10A.dat", "PRS-20A.dat", "PRS-30B.dat"})
        ASSERT_TRUE(QFile::remove(program.filePath(gone)));
    makeDialog();
    ASSERT_TRUE(dialog->load());
    // The count is changed before the models are chosen, so the store still holds index 0 for
    // these units when OK is clicked. The new choices can only come from OK.
    unitCount()->setCurrentIndex(2);
    // Indexes 4 and 2 are PRW-13A and MRX-40C, the two models whose files remain. Units 0 and 2
    // share a model, and each must still get its own data.
    combo("Cmb_Select", 0)->setCurrentIndex(4);
    combo("Cmb_Select", 1)->setCurrentIndex(2);
    combo("Cmb_Select", 2)->setCurrentIndex(4);
    combo("Cmb_No", 1)->setCurrentIndex(7);
    settings.clearWrites();

    QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton);

    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(view.boxes().isEmpty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(model->MaxUnitIndex, 2);
    EXPECT_EQ(model->ModelName(0), QStringLiteral("PRW-13A"));
    EXPECT_EQ(model->ModelName(1), QStringLiteral("MRX-40C"));
    EXPECT_EQ(model->ModelName(2), QStringLiteral("PRW-13A"));
    EXPECT_EQ(model->ModelType(1), 2);
    // The model takes the combo box index as it is, which is one less than the number shown.
    EXPECT_EQ(model->ChCountM1(1), 7);
    EXPECT_EQ(model->ItemName(1, 1), QStringLiteral("Set value (SV)"));
    EXPECT_TRUE(model->ModelName(3).isEmpty());
    EXPECT_TRUE(model->ItemName(3, 1).isEmpty());
    // OK stores only the configured units; the others keep what the
    // unit-count change stored.
    QStringList keys;
    for (const auto& w : settings.writes())
        keys << w.key + "=" + w.value;
    // The list also fixes the order: the unit count first, then model and channel count for each
    // unit. With three units that makes seven writes.
    EXPECT_EQ(keys, (QStringList{"VKD_No=2", "CONTROL_Type0=4", "VKD_Control0=0", "CONTROL_Type1=2",
                                 "VKD_Control1=7", "CONTROL_Type2=4", "VKD_Control2=0"}));
    EXPECT_EQ(stored("CONTROL_Type3"), "0");
}

TEST_F(SubDispSetTest, OkEndsTheModalRun)
{
    makeDialog();
    ASSERT_TRUE(dialog->load());
    // exec() blocks, so the click has to be queued before it. A timer of 0 ms fires once the
    // dialog's own event loop runs.
    QTimer::singleShot(0, dialog.get(), [this] { find<QPushButton>("Command1")->click(); });
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(model->ModelName(0), QStringLiteral("PRS-10A"));
}

TEST_F(SubDispSetTest, MissingModelListGivesTheMessageAndEnds)
{
    ASSERT_TRUE(QFile::remove(program.filePath("TypeFile.dat")));
    makeDialog();
    EXPECT_FALSE(dialog->load());
    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].text,
              QStringLiteral("The monitoring software cannot be started because \"TypeFile.dat\" file "
                             "has not been found, The monitoring software will shut down."));
    // A failed start ends with code 1, while a shut-down by the user ends with 0.
    EXPECT_EQ(ends, std::vector<int>{1});
    // The load stops before the unit-count change that would store the defaults, so the settings
    // stay untouched.
    EXPECT_FALSE(settings.contains(Section, "VKD_No"));
}

TEST_F(SubDispSetTest, MissingModelFileGivesTheMessageAndEnds)
{
    ASSERT_TRUE(QFile::remove(program.filePath("MRX-40C.dat")));
    makeDialog();
    ASSERT_TRUE(dialog->load());
    // Three units with the missing model in the middle, to show what happens before and after the
    // failing one. Unit 0 is read and keeps its data, unit 1 fails, and unit 2 is not reached.
    unitCount()->setCurrentIndex(2);
    combo("Cmb_Select", 1)->setCurrentIndex(2);
    dialog->show();
    find<QPushButton>("Command1")->click();

    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].text,
              QStringLiteral("The monitoring software cannot be started because \"MRX-40C.dat\" file "
                             "has not been found.The monitoring software will shut down."));
    EXPECT_EQ(ends, std::vector<int>{1});
    // The dialog must close as rejected, so that a caller of exec() does not take the failed start
    // for a completed set-up.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(model->ItemName(0, 1).isEmpty());
    EXPECT_TRUE(model->ItemName(2, 1).isEmpty()); // no further unit is read
}

TEST_F(SubDispSetTest, ShutDownAnnouncesAndEnds)
{
    makeDialog();
    ASSERT_TRUE(dialog->load());
    dialog->show();
    QTest::mouseClick(find<QPushButton>("Command3"), Qt::LeftButton);
    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].text, QStringLiteral("The software will shut down."));
    // Comparing the whole vector also proves that the end callback ran exactly once.
    EXPECT_EQ(ends, std::vector<int>{0});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(model->ItemName(0, 1).isEmpty());
}

TEST_F(SubDispSetTest, ClosingTheWindowActsAsShutDown)
{
    makeDialog();
    ASSERT_TRUE(dialog->load());
    dialog->show();
    dialog->close();
    // Closing must give one announcement and one end code, the same as the button, and no model
    // file may be read.
    ASSERT_EQ(view.boxes().size(), 1);
    EXPECT_EQ(view.boxes()[0].text, QStringLiteral("The software will shut down."));
    EXPECT_EQ(ends, std::vector<int>{0});
    EXPECT_TRUE(model->ItemName(0, 1).isEmpty());
}

TEST_F(SubDispSetTest, EscapeDoesNotCloseTheDialog)
{
    makeDialog();
    ASSERT_TRUE(dialog->load());
    dialog->show();
    // The key press needs an exposed window. QDialog rejects itself on Escape by default, so this
    // test fails if the dialog falls back to that behaviour.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(view.boxes().isEmpty());
    // Uses hide() because close() would act as a shut-down and add a message box and an end code.
    dialog->hide();
}

} // namespace
} // namespace korvel
