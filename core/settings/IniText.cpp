#include "core/settings/IniText.h"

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

void appendText(QByteArray& out, QString text)
{
    // A leading '@' marks a typed value for the reader: doubled, it is text.
    if (text.startsWith(u'@'))
        text.prepend(u'@');
    QString escaped;
    bool needsQuotes = false;
    bool afterNumericEscape = false; // its digits would run on into a hex digit
    for (const QChar qc : std::as_const(text)) {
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
            if (c < 0x20) {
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

} // namespace

QByteArray IniFileBytes(const IniSections& sections)
{
    QByteArray out;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        if (section.value().isEmpty())
            continue;
        if (!out.isEmpty())
            out += '\n';
        out += '[';
        if (section.key().isEmpty())
            out += "General";
        else
            appendKey(out, section.key());
        out += "]\n";
        for (auto key = section.value().cbegin(); key != section.value().cend(); ++key) {
            appendKey(out, key.key());
            out += '=';
            appendText(out, key.value());
            out += '\n';
        }
    }
    return out;
}

} // namespace korvel
