// Korvel_ChartCtl: the persisted properties, each kept and announced as it
// changes; a text that is not a whole number in range reads as its default.
#include "chart/ui/Korvel_ChartCtl.h"

#include "chart/ui/ChartLegend.h"
#include "chart/ui/SpinLabel.h"
#include "core/text/TextNumber.h"
#include "core/ui/GuardedTimer.h"

#include <QRadioButton>

namespace korvel {

namespace {

// Both bounds are included and blanks around the number are ignored. Empty text, "abc" and "12.5"
// all fail in toInt, so the callers fall back to their default.
bool wholeIn(const QString& text, int lo, int hi)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= lo && v <= hi;
}

} // namespace

// The value is kept as given even when the timer takes the default instead. With 90000,
// Charttime() returns 90000 while the timer runs at DefaultCycle seconds, so code that needs the
// real period must ask the timer.
void Korvel_ChartCtl::setCharttime(int32_t ms)
{
    props_.Charttime = ms;
    // A cycle outside 1..60 s never reaches the timer: 0 would stop it.
    const bool valid = ms >= ChartCycleMin * 1000 && ms <= ChartCycleMax * 1000;
    timChart_->setInterval(valid ? ms : DefaultCycle * 1000);
    emit propertyChanged(QStringLiteral("Charttime"));
}

bool Korvel_ChartCtl::XScaleLong() const
{
    return optLong_->isChecked();
}

// Passing false selects the short scale and announces the property, but runs no click handler from
// here.
void Korvel_ChartCtl::setXScaleLong(bool on)
{
    // Read before the button changes: the handler writes a record and redraws, which is needed
    // only when the long scale is newly chosen. setChecked does not emit clicked, hence the direct
    // call below.
    const bool was = optLong_->isChecked();
    (on ? optLong_ : optShort_)->setChecked(true);
    emit propertyChanged(QStringLiteral("XScaleLong"));
    if (on && !was)
        optLong_Click();
}

bool Korvel_ChartCtl::XScaleShort() const
{
    return optShort_->isChecked();
}

// The mirror of setXScaleLong: false selects the long scale, and optShort_Click runs only on a
// change to short.
void Korvel_ChartCtl::setXScaleShort(bool on)
{
    const bool was = optShort_->isChecked();
    (on ? optShort_ : optLong_)->setChecked(true);
    emit propertyChanged(QStringLiteral("XScaleShort"));
    if (on && !was)
        optShort_Click();
}

QString Korvel_ChartCtl::YScaleLow() const
{
    return sl_->text();
}

// Text and YLowInt are both set before the signal, so a listener reads the new limit from either.
// The settings record is not written here; storeYLimit does that after calling this.
void Korvel_ChartCtl::setYScaleLow(const QString& value)
{
    sl_->setText(wholeIn(value, ChartLimitMin, ChartLimitMax) ? value.trimmed()
                                                              : QString::number(DefaultYLow));
    YLowInt = roundToInt16(TextNumber(sl_->text()));
    emit propertyChanged(QStringLiteral("YScaleLow"));
    ScaleSet();
}

QString Korvel_ChartCtl::YScaleHigh() const
{
    return sh_->text();
}

// Works as setYScaleLow does, for the upper limit: text that fails the check shows DefaultYHigh,
// and ScaleSet then redraws with it.
void Korvel_ChartCtl::setYScaleHigh(const QString& value)
{
    sh_->setText(wholeIn(value, ChartLimitMin, ChartLimitMax) ? value.trimmed()
                                                              : QString::number(DefaultYHigh));
    YHighInt = roundToInt16(TextNumber(sh_->text()));
    emit propertyChanged(QStringLiteral("YScaleHigh"));
    ScaleSet();
}

QString Korvel_ChartCtl::YScaleDivision() const
{
    return div_->text();
}

// Changes the text only. The grid follows at the next ScaleSet, which reads the count through
// divisions().
void Korvel_ChartCtl::setYScaleDivision(const QString& value)
{
    div_->setText(wholeIn(value, ChartDivMin, ChartDivMax) ? value.trimmed()
                                                           : QString::number(DefaultYDiv));
    emit propertyChanged(QStringLiteral("YScaleDivision"));
}

QString Korvel_ChartCtl::XScaleTime() const
{
    return chartitv_->text();
}

// The timer keeps its interval for now; ScaleSet and cmdRUN_Click read this text and pass it on in
// milliseconds.
void Korvel_ChartCtl::setXScaleTime(const QString& value)
{
    chartitv_->setText(wholeIn(value, ChartCycleMin, ChartCycleMax) ? value.trimmed()
                                                                    : QString::number(DefaultCycle));
    emit propertyChanged(QStringLiteral("XScaleTime"));
}

void Korvel_ChartCtl::setPvCaption(int pen, const QString& value)
{
    if (pen < 1 || pen > ChartPenCount)
        return;
    const auto i = std::size_t(pen - 1);
    plot_.penFed(model_, ChartUnitSel, pen); // also when the text stands
    // The legend shows the pens of its tab; after a tab change the next feed
    // fills it, so the text goes to it even when the pen's value stands.
    if (legend_->selectedTab() == legendTabOf(pen))
        legend_->setValueText(legendPositionOf(pen), value);
    // Both copies must match before the rest is skipped. The plot reads PvValue_, so a text equal
    // only to the kept property still has to be stored there.
    if (props_.PvCaption[i] == value && PvValue_[i] == value)
        return; // fed at every step: most values stand
    props_.PvCaption[i] = value;
    PvValue_[i] = value;
    emit propertyChanged(QStringLiteral("Pv%1Caption").arg(pen));
}

// A pen outside 1..80 reads as empty text, which also keeps the index inside the array.
QString Korvel_ChartCtl::PvCaption(int pen) const
{
    return pen >= 1 && pen <= ChartPenCount ? props_.PvCaption[std::size_t(pen - 1)] : QString();
}

// Unlike setPvCaption, this announces the property at each valid call, even when the value is the
// same.
void Korvel_ChartCtl::setStatCaption(int pen, int16_t value)
{
    if (pen < 1 || pen > ChartPenCount)
        return;
    props_.StatCaption[std::size_t(pen - 1)] = value;
    StatValue_[std::size_t(pen - 1)] = value;
    emit propertyChanged(QStringLiteral("Stat%1Caption").arg(pen));
}

// A pen outside 1..80 reads as 0.
int16_t Korvel_ChartCtl::StatCaption(int pen) const
{
    return pen >= 1 && pen <= ChartPenCount ? props_.StatCaption[std::size_t(pen - 1)] : 0;
}

// The slots must be reassigned before the legend is laid out, since the layout takes its units
// from ChartSlotUnit_. The earlier slots are handed in as the starting point. The signal goes out
// before either step, so a listener still sees the old slots.
void Korvel_ChartCtl::setChartMaxCh(int16_t value)
{
    props_.ChartMaxCh = value;
    emit propertyChanged(QStringLiteral("ChartMaxCh"));
    ChartSlotUnit_ = reassignSlots(ChartUnitSel, model_.MaxUnitIndex, ChartSlotUnit_);
    legend_->apply(legendLayout(legend_->selectedTab(), ChartSlotUnit_, ChartUnitSel, model_,
                                file_.PenColor));
}

} // namespace korvel
