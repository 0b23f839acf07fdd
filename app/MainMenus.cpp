/*
 * Creates the menus and their entries once, with object names but mostly without text, and hangs
 * them into the window's menu bar. setCaptions fills in the texts later and may be called again.
 * The time-out entries are the exception: their captions are fixed here, and an exclusive group
 * keeps one tick among them. No entry does anything itself until someone connects to it.
 */
#include "app/MainMenus.h"

#include "core/Services.h"
#include "core/ui/ControlName.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QMenuBar>

namespace korvel {

namespace {

// The position is the index that timeoutMenuItem takes and that the click handler receives. The
// steps are not even: index 9 is 1000 msec, 10 is 1500 and 13 is 4000. The number of texts must
// match TimeoutMenuItems, since a missing one would leave a null pointer.
constexpr std::array<const char*, TimeoutMenuItems> TimeoutCaptions = {
    "100 msec(&Q)", "200 msec(&W)", "300 msec(&E)", "400 msec(&R)",  "500 msec(&T)",
    "600 msec(&Y)", "700 msec(&U)", "800 msec(&I)", "900 msec(&O)",  "1000 msec(&P)",
    "1500 msec(&A)", "2000 msec(&S)", "3000 msec(&D)", "4000 msec(&F)"};

// The menu owns the action. The text stays empty until setCaptions.
QAction* namedAction(QMenu* menu, const char* name)
{
    QAction* action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QMenu* namedMenu(QWidget* parent, const char* name)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(name));
    // The entry that opens the menu gets the same name, so both the QMenu and its QAction can be
    // found by it.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

} // namespace

MainMenus::MainMenus(QMainWindow& window)
{
    QWidget* parent = &window;
    QMenuBar* bar = window.menuBar();
    mnuFile_ = namedMenu(parent, "mnuFile");
    mnuFilePrint_ = namedAction(mnuFile_, "mnuFilePrint");
    mnuFile_->addSeparator();
    mnuEnd_ = namedAction(mnuFile_, "mnuEnd");

    mnuSetting_ = namedMenu(parent, "mnuSetting");
    mnuCHname_ = namedAction(mnuSetting_, "mnuCHname");
    mnuColor_ = namedAction(mnuSetting_, "mnuColor");
    mnuClear_ = namedAction(mnuSetting_, "mnuClear");
    mnuTime_ = namedMenu(parent, "mnuTime");
    mnuSetting_->addMenu(mnuTime_);
    // The group belongs to the window, like the menus. No entry is ticked yet; that waits for
    // checkTimeoutMenuItem or a click.
    auto* group = new QActionGroup(parent);
    group->setExclusive(true);
    for (int i = 0; i < TimeoutMenuItems; ++i) {
        QAction* item = mnuTime_->addAction(QString::fromLatin1(TimeoutCaptions[std::size_t(i)]));
        item->setObjectName(arrayName("mnuTime1", i));
        item->setCheckable(true);
        group->addAction(item);
        mnuTime1_[std::size_t(i)] = item;
    }

    mnuUser_ = namedMenu(parent, "mnuUser");
    mnuSave_ = namedMenu(parent, "mnuSave");
    mnuUser_->addMenu(mnuSave_);
    mnuSave_CH_ = namedAction(mnuSave_, "mnuSave_CH");
    mnuSave_ALL_ = namedAction(mnuSave_, "mnuSave_ALL");
    mnuUser_->addSeparator();
    numhyst_ = namedAction(mnuUser_, "numhyst");

    numhelp_ = namedMenu(parent, "numhelp");
    numhelp2_ = namedAction(numhelp_, "numhelp2");
    numhelp_->addSeparator();
    numabout_ = namedAction(numhelp_, "numabout");

    // Only the four top menus go into the bar, from left to right in this order. mnuTime_ and
    // mnuSave_ already hang under their parent menus.
    for (QMenu* menu : {mnuFile_, mnuSetting_, mnuUser_, numhelp_})
        bar->addMenu(menu);
}

void MainMenus::setCaptions(const Strings& strings)
{
    mnuFile_->setTitle(strings.text(3_sid));
    mnuFilePrint_->setText(strings.text(34_sid));
    mnuEnd_->setText(strings.text(4_sid));
    mnuSetting_->setTitle(strings.text(5_sid));
    mnuCHname_->setText(strings.text(6_sid));
    mnuColor_->setText(strings.text(47_sid));
    mnuClear_->setText(strings.text(36_sid));
    mnuTime_->setTitle(strings.text(48_sid));
    mnuUser_->setTitle(strings.text(7_sid));
    mnuSave_->setTitle(strings.text(8_sid));
    mnuSave_CH_->setText(strings.text(9_sid));
    mnuSave_ALL_->setText(strings.text(10_sid));
    numhyst_->setText(strings.text(15_sid));
    numhelp_->setTitle(strings.text(11_sid));
    numhelp2_->setText(strings.text(12_sid));
    numabout_->setText(strings.text(13_sid));
}

QAction* MainMenus::timeoutMenuItem(int index) const
{
    return index >= 0 && index < TimeoutMenuItems ? mnuTime1_[std::size_t(index)] : nullptr;
}

void MainMenus::checkTimeoutMenuItem(int index)
{
    // setChecked does not emit triggered, so ticking an entry from code does not run its click
    // handler. An index out of range gives null and changes nothing.
    if (QAction* item = timeoutMenuItem(index))
        item->setChecked(true);
}

} // namespace korvel
