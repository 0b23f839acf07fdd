// The program's string table: numeric ids with an English and a Japanese
// text, read from the UTF-8 data file resources/strings.txt built into the
// program (":/strings.txt").
//
// How code names a string id: always as a literal with the suffix _sid
// (core/Services.h), e.g. strings.text(451_sid), also inside tables of ids.
// A value that picks one of consecutive ids goes through
// sidRun(750_sid, 764_sid, v), which gives no text outside the run. No other
// arithmetic on ids: a test scans the sources for N_sid and sidRun(...) and
// checks that the table holds every such id in both languages.
//
// File format, one entry per line: <id> TAB <English> TAB <Japanese>, with the
// escapes \n (line break), \t (tab) and \\ (backslash), so that blanks at
// either end, line breaks and full-width characters survive exactly.
#pragma once

#include "core/Services.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace korvel {

class StringTable : public Strings {
public:
    // The running language from the user's locale variables.
    StringTable();
    // A forced language (tests, or a caller that has already decided).
    explicit StringTable(Language language);

    QString text(int id) const override;
    Language language() const override;

    // The text of an id in either language, whatever the running one.
    QString text(int id, Language language) const;
    bool contains(int id) const;
    QList<int> ids() const;

    // Japanese when the first set of LC_ALL, LC_MESSAGES and LANG starts
    // with "ja", else English.
    static Language languageFromEnvironment();
    static Language languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

    // Entries of the data file; lines that are not <id> TAB text TAB text are skipped.
    struct Entry {
        QString english;
        QString japanese;
    };
    static QHash<int, Entry> parse(const QByteArray& utf8);
    static QString unescape(QStringView field);

private:
    Language language_;
    QHash<int, Entry> entries_;
};

} // namespace korvel
