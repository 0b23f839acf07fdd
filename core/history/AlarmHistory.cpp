#include "core/history/AlarmHistory.h"

#include "core/text/AnsiText.h"
#include "core/text/QuotedComma.h"
#include "core/settings/SettingsKeys.h"
#include "core/history/ShortDate.h"
#include "core/text/WriteFailureText.h"

namespace korvel {

namespace {

struct KindMessages {
    const char16_t* kind;
    int on;  // state -1
    int off; // any other state
};

constexpr KindMessages MessageTable[] = {
    {u"Alarm1", 400_sid, 401_sid},
    {u"Alarm2", 402_sid, 403_sid},
    {u"Alarm3", 415_sid, 416_sid},
    {u"Alarm4", 417_sid, 418_sid},
    {u"HB1", 404_sid, 405_sid},
    {u"HB2", 419_sid, 420_sid},
    {u"LP", 406_sid, 407_sid},
    {u"UPS", 408_sid, 409_sid},
    {u"DOWNS", 410_sid, 411_sid},
    {u"HB1_1", 421_sid, 422_sid},
    {u"HB2_1", 423_sid, 424_sid},
    {u"NAK", 412_sid, 412_sid},
    {u"CHKSUM", 413_sid, 413_sid},
};

// A channel's communication error: the one kind whose "occurred" text
// belongs to state 0; every other state is its end.
constexpr int CommErrorOccurred = 425_sid;
constexpr int CommErrorReleased = 426_sid;

// The separator of a time format: its first character that is not
// part of a field, a quote, a blank or an invisible direction mark
// ("HH:mm:ss" gives ':').
QString separatorOf(const QString& format, QChar fallback)
{
    for (QChar c : format) {
        if (!c.isLetterOrNumber() && c != u'\'' && !c.isSpace() && c.category() != QChar::Other_Format)
            return QString(c);
    }
    return QString(fallback);
}

// The 12-hour clock without leading zeros: 15:05:09 gives 3:5:9 PM.
QString timeText(const QTime& time, const QString& sep)
{
    const int h12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QString::number(h12) + sep + QString::number(time.minute()) + sep
           + QString::number(time.second()) + (time.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

// The file's fields are quoted as they stand: a quote inside one would end
// the field early for every reader, so it becomes a single quote.
QString fileField(QString text)
{
    return text.replace(u'"', u'\'');
}

} // namespace

AlarmHistory::AlarmHistory(const DataModel& model, const SettingsStore& settings,
                           const Strings& strings, const Clock& clock, View& view)
    : model_(model), settings_(settings), strings_(strings), clock_(clock), view_(view)
{
}

QString AlarmHistory::message(const Strings& strings, const QString& kind, int16_t state)
{
    if (kind.isEmpty())
        return strings.text(state == 0 ? CommErrorOccurred : CommErrorReleased);
    for (const KindMessages& row : MessageTable) {
        if (kind == QStringView(row.kind))
            return strings.text(state == -1 ? row.on : row.off);
    }
    return QString();
}

void AlarmHistory::History_Write(const QString& kind, int16_t unit, int16_t ch, int16_t state)
{
    const QDateTime now = clock_.now();
    const QString fields[] = {
        // The same date as the file's header.
        ShortDateText(clock_, now.date()),
        timeText(now.time(), separatorOf(clock_.timeFormat(), u':')),
        unitName(unit),
        channelName(unit, ch),
        message(strings_, kind, state),
    };

    const int r = histRow_;
    for (int col = HistoryColumns.low; col <= HistoryColumns.high; ++col)
        setCell(r, col, fields[col]);
    // The empty row after the event marks where the ring goes on.
    if (grid_) {
        for (int col = HistoryColumns.low; col <= HistoryColumns.high; ++col)
            grid_->setCell(r + 1, col, QString());
    }
    histRow_ = r + 1 > HistoryRows.high ? HistoryRows.low : r + 1;

    appendToFile({fields[1], fields[2], fields[3], fields[4]});
}

void AlarmHistory::Erase()
{
    histRow_ = HistoryRows.low;
    for (int row = HistoryRows.low; row <= HistoryRows.high; ++row) {
        for (int col = HistoryColumns.low; col <= HistoryColumns.high; ++col)
            setCell(row, col, QString());
    }
}

void AlarmHistory::setCell(int row, int col, const QString& text)
{
    if (grid_)
        grid_->setCell(row, col, text);
    ring_(col, row) = text;
}

QString AlarmHistory::unitName(int unit) const
{
    return ChnameSetting(settings_, unit);
}

QString AlarmHistory::channelName(int unit, int ch) const
{
    if (!decltype(model_.ChannelName)::contains(unit, ch))
        return QString(); // channel 0: the unit itself
    return model_.ChannelName(unit, ch);
}

void AlarmHistory::appendToFile(const QStringList& fields)
{
    CommaRecord record;
    for (const QString& field : fields)
        record.text(fileField(field));
    const AnsiText file(codePageFor(strings_.language()));
    // A name the code page cannot hold (written while the program ran in
    // the other language) must not cost the event its line.
    const WriteResult written = file.appendLines(path_, {record.line()}, Flush::Cache, Target::RegularFile);
    if (written.ok())
        return;
    // The poll that brought the event goes on while the box waits for OK;
    // further failures meanwhile open no second box.
    view_.showMessage(RecordWriteFailureText(strings_, 940_sid, 414_sid, written.status));
}

} // namespace korvel
