#include "core/logging/CsvLogRows.h"

#include "core/DataModel.h"
#include "core/text/QuotedComma.h"
#include "core/history/ShortDate.h"
#include "core/text/ValueFormat.h"

namespace korvel {

namespace {

// A quote inside a text is doubled, so that a spreadsheet keeps the columns.
QString csvText(QString text)
{
    return text.replace(u'"', QStringLiteral("\"\""));
}

// Some locales put invisible direction marks into their time formats; no
// ANSI code page holds them, and the row would not be written at all.
QString withoutMarks(QString text)
{
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return text;
}

} // namespace

CsvLogRows::CsvLogRows(const DataModel& model, const Strings& strings, const Clock& clock)
    : model_(model), strings_(strings), clock_(clock)
{
}

int CsvLogRows::columns(int unit) const
{
    return model_.ChCountM1(unit) + 1;
}

QStringList CsvLogRows::headerRows(const QList<int>& units) const
{
    CommaRecord first;
    first.text(csvText(strings_.text(556_sid))).text(csvText(strings_.text(566_sid)));
    CommaRecord second;
    second.text(csvText(strings_.text(557_sid))).text(csvText(strings_.text(558_sid)));
    for (int u : units) {
        first.number(u);
        for (int ch = 1; ch <= columns(u); ++ch) {
            if (ch > 1)
                first.text(QString());
            second.text(csvText(model_.ChannelName(u, ch)));
        }
    }
    first.text(QString());
    return {first.line(), second.line(CommaRecord::Ending::TrailingComma)};
}

QString CsvLogRows::dataRow(const QList<int>& units) const
{
    const QDateTime now = clock_.now();
    CommaRecord row;
    // The history's date, year in four digits: logs are kept for years.
    row.text(csvText(ShortDateText(clock_, now.date())))
        .text(csvText(withoutMarks(now.time().toString(clock_.timeFormat()))));
    for (int u : units) {
        for (int ch = 1; ch <= columns(u); ++ch) {
            const bool measured = model_.ChEnabled(u, ch) != 0 && model_.ChCommError(u, ch) == 0;
            row.text(measured ? csvText(FormatPvValue(model_, strings_, u, ch)) : QString());
        }
    }
    return row.line(CommaRecord::Ending::TrailingComma);
}

} // namespace korvel
