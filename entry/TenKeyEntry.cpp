/*
 * Keeps the digit string, its number and the box text in step: digit and setValue change the first
 * two together and then let rewriteBox derive the third, while clear resets all of them without
 * asking the display rule.
 */
#include "entry/TenKeyEntry.h"

namespace korvel {

QString SignColumnText(long long v)
{
    return v < 0 ? QString::number(v) : u' ' + QString::number(v);
}

TenKeyEntry::TenKeyEntry(int maxLength, DisplayRule display)
    : maxLength_(maxLength), display_(std::move(display))
{
}

void TenKeyEntry::digit(int d)
{
    // The sign column counts, so a limit of 6 takes five digits; a full string ignores d.
    if (d >= 0 && d <= 9 && digits_.size() < maxLength_) {
        // The old digits and d read as one number: the sign stays, a leading
        // zero vanishes.
        const long long v = value_ < 0 ? value_ * 10 - d : value_ * 10 + d;
        digits_ = SignColumnText(v);
        value_ = v;
    }
    rewriteBox();
}

TenKeyEntry::Key TenKeyEntry::key(QChar c)
{
    if (c >= u'0' && c <= u'9') {
        digit(c.unicode() - u'0');
    } else if (c == u'-') {
        // An empty entry counts as 0, so "-" turns it into " 0".
        setValue(-value_);
    } else if (c == QChar(13)) {
        return Key::Ok;
    } else if (c == QChar(8) || c == u'.') {
        clear();
    } else {
        rewriteBox();
    }
    return Key::Shown;
}

bool TenKeyEntry::plusMinus(const std::function<bool(long long)>& withinLimits)
{
    const long long v = -value_;
    // An empty function means no limits: any value passes.
    if (withinLimits && !withinLimits(v)) {
        clear();
        return false;
    }
    setValue(v);
    return true;
}

void TenKeyEntry::clear()
{
    digits_.clear();
    box_.clear();
    value_ = 0;
}

void TenKeyEntry::setValue(long long v)
{
    digits_ = SignColumnText(v);
    value_ = v;
    rewriteBox();
}

void TenKeyEntry::rewriteBox()
{
    if (!display_) {
        box_ = digits_;
        return;
    }
    if (std::optional<QString> text = display_(*this))
        box_ = *text;
}

} // namespace korvel
