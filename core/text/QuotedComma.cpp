/*
 * Builds and reads comma-separated records. CommaRecord collects finished items and joins them on
 * request; CommaFieldReader keeps a line index and a position in that line, and next() leaves both
 * at the start of the following item, so reading runs on across line ends.
 */
#include "core/text/QuotedComma.h"

#include <utility>

namespace korvel {

CommaRecord& CommaRecord::text(const QString& item)
{
    items_.append(u'"' + item + u'"');
    return *this;
}

CommaRecord& CommaRecord::number(qint64 item)
{
    items_.append(QString::number(item));
    return *this;
}

QString CommaRecord::line(Ending ending) const
{
    QString out = items_.join(u',');
    if (ending == Ending::TrailingComma)
        out += u',';
    return out;
}

CommaFieldReader::CommaFieldReader(QStringList lines) : lines_(std::move(lines)) {}

bool CommaFieldReader::atEnd() const
{
    return line_ >= lines_.size();
}

std::optional<QString> CommaFieldReader::next()
{
    if (atEnd())
        return std::nullopt;
    const QString& text = lines_[line_];
    auto skipBlanks = [&] {
        while (pos_ < text.size() && (text[pos_] == u' ' || text[pos_] == u'\t'))
            ++pos_;
    };
    skipBlanks();
    QString item;
    if (pos_ < text.size() && text[pos_] == u'"') {
        const qsizetype close = text.indexOf(u'"', pos_ + 1);
        // Without a closing quote the item takes the rest of the line.
        const qsizetype end = close < 0 ? text.size() : close;
        item = text.mid(pos_ + 1, end - pos_ - 1);
        pos_ = close < 0 ? text.size() : close + 1;
        skipBlanks();
        // Anything after the closing quote up to the comma is not part of the item.
        const qsizetype comma = text.indexOf(u',', pos_);
        // In "a,b" x,5 the first item is a,b: the comma inside the quotes does not count, the x is
        // dropped, and 5 comes next.
        pos_ = comma < 0 ? text.size() : comma;
    } else {
        const qsizetype comma = text.indexOf(u',', pos_);
        const qsizetype end = comma < 0 ? text.size() : comma;
        // Blanks around an unquoted item are removed; those inside quotes are kept.
        item = text.mid(pos_, end - pos_).trimmed();
        pos_ = end;
    }
    if (pos_ < text.size())
        ++pos_; // the comma
    // A comma that ends a line adds no empty item after it, whereas an empty line gives one empty
    // item.
    if (pos_ >= text.size()) {
        ++line_;
        pos_ = 0;
    }
    return item;
}

std::optional<qint64> CommaFieldReader::nextInteger()
{
    // The item is consumed even when it is not a whole number, so the next call goes on behind it.
    const std::optional<QString> item = next();
    if (!item)
        return std::nullopt;
    bool ok = false;
    const qint64 value = item->toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace korvel
