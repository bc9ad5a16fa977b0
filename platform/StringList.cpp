#include "platform/StringList.h"

#include "platform/Codec.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool StringList::loadFromFile(const QString& path, qint64 maxBytes)
{
    clear();
    const std::optional<QByteArray> bytes = readRegularFile(path, maxBytes);
    if (!bytes)
        return false;
    setText(Codec::fromCp932(*bytes));
    return true;
}

bool openRegularFile(QFile& file, const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    struct stat info
    {
    };
    // Looked at before opening, so that no device is ever opened; and again on the open descriptor,
    // since the name may have been replaced in between. Without O_NONBLOCK a pipe would wait for a writer.
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

std::optional<QByteArray> readAtMost(QFile& file, qint64 maxBytes)
{
    // A regular file: what it holds now, even when it grows meanwhile.
    const qint64 size = file.size() - file.pos();
    if (maxBytes < 0 || size > maxBytes)
        return std::nullopt;
    QByteArray bytes = file.read(size);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes)
{
    QFile file;
    if (!openRegularFile(file, path))
        return std::nullopt;
    return readAtMost(file, maxBytes);
}

bool StringList::saveToFile(const QString& path, QString* reason) const
{
    return writeFileAtomically(path, Codec::toCp932(text()), reason);
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* reason)
{
    QSaveFile file(path);
    // Flushed before the commit because commit() in Qt 6.4 ignores a failing flush of its buffer
    // (disk full) and would put a truncated file in place. On failure the destructor drops the
    // temporary file.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() && file.commit();
    if (!written && reason)
        *reason = file.errorString();
    return written;
}

QString StringList::text() const
{
    QString result;
    for (const QString& line : *this) {
        result += line;
        result += u"\r\n";
    }
    return result;
}

namespace {

const char* findUnit(const char* from, const char* end, char c)
{
    const void* found = std::memchr(from, c, std::size_t(end - from));
    return found ? static_cast<const char*>(found) : end;
}

const QChar* findUnit(const QChar* from, const QChar* end, char c)
{
    return std::find(from, end, QLatin1Char(c));
}

// Calls take(start, length) for every line of the text; a final line end gives no empty last line. The next
// CR and the next LF are each looked for again only once passed, so bytes are split at the pace of memchr,
// not byte by byte.
template <typename Unit, typename Take> void forEachLine(const Unit* text, qsizetype size, Take take)
{
    const Unit* at = text;
    const Unit* const end = text + size;
    const Unit* cr = nullptr;
    const Unit* lf = nullptr;
    while (at < end) {
        if (!cr || cr < at)
            cr = findUnit(at, end, '\r');
        if (!lf || lf < at)
            lf = findUnit(at, end, '\n');
        const Unit* stop = std::min(cr, lf);
        take(at - text, stop - at);
        if (stop < end && stop == cr && lf == stop + 1)
            ++stop;
        at = stop < end ? stop + 1 : end;
    }
}

} // namespace

void StringList::setText(const QString& text)
{
    clear();
    forEachLine(text.constData(), text.size(),
                [&](qsizetype start, qsizetype length) { append(text.sliced(start, length)); });
}

QList<QByteArrayView> splitLines(QByteArrayView bytes, qsizetype* longest)
{
    QList<QByteArrayView> lines;
    qsizetype most = 0;
    forEachLine(bytes.data(), bytes.size(), [&](qsizetype start, qsizetype length) {
        lines.append(bytes.sliced(start, length));
        most = std::max(most, length);
    });
    if (longest)
        *longest = most;
    return lines;
}

} // namespace platform
