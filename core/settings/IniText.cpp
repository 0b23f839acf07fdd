#include "core/settings/IniText.h"

#include <QList>
#include <QSet>
#include <QStringView>

#include <algorithm>
#include <utility>

namespace korvel {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

void appendKey(QByteArray& out, const QString& key)
{
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
            || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c == u'/') {
            out += '\\'; // the reader's separator of groups within a key
        } else if (c <= 0xFF) {
            out += '%';
            out += HexDigits[c >> 4];
            out += HexDigits[c & 0xF];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += HexDigits[(c >> shift) & 0xF];
        }
    }
}

// Whether QSettings would read the character at `i` of a text as another,
// or not at all, if it stood in the file as UTF-8: U+FEFF, which it drops
// as a byte order mark where a value's bytes begin (after an escape, too),
// and a surrogate without its pair.
bool readsOtherwise(const QString& text, qsizetype i)
{
    const QChar c = text[i];
    if (c.unicode() == 0xFEFF)
        return true;
    if (c.isHighSurrogate())
        return i + 1 == text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

void appendText(QByteArray& out, QString text)
{
    // A leading '@' marks a typed value for the reader: doubled, it is text.
    if (text.startsWith(u'@'))
        text.prepend(u'@');
    QString escaped;
    bool needsQuotes = false;
    bool afterNumericEscape = false; // its digits would run on into a hex digit
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar qc = text[i];
        const char16_t c = qc.unicode();
        needsQuotes = needsQuotes || c == u';' || c == u',' || c == u'=';
        if (afterNumericEscape && isHexDigit(c)) {
            escaped += QStringLiteral("\\x") + QString::number(int(c), 16);
            continue;
        }
        afterNumericEscape = false;
        switch (c) {
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            break;
        case u'\t':
            escaped += QStringLiteral("\\t");
            break;
        case u'"':
        case u'\\':
            escaped += u'\\';
            escaped += qc;
            break;
        default:
            if (c < 0x20 || readsOtherwise(text, i)) {
                escaped += QStringLiteral("\\x") + QString::number(int(c), 16);
                afterNumericEscape = true;
            } else {
                escaped += qc;
            }
        }
    }
    if (needsQuotes || escaped.startsWith(u' ') || escaped.endsWith(u' '))
        escaped = u'"' + escaped + u'"';
    out += escaped.toUtf8();
}

// A key or section name as QSettings reads it: %XX and %UXXXX stand for
// their characters, '\\' for '/'.
QString unescapedKey(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QString key;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'\\') {
            key += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == text.size() - 1) {
            key += c;
            ++i;
            continue;
        }
        const bool wide = text[i + 1] == u'U';
        const qsizetype first = i + (wide ? 2 : 1);
        const qsizetype digits = wide ? 4 : 2;
        bool ok = first + digits <= text.size();
        const int code = ok ? QStringView(text).sliced(first, digits).toInt(&ok, 16) : 0;
        if (!ok) {
            key += u'%';
            ++i;
            continue;
        }
        key += QChar(char16_t(code));
        i = first + digits;
    }
    return key;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// One line as QSettings reads lines.
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;     // at the line end or the comment that closes it
    qsizetype equals = -1; // the first '=' outside quotes
    bool open = false;     // it runs to the end of the text in quotes, or on a
                           // backslash that escapes what would follow
    bool escapedCrEnd = false; // it ends right behind a CR escaped alone, which a
                               // LF written there would join as one line end
};

// The line that starts at or after `pos`, which moves past it; false at the
// end of the text. Blanks, empty lines and comment lines come before it.
bool nextLine(const QByteArray& text, qsizetype& pos, Line& line)
{
    const qsizetype size = text.size();
    qsizetype i = pos;
    for (;;) {
        while (i < size && isBlank(text[i]))
            ++i;
        if (i == size || text[i] != ';')
            break;
        while (i < size && !isLineEnd(text[i]))
            ++i;
    }
    line = {i, i, -1, false, false};
    bool quoted = false;
    qsizetype afterEscapedCr = -1;
    while (i < size) {
        const char c = text[i];
        if (!quoted && (isLineEnd(c) || c == ';'))
            break;
        if (c == '=' && !quoted && line.equals < 0) {
            line.equals = i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\' && i + 1 == size) {
            line.open = true;
        } else if (c == '\\') {
            // The escaped character goes with it; an escaped line end may
            // be a pair.
            ++i;
            if (i + 1 < size && isLineEnd(text[i]) && isLineEnd(text[i + 1]) && text[i] != text[i + 1])
                ++i;
            else if (text[i] == '\r')
                afterEscapedCr = i + 1;
        }
        ++i;
    }
    line.end = i;
    line.escapedCrEnd = afterEscapedCr == i;
    line.open = line.open || quoted;
    pos = i;
    return line.end > line.start;
}

struct KeyLine {
    QString key; // as QSettings names it
    qsizetype valueStart = 0;
    qsizetype valueEnd = 0;
};

struct Layout {
    QList<KeyLine> keys;
    QHash<QString, qsizetype> sectionEnds;  // section -> end of its last line
    QHash<QString, qsizetype> headerEnds;   // section -> end of its first header
    qsizetype firstHeader = -1;             // where the first header begins
    qsizetype lastStart = 0;                // where the last line begins
    bool openEnd = false;                   // the last line is open (Line::open)
    QSet<qsizetype> escapedCrEnds;          // ends of lines with Line::escapedCrEnd
};

Layout layoutOf(const QByteArray& text)
{
    Layout layout;
    QString section;
    qsizetype pos = 0;
    Line line;
    while (nextLine(text, pos, line)) {
        const QByteArray content = text.mid(line.start, line.end - line.start);
        layout.openEnd = line.open;
        layout.lastStart = line.start;
        if (line.escapedCrEnd)
            layout.escapedCrEnds.insert(line.end);
        if (content.startsWith('[')) {
            const qsizetype close = content.indexOf(']');
            const QByteArray name = content.mid(1, close < 0 ? -1 : close - 1).trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.mid(1));
            else
                section = unescapedKey(name);
            if (layout.firstHeader < 0)
                layout.firstHeader = line.start;
            if (!layout.headerEnds.contains(section))
                layout.headerEnds[section] = line.end;
        } else if (line.equals >= 0) {
            const QByteArray key = text.mid(line.start, line.equals - line.start).trimmed();
            layout.keys.append({IniFullKey(section, unescapedKey(key)), line.equals + 1, line.end});
        }
        layout.sectionEnds[section] = line.end;
    }
    return layout;
}

QByteArray headerLine(const QString& section)
{
    QByteArray out = "[";
    // [General] is the root; a group of that name is marked apart.
    if (section.isEmpty())
        out += "General";
    else if (section.compare(u"general", Qt::CaseInsensitive) == 0)
        out += '%' + section.toLatin1();
    else
        appendKey(out, section);
    return out + ']';
}

// Where the physical line that holds `pos` ends.
qsizetype lineEndFrom(const QByteArray& text, qsizetype pos)
{
    while (pos < text.size() && !isLineEnd(text[pos]))
        ++pos;
    return pos;
}

} // namespace

QString IniFullKey(const QString& section, const QString& key)
{
    return section.isEmpty() ? key : section + u'/' + key;
}

QString IniFoldedKey(const QString& key)
{
    return key.split(u'/', Qt::SkipEmptyParts).join(u'/');
}

QByteArray IniFileBytes(const IniSections& sections)
{
    QByteArray out;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        if (section.value().isEmpty())
            continue;
        if (!out.isEmpty())
            out += '\n';
        out += headerLine(section.key()) + '\n';
        for (auto key = section.value().cbegin(); key != section.value().cend(); ++key) {
            appendKey(out, key.key());
            out += '=';
            appendText(out, key.value());
            out += '\n';
        }
    }
    return out;
}

QByteArray IniTextWithoutMark(const QByteArray& text)
{
    return text.startsWith("\xef\xbb\xbf") ? text.sliced(3) : text;
}

QByteArray IniTextWithChanges(const QByteArray& marked, const IniSections& changes)
{
    const QByteArray text = IniTextWithoutMark(marked);
    const Layout layout = layoutOf(text);
    QHash<QString, QByteArray> values; // by full key, as the file writes them
    for (auto section = changes.cbegin(); section != changes.cend(); ++section) {
        for (auto key = section->cbegin(); key != section->cend(); ++key)
            appendText(values[IniFullKey(section.key(), key.key())], key.value());
    }

    struct Edit {
        qsizetype at;
        qsizetype removed;
        QByteArray added;
    };
    QList<Edit> edits;
    QSet<QString> inPlace;
    for (const KeyLine& line : layout.keys) {
        const auto value = values.constFind(line.key);
        if (value == values.cend())
            continue;
        edits.append({line.valueStart, line.valueEnd - line.valueStart, *value});
        inPlace.insert(line.key);
    }
    const QByteArray lineEnd = text.contains("\r\n") ? "\r\n" : "\n";
    // What comes before anything written at `at`: a line that ends right
    // behind a CR escaped alone would take a LF there as the rest of its
    // escaped line end and go on, so its CR gets that LF first.
    const auto closing = [&](qsizetype at) {
        return lineEnd == "\n" && layout.escapedCrEnds.contains(at) ? QByteArray("\n") : QByteArray();
    };
    IniSections newSections;
    for (auto section = changes.cbegin(); section != changes.cend(); ++section) {
        const auto end = layout.sectionEnds.constFind(section.key());
        QList<QByteArray> lines;
        for (auto key = section->cbegin(); key != section->cend(); ++key) {
            const QString full = IniFullKey(section.key(), key.key());
            if (inPlace.contains(full))
                continue;
            if (end == layout.sectionEnds.cend()) {
                newSections[section.key()][key.key()] = key.value();
                continue;
            }
            QByteArray line;
            appendKey(line, key.key());
            line += '=';
            line += values.value(full);
            lines.append(line);
        }
        if (lines.isEmpty())
            continue;
        // After a last line that stays open, a key would join its value: it
        // goes first in its section, after the header (at the top of the
        // file for a key of the root); where that header is the open line,
        // before it under the header again.
        const qsizetype header = layout.headerEnds.value(section.key(), -1);
        if (!layout.openEnd || *end != text.size()) {
            const qsizetype at = lineEndFrom(text, *end);
            edits.append({at, 0, closing(at) + lineEnd + lines.join(lineEnd)});
        } else if (section.key().isEmpty()) {
            edits.append({0, 0, lines.join(lineEnd) + lineEnd});
        } else if (header != text.size()) {
            const qsizetype at = lineEndFrom(text, header);
            edits.append({at, 0, closing(at) + lineEnd + lines.join(lineEnd)});
        } else {
            edits.append({layout.lastStart, 0, headerLine(section.key()) + lineEnd + lines.join(lineEnd) + lineEnd});
        }
    }
    QByteArray more = IniFileBytes(newSections);
    if (lineEnd != "\n")
        more.replace('\n', lineEnd);
    // New sections after an open last line would join its value: they go
    // before the first header, or at the top, with a header for the root's
    // keys that follow.
    if (layout.openEnd && !more.isEmpty()) {
        if (layout.firstHeader >= 0)
            edits.append({layout.firstHeader, 0, more + lineEnd});
        else
            edits.append({0, 0, more + lineEnd + headerLine(QString()) + lineEnd});
    }
    // A value replaced and a line added at one place keep this order.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });

    QByteArray out;
    qsizetype from = 0;
    for (const Edit& edit : std::as_const(edits)) {
        out += text.mid(from, edit.at - from);
        out += edit.added;
        from = edit.at + edit.removed;
    }
    out += text.mid(from);
    if (!layout.openEnd && !more.isEmpty()) {
        if (from < text.size())
            out += closing(text.size());
        if (!out.isEmpty())
            out += isLineEnd(out.back()) ? lineEnd : lineEnd + lineEnd;
        out += more;
    }
    return out;
}

QHash<QString, QByteArray> IniRawValues(const QByteArray& marked)
{
    const QByteArray text = IniTextWithoutMark(marked);
    QHash<QString, QByteArray> values;
    for (const KeyLine& line : layoutOf(text).keys)
        values[line.key] = text.mid(line.valueStart, line.valueEnd - line.valueStart).trimmed();
    return values;
}

} // namespace korvel
