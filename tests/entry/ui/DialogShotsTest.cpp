// Every entry dialog in both languages: no caption is cut off (each label
// and button is at least as wide as its text needs), and with
// ENTRY_SHOTS_DIR set, a picture of each dialog for a person to look at.
#include "DialogFixture.h"

#include "entry/ui/OptionFrameBox.h"
#include "entry/ui/Select2_Disp.h"
#include "entry/ui/Select_Disp.h"
#include "entry/ui/Setting2_Disp.h"
#include "entry/ui/Setting_Disp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>

namespace korvel {
namespace {

using test::EC;
using test::EU;

struct ShotCase {
    // Ends up both in the test's name and in the picture's file name, so it must be unique and
    // made of letters and digits only.
    const char* name;
    Language language;
};

class DialogShots : public test::DialogTest, public ::testing::WithParamInterface<ShotCase> {
protected:
    // GetParam() is static and gtest sets the parameter before it builds the fixture, so the
    // language is already known when the string table is constructed.
    DialogShots() : DialogTest(GetParam().language) {}

    void check(QDialog& d, const QString& what)
    {
        // Sizes and positions are final only after the dialog has been shown and its pending
        // layout events have run; measuring earlier would compare default geometry.
        d.show();
        QApplication::processEvents();
        for (QWidget* w : d.findChildren<QWidget*>()) {
            // Option frames that do not belong to the item are hidden, and their buttons with
            // them, so only what a user would see is measured.
            if (!w->isVisible())
                continue;
            QString text;
            if (auto* l = qobject_cast<QLabel*>(w))
                text = l->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                text = b->text();
            else
                continue;
            // EXPECT rather than ASSERT, so one run reports all the captions that are too narrow
            // and not just the first.
            EXPECT_GE(w->width(), w->minimumSizeHint().width())
                << what.toStdString() << ": " << w->objectName().toStdString() << " \""
                << text.toStdString() << "\" is cut off";
            // geometry() is relative to the parent, so it is moved by the parent's place in the
            // dialog. A button at (10, 5) in a frame at (20, 40) is tested at (30, 45).
            EXPECT_TRUE(d.rect().contains(w->geometry().translated(w->parentWidget()->mapTo(&d, QPoint()))))
                << what.toStdString() << ": " << w->objectName().toStdString() << " lies outside";
        }
        // An unset variable reads as an empty string, and then no picture is written.
        const QString dir = qEnvironmentVariable("ENTRY_SHOTS_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            // The caller's `what` must differ between dialogs, or a later picture replaces an
            // earlier one. An example is Select_Disp_f2_item56_English.png.
            d.grab().save(dir + u'/' + what + u'_' + QLatin1String(GetParam().name) + QStringLiteral(".png"));
        }
        d.hide();
    }
};

TEST_P(DialogShots, NumericEntry)
{
    // The range -1999 to 9999 makes the limit text long, which is the harder case for the width
    // check.
    model->Param(EU, EC, 68) = 32;
    model->Param(EU, EC, 26) = 2;
    model->Param(EU, EC, 25) = -1999;
    model->Param(EU, EC, 24) = 9999;
    model->ItemValid(EU, 1) = QStringLiteral("1");
    model->Param(EU, EC, 1) = 1234;
    entry.Cmd_1ch_sv_Click(EU, EC);
    Setting_Disp d(entry);
    d.Ten_key_Click(5);
    d.Ten_key_Click(6);
    check(d, QStringLiteral("Setting_Disp"));
}

TEST_P(DialogShots, TimeOfDay)
{
    // The entry refuses the time items 6 and 7 while item 5 is 0.
    model->Param(EU, 0, 5) = 1; // auto-start
    entry.Cmd_VKD_Click(6, EU);
    Setting2_Disp d(entry, EU);
    d.Ten_key_Click(8);
    check(d, QStringLiteral("Setting2_Disp"));
}

TEST_P(DialogShots, EveryControllerOptionFrame)
{
    // Frames and captions depend on the family as well as the item, so each pair gets its own
    // dialog. Families 2 and 4 have no frame for item 111; there only the dialog's own controls
    // are measured.
    for (int family : {0, 2, 4}) {
        model->ModelType(EU) = static_cast<int16_t>(family);
        for (int item : {18, 26, 31, 35, 50, 55, 56, 64, 66, 68, 69, 80, 81, 111}) {
            edit(EU, EC, item);
            Select_Disp d(entry);
            check(d, QStringLiteral("Select_Disp_f%1_item%2").arg(family).arg(item));
        }
    }
}

TEST_P(DialogShots, EveryUnitOptionFrame)
{
    // Items 6 and 7 are left out because they are times of day and belong to Setting2_Disp.
    // Channel 0 stands for the unit as a whole.
    for (int item : {1, 2, 3, 4, 5, 8, 9, 10, 11}) {
        edit(EU, 0, item);
        Select2_Disp d(entry, EU);
        check(d, QStringLiteral("Select2_Disp_item%1").arg(item));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogShots,
                         ::testing::Values(ShotCase{"English", Language::English}, ShotCase{"Japanese", Language::Japanese}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace korvel
