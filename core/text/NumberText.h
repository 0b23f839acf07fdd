// Decimal renderings of raw controller values. Integer arithmetic only; the
// decimal separator is always ".", and a zero never carries a minus sign.
#pragma once

#include <QString>

namespace korvel {

// v with `decimals` digits after the point (0..3) and at least one digit
// before it: ScaledText(-5, 1) is "-0.5", ScaledText(1234, 2) is "12.34".
QString ScaledText(int v, int decimals);

// The whole rendering: "-12", "0".
QString WholeText(int v);

// v shown with the decimal point d: 0..3 decimals; any other d gives "".
QString DecimalPointText(int v, int d);

} // namespace korvel
