#pragma once

#include "platform/errors/Exceptions.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vitralo {

// A file that cannot be read: missing, not a regular file, unreadable.
class EFileReadError : public EDoNotSendException {
public:
    using EDoNotSendException::EDoNotSendException;
};

// Whether the path names a regular file (links followed): the quiet form of
// CheckRegularFile, for a caller that reports the refusal in words of its own.
bool IsRegularFile(const QString& fileName);

// Raises EFileReadError ("... nu este un fisier obisnuit ...") unless the
// path names a regular file (links followed): a FIFO would block a read
// forever, a device may never end, a folder holds no data.
void CheckRegularFile(const QString& fileName);

// The bytes of a regular file: read when it is small enough to be read
// whole (so that a failing disk or a file cut meanwhile gives an error or
// short bytes, never a crash), else mapped read-only rather than copied, so
// that only the pages a reader touches are read. Anything but a regular file is
// refused before it is opened for reading, with the message of
// CheckRegularFile; a file that cannot be opened or read raises
// EFileReadError ("Fisierul ... nu poate fi deschis: ...").
class TMappedFile {
public:
    explicit TMappedFile(const QString& fileName);
    ~TMappedFile();
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;

    // The file's bytes; valid while this object lives.
    const QByteArray& Bytes() const { return FBytes; }

private:
    QFile FFile;
    uchar* FMapped = nullptr;
    QByteArray FBytes;
};

} // namespace vitralo
