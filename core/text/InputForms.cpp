#include "core/text/InputForms.h"

#include <utility>

namespace korvel {

QString inputForms(CodePage codePage, const QString& text)
{
    if (codePage != CodePage::Cp932)
        return text;
    static constexpr std::pair<char16_t, char16_t> forms[] = {
        {u'\u301C', u'\uFF5E'}, // wave dash: full-width tilde
        {u'\u00A5', u'\uFFE5'}, // yen sign
        {u'\u00A2', u'\uFFE0'}, // cent sign
        {u'\u00A3', u'\uFFE1'}, // pound sign
        {u'\u00AC', u'\uFFE2'}, // not sign
        {u'\u203E', u'\uFFE3'}, // overline: full-width macron
        {u'\u2016', u'\u2225'}, // double vertical line: parallel to
        {u'\u2212', u'\uFF0D'}, // minus sign: full-width hyphen-minus
        {u'\u2014', u'\u2015'}, // em dash: horizontal bar
    };
    QString result = text;
    for (QChar& c : result) {
        for (const auto& [from, to] : forms) {
            if (c == QChar(from))
                c = QChar(to);
        }
    }
    return result;
}

} // namespace korvel
