#include "platform/files/MappedFile.h"

#include "platform/files/FileErrorText.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vitralo {

namespace {

[[noreturn]] void NotRegular(const QString& fileName)
{
    throw EFileReadError(
        QStringLiteral("\"%1\" nu este un fisier obisnuit (este un dosar, un FIFO sau un dispozitiv) si nu poate "
                       "fi citit.")
            .arg(fileName));
}

[[noreturn]] void CannotOpen(const QString& fileName, int systemError)
{
    throw EFileReadError(FileErrorMessage(TFileAction::Open, fileName,
        FileErrorReason(fileName, TFileAction::Open, QFileDevice::OpenError, systemError)));
}

// Files up to this size are read rather than mapped: a mapped page that the
// disk cannot read, or that another program cut off the file, ends the
// process (SIGBUS) where a read fails with an error or comes back short.
// Larger files are mapped, so that a reader that refuses their first bytes
// never reads the rest.
constexpr qint64 MaxReadWhole = qint64(64) << 20;

// The file's bytes read from the handle, at most `size`: fewer when another
// program cut the file meanwhile.
QByteArray ReadWhole(int handle, qint64 size, const QString& fileName)
{
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::read(handle, bytes.data() + done, static_cast<size_t>(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EFileReadError(FileErrorMessage(TFileAction::Read, fileName,
                FileErrorReason(fileName, TFileAction::Read, QFileDevice::ReadError, errno)));
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

} // namespace

bool IsRegularFile(const QString& fileName)
{
    struct stat status { };
    return ::stat(QFile::encodeName(fileName).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

void CheckRegularFile(const QString& fileName)
{
    struct stat status { };
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        CannotOpen(fileName, errno);
    if (!S_ISREG(status.st_mode))
        NotRegular(fileName);
}

TMappedFile::TMappedFile(const QString& fileName)
{
    // Opened without blocking, so that a FIFO put in the file's place after
    // a check cannot hang the open; what was opened is checked itself.
    const int handle = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        CannotOpen(fileName, errno);
    struct stat status { };
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(handle);
        NotRegular(fileName);
    }
    if (!FFile.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        throw EFileReadError(
            FileErrorMessage(TFileAction::Open, fileName, FileErrorReason(fileName, TFileAction::Open, FFile.error())));
    }
    const qint64 size = FFile.size();
    if (size == 0)
        return;
    if (size <= MaxReadWhole) {
        FBytes = ReadWhole(handle, size, fileName);
        return;
    }
    FMapped = FFile.map(0, size);
    if (FMapped) {
        FBytes = QByteArray::fromRawData(reinterpret_cast<const char*>(FMapped), size);
        return;
    }
    // A file system that cannot map: the bytes are read instead.
    FBytes = FFile.readAll();
    if (FFile.error() != QFileDevice::NoError)
        throw EFileReadError(
            FileErrorMessage(TFileAction::Read, fileName, FileErrorReason(fileName, TFileAction::Read, FFile.error())));
}

TMappedFile::~TMappedFile()
{
    FBytes.clear();
    if (FMapped)
        FFile.unmap(FMapped);
}

} // namespace vitralo
