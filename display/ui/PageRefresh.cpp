/*
 * Redraws the visible tab page from the data model, one guarded step at a time. Each arm starts
 * with sync, which settles the unit, rebuilds what hangs on it and moves the other pages' unit
 * lists along; only then does the body read its own list and fill the widgets. The main page also
 * remembers what it drew, so unchanged lamps and texts are left alone. The setting page's rows
 * depend on model_.SelItem, which Select_Command_Click sets from the item list, so that handler
 * must run whenever the list is refilled.
 */
#include "display/ui/PageRefresh.h"

#include "core/DataModel.h"
#include "core/setup/ItemValidity.h"
#include "core/Services.h"
#include "core/text/ValueFormat.h"
#include "core/ui/ColorValue.h"
#include "display/ButtonCaption.h"
#include "display/DisplayColours.h"
#include "display/DisplayState.h"
#include "display/Indicators.h"
#include "display/OneChannelRules.h"
#include "display/SettingRow.h"
#include "display/ui/Lamp.h"
#include "display/ui/MainDisplayPage.h"
#include "display/ui/OneChannelPage.h"
#include "display/ui/SettingPage.h"
#include "display/ui/UnitSettingPage.h"
#include "display/ui/WidgetSet.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <exception>

namespace korvel {

namespace {

const QString ScaleOut = QStringLiteral("- - - -");
constexpr int MaxModelNameShown = 7;
// The item list runs from 1 to 127 and leaves item 0 out, so list position p - 1 stands for item
// p.
constexpr int LastListedItem = 127;

// One step of the refresh: an error abandons the step, not the refresh.
template <class Step>
bool step(Step&& body)
{
    // Only exceptions derived from std::exception stop here; others pass through. Whatever the
    // body did before it threw stays done, so the order inside a step matters. The result tells
    // armMain whether its record of the lamps can be kept.
    try {
        body();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool scaleOut(int16_t status)
{
    // Either bit is enough: 0x0201 & 0x0300 leaves 0x0200, so true, while 0x0003 leaves 0.
    return (uint16_t(status) & 0x0300u) != 0; // bit 8 overscale, bit 9 underscale
}

// The PV of a page: nothing before the first PV, then "- - - -" out of scale.
QString pvText(const DataModel& m, const Strings& s, int u, int ch)
{
    const bool received = m.PvReceived(u, ch) != 0;
    // The scale bits count only once a PV has been received; until then the text is left to
    // FormatPvValue, whatever the status says.
    return received && scaleOut(m.Status85(u, ch)) ? ScaleOut : FormatPvValue(m, s, u, ch);
}

// An option flag is on when its text is "1" (asked for every channel at
// every step: no general string comparison).
bool flagOn(const DataModel& m, int u, int ch, int k)
{
    const QString& flag = m.OptionFlag(u, ch, k);
    // The size is tested first because front() must not be called on an empty string. A longer
    // text such as "01" counts as off.
    return flag.size() == 1 && flag.front() == u'1';
}

// Packs the option flags into one word, flag k in bit k: flags 5 and 7 alone give 0x00A0. The word
// has room for 16 flags, so OptionFlagCount must not go beyond that.
uint16_t flagsOne(const DataModel& m, int u, int ch)
{
    uint16_t flags = 0;
    for (int k = 0; k < OptionFlagCount; ++k)
        if (flagOn(m, u, ch, k))
            flags |= uint16_t(1u << k);
    return flags;
}

// Read from the model at each refresh, so that a changed alarm colour makes the main page's lamp
// record differ and the lamps are redrawn.
AlarmColours alarmColours(const DataModel& m)
{
    return {{m.AlarmColor1, m.AlarmColor2, m.AlarmColor3, m.AlarmColor4}};
}

void apply(QWidget* w, const IndicatorLook& look)
{
    // Visibility and colour are independent: Keep leaves the widget shown or hidden as it was, and
    // the background changes only when the look asks for it.
    if (look.visibility != Visibility::Keep)
        setShown(w, look.visibility == Visibility::Show);
    if (look.setColour)
        setBackground(w, colorFromValue(look.colour));
}

// A label's text, compared with what it was last given rather than with the
// label itself.
void show(std::optional<QString>& shown, QLabel* label, const QString& text)
{
    // An empty optional differs from an empty text, so the first call writes the label even when
    // the text is blank.
    if (shown == text)
        return;
    setCaption(label, text);
    // Recorded after the label is written: if setCaption throws, the old record stays and the next
    // refresh tries again.
    shown = text;
}

void setListPosition(QComboBox* list, int position)
{
    // A position past the end is ignored and the list keeps its selection; an equal one is not set
    // again.
    if (list->currentIndex() != position && position < list->count())
        list->setCurrentIndex(position);
}

} // namespace

// The model, strings and state are held by reference and the pages by plain pointers, so all of
// them must outlive this object. It owns only the pen feed.
PageRefresh::PageRefresh(DataModel& model, const Strings& strings, DisplayState& state,
                         DisplayPages pages, std::function<void()> penFeed)
    : model_(model), strings_(strings), state_(state), pages_(pages), penFeed_(std::move(penFeed))
{
}

void PageRefresh::SelectDispItem()
{
    // A step of its own, so that a failure over the menu entry does not keep the page from being
    // drawn.
    step([&] { prologue(); });
    switch (pages_.SSTab1->currentIndex()) {
    case 0: step([&] { armMain(); }); break;
    case 1: step([&] { armOneChannel(); }); break;
    case 2: step([&] { armSetting(); }); break;
    case 3: step([&] { armUnit(); }); break;
    default: break; // logging and chart pages have no arm
    }
    // An empty function is skipped. The feed does not depend on the page arm: it runs on pages
    // without one, and after an arm that returned early.
    if (penFeed_)
        step([&] { penFeed_(); });
}

void PageRefresh::prologue()
{
    // The unit comes from the one-channel page's list even while another page is visible; sync
    // keeps that list in line with the others.
    const int v = pages_.oneChannel->Cmb_VKDNo->currentIndex();
    const bool clear = model_.ModelType(v) == 2;
    if (pages_.mnuClear->isEnabled() != clear)
        pages_.mnuClear->setEnabled(clear);
}

QComboBox* PageRefresh::unitList(SyncPage page) const
{
    switch (page) {
    case SyncPage::Main: return pages_.main->Cmb_ChNo;
    case SyncPage::OneChannel: return pages_.oneChannel->Cmb_VKDNo;
    case SyncPage::Setting: return pages_.setting->Cmb_ChNo1;
    case SyncPage::Unit: break;
    }
    // The Unit case leaves the switch to arrive here, so that every path returns a list.
    return pages_.unit->Cmb_ChNo2;
}

// Brings a page and the three other unit lists to one unit. The arms call it before reading their
// list's index and draw nothing when it returns false. A failed rebuild or type name does not
// change the result, so the page body still runs.
bool PageRefresh::sync(SyncPage page, QComboBox* list)
{
    const SyncResult r = syncUnit(page, list->currentIndex(), state_, model_);
    if (!r.run)
        return false;
    // Done before the other lists are moved, and as its own step, so that they follow even when
    // the rebuild fails.
    if (r.rebuild)
        step([&] { rebuild(page, r.unit); });
    // The other lists follow, in the order of each page.
    static constexpr SyncPage Others[4][3] = {
        {SyncPage::OneChannel, SyncPage::Setting, SyncPage::Unit},
        {SyncPage::Main, SyncPage::Setting, SyncPage::Unit},
        {SyncPage::Main, SyncPage::Unit, SyncPage::OneChannel},
        {SyncPage::Main, SyncPage::OneChannel, SyncPage::Setting},
    };
    // The row is picked by the enumerator's value, so the table relies on the order Main,
    // OneChannel, Setting, Unit, counted from 0. A reordered SyncPage would move the wrong lists.
    for (SyncPage other : Others[int(page)])
        setListPosition(unitList(other), r.unit);
    step([&] {
        const QString name = model_.ModelName(r.unit).left(MaxModelNameShown);
        QLabel* label = page == SyncPage::Main         ? pages_.main->Lbl_TypeName
                        : page == SyncPage::OneChannel ? pages_.oneChannel->Lbl_TypeName1
                        : page == SyncPage::Setting    ? pages_.setting->Lbl_TypeName2
                                                       : pages_.unit->Lbl_TypeName3;
        setCaption(label, name);
    });
    return true;
}

// Refills what depends on the unit on one page only. The other pages are not touched here, as each
// asks for its own rebuild through its own sync.
void PageRefresh::rebuild(SyncPage page, int u)
{
    // The model holds the channel count less one: a stored 3 gives n = 4. The loops below also
    // stop at ChannelCount, the last row the page arrays have.
    const int n = model_.ChCountM1(u) + 1;
    switch (page) {
    case SyncPage::Main:
        for (int i = 1; i <= n && i <= ChannelCount; ++i)
            setCaption(pages_.main->Frame_All[std::size_t(i)], model_.ChannelName(u, i));
        break;
    case SyncPage::OneChannel: {
        QComboBox* names = pages_.oneChannel->Cmb_CHName;
        // Clearing drops the selection too, so a position has to be chosen again after the fill.
        // Position 0 is channel 1, hence n - 1 as the last position handed over.
        names->clear();
        for (int i = 1; i <= n && i <= ChannelCount; ++i)
            names->addItem(model_.ChannelName(u, i));
        names->setCurrentIndex(channelAfterRebuild(state_, n - 1));
        break;
    }
    case SyncPage::Setting: {
        captionSettingRows(u, n);
        QComboBox* items = pages_.setting->Select_Command;
        items->clear();
        for (int p = 1; p <= LastListedItem; ++p)
            items->addItem(model_.ItemName(u, p));
        // Setting the item list's position runs its click handler.
        items->setCurrentIndex(state_.SelItemSaved - 1);
        // Called directly so that the selected item, the frame caption and the panel agree with
        // the restored position. A saved item 5 gives position 4, which the handler turns back
        // into 5.
        Select_Command_Click();
        break;
    }
    case SyncPage::Unit:
        // Nothing to rebuild: armUnit writes all its values at every refresh.
        break;
    }
}

void PageRefresh::captionSettingNames()
{
    const int u = pages_.setting->Cmb_ChNo1->currentIndex();
    // An empty selection gives -1 and is passed over; MaxUnitIndex itself is still a valid unit.
    // All rows are captioned, hidden ones included.
    if (u >= 0 && u <= model_.MaxUnitIndex)
        captionSettingRows(u, ChannelCount);
}

void PageRefresh::captionSettingRows(int u, int channels)
{
    // Rows are numbered from 1 like the channels; element 0 of the label array is not used here.
    for (int i = 1; i <= channels && i <= ChannelCount; ++i)
        setCaption(pages_.setting->label_setdata[std::size_t(i)], model_.ChannelName(u, i));
}

void PageRefresh::armMain()
{
    if (!sync(SyncPage::Main, pages_.main->Cmb_ChNo))
        return;
    const int u = pages_.main->Cmb_ChNo->currentIndex();
    MainDisplayPage& page = *pages_.main;
    const AlarmColours colours = alarmColours(model_);
    for (int ch = 1; ch <= ChannelCount; ++ch) {
        const auto c = std::size_t(ch);
        // Starts as true, so a channel whose enabled state cannot be read is still drawn rather
        // than dropped.
        bool enabled = true;
        step([&] {
            enabled = model_.ChEnabled(u, ch) != 0;
            if (!enabled)
                setShown(page.Frame_All[c], false);
        });
        if (!enabled)
            continue;
        step([&] { setShown(page.Lbl_Error[c], model_.ChCommError(u, ch) != 0); });
        // Shown at each pass, because an earlier refresh may have hidden the frame while the
        // channel was disabled.
        setShown(page.Frame_All[c], true);
        // Everything the lamps depend on is gathered first and compared as a whole with the last
        // drawing. The captions belong to it, since the look of a lamp is worked out from its text
        // as well.
        LampsDrawn now;
        const bool known = step([&] {
            now.facts = {flagsOne(model_, u, ch), uint16_t(model_.Status85(u, ch)), model_.Param(u, ch, 3)};
            now.colours = colours;
            for (int k = IndicatorFirst; k <= IndicatorLast; ++k)
                now.captions[std::size_t(k)] = model_.ItemLabel(u, k);
            now.unit = u;
        });
        // Facts that could not be gathered completely count as changed.
        if (!known || now != mainLamps_[c]) {
            // The captions must be written before the lamps are lit: mainPageIndicator below is
            // given lamp->text(), and would otherwise judge by the previous unit's caption.
            const bool captioned = step([&] {
                for (int k = IndicatorFirst; k <= IndicatorLast; ++k)
                    setCaption(page.Lbl_B[std::size_t(k)][c], model_.ItemLabel(u, k));
            });
            const bool lit = step([&] {
                const IndicatorFacts facts{flagsOne(model_, u, ch), uint16_t(model_.Status85(u, ch)),
                                           model_.Param(u, ch, 3)};
                for (int k = IndicatorFirst; k <= IndicatorLast; ++k) {
                    QLabel* lamp = page.Lbl_B[std::size_t(k)][c];
                    apply(lamp, mainPageIndicator(k, lamp->text(), facts, colours));
                }
            });
            // Kept only when all three steps succeeded. Otherwise the default record goes in,
            // whose unit -1 matches no drawn unit, so the next refresh draws the lamps again.
            mainLamps_[c] = known && captioned && lit ? now : LampsDrawn{};
        }
        TextsShown& shown = mainTexts_[c];
        step([&] {
            show(shown.unit, page.Label_Unit[c], strings_.text(temperatureUnitId(model_.Param(u, ch, 68))));
        });
        // Under the error mark the PV reads nothing, to the eye and to a
        // screen reader alike: the poll zeroes a silent channel's PV.
        step([&] {
            show(shown.pv, page.DispPv[c],
                 model_.ChCommError(u, ch) != 0 ? QString() : pvText(model_, strings_, u, ch));
        });
        step([&] { show(shown.sv, page.DispSv[c], FormatChannelValue(model_, strings_, u, ch, 1)); });
    }
}

void PageRefresh::armOneChannel()
{
    OneChannelPage& page = *pages_.oneChannel;
    if (!sync(SyncPage::OneChannel, page.Cmb_VKDNo))
        return;
    const int u = page.Cmb_VKDNo->currentIndex();
    // Position 0 is channel 1, and an empty selection, -1, becomes 0 and is turned away below.
    const int ch = page.Cmb_CHName->currentIndex() + 1;
    if (ch < 1 || ch > ChannelCount)
        return; // no channel chosen: nothing per channel to show
    // First item of the tab: tab 5 starts at 5 * 22 = 110. With no tab selected this is -22, which
    // ends the function before the item rows.
    const int pageBase = page.TabStrip1->currentIndex() * ItemRowsPerPage;
    // These helpers read the model when called, not here, so a failing read costs only the step
    // that uses it.
    const auto value = [&](int item) { return FormatChannelValue(model_, strings_, u, ch, item); };
    const auto status = [&] { return uint16_t(model_.Status85(u, ch)); };
    const auto flag = [&](int k) { return flagOn(model_, u, ch, k); };

    bool silent = false;
    step([&] { silent = model_.ChCommError(u, ch) != 0; });
    // A channel that did not answer at start: nothing that its settings would
    // say, which the unit never sent.
    bool answered = false;
    // Only -1 counts as answered. The main page hides a channel just for 0, so a channel with
    // another value is still shown there but gets blank texts from said() here.
    step([&] { answered = model_.ChEnabled(u, ch) == -1; });
    const auto said = [&](int id) { return answered ? strings_.text(id) : QString(); };
    step([&] { setShown(page.Text_notConnect, silent); });
    step([&] { setCaption(page.Label_CF[0], said(temperatureUnitId(model_.Param(u, ch, 68)))); });
    step([&] { setCaption(page.Lbl_Sensor, value(68)); });
    // A silent channel's PV is zeroed by the poll and its outputs are as old
    // as its error: no reading to show beside the error.
    step([&] { setCaption(page.Text_PV, silent ? QString() : pvText(model_, strings_, u, ch)); });
    // The PV and SV labels must be filled before the next step, which reads their texts back in
    // demo mode.
    step([&] { setCaption(page.Text_SV, value(1)); });
    step([&] {
        bool on = false;
        if (model_.DemoMode == 0) {
            setCaption(page.Text_MV[0], silent ? QString() : value(129));
            // Status bit 0 lights the lamp of output 1; bit 1 does the same for output 2 further
            // down.
            on = status() & 0x0001u;
        } else {
            // In demo mode the output is worked out from the two texts now on the page, and is
            // shown as fully on or fully off.
            on = demoOutputOn(page.Text_SV->text(), page.Text_PV->text());
            setCaption(page.Text_MV[0], on ? QStringLiteral("100.0") : QStringLiteral("0.0"));
        }
        setBackground(page.Lamp_CONT[0], colorFromValue(on ? LampGreen : White));
    });
    step([&] {
        // Flag 5 governs the whole second output: caption, lamp, value and percent sign appear or
        // vanish together. While hidden, the value and lamp are not updated.
        const bool fitted = flag(5);
        for (QWidget* w : {static_cast<QWidget*>(page.Label_mvb), static_cast<QWidget*>(page.Lamp_CONT[1]),
                           static_cast<QWidget*>(page.Text_MV[1]), static_cast<QWidget*>(page.Label18[1])})
            setShown(w, fitted);
        if (fitted) {
            setCaption(page.Text_MV[1], silent ? QString() : value(130));
            setBackground(page.Lamp_CONT[1], colorFromValue(status() & 0x0002u ? LampGreen : White));
        }
    });
    step([&] {
        // Gathered once, so that all the indicators of this pass are judged by the same status.
        const IndicatorFacts facts{flagsOne(model_, u, ch), status(), model_.Param(u, ch, 3)};
        const AlarmColours colours = alarmColours(model_);
        for (int k = IndicatorFirst; k <= IndicatorLast; ++k)
            apply(page.Lbl_Bit[std::size_t(k)], oneChannelIndicator(k, facts, colours));
    });
    for (int n = 0; n < 2; ++n) {
        step([&] {
            const auto i = std::size_t(n);
            const bool heaterFitted = flag(n == 0 ? 6 : 7);
            // Input 0 needs flag 6 and item 134 or 136, input 1 needs flag 7 and item 135 or 137.
            // One valid item of the pair is enough.
            const bool shown = heaterFitted && (IsItemValid(model_, u, 134 + n) ||
                                                IsItemValid(model_, u, 136 + n));
            for (QWidget* w : {static_cast<QWidget*>(page.Lbl_CT[i]), static_cast<QWidget*>(page.Lbl_CTVal[i]),
                               static_cast<QWidget*>(page.Label4[i])})
                setShown(w, shown);
            if (shown)
                setCaption(page.Lbl_CTVal[i], value(ctValueItem(model_.ModelName(u), n)));
        });
    }
    step([&] {
        // Both buttons go together: either item being valid shows the two of them.
        const bool reset = IsItemValid(model_, u, 13) || IsItemValid(model_, u, 14);
        setShown(page.Cmd_Alm[0], reset);
        setShown(page.Cmd_Alm[1], reset);
    });
    step([&] {
        setCaption(page.Label_HEATCOOL, said(model_.Param(u, ch, 69) == 0 ? 315_sid : 316_sid));
    });
    step([&] {
        setShown(page.Label_OUTOFF, true);
        setShown(page.tb3_OUTOFF, true);
        // The state depends on the unit's model type as well as on item 55, so the item's value
        // alone does not tell on from off.
        const bool on = controlOutputOn(model_.ModelType(u), model_.Param(u, ch, 55));
        setCaption(page.Label_OUTOFF, said(on ? 318_sid : 317_sid));
    });
    if (pageBase < 0)
        return;
    for (int i = 0; i < ItemRowsPerPage; ++i) {
        step([&] {
            const int p = pageBase + i;
            const auto r = std::size_t(i);
            // On tab 5, rows 0 to 17 hold items 110 to 127, and rows 18 to 21 would be 128 to 131,
            // so they are hidden. Visibility is set first, so that a failing text lookup cannot
            // leave such a row showing.
            setShown(page.Lbl_Cmd[r], p < 128);
            setShown(page.Lbl_CmdVal[r], p < 128);
            setCaption(page.Lbl_Cmd[r], model_.ItemName(u, p));
            setCaption(page.Lbl_CmdVal[r], oneChannelItemText(model_, strings_, u, ch, p));
        });
    }
}

void PageRefresh::armSetting()
{
    SettingPage& page = *pages_.setting;
    if (!sync(SyncPage::Setting, page.Cmb_ChNo1))
        return;
    const int u = page.Cmb_ChNo1->currentIndex();
    int n = 0;
    // If the count cannot be read, n stays 0 and every row is hidden.
    step([&] { n = std::min(model_.ChCountM1(u) + 1, ChannelCount); });
    for (int ch = 1; ch <= n; ++ch)
        step([&] { settingRow(u, ch); });
    for (int ch = n + 1; ch <= ChannelCount; ++ch)
        hideSettingRow(ch);
}

void PageRefresh::settingRow(int u, int ch)
{
    SettingPage& page = *pages_.setting;
    const auto i = std::size_t(ch);
    // Undoes hideSettingRow for a channel that is back in range. The command button and its lamp
    // are left out, because only the command states below decide on them.
    for (QWidget* w : {static_cast<QWidget*>(page.label_setdata[i]), static_cast<QWidget*>(page.Select_comand[i]),
                       static_cast<QWidget*>(page.Cmd_change2[i]), static_cast<QWidget*>(page.Setdata_Para[i]),
                       static_cast<QWidget*>(page.Cmd_change[i]), static_cast<QWidget*>(page.settin_inf[i])})
        setShown(w, true);

    const int item = model_.SelItem;
    const SettingRowFacts facts = settingRowFacts(model_, u, ch, item);
    const RowDecision d = decideSettingRow(facts);
    const int panel = panelOfState(d.state);
    // The panels are shared by all rows, so the last row drawn settles which one is visible.
    for (int p = 0; p < SettingPanels; ++p)
        setShown(page.Frame_sub1[std::size_t(p)], p == panel);

    // A channel that did not answer at start is never written: its row shows
    // no value, which its unit never sent, and nothing can be changed there.
    const bool answered = model_.ChEnabled(u, ch) == -1;
    const auto value = [&] { return FormatChannelValue(model_, strings_, u, ch, item); };
    // Each state also blanks or disables what an earlier state may have left in the row, so a new
    // state has to do the same for the widgets it does not use.
    switch (d.state) {
    case RowState::Value:
        setCaption(page.Setdata_Para[i], value());
        setCaption(page.settin_inf[i], QString());
        setEnabledFlag(page.Cmd_change[i], answered);
        break;
    case RowState::Unsettable:
        setCaption(page.Setdata_Para[i], QString());
        setCaption(page.settin_inf[i], strings_.text(d.reason));
        setEnabledFlag(page.Cmd_change[i], false);
        break;
    case RowState::Closed:
        // Both change buttons are disabled, the one beside a value and the one beside a selection.
        setEnabledFlag(page.Cmd_change[i], false);
        setEnabledFlag(page.Cmd_change2[i], false);
        setCaption(page.Setdata_Para[i], QString());
        setCaption(page.settin_inf[i], strings_.text(221_sid));
        break;
    case RowState::Selection:
        setCaption(page.Select_comand[i], value());
        setEnabledFlag(page.Cmd_change2[i], answered);
        break;
    case RowState::SelectionUnsettable:
        setCaption(page.Select_comand[i], strings_.text(d.reason));
        setEnabledFlag(page.Cmd_change2[i], false);
        break;
    case RowState::Command: {
        setCaption(page.Select_comand[i], QString());
        setCaption(page.Setdata_Para[i], QString());
        setShown(page.Shape_OUT[i], true);
        setShown(page.Command_OUT[i], true);
        const CommandLook look = commandLook(facts);
        setCaption(page.Command_OUT[i], ButtonCaption(strings_.text(look.caption)));
        setEnabledFlag(page.Command_OUT[i], answered);
        page.Shape_OUT[i]->setColour(colorFromValue(look.lamp));
        break;
    }
    case RowState::NoCommand:
        setCaption(page.Select_comand[i], QString());
        setCaption(page.Setdata_Para[i], QString());
        setShown(page.Shape_OUT[i], false);
        setShown(page.Command_OUT[i], false);
        break;
    }
}

// Unlike the showing list in settingRow, this one includes the command button and its lamp, which
// come back only when the row is drawn in the Command state.
void PageRefresh::hideSettingRow(int ch)
{
    SettingPage& page = *pages_.setting;
    const auto i = std::size_t(ch);
    for (QWidget* w : {static_cast<QWidget*>(page.label_setdata[i]), static_cast<QWidget*>(page.Select_comand[i]),
                       static_cast<QWidget*>(page.Cmd_change2[i]), static_cast<QWidget*>(page.Shape_OUT[i]),
                       static_cast<QWidget*>(page.Command_OUT[i]), static_cast<QWidget*>(page.Setdata_Para[i]),
                       static_cast<QWidget*>(page.Cmd_change[i]), static_cast<QWidget*>(page.settin_inf[i])})
        setShown(w, false);
}

void PageRefresh::armUnit()
{
    UnitSettingPage& page = *pages_.unit;
    if (!sync(SyncPage::Unit, page.Cmb_ChNo2))
        return;
    const int u = page.Cmb_ChNo2->currentIndex();
    // Channel 0 addresses the unit's own parameters. Each row is its own step, so one that fails
    // keeps its old text and the others still change.
    const auto row = [&](int n) {
        step([&] { setCaption(page.Lbl_VKDVal[std::size_t(n)], FormatUnitParam(model_, strings_, u, 0, n)); });
    };
    for (int n = 1; n <= 5; ++n)
        row(n);
    step([&] {
        // Parameters 6 and 7 apply only while parameter 5 is 1; otherwise their buttons are
        // disabled and their values blank.
        const bool autoStart = model_.Param(u, 0, 5) == 1;
        for (int n : {6, 7}) {
            setEnabledFlag(page.Cmd_VKD[std::size_t(n)], autoStart);
            setCaption(page.Lbl_VKDVal[std::size_t(n)],
                       autoStart ? FormatUnitParam(model_, strings_, u, 0, n) : QString());
        }
    });
    for (int n = 8; n <= 11; ++n)
        row(n);
    // The exception to row n showing parameter n: row 0 shows parameter 128.
    step([&] { setCaption(page.Lbl_VKDVal[0], FormatUnitParam(model_, strings_, u, 0, 128)); });
}

void PageRefresh::SSTab1_Click()
{
    // Run on every page change, so that the item and its panel match the list before the setting
    // page is next drawn.
    Select_Command_Click();
    // Stored as the list position, counted from 0, not as the channel number.
    state_.SelChIdx = int16_t(pages_.oneChannel->Cmb_CHName->currentIndex());
    if (pages_.SSTab1->currentIndex() != 4)
        model_.DispRefresh = -1;
}

void PageRefresh::Select_Command_Click()
{
    SettingPage& page = *pages_.setting;
    // Items count from 1 and positions from 0; an empty selection gives item 0.
    model_.SelItem = int16_t(page.Select_Command->currentIndex() + 1);
    step([&] { setCaption(page.Frame_main, model_.ItemName(page.Cmb_ChNo1->currentIndex(), model_.SelItem)); });
    // rebuild restores the list position from this copy after refilling the list.
    state_.SelItemSaved = model_.SelItem;
    const int panel = panelOfItem(model_.SelItem);
    for (int p = 0; p < SettingPanels; ++p)
        setShown(page.Frame_sub1[std::size_t(p)], false);
    // The panel number is used as an index without a check, so panelOfItem must return 0 to
    // SettingPanels - 1 for every item, item 0 included.
    setShown(page.Frame_sub1[std::size_t(panel)], true);
}

} // namespace korvel
