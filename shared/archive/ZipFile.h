#pragma once

#include "platform/errors/Exception.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vitralo {

// Errors of the zip layer (open, read, write, mode, names).
class EZipException : public Exception {
public:
    using Exception::Exception;
};

enum class TZipMode { zmClosed, zmRead, zmWrite };

// What the central directory says about one entry.
struct TZipHeader {
    QString FileName; // '/' separates folders; a trailing '/' marks a folder
    std::uint32_t ModifiedDateTime; // raw DOS stamp: date in the high word, time in the low
    std::uint32_t CRC32;
    std::uint64_t CompressedSize;
    std::uint64_t UncompressedSize;
};

// A zip archive on disk, deflate only. Writing streams every file into the
// archive as it is added; the archive is built in a temporary file beside the
// target and renamed into place by Close. Reading checks each entry's CRC and
// size when it has been read to its end.
class TZipFile {
public:
    TZipFile();
    virtual ~TZipFile();
    TZipFile(const TZipFile&) = delete;
    TZipFile& operator=(const TZipFile&) = delete;

    void Open(const QString& zipFileName, TZipMode mode);
    void Close();
    // Write mode: drops the archive being built; a file already at its name
    // stays as it was.
    void Abandon();
    TZipMode Mode() const;

    // Adds a disk file under an entry name, stamped with the file's modification
    // time. `onRead`, when given, hears the bytes read so far after each chunk.
    void Add(const QString& fileName, const QString& archiveFileName,
        const std::function<void(std::uint64_t bytesRead)>& onRead = {});
    void AddBytes(const QByteArray& data, const QString& archiveFileName, std::uint32_t dosDateTime);

    int FileCount() const;
    QString FileName(int index) const;
    const TZipHeader& FileInfo(int index) const;

    // Reads the whole entry in chunks of at most chunkSize bytes; raises on a
    // damaged entry, a CRC mismatch or a size other than the header's.
    void Read(int index, const std::function<void(const char* data, std::size_t size)>& sink,
        std::size_t chunkSize = 65536) const;
    // Extracts an entry below a folder (the entry name, subfolders created when
    // asked); the file is written whole or not at all. Unsafe names are refused.
    // `onWritten`, when given, hears the bytes written so far after each chunk.
    void Extract(int index, const QString& path, bool createSubdirs = true,
        const std::function<void(std::uint64_t bytesWritten)>& onWritten = {}) const;

    static std::uint32_t DosStampOf(const QDateTime& value);

protected:
    void RequireReading() const;
    void RequireWriting() const;
    // Write mode: the temporary file the archive is built in.
    QString TempFileName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};

// Raises "Invalid characters in path" for control characters and the
// characters that no path may hold.
void RequireValidPathChars(const QString& path);

} // namespace vitralo
