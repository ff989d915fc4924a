/*
 * Reads and writes zip archives through minizip, one archive per object and either reading or
 * writing. Opening for reading lists the whole directory into headers and positions, which Read
 * and Extract then use by index. Writing builds a temporary file beside the target, and Close
 * renames it into place only if all entries went in whole; otherwise it is removed. Failures are
 * raised as EZipException, and a failed entry dooms the archive through a flag shared with
 * FailureGuard.
 */
#include "shared/archive/ZipFile.h"

#include "platform/files/SaveFile.h"
#include "shared/archive/EntryNames.h"

#include "platform/files/FileErrorText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <filesystem>
#include <limits>
#include <vector>

namespace vitralo {

namespace {

// From this size on, an entry no longer fits the 32-bit size fields of a plain zip header, and
// WriteEntry asks for zip64.
constexpr std::uint64_t kZip64Threshold = 0xFFFFFFFFull;
// Bit 11 of an entry's general purpose flags marks its name as UTF-8; bit 0 marks its data as
// encrypted.
constexpr uLong kUtf8NamesFlag = 1u << 11;
constexpr uLong kEncryptedFlag = 1u;

QByteArray NativePath(const QString& path) { return QFile::encodeName(path); }

// A file that reads but whose directory does not hold together.
EZipException Damaged(const QString& zipFileName)
{
    return EZipException(
        FileErrorMessage(TFileAction::Open, zipFileName, QStringLiteral("arhiva zip este deteriorata")));
}

EZipException CannotCreate(const QString& zipFileName)
{
    return EZipException(FileErrorMessage(
        TFileAction::Create, zipFileName, FileErrorReason(zipFileName, TFileAction::Create, QFileDevice::OpenError)));
}

// What stops a new archive's temporary from growing: a full disk, most often.
QString WriteReason(const QString& tempName)
{
    return FileErrorReason(tempName, TFileAction::Write, QFileDevice::WriteError);
}

EZipException CannotAdd(const QString& entry, const QString& zipFileName, const QString& tempName)
{
    return EZipException(QStringLiteral("Fisierul \"%1\" nu poate fi adaugat in arhiva \"%2\": %3.")
                             .arg(entry, QDir::toNativeSeparators(zipFileName), WriteReason(tempName)));
}

bool IsAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 127)
            return false;
    return true;
}

// Names flagged as UTF-8 are UTF-8; unflagged names are too when they decode
// cleanly (zip tools on Linux write them so), else they are taken byte for byte.
QString DecodeName(const QByteArray& name, uLong flags)
{
    if (flags & kUtf8NamesFlag)
        return QString::fromUtf8(name);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works only when its result is turned into a QString, so hasError must be asked
    // after this line. A lone byte 0xE9 is an error in UTF-8 and falls back to Latin-1 "é".
    const QString decoded = utf8(name);
    return utf8.hasError() ? QString::fromLatin1(name) : decoded;
}

} // namespace

// Separators, colons and ".." pass here; RequireSafeEntryName deals with those on extraction.
void RequireValidPathChars(const QString& path)
{
    for (QChar c : path) {
        const char16_t u = c.unicode();
        if (u < 32 || u == u'"' || u == u'<' || u == u'>' || u == u'|')
            throw EZipException(QStringLiteral("Invalid characters in path"));
    }
}

// At most one of reader and writer is open at a time. headers and positions run in parallel, so an
// entry added to one needs its partner in the other.
struct TZipFile::Impl {
    TZipMode mode = TZipMode::zmClosed;
    QString fileName;
    QString tempName; // write mode: the archive being built
    zipFile writer = nullptr;
    bool failed = false; // an entry broke off: the archive is never put in place
    unzFile reader = nullptr;
    std::vector<TZipHeader> headers;
    std::vector<unz64_file_pos> positions;

    void ListEntries()
    {
        int status = unzGoToFirstFile(reader);
        while (status == UNZ_OK) {
            unz_file_info64 info {};
            if (unzGetCurrentFileInfo64(reader, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
                throw Damaged(fileName);
            // The first call above fetches only the length of the name; the second fills a buffer
            // of just that size.
            QByteArray name(static_cast<qsizetype>(info.size_filename), '\0');
            if (unzGetCurrentFileInfo64(
                    reader, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
                throw Damaged(fileName);
            unz64_file_pos position {};
            unzGetFilePos64(reader, &position);
            TZipHeader header;
            header.FileName = DecodeName(name, info.flag);
            header.ModifiedDateTime = static_cast<std::uint32_t>(info.dosDate);
            header.CRC32 = static_cast<std::uint32_t>(info.crc);
            header.CompressedSize = info.compressed_size;
            header.UncompressedSize = info.uncompressed_size;
            headers.push_back(std::move(header));
            positions.push_back(position);
            // The highest number serves as a mark that Read looks for, so encrypted entries are
            // still listed with name and size.
            if (info.flag & kEncryptedFlag)
                positions.back().num_of_file = std::numeric_limits<ZPOS64_T>::max(); // refused on reading
            status = unzGoToNextFile(reader);
        }
        // Only the end-of-list status is a proper finish; any other means the directory broke off
        // midway.
        if (status != UNZ_END_OF_LIST_OF_FILE)
            throw Damaged(fileName);
    }

    // Does not close the reader or writer: the caller must close and clear those handles first, or
    // they are lost.
    void Reset()
    {
        mode = TZipMode::zmClosed;
        failed = false;
        fileName.clear();
        tempName.clear();
        headers.clear();
        positions.clear();
    }
};

TZipFile::TZipFile() : FImpl(std::make_unique<Impl>()) { }

TZipFile::~TZipFile()
{
    try {
        // An archive still being written is finished and put in place here too, unless an entry
        // failed; call Abandon first to drop it.
        Close();
    } catch (...) {
        // A destructor cannot report; the temporary file has been removed.
    }
}

void TZipFile::Open(const QString& zipFileName, TZipMode mode)
{
    // Finishes whatever was open, so a failure to put the previous archive in place is raised from
    // here, before the new one is touched.
    Close();
    if (mode == TZipMode::zmRead) {
        FImpl->reader = unzOpen64(NativePath(zipFileName).constData());
        if (!FImpl->reader) {
            // A file that can be read but not as a zip is named as such.
            const QString reason = FileStateReason(zipFileName, TFileAction::Open);
            throw EZipException(FileErrorMessage(
                TFileAction::Open, zipFileName, reason.isEmpty() ? QStringLiteral("nu este o arhiva zip") : reason));
        }
        FImpl->fileName = zipFileName;
        FImpl->mode = TZipMode::zmRead;
        try {
            FImpl->ListEntries();
        } catch (...) {
            // The half-read list is dropped and the mode goes back to closed, so the object can be
            // opened again after the error.
            unzClose(FImpl->reader);
            FImpl->reader = nullptr;
            FImpl->Reset();
            throw;
        }
    } else if (mode == TZipMode::zmWrite) {
        const QFileInfo target(zipFileName);
        // Made in the target's own folder, so that the rename in Close stays within one file
        // system.
        QTemporaryFile temp(target.absolutePath() + QLatin1Char('/') + target.fileName() + QStringLiteral(".XXXXXX"));
        // The QTemporaryFile object ends with this block while the file must live on until Close,
        // so automatic removal is off and each failure path removes the file itself.
        temp.setAutoRemove(false);
        if (!temp.open())
            throw CannotCreate(zipFileName);
        const QString tempName = temp.fileName();
        temp.close();
        FImpl->writer = zipOpen64(NativePath(tempName).constData(), APPEND_STATUS_CREATE);
        if (!FImpl->writer) {
            QFile::remove(tempName);
            throw CannotCreate(zipFileName);
        }
        FImpl->fileName = zipFileName;
        FImpl->tempName = tempName;
        FImpl->mode = TZipMode::zmWrite;
    }
}

void TZipFile::Abandon()
{
    // The flag makes Close delete the temporary file instead of renaming it. For an archive open
    // for reading this is a plain Close.
    if (FImpl->writer)
        FImpl->failed = true;
    Close();
}

void TZipFile::Close()
{
    if (FImpl->reader) {
        unzClose(FImpl->reader);
        FImpl->reader = nullptr;
    }
    if (FImpl->writer) {
        // zipClose writes the central directory, without which the entries cannot be found, so its
        // status decides as much as the entries do.
        const int status = zipClose(FImpl->writer, nullptr);
        FImpl->writer = nullptr;
        // Copied out before Reset clears them. With the handle gone and the state reset, a throw
        // below leaves a closed object, and a second Close does nothing.
        const QString tempName = FImpl->tempName;
        const QString fileName = FImpl->fileName;
        const bool failed = FImpl->failed;
        FImpl->Reset();
        if (failed) {
            // The file already at that name stays as it was.
            QFile::remove(tempName);
            return;
        }
        std::error_code error;
        if (status == ZIP_OK)
            std::filesystem::rename(NativePath(tempName).toStdString(), NativePath(fileName).toStdString(), error);
        if (status != ZIP_OK || error) {
            // A set error means the rename failed; otherwise zipClose did, and the cause is sought
            // at the temporary file.
            const QString reason = error
                ? FileErrorReason(fileName, TFileAction::Write, QFileDevice::RenameError, error.value())
                : WriteReason(tempName);
            QFile::remove(tempName);
            throw EZipException(FileErrorMessage(TFileAction::Write, fileName, reason));
        }
        return;
    }
    FImpl->Reset();
}

TZipMode TZipFile::Mode() const { return FImpl->mode; }

QString TZipFile::TempFileName() const { return FImpl->tempName; }

void TZipFile::RequireReading() const
{
    if (FImpl->mode != TZipMode::zmRead)
        throw EZipException(QStringLiteral("File must be open for reading"));
}

void TZipFile::RequireWriting() const
{
    if (FImpl->mode != TZipMode::zmWrite)
        throw EZipException(QStringLiteral("File must be open for writing"));
}

// Packs local time into the layout that DosDateTimeToDateTime takes apart. Seconds are halved, so
// odd ones are lost: 14:30:21 on 2024-03-15 gives 0x586F73CA, which reads back as 14:30:20. The
// format starts at 1980, so earlier dates, and an invalid one whose year is 0, become 1980-01-01
// 00:00.
std::uint32_t TZipFile::DosStampOf(const QDateTime& value)
{
    QDateTime local = value.toLocalTime();
    if (local.date().year() < 1980)
        local = QDateTime(QDate(1980, 1, 1), QTime(0, 0));
    const QDate date = local.date();
    const QTime time = local.time();
    return std::uint32_t(date.year() - 1980) << 25 | std::uint32_t(date.month()) << 21 |
        std::uint32_t(date.day()) << 16 | std::uint32_t(time.hour()) << 11 | std::uint32_t(time.minute()) << 5 |
        std::uint32_t(time.second() / 2);
}

namespace {

// Marks the archive as broken unless the entry was written whole.
class FailureGuard {
public:
    explicit FailureGuard(bool& failed) : FFailed(failed) { }
    // Runs on an early throw as well as on a normal exit, so a read error or a throwing progress
    // callback also marks the archive.
    ~FailureGuard()
    {
        if (!FDone)
            FFailed = true;
    }
    void Done() { FDone = true; }

private:
    bool& FFailed;
    bool FDone = false;
};

// Writes one entry from a sequence of chunks; the source calls the writer once
// per chunk. False when the archive could not take it.
bool WriteEntry(zipFile writer, const QString& name, std::uint32_t dosDateTime, std::uint64_t size,
    const std::function<void(const std::function<void(const char*, std::size_t)>&)>& source, TZipHeader& header)
{
    zip_fileinfo info {};
    info.dosDate = dosDateTime;
    // Plain ASCII names carry no flag; others are written as UTF-8 with the flag that DecodeName
    // looks for.
    const QByteArray encoded = IsAscii(name) ? name.toLatin1() : name.toUtf8();
    const uLong flags = IsAscii(name) ? 0 : kUtf8NamesFlag;
    // Negative window bits ask for raw deflate, since zip entries carry no zlib header. The size
    // given only decides on zip64; the header records the bytes actually written.
    if (zipOpenNewFileInZip4_64(writer, encoded.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
            Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0, flags,
            size >= kZip64Threshold ? 1 : 0) != ZIP_OK)
        return false;
    uLong crc = crc32(0, nullptr, 0);
    std::uint64_t written = 0;
    bool failed = false;
    source([&](const char* data, std::size_t length) {
        // The source cannot be stopped from here, so after a failed write the remaining chunks are
        // just dropped.
        if (failed || length == 0)
            return;
        if (zipWriteInFileInZip(writer, data, static_cast<unsigned>(length)) != ZIP_OK)
            failed = true;
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data), length);
        written += length;
    });
    // The close stands first in the condition so that it runs even after a failed write.
    if (zipCloseFileInZip(writer) != ZIP_OK || failed)
        return false;
    header.FileName = name;
    header.ModifiedDateTime = dosDateTime;
    header.CRC32 = static_cast<std::uint32_t>(crc);
    header.UncompressedSize = written;
    header.CompressedSize = 0; // known only to the archive
    return true;
}

} // namespace

void TZipFile::Add(
    const QString& fileName, const QString& archiveFileName, const std::function<void(std::uint64_t)>& onRead)
{
    RequireWriting();
    RequireValidPathChars(archiveFileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EZipException(FileErrorMessage(TFileAction::Open, file));
    const std::uint32_t stamp = DosStampOf(QFileInfo(fileName).lastModified());
    TZipHeader header {};
    // Set up only after the name check and the opening of the file, so a bad name or an unreadable
    // file raises without spoiling the entries already written.
    FailureGuard guard(FImpl->failed);
    if (!WriteEntry(
            FImpl->writer, archiveFileName, stamp, static_cast<std::uint64_t>(file.size()),
            [&](const std::function<void(const char*, std::size_t)>& write) {
                std::vector<char> buffer(65536);
                std::uint64_t read = 0;
                for (;;) {
                    const qint64 got = file.read(buffer.data(), static_cast<qint64>(buffer.size()));
                    if (got < 0)
                        throw EZipException(FileErrorMessage(TFileAction::Read, file));
                    if (got == 0)
                        break;
                    write(buffer.data(), static_cast<std::size_t>(got));
                    read += static_cast<std::uint64_t>(got);
                    // Gets the running total for this file, not the size of the chunk.
                    if (onRead)
                        onRead(read);
                }
            },
            header))
        throw CannotAdd(archiveFileName, FImpl->fileName, FImpl->tempName);
    guard.Done();
    FImpl->headers.push_back(std::move(header));
    // An empty placeholder that keeps positions as long as headers; it is never read, because Read
    // refuses an archive open for writing.
    FImpl->positions.push_back({});
}

void TZipFile::AddBytes(const QByteArray& data, const QString& archiveFileName, std::uint32_t dosDateTime)
{
    RequireWriting();
    RequireValidPathChars(archiveFileName);
    TZipHeader header {};
    FailureGuard guard(FImpl->failed);
    if (!WriteEntry(
            FImpl->writer, archiveFileName, dosDateTime, static_cast<std::uint64_t>(data.size()),
            [&](const std::function<void(const char*, std::size_t)>& write) {
                // An empty array still makes an entry: WriteEntry skips the zero-length chunk and
                // records size 0 and CRC 0.
                write(data.constData(), static_cast<std::size_t>(data.size()));
            },
            header))
        throw CannotAdd(archiveFileName, FImpl->fileName, FImpl->tempName);
    guard.Done();
    FImpl->headers.push_back(std::move(header));
    FImpl->positions.push_back({});
}

int TZipFile::FileCount() const { return static_cast<int>(FImpl->headers.size()); }

QString TZipFile::FileName(int index) const { return FileInfo(index).FileName; }

// Works while writing too, for the entries added so far. The reference points into the vector, so
// a later Add, AddBytes, Open or Close can make it invalid.
const TZipHeader& TZipFile::FileInfo(int index) const
{
    if (index < 0 || index >= FileCount())
        throw EZipException(QStringLiteral("Index out of bounds"));
    return FImpl->headers[static_cast<std::size_t>(index)];
}

// Feeds the unpacked entry to the sink chunk by chunk. The CRC is known only at the end, after the
// sink has seen the data, so a caller must not treat its result as good until this returns.
void TZipFile::Read(int index, const std::function<void(const char*, std::size_t)>& sink, std::size_t chunkSize) const
{
    RequireReading();
    const TZipHeader& header = FileInfo(index);
    unz64_file_pos position = FImpl->positions[static_cast<std::size_t>(index)];
    const QString damaged = QStringLiteral("Intrarea \"%1\" a arhivei zip este deteriorata.").arg(header.FileName);
    if (position.num_of_file == std::numeric_limits<ZPOS64_T>::max())
        throw EZipException(QStringLiteral("Intrarea \"%1\" a arhivei zip este criptata.").arg(header.FileName));
    if (unzGoToFilePos64(FImpl->reader, &position) != UNZ_OK || unzOpenCurrentFile(FImpl->reader) != UNZ_OK)
        throw EZipException(damaged);
    // At least one byte, because a read into an empty buffer returns 0 and would look like the end
    // of the entry.
    std::vector<char> buffer(std::max<std::size_t>(chunkSize, 1));
    std::uint64_t total = 0;
    try {
        for (;;) {
            const int got = unzReadCurrentFile(FImpl->reader, buffer.data(), static_cast<unsigned>(buffer.size()));
            if (got < 0)
                throw EZipException(damaged);
            if (got == 0)
                break;
            total += static_cast<std::uint64_t>(got);
            // Tested before the sink is called, so the sink never gets more than the declared
            // size: an entry declared as 10 bytes that unpacks to 4096 raises on its first chunk.
            if (total > header.UncompressedSize)
                throw EZipException(damaged);
            sink(buffer.data(), static_cast<std::size_t>(got));
        }
    } catch (...) {
        // Also reached when the sink throws; the entry must be closed before the error goes on.
        unzCloseCurrentFile(FImpl->reader);
        throw;
    }
    // minizip compares the CRC on closing, and only when the entry was read to its end, which the
    // loop above has done.
    const int closed = unzCloseCurrentFile(FImpl->reader);
    if (closed == UNZ_CRCERROR)
        throw EZipException(QStringLiteral("CRC error in zip entry ") + header.FileName);
    if (closed != UNZ_OK || total != header.UncompressedSize)
        throw EZipException(damaged);
}

void TZipFile::Extract(
    int index, const QString& path, bool createSubdirs, const std::function<void(std::uint64_t)>& onWritten) const
{
    RequireReading();
    const TZipHeader& header = FileInfo(index);
    RequireValidPathChars(header.FileName);
    RequireSafeEntryName(header.FileName);
    QString relative = header.FileName;
    relative.replace(u'\\', u'/');
    // Keeps only the file name: "a/b.txt" becomes "b.txt". A folder entry "a/" becomes empty, and
    // then only the base folder is made.
    if (!createSubdirs)
        relative = relative.mid(relative.lastIndexOf(u'/') + 1);
    const QString base = path.isEmpty() ? QStringLiteral(".") : path;
    const QString target = QDir(base).filePath(relative);
    if (relative.isEmpty() || relative.endsWith(u'/')) {
        QDir().mkpath(target);
        return;
    }
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        throw EZipException(
            FileErrorMessage(TFileAction::CreateFolder, folder, FileErrorReason(folder, TFileAction::CreateFolder)));
    // QSaveFile writes beside the target and replaces it on commit. A throw from Read, for a CRC
    // error too, leaves before the commit, so the old file stays.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw EZipException(FileErrorMessage(TFileAction::Create, out));
    std::uint64_t written = 0;
    Read(index, [&](const char* data, std::size_t size) {
        if (out.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size))
            throw EZipException(FileErrorMessage(TFileAction::Write, out));
        written += size;
        if (onWritten)
            onWritten(written);
    });
    if (!CommitWhole(out))
        throw EZipException(FileErrorMessage(TFileAction::Write, out));
    const std::uint32_t stamp = header.ModifiedDateTime;
    const QDate date(int(stamp >> 25) + 1980, int(stamp >> 21 & 15), int(stamp >> 16 & 31));
    const QTime time(int(stamp >> 11 & 31), int(stamp >> 5 & 63), int(stamp & 31) * 2);
    // An impossible stamp is no error here: the file is kept with the time it was written.
    if (date.isValid() && time.isValid()) {
        QFile stamped(target);
        // Append opens the finished file without emptying it; setFileTime needs an open file.
        if (stamped.open(QIODevice::Append))
            stamped.setFileTime(QDateTime(date, time), QFileDevice::FileModificationTime);
    }
}

} // namespace vitralo
