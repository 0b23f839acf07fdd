// Every string id that the program's sources name (as N_sid, or as the runs
// of sidRun) must be in the string table in both languages, and no id may be
// named in a way that this scan cannot see.
#include "core/text/StringTable.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace korvel {
namespace {

// One place where an id is named: path from the source folder, a colon and the line counted from
// 1, with " (sidRun)" added when the id was filled in from a run.
struct Use {
    int id;
    std::string where;
};

// The file count lets a test tell sources without findings from a scan that found nothing to read.
struct Scan {
    std::vector<Use> uses;
    std::vector<std::string> violations;
    int files = 0;
};

// Each pattern is matched against one line at a time, so both ends of a sidRun must stand on the
// same line for the ids between them to be recorded.
Scan scanSources()
{
    static const QRegularExpression sid(QStringLiteral("\\b(\\d+)_sid\\b"));
    static const QRegularExpression run(QStringLiteral("\\bsidRun\\s*\\(\\s*(\\d+)_sid\\s*,\\s*(\\d+)_sid\\s*,"));
    // Arithmetic on an id, or a lookup with a bare number, hides ids from the scan.
    static const QRegularExpression arithmetic(QStringLiteral("_sid\\s*[-+*/%]|[-+*/%]\\s*\\d+_sid\\b"));
    // Catches strings.text(12) and strings_->text(12, ...), but not text(12_sid), because a comma
    // or closing bracket must follow the digits.
    static const QRegularExpression bareLookup(
        QStringLiteral("\\b[sS]trings_?\\s*(\\.|->)\\s*text\\s*\\(\\s*\\d+\\s*[,)]"));

    Scan scan;
    for (const char* sub : {"core", "transfer", "display", "entry", "chart", "app"}) {
        const QString dir = QStringLiteral(MONITOR_SOURCE_DIR) + u'/' + QLatin1String(sub);
        QDirIterator it(dir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            ++scan.files;
            const QString relative = path.mid(QStringLiteral(MONITOR_SOURCE_DIR).size() + 1);
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (qsizetype n = 0; n < lines.size(); ++n) {
                const QString& line = lines[n];
                const std::string where = relative.toStdString() + ":" + std::to_string(n + 1);
                for (auto m = sid.globalMatch(line); m.hasNext();)
                    scan.uses.push_back({m.next().captured(1).toInt(), where});
                for (auto m = run.globalMatch(line); m.hasNext();) {
                    const auto match = m.next();
                    // The sid pattern has already recorded both ends, so only the ids strictly
                    // between are added: 750_sid and 764_sid add 751 to 763.
                    for (int id = match.captured(1).toInt() + 1; id < match.captured(2).toInt(); ++id)
                        scan.uses.push_back({id, where + " (sidRun)"});
                }
                // A line such as 750_sid + i is reported because the id it reaches is known only
                // at run time. A line that matches both patterns is reported once.
                if (line.contains(arithmetic) || line.contains(bareLookup))
                    scan.violations.push_back(where + ": " + line.trimmed().toStdString());
            }
        }
    }
    return scan;
}

TEST(StringIdScan, EveryIdNamedInTheSourcesIsInTheTableInBothLanguages)
{
    const Scan scan = scanSources();
    // Without this, a wrong source folder would give an empty list of uses and the loop below
    // would pass without checking anything.
    ASSERT_GT(scan.files, 0) << "no sources found under " << MONITOR_SOURCE_DIR;
    const StringTable table(Language::English);
    for (const Use& use : scan.uses) {
        EXPECT_TRUE(table.contains(use.id)) << "string " << use.id << " is not in the table (" << use.where << ")";
        // The texts are checked only for an id that exists, so a missing one gives one failure
        // instead of three.
        if (table.contains(use.id)) {
            EXPECT_FALSE(table.text(use.id, Language::English).isEmpty()) << use.id << " at " << use.where;
            EXPECT_FALSE(table.text(use.id, Language::Japanese).isEmpty()) << use.id << " at " << use.where;
        }
    }
}

TEST(StringIdScan, IdsAreNamedOnlyAsLiteralsOrRuns)
{
    const Scan scan = scanSources();
    for (const std::string& v : scan.violations)
        ADD_FAILURE() << "write string ids as N_sid, or sidRun(first_sid, last_sid, offset): " << v;
}

} // namespace
} // namespace korvel
