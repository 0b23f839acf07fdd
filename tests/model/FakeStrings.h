// The string-table texts that value formatting uses, in both languages,
// as the program's string table must hold them.
#pragma once

#include "core/Services.h"

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

namespace korvel::test {

// A Strings held in memory, with the language fixed at construction. The constructor fills a hash
// from id to an English and Japanese pair, and text() picks one half of the pair, so tests need no
// resource file.
class FakeStrings : public Strings {
public:
    explicit FakeStrings(Language lang = Language::English) : lang_(lang)
    {
        // The rows are static and so set up once, while each object fills its own hash from them.
        // Tests compare whole texts, so leading spaces, full-width characters and spelling all
        // count: a change to a row must be matched in the expected strings that use it.
        static const struct {
            // Each id must appear once, since a second insert under the same key would replace the
            // first without notice. The ids have gaps, for example between 79 and 82.
            int id;
            const char* en;
            const char* ja;
        } rows[] = {
            {55, "AT Cancel", "オ－トチューニング停止"},
            {56, "AT Perform", "オ－トチューニング実行"},
            {73, "Green", "緑"},
            {74, "Red", "赤"},
            {75, "Orange", "橙"},
            {76, "Alarm 1 or Alarm 2 is ON: From Green to Red", "警報1または警報2ON時 緑 → 赤"},
            {77, "Alarm 1 or Alarm 2 is ON: From Orange to Red", "警報1または警報2ON時 橙 → 赤"},
            {78, "PV color changes continuously", "PV連動表示切替"},
            {79, "PV color changes continuously + Alarm 1 or Alarm 2 is on (Red)", "PV連動表示切替＋警報1または警報2 ON時 赤"},
            {82, "Alarm HOLD reset 1", "警報リセット1"},
            {83, "Alarm HOLD reset 2", "警報リセット2"},
            {84, "Alarm reset none", "警報リセットなし"},
            {85, "OFF indication", "OFF表示"},
            {86, "No indication", "無表示"},
            {87, "PV indication", "PV表示"},
            {88, "PV indication + Alarm 1 and Alarm 2 output active", "PV表示＋警報(1、2)出力有効"},
            {90, "All are backlit.", "全点灯"},
            {91, "Only PV diplay is backlit.", "PV表示点灯"},
            {92, "Only SV display is backlit.", "SV表示点灯"},
            {93, "Only action indicators are backlit.", "動作表示点灯"},
            {94, "PV and SV displays are backlit.", "PV表示＋SV表示点灯"},
            {95, "PV and action indicators are backlit.", "PV表示＋動作表示点灯"},
            {96, "SV and action indicators are backlit.", "SV表示＋動作表示点灯"},
            {160, "Control prohibited", "制御禁止"},
            {161, "Control allowed", "制御許可"},
            {164, "Control output off", "制御出力OFF"},
            {165, "Control output on", "制御出力ON"},
            {200, "No alarm action", "警報動作なし"},
            {201, "High limit alarm", "上限警報"},
            {202, "High limit alarm with standby", "待機付上限警報"},
            {203, "Low limit alarm", "下限警報"},
            {204, "Low limit alarm with standby", "待機付下限警報"},
            {205, "High/Low limits alarm", "上下限警報"},
            {206, "High/Low limits alarm with standby", "待機付上下限警報"},
            {207, "High/Low limit range alarm", "上下限範囲警報"},
            {209, "Process high alarm", "絶対値上限警報"},
            {211, "Process low alarm", "絶対値下限警報"},
            {213, "Heating(reverse)", "加熱(逆動作)"},
            {214, "Cooling(direct)", "冷却(正動作)"},
            {217, "Air cooling", "空冷"},
            {218, "Oil cooling", "油冷"},
            {219, "Water cooling", "水冷"},
            {242, "Energized", "励磁"},
            {243, "Deenergized", "非励磁"},
            {244, "Save", "保存"},
            {245, "No save", "保存しない"},
            {268, "Alarm Not holding", "保持しない"},
            {269, "Aalarm Holding", "保持する"},
            {273, "Unlock", "ロックなし"},
            {274, "Lock 1", "ロック1"},
            {275, "Lock 2", "ロック2"},
            {276, "Lock 3", "ロック3"},
            {277, "Auto control", "自動制御"},
            {278, "Manual control", "手動制御"},
            {279, "Key unlock", "キーロックなし"},
            {280, "Key lock", "キーロック"},
            {330, "Start", "開始"},
            {331, "Stop", "停止"},
            {363, "Control output OFF", "制御出力 OFF"},
            {364, "Control output OUT", "制御出力 OUT"},
            {565, "PL-2", "PL-Ⅱ"},
            {687, "Not effective", "無効"},
            {688, "Effective", "有効"},
            {689, "External operation input has priority.", "外部操作(LOG)優先"},
            {690, "The LOG key has priority.", "前面LOGキー優先"},
            {750, " 1 sec", " 1秒"},
            {751, " 2 sec", " 2秒"},
            {752, " 5 sec", " 5秒"},
            {753, "10 sec", "10秒"},
            {754, "15 sec", "15秒"},
            {755, "20 sec", "20秒"},
            {756, "30 sec", "30秒"},
            {757, " 1 min", " 1分"},
            {758, " 2 min", " 2分"},
            {759, " 5 min", " 5分"},
            {760, "10 min", "10分"},
            {761, "15 min", "15分"},
            {762, "20 min", "20分"},
            {763, "30 min", "30分"},
            {764, "60 min", "60分"},
            {797, " to ", "～"},
            {798, " deg.C", "℃"},
            {799, " deg.F", "ﾟF"},
            {853, " 4 to 20mA DC", " 4～20mA DC"},
            {854, " 0 to 20mA DC", " 0～20mA DC"},
            {855, " 0 to 1V DC", " 0～1V DC"},
            {856, " 0 to 5V DC", " 0～5V DC"},
            {857, " 1 to 5V DC", " 1～5V DC"},
            {858, " 0 to 10V DC", " 0～10V DC"},
        };
        // Both texts are decoded as UTF-8, so the literals must reach the program as UTF-8 bytes
        // or the Japanese half would be garbled.
        for (const auto& r : rows)
            texts_.insert(r.id, {QString::fromUtf8(r.en), QString::fromUtf8(r.ja)});
    }

    // Id 0 (no text) gives an empty text; any other id the table lacks gives
    // a marker that no expected text contains, so a wrong id shows.
    QString text(int id) const override
    {
        // constFind tells an absent id from a row whose text is empty, which a plain value()
        // lookup would not.
        const auto it = texts_.constFind(id);
        // Row 208 does not exist, so text(208) gives "<missing 208>". The id is compared with 0
        // only after the lookup fails, so a row added under 0 would be used.
        if (it == texts_.constEnd())
            return id == 0 ? QString() : QStringLiteral("<missing %1>").arg(id);
        // The halves must stay in the order in which the constructor inserts them. Any language
        // other than English gets the Japanese text.
        return lang_ == Language::English ? it->first : it->second;
    }
    Language language() const override { return lang_; }

    // QHash keeps no order, so a caller that needs the ids ascending must sort them.
    QList<int> ids() const { return texts_.keys(); }
    // Looks the id up in a temporary object of the other language, so absent ids give the same
    // marker or empty text as above. Each call fills a whole new hash, which is fine for tests but
    // slow in a tight loop. The returned QString outlives the temporary.
    QString text(int id, Language lang) const { return FakeStrings(lang).text(id); }

private:
    Language lang_;
    // Keyed by id; first is English, second Japanese.
    QHash<int, std::pair<QString, QString>> texts_;
};

} // namespace korvel::test
