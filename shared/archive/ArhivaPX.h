#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace vitralo {

// One member of the archive.
struct TArhFileInfo {
    QString SubPath; // folder inside the archive, '\' separated, with a trailing '\' ('' for the root)
    QString FileName; // no path
    std::uint32_t UncompSize = 0;
    double Modified = 0; // days since 1899-12-30
    std::uint32_t Offset = 0; // memory member: in the memory data; file-stored: in the archive file
    bool MemoryFile = true;
    std::uint32_t CompSize = 0;

    std::uint32_t NextOffset() const { return Offset + CompSize; }
};

enum class TTipEroareDeschidereArhivaPX { tefcNo, tefcOutOfMemory, tefcFileInaccessible, tefcOther };

// Many small files in one archive file: each member is a zlib stream, kept in a
// memory block that is rewritten on every save, or written once into the file
// area before it (file-stored, read-only). The member table and the memory block
// are stored scrambled at the end behind an 18-byte big-endian header.
// Extraction is serialised, so several threads may extract at once; adding,
// deleting, loading and saving must not run alongside.
class TArhivaPX {
public:
    using TOnTotalPercentDone = std::function<void(TArhivaPX& sender, int percent)>;

    explicit TArhivaPX(std::uint8_t RequestedVer);
    TArhivaPX(const TArhivaPX&) = delete;
    TArhivaPX& operator=(const TArhivaPX&) = delete;

    void CreateNewArchive(const QString& FileN);
    void CreateNewArchive(const QString& FileN, QIODevice& Stream);
    TTipEroareDeschidereArhivaPX LoadFromFile(const QString& sFile, QString& AExceptionMsg);
    void LoadFromStream(QIODevice& AStream);
    // Writes the header and block B into the stream, or (none given) into the archive file.
    void SaveMemoryArchive(QIODevice* FStream = nullptr);
    void CloseWithoutSave();

    void AddFile(QIODevice& inStream, const QString& sSubPath, const QString& sFileName, bool AUnCompressed);
    void AddFile(const QString& sPath, const QString& sSubPath, const QString& sFileName, bool AUnCompressed);
    void AddEmptyFile(const QString& sSubPath, const QString& sFileName);
    void AddPath(QIODevice* ArchiveStream, const QString& sBasePath, const QString& sSubPath,
        const QStringList& ExcludeFolders, bool ReadOnlyStorage);

    void DeleteFile(int Index);
    void DeleteFile(const QString& AFileN);
    void DeleteFiles(const QStringList& Files);

    bool ExtractFile(int Index, QByteArray& outStream);
    bool ExtractFile(int Index, const QString& outPath, bool OnlyIfNotExists);
    bool ExtractFile(const QString& sSubPath, const QString& sFileName, QByteArray& outStream);
    bool ExtractFile(const QString& sSubPath, const QString& sFileName, const QString& outPath, bool OnlyIfNotExists);
    bool ExtractSubPath(const QString& sSubPath, const QString& outPath, bool OnlyIfNotExists);
    int ExtractAll(const QString& AFolder, QStringList* AErrList);

    int FileIndex(const QString& sFileName) const;
    int FileIndex(const QString& sSubPath, const QString& sFileName) const;
    int FilesCount() const { return static_cast<int>(FFilesInfo.size()); }
    TArhFileInfo GetFilesInfo(int Number) const;
    QStringList GetFilesWithExtension(const QString& sSubPath, const QString& sExt) const;
    QStringList GetFilesWithExtensionRecursive(const QString& sSubPath, const QString& sExt) const;
    QStringList GetFilesWithPrefix(const QString& sSubPath, const QString& sPrefix) const;

    bool TestCRC() const;
    bool TestAll(QStringList* AErrList);
    static bool TestArhive(QIODevice& AStream, std::uint8_t RequestedVer, QString& ErrMsg);
    void MarcheazaBazaCaDefecta() { FBazaDefecta = true; }

    const std::vector<TArhFileInfo>& FilesInfo() const { return FFilesInfo; }
    const QString& FileName() const { return FFileName; }
    std::uint8_t Ver() const { return FVer; }
    QStringList& FilesList() { return FFilesList; }
    bool DoAll() const { return FDoAll; }
    void SetDoAll(bool value) { FDoAll = value; }
    bool Modified() const { return FModified; }
    bool BazaDefecta() const { return FBazaDefecta; }
    void SetOnTotalPercentDone(TOnTotalPercentDone handler) { FOnTotalPercentDone = std::move(handler); }

private:
    QByteArray BuildBlock() const;
    void AddFileStored(
        QIODevice* ArchiveStream, const QString& sPath, const QString& sSubPath, const QString& sFileName);
    void AddMemoryMember(
        const QByteArray& data, double modified, const QString& subPath, const QString& fileName, bool uncompressed);
    void RemoveMemoryData(std::uint32_t offset, std::uint32_t size);
    QByteArray ReadMemberData(const TArhFileInfo& info) const;
    std::vector<int> SelectedByPatterns() const;

    QString FFileName;
    QByteArray FMStream; // the memory-member data
    mutable std::mutex FLockZDecompressStream;
    std::uint32_t FMemoryFilesStartPos = 18;
    std::uint32_t FSumaControlCRC32 = 0;
    std::vector<TArhFileInfo> FFilesInfo;
    std::uint8_t FVer;
    bool FDoAll = true;
    QStringList FFilesList;
    TOnTotalPercentDone FOnTotalPercentDone;
    bool FModified = false;
    QChar FInvPathDelim = u'/';
    bool FBazaDefecta = false;
    QStringList* FErrorsList = nullptr;
};

} // namespace vitralo
