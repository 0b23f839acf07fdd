/*
 * Keeps pen texts for the callers and reports a stopped chart; pens 1..80 map to indexes 0..79,
 * and any other pen reads as empty.
 */
#include "chart/ChartStandIn.h"

namespace korvel {

void ChartStandIn::system_init()
{
    ChartRunSaved = 0;
}

void ChartStandIn::auto_run() {}

void ChartStandIn::setPvCaption(int pen, const QString& text)
{
    if (pen >= 1 && pen <= ChartPenCount)
        pvCaption_[static_cast<std::size_t>(pen - 1)] = text;
}

QString ChartStandIn::PvCaption(int pen) const
{
    if (pen < 1 || pen > ChartPenCount)
        return {};
    return pvCaption_[static_cast<std::size_t>(pen - 1)];
}

} // namespace korvel
