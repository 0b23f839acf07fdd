/*
 * Loads the built-in table when a StringTable is made and answers lookups by id from memory. The
 * constructor settles the language, from the locale variables or from the caller, and parse then
 * splits the resource into entries, with unescape decoding both texts of each. An unknown id, or a
 * resource that did not open, gives empty texts rather than an error.
 */
#include "core/text/StringTable.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>

namespace korvel {

namespace {

QHash<int, StringTable::Entry> loadBuiltInTable()
{
    QFile file(QStringLiteral(":/strings.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return StringTable::parse(file.readAll());
}

} // namespace

StringTable::StringTable() : StringTable(languageFromEnvironment()) {}

StringTable::StringTable(Language language) : language_(language), entries_(loadBuiltInTable()) {}

QString StringTable::text(int id) const
{
    return text(id, language_);
}

Language StringTable::language() const
{
    return language_;
}

QString StringTable::text(int id, Language language) const
{
    const auto it = entries_.constFind(id);
    if (it == entries_.constEnd())
        return {};
    return language == Language::Japanese ? it->japanese : it->english;
}

bool StringTable::contains(int id) const
{
    return entries_.contains(id);
}

QList<int> StringTable::ids() const
{
    QList<int> list = entries_.keys();
    // QHash keeps its keys in no useful order, so they are sorted to come out ascending.
    std::sort(list.begin(), list.end());
    return list;
}

Language StringTable::languageFromEnvironment()
{
    return languageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

Language StringTable::languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang)
{
    // The first variable that is set and not empty decides alone: LC_ALL=C with LANG=ja_JP.UTF-8
    // gives English.
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value && *value)
            return value[0] == 'j' && value[1] == 'a' ? Language::Japanese : Language::English;
    }
    return Language::English;
}

QHash<int, StringTable::Entry> StringTable::parse(const QByteArray& utf8)
{
    QHash<int, Entry> entries;
    const QString all = QString::fromUtf8(utf8);
    for (QStringView line : QStringView(all).split(u'\n')) {
        // With CR LF line ends the CR would otherwise stay at the end of the Japanese text.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const auto fields = line.split(u'\t');
        if (fields.size() != 3)
            continue;
        bool ok = false;
        const int id = fields[0].toInt(&ok);
        if (!ok)
            continue;
        // insert replaces, so of two lines with the same id the later one counts.
        entries.insert(id, Entry{unescape(fields[1]), unescape(fields[2])});
    }
    return entries;
}

QString StringTable::unescape(QStringView field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        // A backslash at the very end has nothing to escape and is kept.
        if (c != u'\\' || i + 1 == field.size()) {
            out += c;
            continue;
        }
        // The second character is consumed here, so two backslashes followed by n give a backslash
        // and an n, not a line break.
        const QChar next = field[++i];
        if (next == u'n') {
            out += u'\n';
        } else if (next == u't') {
            out += u'\t';
        } else if (next == u'\\') {
            out += u'\\';
        } else {
            out += c; // not an escape: kept as written
            out += next;
        }
    }
    return out;
}

} // namespace korvel
