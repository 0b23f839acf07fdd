/*
 * Reads a number in two stages: the longest valid prefix is copied without blanks into an ASCII
 * buffer, which from_chars then converts. The scan admits only a sign, digits, a point and an
 * exponent, so words such as "nan" never reach the conversion and read as 0.
 */
#include "core/text/TextNumber.h"

#include <charconv>
#include <cmath>
#include <string>

namespace korvel {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// ASCII digits only, so that the narrowing to char loses nothing; QChar::isDigit would accept
// full-width digits too.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

double TextNumber(const QString& text)
{
    // Collect the longest prefix that forms a number, blanks dropped, as
    // plain ASCII; from_chars reads it independently of the C locale.
    QString s;
    for (QChar c : text)
        if (!isBlank(c))
            s.append(c);

    std::string num;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        num += char(s[i++].unicode());
    bool digits = false;
    while (i < s.size() && isDigit(s[i])) {
        num += char(s[i++].unicode());
        digits = true;
    }
    if (i < s.size() && s[i] == u'.') {
        num += '.';
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            num += char(s[i++].unicode());
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // The exponent joins only when it has digits: "12e" reads as 12, "1d3" as 1000.
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        std::string exp = "e";
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            exp += char(s[j++].unicode());
        bool expDigits = false;
        while (j < s.size() && isDigit(s[j])) {
            exp += char(s[j++].unicode());
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    // from_chars accepts a leading minus but no plus.
    if (num.front() == '+')
        num.erase(0, 1);
    double value = 0.0;
    const auto result = std::from_chars(num.data(), num.data() + num.size(), value);
    // from_chars leaves value unchanged in this case, so the result is chosen here.
    if (result.ec == std::errc::result_out_of_range) {
        // Too small reads as 0, too large as infinity of its sign.
        if (num.find("e-") != std::string::npos)
            return 0.0;
        return num.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

} // namespace korvel
