// Text files in the ANSI code page of the running language: CP932 in
// Japanese, windows-1252 otherwise. Lines end with CR LF when written; CR LF
// or LF ends a line when read, CR alone in a file that holds no LF.
//
// Reading never fails on the bytes: an undecodable byte becomes U+FFFD, so an
// English run still reads the English half of a model file whose other half
// is CP932. The lines written here are records (history, log): a character
// that the code page cannot hold becomes '?', so that an event is not lost
// for one character. A whole file (settings, channel names) is encoded with
// encode(), which refuses such a character, and written by WriteWholeFile.
#pragma once

#include "core/FileStatus.h"
#include "core/Services.h"
#include "core/WriteResult.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

enum class CodePage { Windows1252, Cp932 };

CodePage codePageFor(Language language);

struct ReadResult {
    FileStatus status = FileStatus::Failed;
    QStringList lines;
    QString error; // a description for a log or a message, empty when ok
    bool ok() const { return status == FileStatus::Ok; }
};

struct ReadBytesResult {
    FileStatus status = FileStatus::Failed;
    QList<QByteArray> lines; // undecoded, without their ends
    QString error;
    bool ok() const { return status == FileStatus::Ok; }
};

// Whether a write waits until its bytes are on the disk (a log that must
// survive a power loss) or leaves them to the system's cache.
enum class Flush { Cache, Disk };

// Which files a write may open. A name that the user chose may name a FIFO,
// whose open waits for a reader, or a device: a record file named so takes
// only a regular file, or creates one, and never waits in the open. A folder
// is refused with Folder by either.
enum class Target {
    AnyFile,
    RegularFile, // anything else is refused with NotRegularFile
};

class AnsiText {
public:
    explicit AnsiText(CodePage codePage);

    CodePage codePage() const { return codePage_; }

    QString decode(const QByteArray& bytes) const;
    // Nothing when a character cannot be held by the code page, or would read
    // back as another one.
    std::optional<QByteArray> encode(const QString& text) const;
    // Every character that cannot be held becomes '?'.
    QByteArray encodeSubstituting(const QString& text) const;

    ReadResult readLines(const QString& path) const;
    // The lines' bytes as they stand in the file, for a file whose entries
    // are written back as they were read.
    static ReadBytesResult readByteLines(const QString& path);
    // Creates the file, or empties an existing one, and writes the lines, a
    // '?' for each character that the code page cannot hold.
    WriteResult writeLines(const QString& path, const QStringList& lines, Flush flush = Flush::Cache,
                           Target target = Target::AnyFile) const;
    // Appends the lines as writeLines writes them, creating the file when it
    // is missing.
    WriteResult appendLines(const QString& path, const QStringList& lines, Flush flush = Flush::Cache,
                            Target target = Target::AnyFile) const;

    // The byte lines of a file: CR LF or LF ends a line, or CR alone when the
    // file holds no LF; a last line without an end counts when it is not
    // empty.
    static QList<QByteArray> splitLines(const QByteArray& bytes);

private:
    WriteResult write(const QString& path, const QStringList& lines, bool append, Flush flush,
                      Target target) const;

    CodePage codePage_;
};

} // namespace korvel
