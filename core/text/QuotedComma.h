// The quoted comma style of the program's text files (alarm history, CSV
// logs, set-value files, ChName.dat): a text item stands in double quotes,
// a number bare, items are separated by commas. Quotes inside a text are
// written as they are, not escaped.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

// One line of items, e.g. "Time","Connect No",3,"".
class CommaRecord {
public:
    enum class Ending { Plain, TrailingComma };

    CommaRecord& text(const QString& item);
    CommaRecord& number(qint64 item);
    // The line without its line end; TrailingComma puts a comma after the last item too.
    QString line(Ending ending = Ending::Plain) const;

private:
    QStringList items_;
};

// Reads items back one by one. Items are separated by commas and line ends;
// a quoted item runs to its closing quote, a bare item to the next comma and
// is trimmed. An empty line is one empty item.
class CommaFieldReader {
public:
    explicit CommaFieldReader(QStringList lines);

    // The next item without its quotes; nothing at the end of the lines.
    std::optional<QString> next();
    // The next item as a whole decimal number; nothing at the end or when it is not one.
    std::optional<qint64> nextInteger();
    bool atEnd() const;

private:
    QStringList lines_;
    qsizetype line_ = 0;
    qsizetype pos_ = 0;
};

} // namespace korvel
