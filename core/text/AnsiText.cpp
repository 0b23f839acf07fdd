#include "core/text/AnsiText.h"

#include "core/RegularFile.h"
#include "core/WriteAll.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

namespace {

const char* iconvName(CodePage codePage)
{
    return codePage == CodePage::Cp932 ? "CP932" : "WINDOWS-1252";
}

// One conversion descriptor for the length of a call.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

enum class Step { Done, BadInput, Incomplete, Error };

// Converts as much of [in, in + inLeft) as it can into out; the pointers advance.
Step convert(iconv_t cd, char*& in, size_t& inLeft, QByteArray& out)
{
    while (inLeft > 0) {
        char buffer[1024];
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        if (rc != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        if (errno == EILSEQ)
            return Step::BadInput;
        if (errno == EINVAL)
            return Step::Incomplete;
        return Step::Error;
    }
    return Step::Done;
}

FileStatus statusOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileStatus::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return FileStatus::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
        return FileStatus::NoSpace;
    case EISDIR:
        return FileStatus::Folder;
    default:
        return FileStatus::Failed;
    }
}

QString describe(const QString& path, int error)
{
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

CodePage codePageFor(Language language)
{
    return language == Language::Japanese ? CodePage::Cp932 : CodePage::Windows1252;
}

AnsiText::AnsiText(CodePage codePage) : codePage_(codePage) {}

QString AnsiText::decode(const QByteArray& bytes) const
{
    static const QByteArray replacement = QStringLiteral("\uFFFD").toUtf8();
    Converter converter("UTF-8", iconvName(codePage_));
    if (!converter.valid())
        return QString::fromLatin1(bytes);
    QByteArray utf8;
    QByteArray input = bytes;
    char* in = input.data();
    size_t inLeft = static_cast<size_t>(input.size());
    for (;;) {
        const Step step = convert(converter.get(), in, inLeft, utf8);
        if (step == Step::Done)
            break;
        utf8 += replacement;
        if (step != Step::BadInput)
            break; // a character cut short at the end, or a failure: the rest is lost
        ++in; // skip the byte that cannot start a character
        --inLeft;
    }
    return QString::fromUtf8(utf8);
}

std::optional<QByteArray> AnsiText::encode(const QString& text) const
{
    Converter converter(iconvName(codePage_), "UTF-8");
    if (!converter.valid())
        return std::nullopt;
    QByteArray input = text.toUtf8();
    char* in = input.data();
    size_t inLeft = static_cast<size_t>(input.size());
    QByteArray out;
    if (convert(converter.get(), in, inLeft, out) != Step::Done)
        return std::nullopt;
    // The converter also takes a few characters that its reading gives back
    // as others (the wave dash as the full-width tilde, the yen sign as a
    // backslash): a file holds only what reads back as it was written.
    if (decode(out) != text)
        return std::nullopt;
    return out;
}

QByteArray AnsiText::encodeSubstituting(const QString& text) const
{
    if (const std::optional<QByteArray> whole = encode(text))
        return *whole;
    // One character at a time; a surrogate pair is one character.
    QByteArray out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const std::optional<QByteArray> one = encode(text.mid(i, length));
        out += one ? *one : QByteArray("?");
        i += length;
    }
    return out;
}

QList<QByteArray> AnsiText::splitLines(const QByteArray& bytes)
{
    // Line ends are looked for in the bytes: no CP932 trail byte is CR or LF.
    // Some editors end lines with CR alone; in a file with any LF a CR that
    // does not stand before one is part of its line.
    const char ending = bytes.contains('\n') ? '\n' : '\r';
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf(ending, start);
        const bool terminated = end >= 0;
        if (!terminated)
            end = bytes.size();
        qsizetype length = end - start;
        if (terminated && ending == '\n' && length > 0 && bytes[end - 1] == '\r')
            --length;
        lines.append(bytes.mid(start, length));
        start = end + 1;
    }
    return lines;
}

ReadResult AnsiText::readLines(const QString& path) const
{
    ReadBytesResult bytes = readByteLines(path);
    ReadResult result;
    result.status = bytes.status;
    result.error = std::move(bytes.error);
    for (const QByteArray& line : bytes.lines)
        result.lines.append(decode(line));
    return result;
}

ReadBytesResult AnsiText::readByteLines(const QString& path)
{
    // A name chosen in a dialog may be a FIFO or a device: only a regular
    // file is read.
    RegularFileRead file = ReadRegularFile(path);
    ReadBytesResult result;
    result.status = file.status;
    result.error = std::move(file.error);
    result.lines = splitLines(file.bytes);
    return result;
}

WriteResult AnsiText::writeLines(const QString& path, const QStringList& lines, Flush flush,
                                 Target target) const
{
    return write(path, lines, false, flush, target);
}

WriteResult AnsiText::appendLines(const QString& path, const QStringList& lines, Flush flush,
                                  Target target) const
{
    return write(path, lines, true, flush, target);
}

WriteResult AnsiText::write(const QString& path, const QStringList& lines, bool append, Flush flush,
                            Target target) const
{
    WriteResult result;
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encodeSubstituting(line);
        bytes += "\r\n";
    }

    const QByteArray name = QFile::encodeName(path);
    const bool regularOnly = target == Target::RegularFile;
    // Without a reader the open of a FIFO fails at once instead of waiting;
    // a regular file does not heed the flag. The system truncates only a
    // regular file, so nothing else is touched before it is refused.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC)
                      | (regularOnly ? O_NONBLOCK : 0);
    const int fd = ::open(name.constData(), flags, 0666);
    if (fd < 0) {
        const int error = errno;
        result.status = regularOnly && error == ENXIO ? FileStatus::NotRegularFile : statusOf(error);
        result.error = describe(path, error);
        return result;
    }
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    if (regularOnly && (!sized || !S_ISREG(before.st_mode))) {
        ::close(fd);
        result.status = FileStatus::NotRegularFile;
        result.error = path + QStringLiteral(": not a regular file");
        return result;
    }
    bool written = WriteAll(fd, bytes);
    int error = written ? 0 : errno;
    // A device or pipe cannot be synced (EINVAL); its bytes are gone already.
    if (written && flush == Flush::Disk && ::fdatasync(fd) != 0 && errno != EINVAL) {
        written = false;
        error = errno;
    }
    // A record cut short by a full disk would corrupt the file's last line.
    const bool rolledBack = !written && append && sized && ::ftruncate(fd, before.st_size) == 0;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        result.status = statusOf(error);
        result.error = describe(path, error);
        if (append && !rolledBack)
            result.error += QStringLiteral(" (the file may end with part of a line)");
        return result;
    }
    result.status = FileStatus::Ok;
    return result;
}

} // namespace korvel
