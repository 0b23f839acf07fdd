// SelectDispItem, the refresh of the visible page of SSTab1 after every poll
// step, with the two handlers whose choices it reads: SSTab1_Click (page
// change) and Select_Command_Click (the setting page's item). Each refresh
// runs the prologue (mnuClear follows the family of the one-channel page's
// unit), the arm of the visible page (pages 0 to 3: the unit sync, then the
// page body) and the chart pen feed. A step that fails is passed over and
// the refresh goes on with the next; nothing is shown.
#pragma once

#include "core/DataModel.h"
#include "display/Indicators.h"
#include "display/UnitSync.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QTabWidget;

namespace korvel {

struct DataModel;
struct DisplayState;
class Strings;
class MainDisplayPage;
class OneChannelPage;
class SettingPage;
class UnitSettingPage;

struct DisplayPages {
    QTabWidget* SSTab1;
    MainDisplayPage* main;
    OneChannelPage* oneChannel;
    SettingPage* setting;
    UnitSettingPage* unit;
    QAction* mnuClear;
};

class PageRefresh {
public:
    // `penFeed` hands the chart its pens; it runs at the end of every refresh.
    PageRefresh(DataModel& model, const Strings& strings, DisplayState& state, DisplayPages pages,
                std::function<void()> penFeed);

    void SelectDispItem();
    void SSTab1_Click();
    void Select_Command_Click();
    // The setting page's channel names, of the unit its own list shows. Run
    // when the names are read again: the page itself recaptions its rows only
    // when its unit changes.
    void captionSettingNames();

private:
    // What a channel's lamps on the main page were last drawn from. The same
    // facts draw the same lamps, so at a step that changed none of them the
    // sixteen channels' lamps are not touched.
    struct LampsDrawn {
        int unit = -1; // -1: not drawn, or a step of the drawing failed
        IndicatorFacts facts;
        AlarmColours colours;
        std::array<QString, IndicatorLast + 1> captions;

        bool operator==(const LampsDrawn&) const = default;
    };

    // The texts the main page's boxes of a channel show, as this refresh set
    // them (nothing else writes them): compared with these, an unchanged
    // value does not touch its box.
    struct TextsShown {
        std::optional<QString> unit, pv, sv;
    };

    void prologue();
    void armMain();
    void armOneChannel();
    void armSetting();
    void armUnit();
    // The unit sync of a page; false when the page's unit list has no selection.
    bool sync(SyncPage page, QComboBox* list);
    void rebuild(SyncPage page, int unit);
    void captionSettingRows(int unit, int channels);
    void settingRow(int unit, int ch);
    void hideSettingRow(int ch);
    QComboBox* unitList(SyncPage page) const;

    DataModel& model_;
    const Strings& strings_;
    DisplayState& state_;
    DisplayPages pages_;
    std::function<void()> penFeed_;
    std::array<LampsDrawn, ChannelCount + 1> mainLamps_; // 1..16
    std::array<TextsShown, ChannelCount + 1> mainTexts_; // 1..16
};

} // namespace korvel
