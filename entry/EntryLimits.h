// What the user may enter for one numeric controller item: its raw range,
// whether it counts in tenths, the display-unit range of item 10 with its
// scale, and the range text of the entry dialog.
#pragma once

#include <QString>
#include <cstdint>

namespace korvel {

struct DataModel;

struct EntryLimits {
    int16_t SelRangeLow = 0;  // lowest raw value accepted
    int16_t SelRangeHigh = 0; // highest raw value accepted
    int16_t SelTenthFlag = 0; // -1: the raw value counts in tenths
    // Item 10 only: the range in display units and its scale: 0 whole-degree
    // type, 1 tenth type, 2..5 DC input with 0..3 decimals.
    float ItemTenLimitLow = 0.0f;
    float ItemTenLimitHigh = 0.0f;
    int16_t ItemTenScaleSel = 0;
    QString rangeText; // the caption of the dialog's range label

    // The OK test of the numeric entry: the raw entry v lies within the
    // limits of `item` (both ends allowed). Item 10 compares against its
    // display limits times the factor of its scale, as whole raw values.
    bool accepts(int item, long long v) const;
};

// The decimal point of a DC input as the entry uses it: family 2 keeps it in
// the program (DecimalPoint), the others in item 26.
int EntryDecimalPoint(const DataModel& model, int unit, int ch);

// Works out the limits of item `item` of channel ch (1..16) of a unit into
// `limits`. An item without a rule of its own keeps what `limits` held, as
// does the range text where the decimal point has no pattern.
void SetEntryRange(const DataModel& model, int unit, int ch, int item, EntryLimits& limits);

// The limits of the alarm set values, items 11 to 14, into low and high.
void SetAlarmRange(const DataModel& model, int unit, int ch, int item, int& low, int& high);

// A value in display units with `decimals` digits after the point, rounded
// ("#0.0", "###0.0", "#####0" alike): -39.2, 0.0, 150.
QString PictureText(double v, int decimals);

} // namespace korvel
