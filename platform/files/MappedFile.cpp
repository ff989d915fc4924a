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
