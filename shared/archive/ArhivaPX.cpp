#include "shared/archive/ArhivaPX.h"

#include "platform/clock/Clock.h"
#include "platform/errors/Exceptions.h"
#include "platform/files/FileErrorText.h"
#include "platform/files/SaveFile.h"
#include "platform/numerics/DateTime.h"
#include "platform/numerics/NumericErrors.h"
#include "shared/archive/ArhivaPXFormat.h"
#include "shared/archive/AsciiText.h"
#include "shared/archive/EntryNames.h"
#include "shared/data/Checksum.h"
#include "shared/utils/FileUtils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace vitralo {

using namespace arhiva_format;

namespace {

constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
constexpr qsizetype kSmallestRecord = 4 + 4 + 4 + 8 + 4 + 4 + 1;
const QByteArray kMagic("PXAb.");

Exception Plain(const QString& message) { return Exception(message); }

Exception FileError(TFileAction action, const QFileDevice& file) { return Plain(FileErrorMessage(action, file)); }

QString MessageOf(const std::exception& e) { return QString::fromUtf8(e.what()); }

QString ExtensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot);
}

// A member that is written to disk stays below the folder it is extracted to.
void RequireSafeMember(const TArhFileInfo& info)
{
    if (info.FileName.isEmpty() || info.FileName.contains(u'/') || info.FileName.contains(u'\\') ||
        info.FileName == QLatin1String(".") || info.FileName == QLatin1String(".."))
        throw EDoNotSendException(
            QStringLiteral("Entry name leaves the target folder: ") + info.SubPath + info.FileName);
    RequireSafeEntryName(info.SubPath + info.FileName);
}

void WriteAt(QIODevice& device, qint64 position, const QByteArray& bytes)
{
    if (!device.seek(position) || device.write(bytes) != bytes.size())
        throw Plain(QStringLiteral("Stream write error"));
}

QByteArray ReadAt(QIODevice& device, qint64 position, qint64 size)
{
    if (position < 0 || size < 0 || position > device.size() || size > device.size() - position)
        RaiseDefective();
    if (!device.seek(position))
        RaiseDefective();
    QByteArray bytes = device.read(size);
    if (bytes.size() != size)
        RaiseDefective();
    return bytes;
}

void Truncate(QIODevice& device, qint64 size)
{
    if (auto* file = qobject_cast<QFileDevice*>(&device))
        file->resize(size);
    else if (auto* buffer = qobject_cast<QBuffer*>(&device))
        buffer->buffer().truncate(size);
}

QByteArray UInt32Bytes(std::uint32_t value)
{
    QByteArray bytes;
    AppendUInt32(bytes, value);
    return bytes;
}

void CopyRange(QIODevice& from, qint64 begin, qint64 end, QIODevice& to)
{
    if (!from.seek(begin))
        RaiseDefective();
    char buffer[65536];
    for (qint64 left = end - begin; left > 0;) {
        const qint64 got = from.read(buffer, std::min<qint64>(left, qint64(sizeof buffer)));
        if (got <= 0)
            RaiseDefective();
        if (to.write(buffer, got) != got)
            throw Plain(QStringLiteral("Stream write error"));
        left -= got;
    }
}

// Rewrites the archive file through a temporary that replaces it only when whole.
void RewriteArchiveFile(const QString& fileName, const std::function<void(QFile& old, QSaveFile& out)>& write)
{
    QFile old(fileName);
    if (!old.open(QIODevice::ReadOnly))
        throw FileError(TFileAction::Open, old);
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly))
        throw FileError(TFileAction::Create, out);
    write(old, out);
    old.close();
    if (!CommitWhole(out))
        throw FileError(TFileAction::Write, out);
}

class ErrorListScope {
public:
    ErrorListScope(QStringList*& slot, QStringList* list) : FSlot(slot), FPrevious(slot) { FSlot = list; }
    ~ErrorListScope() { FSlot = FPrevious; }

private:
    QStringList*& FSlot;
    QStringList* FPrevious;
};

} // namespace

TArhivaPX::TArhivaPX(std::uint8_t RequestedVer) : FVer(RequestedVer) { }

void TArhivaPX::CloseWithoutSave()
{
    FFileName.clear();
    FFilesInfo.clear();
    FFilesList.clear();
    FMStream.clear();
    FModified = false;
}

QByteArray TArhivaPX::BuildBlock() const
{
    QByteArray block;
    AppendUInt32(block, static_cast<std::uint32_t>(FFilesInfo.size()));
    for (const TArhFileInfo& info : FFilesInfo) {
        AppendText(block, info.SubPath);
        AppendText(block, info.FileName);
        AppendUInt32(block, info.UncompSize);
        const double whole = std::trunc(info.Modified);
        AppendUInt32(block, static_cast<std::uint32_t>(static_cast<std::int32_t>(whole)));
        AppendUInt32(block, static_cast<std::uint32_t>(static_cast<std::int32_t>((info.Modified - whole) * 1e9)));
        AppendUInt32(block, info.Offset);
        AppendUInt32(block, info.CompSize);
        block.append(char(info.MemoryFile ? 1 : 0));
    }
    block.append(FMStream);
    Scramble(block);
    return block;
}

void TArhivaPX::CreateNewArchive(const QString& FileN, QIODevice& Stream)
{
    FMemoryFilesStartPos = kHeaderSize;
    QByteArray header = kMagic;
    header.append(char(FVer));
    WriteAt(Stream, 0, header + QByteArray(12, '\0'));
    SaveMemoryArchive(&Stream);
    FFileName = FileN;
}

void TArhivaPX::CreateNewArchive(const QString& FileN)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    CreateNewArchive(FileN, buffer);
    QSaveFile out(FileN);
    if (!out.open(QIODevice::WriteOnly) || out.write(buffer.data()) != buffer.size() || !CommitWhole(out))
        throw FileError(TFileAction::Create, out);
}

TTipEroareDeschidereArhivaPX TArhivaPX::LoadFromFile(const QString& sFile, QString& AExceptionMsg)
{
    AExceptionMsg.clear();
    CloseWithoutSave();
    QFile file(sFile);
    for (int attempt = 1;; ++attempt) {
        if (file.open(QIODevice::ReadOnly))
            break;
        AExceptionMsg = FileErrorMessage(TFileAction::Open, file);
        if (attempt == 5)
            return TTipEroareDeschidereArhivaPX::tefcFileInaccessible;
        CurrentClock().Sleep(1000);
    }
    try {
        LoadFromStream(file);
        FFileName = sFile;
        return TTipEroareDeschidereArhivaPX::tefcNo;
    } catch (const std::bad_alloc&) {
        AExceptionMsg = QStringLiteral("Out of memory");
        return TTipEroareDeschidereArhivaPX::tefcOutOfMemory;
    } catch (const std::exception& e) {
        AExceptionMsg = MessageOf(e);
        return TTipEroareDeschidereArhivaPX::tefcOther;
    }
}

void TArhivaPX::LoadFromStream(QIODevice& AStream)
{
    CloseWithoutSave();
    AStream.seek(0);
    if (AStream.read(5) != kMagic)
        throw EDoNotSendException(QStringLiteral("Nu este o arhiva Planexa."));
    const QByteArray fixed = AStream.read(13);
    if (fixed.size() != 13)
        RaiseDefective();
    BlockReader header(fixed);
    const std::uint8_t version = header.Byte();
    if (FVer != 0 && version != FVer)
        throw EDoNotSendException(QStringLiteral("Versiune de arhiva necunoscuta."));
    const std::uint32_t checksum = header.UInt32();
    const std::uint32_t start = header.UInt32();
    const std::uint32_t length = header.UInt32();
    if (start < kHeaderSize)
        RaiseDefective();
    QByteArray block = ReadAt(AStream, start, length);
    Unscramble(block);

    BlockReader reader(block);
    const std::uint32_t count = reader.UInt32();
    if (count >= 0x80000000u || count > static_cast<std::uint64_t>(reader.Left() / kSmallestRecord))
        RaiseDefective();
    std::vector<TArhFileInfo> members;
    for (std::uint32_t i = 0; i < count; ++i) {
        TArhFileInfo info;
        info.SubPath = reader.Text();
        info.FileName = reader.Text();
        info.UncompSize = reader.UInt32();
        const std::int32_t whole = reader.Int32();
        const std::int32_t fraction = reader.Int32();
        info.Modified = whole + fraction / 1e9;
        info.Offset = reader.UInt32();
        info.CompSize = reader.UInt32();
        info.MemoryFile = reader.Byte() != 0;
        members.push_back(std::move(info));
    }
    QByteArray memoryData = block.mid(reader.Position());
    for (const TArhFileInfo& info : members) {
        const std::uint64_t end = std::uint64_t(info.Offset) + info.CompSize;
        const bool inside =
            info.MemoryFile ? end <= std::uint64_t(memoryData.size()) : info.Offset >= kHeaderSize && end <= start;
        if (!inside)
            RaiseDefective();
    }
    FFilesInfo = std::move(members);
    FMStream = std::move(memoryData);
    FSumaControlCRC32 = checksum;
    FMemoryFilesStartPos = start;
}

void TArhivaPX::SaveMemoryArchive(QIODevice* FStream)
{
    if (FBazaDefecta || (!FStream && FFileName.isEmpty()))
        return;
    const QByteArray block = BuildBlock();
    if (std::uint64_t(block.size()) > kMax32)
        throw Plain(QStringLiteral("Archive too large"));
    const std::uint32_t checksum = StreamChecksum(FMStream);
    QByteArray fields = UInt32Bytes(checksum);
    fields += UInt32Bytes(FMemoryFilesStartPos);
    fields += UInt32Bytes(static_cast<std::uint32_t>(block.size()));
    if (FStream) {
        WriteAt(*FStream, 6, fields);
        WriteAt(*FStream, FMemoryFilesStartPos, block);
        Truncate(*FStream, qint64(FMemoryFilesStartPos) + block.size());
    } else {
        RewriteArchiveFile(FFileName, [&](QFile& old, QSaveFile& out) {
            CopyRange(old, 0, 6, out);
            out.write(fields);
            CopyRange(old, kHeaderSize, FMemoryFilesStartPos, out);
            out.write(block);
        });
    }
    FSumaControlCRC32 = checksum;
    FModified = false;
}

void TArhivaPX::AddMemoryMember(
    const QByteArray& data, double modified, const QString& subPath, const QString& fileName, bool uncompressed)
{
    try {
        FModified = true;
        QString sub = subPath;
        sub.replace(FInvPathDelim, u'\\');
        if (std::uint64_t(data.size()) > kMax32)
            throw Plain(fileName + QStringLiteral(" is too large"));
        int index = -1;
        for (int i = 0; i < FilesCount(); ++i)
            if (SameTextAscii(FFilesInfo[std::size_t(i)].SubPath, sub) &&
                SameTextAscii(FFilesInfo[std::size_t(i)].FileName, fileName)) {
                index = i;
                break;
            }
        if (index >= 0 && !FFilesInfo[std::size_t(index)].MemoryFile)
            throw Plain(fileName + QStringLiteral(" file is read-only"));
        const QByteArray compressed = Compress(data, uncompressed);
        if (index >= 0) {
            // The member keeps its place in the table; its data moves to the end.
            const TArhFileInfo old = FFilesInfo[std::size_t(index)];
            RemoveMemoryData(old.Offset, old.CompSize);
        }
        if (std::uint64_t(FMStream.size()) + std::uint64_t(compressed.size()) > kMax32)
            throw Plain(QStringLiteral("Archive too large"));
        TArhFileInfo info;
        info.SubPath = sub;
        info.FileName = fileName;
        info.UncompSize = static_cast<std::uint32_t>(data.size());
        info.Modified = modified;
        info.Offset = static_cast<std::uint32_t>(FMStream.size());
        info.CompSize = static_cast<std::uint32_t>(compressed.size());
        info.MemoryFile = true;
        FMStream.append(compressed);
        if (index >= 0) {
            info.SubPath = FFilesInfo[std::size_t(index)].SubPath;
            info.FileName = FFilesInfo[std::size_t(index)].FileName;
            FFilesInfo[std::size_t(index)] = info;
        } else {
            FFilesInfo.push_back(info);
        }
    } catch (...) {
        FBazaDefecta = true;
        throw;
    }
}

void TArhivaPX::AddFile(QIODevice& inStream, const QString& sSubPath, const QString& sFileName, bool AUnCompressed)
{
    QByteArray data;
    double modified = 0;
    try {
        if (!inStream.isSequential())
            inStream.seek(0);
        data = inStream.readAll();
        auto* file = qobject_cast<QFile*>(&inStream);
        modified = file ? QDateTimeToDateTime(QFileInfo(file->fileName()).lastModified()) : Now();
    } catch (...) {
        FBazaDefecta = true;
        throw;
    }
    AddMemoryMember(data, modified, sSubPath, sFileName, AUnCompressed);
}

void TArhivaPX::AddFile(const QString& sPath, const QString& sSubPath, const QString& sFileName, bool AUnCompressed)
{
    QFile file(DiskPath(sPath, sSubPath, sFileName));
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(TFileAction::Open, file);
    AddFile(file, sSubPath, sFileName, AUnCompressed);
}

void TArhivaPX::AddEmptyFile(const QString& sSubPath, const QString& sFileName)
{
    AddMemoryMember(QByteArray(), Now(), sSubPath, sFileName, false);
}

void TArhivaPX::AddFileStored(
    QIODevice* ArchiveStream, const QString& sPath, const QString& sSubPath, const QString& sFileName)
{
    QFile source(DiskPath(sPath, sSubPath, sFileName));
    if (!source.exists())
        return;
    if (!source.open(QIODevice::ReadOnly))
        throw FileError(TFileAction::Open, source);
    FModified = true;
    QString sub = sSubPath;
    sub.replace(FInvPathDelim, u'\\');
    for (const TArhFileInfo& info : FFilesInfo)
        if (SameTextAscii(info.SubPath, sub) && SameTextAscii(info.FileName, sFileName))
            throw Plain(QStringLiteral("Readonly file \"") + sFileName + QStringLiteral("\"already exists!"));
    const QByteArray data = source.readAll();
    const QByteArray compressed = Compress(data, false);
    const std::uint64_t newStart = std::uint64_t(FMemoryFilesStartPos) + std::uint64_t(compressed.size());
    if (std::uint64_t(data.size()) > kMax32 || newStart > kMax32)
        throw Plain(sFileName + QStringLiteral(" is too large"));

    // The member's data goes where block B stood; the block as stored follows it,
    // so the file keeps a valid member table until the next save writes the new one.
    const auto insert = [&](QIODevice& old, QIODevice& out, bool inPlace) {
        const QByteArray header = ReadAt(old, 0, kHeaderSize);
        BlockReader fields(header, 14);
        const std::uint32_t blockLength = fields.UInt32();
        const QByteArray storedBlock = ReadAt(old, FMemoryFilesStartPos, blockLength);
        if (!inPlace)
            CopyRange(old, 0, FMemoryFilesStartPos, out);
        WriteAt(out, FMemoryFilesStartPos, compressed + storedBlock);
        WriteAt(out, 10, UInt32Bytes(static_cast<std::uint32_t>(newStart)));
        if (inPlace)
            Truncate(out, qint64(newStart) + storedBlock.size());
    };
    if (ArchiveStream)
        insert(*ArchiveStream, *ArchiveStream, true);
    else
        RewriteArchiveFile(FFileName, [&](QFile& old, QSaveFile& out) { insert(old, out, false); });

    TArhFileInfo info;
    info.SubPath = sub;
    info.FileName = sFileName;
    info.UncompSize = static_cast<std::uint32_t>(data.size());
    info.Modified = QDateTimeToDateTime(QFileInfo(source.fileName()).lastModified());
    info.Offset = FMemoryFilesStartPos;
    info.CompSize = static_cast<std::uint32_t>(compressed.size());
    info.MemoryFile = false;
    FFilesInfo.push_back(info);
    FMemoryFilesStartPos = static_cast<std::uint32_t>(newStart);
}

namespace {

// Files below base + subPath as paths relative to it ('/' separated): the top
// folder filtered by the mask, sub-folders searched whole unless excluded.
void CollectFiles(const QString& base, const QString& subPath, const QString& mask, const QStringList& excludeFolders,
    const QString& relative, QStringList& out)
{
    const QDir folder(DiskPath(base, subPath, QString()) + relative);
    const QString qtMask = (mask == QLatin1String("*.*")) ? QStringLiteral("*") : mask;
    const QStringList files =
        folder.entryList({qtMask}, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive, QDir::Name);
    for (const QString& file : files)
        out << relative + file;
    for (const QString& sub : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        const QString fromBase = QString(subPath + relative + sub).replace(u'\\', u'/');
        bool excluded = false;
        for (QString exclude : excludeFolders) {
            exclude.replace(u'\\', u'/');
            while (exclude.endsWith(u'/'))
                exclude.chop(1);
            excluded = excluded || SameTextAscii(exclude, fromBase);
        }
        if (!excluded)
            CollectFiles(base, subPath, QStringLiteral("*.*"), excludeFolders, relative + sub + u'/', out);
    }
}

} // namespace

void TArhivaPX::AddPath(QIODevice* ArchiveStream, const QString& sBasePath, const QString& sSubPath,
    const QStringList& ExcludeFolders, bool ReadOnlyStorage)
{
    QStringList files;
    const QStringList patterns = FDoAll ? QStringList {QStringLiteral("*.*")} : FFilesList;
    for (const QString& pattern : patterns) {
        if (!pattern.contains(u'*'))
            files << QString(pattern).replace(u'\\', u'/');
        else
            CollectFiles(sBasePath, sSubPath, pattern, ExcludeFolders, QString(), files);
    }
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        const qsizetype slash = file.lastIndexOf(u'/');
        const QString folder = slash < 0 ? QString() : QString(file.left(slash + 1)).replace(u'/', u'\\');
        const QString name = file.mid(slash + 1);
        if (ReadOnlyStorage)
            AddFileStored(ArchiveStream, sBasePath, sSubPath + folder, name);
        else
            AddFile(sBasePath, sSubPath + folder, name, false);
        if (FOnTotalPercentDone)
            FOnTotalPercentDone(*this, static_cast<int>(std::trunc(double(i + 1) / files.size() * 100)));
    }
}

void TArhivaPX::RemoveMemoryData(std::uint32_t offset, std::uint32_t size)
{
    for (TArhFileInfo& info : FFilesInfo)
        if (info.MemoryFile && info.Offset > offset)
            info.Offset -= size;
    FMStream.remove(offset, size);
}

void TArhivaPX::DeleteFile(int Index)
{
    if (Index < 0 || Index >= FilesCount() || !FFilesInfo[std::size_t(Index)].MemoryFile)
        return;
    try {
        FModified = true;
        const TArhFileInfo info = FFilesInfo[std::size_t(Index)];
        RemoveMemoryData(info.Offset, info.CompSize);
        FFilesInfo.erase(FFilesInfo.begin() + Index);
    } catch (...) {
        FBazaDefecta = true;
        throw;
    }
}

void TArhivaPX::DeleteFile(const QString& AFileN) { DeleteFile(FileIndex(AFileN)); }

void TArhivaPX::DeleteFiles(const QStringList& Files)
{
    for (const QString& name : Files)
        DeleteFile(name);
}

QByteArray TArhivaPX::ReadMemberData(const TArhFileInfo& info) const
{
    if (info.MemoryFile)
        return FMStream.mid(info.Offset, info.CompSize);
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(TFileAction::Open, file);
    if (info.CompSize > 0)
        return ReadAt(file, info.Offset, info.CompSize);
    // Size unknown: the stream ends by itself before block B.
    if (info.Offset > FMemoryFilesStartPos)
        RaiseDefective();
    return ReadAt(file, info.Offset, std::min<qint64>(FMemoryFilesStartPos, file.size()) - info.Offset);
}

bool TArhivaPX::ExtractFile(int Index, QByteArray& outStream)
{
    outStream.clear();
    if (Index < 0 || Index >= FilesCount())
        return false;
    std::lock_guard<std::mutex> lock(FLockZDecompressStream);
    const TArhFileInfo info = FFilesInfo[std::size_t(Index)];
    try {
        const QByteArray data = ReadMemberData(info);
        outStream = Decompress(data.constData(), data.size(), info.UncompSize);
        return outStream.size() == qsizetype(info.UncompSize);
    } catch (const std::exception& e) {
        outStream.clear();
        FBazaDefecta = true;
        if (FErrorsList) {
            FErrorsList->append(info.FileName + QStringLiteral(": ") + MessageOf(e));
            return false;
        }
        // The marker tells the folder cache to reload; an archive without a file has no folder for it.
        if (!FFileName.isEmpty())
            WriteTextFileRetry(
                QString(), QFileInfo(FFileName).absoluteDir().filePath(QStringLiteral("ReloadDB")), false, 0);
        throw Plain(QStringLiteral("Error decompressing ") + info.FileName + QStringLiteral("\r\n") + MessageOf(e));
    }
}

bool TArhivaPX::ExtractFile(int Index, const QString& outPath, bool OnlyIfNotExists)
{
    if (Index < 0 || Index >= FilesCount())
        return false;
    const TArhFileInfo info = FFilesInfo[std::size_t(Index)];
    RequireSafeMember(info);
    const QString target = DiskPath(outPath, info.SubPath, info.FileName);
    if (OnlyIfNotExists && QFileInfo::exists(target) &&
        QFileInfo(target).lastModified() == DateTimeToQDateTime(info.Modified))
        return true;
    QByteArray data;
    if (!ExtractFile(Index, data))
        return false;
    QDir().mkpath(QFileInfo(target).absolutePath());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !CommitWhole(out))
        throw FileError(TFileAction::Create, out);
    QFile stamped(target);
    if (stamped.open(QIODevice::Append))
        stamped.setFileTime(DateTimeToQDateTime(info.Modified), QFileDevice::FileModificationTime);
    return true;
}

bool TArhivaPX::ExtractFile(const QString& sSubPath, const QString& sFileName, QByteArray& outStream)
{
    const int index = FileIndex(sSubPath, sFileName);
    if (index < 0) {
        outStream.clear();
        return false;
    }
    return ExtractFile(index, outStream);
}

bool TArhivaPX::ExtractFile(
    const QString& sSubPath, const QString& sFileName, const QString& outPath, bool OnlyIfNotExists)
{
    return ExtractFile(FileIndex(sSubPath, sFileName), outPath, OnlyIfNotExists);
}

bool TArhivaPX::ExtractSubPath(const QString& sSubPath, const QString& outPath, bool OnlyIfNotExists)
{
    bool result = true;
    for (int i = 0; i < FilesCount(); ++i)
        if (StartsTextAscii(sSubPath, FFilesInfo[std::size_t(i)].SubPath))
            result = result && ExtractFile(i, outPath, OnlyIfNotExists);
    return result;
}

std::vector<int> TArhivaPX::SelectedByPatterns() const
{
    std::vector<int> indexes; // in the order of the patterns, without repeats
    const auto take = [&](int index) {
        if (index >= 0 && std::find(indexes.begin(), indexes.end(), index) == indexes.end())
            indexes.push_back(index);
    };
    for (QString pattern : FFilesList) {
        pattern.replace(u'/', u'\\');
        const qsizetype slash = pattern.lastIndexOf(u'\\');
        const QString folder = slash < 0 ? QString() : pattern.left(slash + 1);
        const QString name = pattern.mid(slash + 1);
        if (!pattern.contains(u'*')) {
            take(FileIndex(folder, name));
            continue;
        }
        for (int i = 0; i < FilesCount(); ++i) {
            const TArhFileInfo& info = FFilesInfo[std::size_t(i)];
            if (!SameTextAscii(info.SubPath, folder))
                continue;
            if (name == QLatin1String("*.*")) {
                take(i);
            } else if (name.endsWith(QLatin1String(".*"))) {
                const QString stem = info.FileName.left(info.FileName.size() - ExtensionOf(info.FileName).size());
                if (SameTextAscii(stem, name.left(name.size() - 2)))
                    take(i);
            } else if (name.startsWith(u'*')) {
                if (SameTextAscii(ExtensionOf(info.FileName), ExtensionOf(name)))
                    take(i);
            }
        }
    }
    return indexes;
}

int TArhivaPX::ExtractAll(const QString& AFolder, QStringList* AErrList)
{
    ErrorListScope scope(FErrorsList, AErrList);
    std::vector<int> indexes;
    if (FDoAll) {
        for (int i = 0; i < FilesCount(); ++i)
            indexes.push_back(i);
    } else {
        indexes = SelectedByPatterns();
    }
    // Every name is checked before anything is written.
    std::vector<int> safe;
    for (int index : indexes) {
        try {
            RequireSafeMember(FFilesInfo[std::size_t(index)]);
            safe.push_back(index);
        } catch (const std::exception& e) {
            if (!AErrList)
                throw;
            AErrList->append(FFilesInfo[std::size_t(index)].FileName + QStringLiteral(": ") + MessageOf(e));
        }
    }
    int extracted = 0;
    for (int index : safe) {
        try {
            extracted += ExtractFile(index, AFolder, false) ? 1 : 0;
        } catch (const std::exception& e) {
            if (!AErrList)
                throw;
            AErrList->append(FFilesInfo[std::size_t(index)].FileName + QStringLiteral(": ") + MessageOf(e));
        }
    }
    return extracted;
}

int TArhivaPX::FileIndex(const QString& sFileName) const
{
    for (int i = 0; i < FilesCount(); ++i)
        if (SameTextAscii(FFilesInfo[std::size_t(i)].FileName, sFileName))
            return i;
    return -1;
}

int TArhivaPX::FileIndex(const QString& sSubPath, const QString& sFileName) const
{
    const QString sub = NormalisedSubPath(sSubPath);
    for (int i = 0; i < FilesCount(); ++i)
        if (SameTextAscii(FFilesInfo[std::size_t(i)].SubPath, sub) &&
            SameTextAscii(FFilesInfo[std::size_t(i)].FileName, sFileName))
            return i;
    return -1;
}

TArhFileInfo TArhivaPX::GetFilesInfo(int Number) const
{
    if (Number < 0 || Number >= FilesCount())
        throw ERangeError(QStringLiteral("Range check error"));
    return FFilesInfo[std::size_t(Number)];
}

QStringList TArhivaPX::GetFilesWithExtension(const QString& sSubPath, const QString& sExt) const
{
    QStringList names;
    for (const TArhFileInfo& info : FFilesInfo)
        if (SameTextAscii(info.SubPath, sSubPath) && SameTextAscii(ExtensionOf(info.FileName), sExt))
            names << info.FileName;
    return names;
}

QStringList TArhivaPX::GetFilesWithExtensionRecursive(const QString& sSubPath, const QString& sExt) const
{
    QStringList names;
    for (const TArhFileInfo& info : FFilesInfo)
        if (StartsTextAscii(sSubPath, info.SubPath) && SameTextAscii(ExtensionOf(info.FileName), sExt))
            names << info.SubPath.mid(sSubPath.size()) + info.FileName;
    return names;
}

QStringList TArhivaPX::GetFilesWithPrefix(const QString& sSubPath, const QString& sPrefix) const
{
    QStringList names;
    for (const TArhFileInfo& info : FFilesInfo)
        if (SameTextAscii(info.SubPath, sSubPath) && StartsTextAscii(sPrefix, info.FileName))
            names << info.FileName;
    return names;
}

bool TArhivaPX::TestCRC() const { return StreamChecksum(FMStream) == FSumaControlCRC32; }

bool TArhivaPX::TestAll(QStringList* AErrList)
{
    ErrorListScope scope(FErrorsList, AErrList);
    bool result = true;
    QByteArray scratch;
    for (int i = 0; i < FilesCount(); ++i)
        result = ExtractFile(i, scratch) && result;
    return result;
}

bool TArhivaPX::TestArhive(QIODevice& AStream, std::uint8_t RequestedVer, QString& ErrMsg)
{
    try {
        TArhivaPX archive(RequestedVer);
        archive.LoadFromStream(AStream);
        return archive.TestAll(nullptr);
    } catch (const std::exception& e) {
        ErrMsg = MessageOf(e);
        return false;
    }
}

} // namespace vitralo
