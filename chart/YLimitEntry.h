// The rules of the Y-limit dialog Setting3_Disp: a ten-key entry of at most
// nine characters (eight digits after the sign column) for the chart's high
// or low limit, tested on OK against -200..2000 and against the other limit.
#pragma once

#include "entry/TenKeyEntry.h"

#include <QString>

#include <cstdint>

namespace korvel {

class YLimitEntry {
public:
    static constexpr int MaxLength = 9;
    static inline const QString LimitData = QStringLiteral("-200 to 2000");

    YLimitEntry();

    // A click on a limit label: the limit edited (high or low), the entry
    // emptied, the present value as a plain number.
    void open(bool high, const QString& labelText);
    bool editsHigh() const { return YLimitEdit == 0; }
    const QString& nowData() const { return nowData_; }
    TenKeyEntry& entry() { return entry_; }
    const TenKeyEntry& entry() const { return entry_; }

    // +/-: false when the new value lies beyond -1999..9999 (message 229;
    // the entry is emptied).
    bool plusMinus();

    enum class Outcome {
        Empty,      // message 559; nothing emptied
        OutOfRange, // message 229; entry emptied
        Crossed,    // the chart's limit shown again, then message 561; entry emptied
        Accepted,   // the new limit goes to the chart and its record; beep; the dialog closes
    };
    struct Result {
        Outcome outcome;
        int value = 0; // Accepted: the new limit; Crossed: the present one to show again
    };
    // OK against the chart's present limits YHighInt and YLowInt.
    Result ok(int16_t yHighInt, int16_t yLowInt);

    // 0 while the high limit is edited, 1 for the low one; back to 0 after
    // an accepted OK.
    int16_t YLimitEdit = 0;

private:
    TenKeyEntry entry_;
    QString nowData_;
};

} // namespace korvel
