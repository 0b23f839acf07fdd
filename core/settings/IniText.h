// The text of the settings file in the INI form that QSettings reads. Keys
// and section names keep letters, digits, '_', '-' and '.', and write every
// other character as %XX or %UXXXX ("LogName 3" is LogName%203); a text is
// quoted where a separator or a blank at either end would otherwise be lost,
// and control characters, '"' and '\' are escaped, as are the characters
// that QSettings would not read back from UTF-8 (U+FEFF, a surrogate without
// its pair). Other characters are UTF-8. Lines are found as QSettings finds them: a value in quotes, or one
// continued after a backslash, may run over line ends, and ';' outside
// quotes begins a comment.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>

namespace korvel {

// Section name -> key -> text. The empty section is the file's [General].
using IniSections = QMap<QString, QMap<QString, QString>>;

// The key by which QSettings names `key` of `section`: "Section/Key", or
// the key alone in [General].
QString IniFullKey(const QString& section, const QString& key);

// A key as QSettings looks it up when asked for it: without slashes at
// either end and with a run of them as one. A key that stands in the file
// otherwise ("Section//Key" from "/Key=1") is never found under its own
// name; asked for, it gives the folded key's value.
QString IniFoldedKey(const QString& key);

// The text without a leading UTF-8 byte order mark, which QSettings takes
// for a format error where a header follows it.
QByteArray IniTextWithoutMark(const QByteArray& text);

// A whole file of the sections, laid out as QSettings lays them out.
QByteArray IniFileBytes(const IniSections& sections);

// The text with every key of `changes` set to its text: a key that stands
// in the text gets the new value in place of the old one, one that does not
// follows the last line of its section, and a section that is not there
// follows at the end. Where the text ends in a line that would take up what
// follows it (an open quote, a last backslash), new keys go first in their
// section (before that line, under their header again, when the line is
// the header itself) and new sections before the first one. A line that ends
// in a backslash and a lone CR, in a file without CR LF, gets a LF to pair
// with its CR before anything follows it, as a LF would otherwise join that
// escaped line end and carry the line on. A leading byte order mark is
// dropped; every other byte stays: comments, blank lines, line ends, and the
// lines of other programs and of hands in their own form.
QByteArray IniTextWithChanges(const QByteArray& text, const IniSections& changes);

// The values as they stand in the text, from the '=' to the end of the line
// without blanks at either end, by the key QSettings reads ("Section/Key", a
// key of [General] alone). Of two lines with one key, the later.
QHash<QString, QByteArray> IniRawValues(const QByteArray& text);

} // namespace korvel
