#include "entry/ui/EntryWiring.h"

#include "display/ui/OneChannelPage.h"
#include "display/ui/SettingPage.h"
#include "display/ui/UnitSettingPage.h"
#include "entry/SettingEntry.h"

#include <QCheckBox>
#include <QComboBox>

namespace korvel {

void ConnectSettingEntry(SettingEntry& entry, OneChannelPage& one, SettingPage& set, UnitSettingPage& unit)
{
    SettingEntry* e = &entry;
    OneChannelPage* p1 = &one;
    SettingPage* p2 = &set;
    UnitSettingPage* p3 = &unit;

    // One-channel page: unit and channel of its two lists (channel 0, no
    // selection, is refused by the handlers).
    const auto unit1 = [p1] { return p1->Cmb_VKDNo->currentIndex(); };
    const auto channel1 = [p1] { return p1->Cmb_CHName->currentIndex() + 1; };
    QObject::connect(p1, &OneChannelPage::Cmd_1ch_sv_Click, p1,
                     [=] { e->Cmd_1ch_sv_Click(unit1(), channel1()); });
    QObject::connect(p1, &OneChannelPage::Cmd_AT_Click, p1, [=] { e->Cmd_AT_Click(unit1(), channel1()); });
    QObject::connect(p1, &OneChannelPage::Cmd_Alm_Click, p1,
                     [=](int index) { e->Cmd_Alm_Click(index, unit1(), channel1()); });
    QObject::connect(p1, &OneChannelPage::tb3_OUTOFF_Click, p1,
                     [=] { e->tb3_OUTOFF_Click(unit1(), channel1()); });

    // Setting page: the row is the channel; the unit and item of its lists.
    const auto unit2 = [p2] { return p2->Cmb_ChNo1->currentIndex(); };
    QObject::connect(p2->Check1, &QCheckBox::clicked, p2,
                     [=] { p2->Check1->setChecked(e->Check1_Click()); });
    QObject::connect(p2, &SettingPage::Cmd_change_Click, p2, [=](int ch) { e->Cmd_change_Click(ch, unit2()); });
    QObject::connect(p2, &SettingPage::Cmd_change2_Click, p2,
                     [=](int ch) { e->Cmd_change2_Click(ch, unit2()); });
    QObject::connect(p2, &SettingPage::Command_OUT_Click, p2,
                     [=](int ch) { e->Command_OUT_Click(ch, unit2(), p2->Select_Command->currentIndex() + 1); });

    // Unit setting page: the unit its own list shows.
    QObject::connect(p3, &UnitSettingPage::Cmd_VKD_Click, p3,
                     [=](int index) { e->Cmd_VKD_Click(index, p3->Cmb_ChNo2->currentIndex()); });
}

} // namespace korvel
