#include "core/ui/FramedText.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace korvel {

namespace {

// Glyphs that reach highest and lowest in the program's texts: Latin
// ascenders and descenders, digits and brackets, and kana and kanji, which
// fill the font's em square.
const char16_t Tallest[] = u"Hbdfghjkpqy0()オートチャー停止待機中設定値";

} // namespace

int frameClearance(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QRect ink = metrics.tightBoundingRect(QString::fromUtf16(Tallest));
    // Rows of the line left free above and below the ink (the baseline is
    // row 0, the line runs from -ascent to descent - 1).
    const int above = metrics.ascent() + ink.top();
    const int below = metrics.descent() - 1 - ink.bottom();
    return std::max({0, 1 - above, 1 - below});
}

void keepTextOffFrame(QLabel& label)
{
    label.ensurePolished(); // a style sheet's border and padding
    const int chrome = label.height() - label.contentsRect().height();
    const int line = label.fontMetrics().height() + 2 * label.margin();
    label.setMinimumHeight(line + chrome + 2 * frameClearance(label.font()));
}

} // namespace korvel
