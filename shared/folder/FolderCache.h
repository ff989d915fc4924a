#pragma once

#include "platform/numerics/DateTime.h"
#include "shared/archive/ArhivaPX.h"
#include "shared/folder/FolderFile.h"
#include "shared/folder/GenericGestiuneContainere.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace vitralo {

class TMemDataSet;
class TKVClientDataSet;

// Uniform access to the files of one data set, whether they lie in a folder or
// in an archive in that folder. Small files are cached; an archive replaced by
// another process (the file gone, "currentDBFile" naming its successor) is
// followed on the next read.
class TFolderCache {
public:
    TFolderCache(const QString& AFolder, const QString& AContainerName, const QString& APXRootFolder,
        IGenericGestiuneContainere* AGestContainere);
    ~TFolderCache();
    TFolderCache(const TFolderCache&) = delete;
    TFolderCache& operator=(const TFolderCache&) = delete;

    TTipEroareDeschidereArhivaPX SetArhivaPXFile(
        const QString& Value, std::uint8_t RequestedVer, QString& AExceptionMsg);
    void CloseWithoutSave();

    QString ArhivaPXFileName() const;
    bool ArhivaPX_Active() const;
    void ArhivaPX_SaveMemoryArchive();
    // Without an open archive nothing is extracted (0).
    int ArhivaPX_ExtractAll(const QString& AFolder, QStringList* AErrList);
    bool ArhivaPX_ExtractSubPath(const QString& sSubPath, const QString& outPath, bool OnlyIfNotExists);
    bool TestArhivaPX_CRC() const;
    bool TestArhivaPX_Complet(QStringList* AErrList);
    TDateTime DataCelMaiRecentFisier() const;
    bool ArhivaMarcataCuReloadBD() const;
    void StergeMarcajReloadBD();
    bool FileExists_LangaArhiva(const QString& sFileName) const;

    void ClearCache();
    void ClearBigCacheFiles() { }
    void ClearCacheIfScarceMemory() { }

    void SaveFile(const QByteArray& MStream, const QString& sSubPath, const QString& sFileName, bool AUnCompressed);
    void SaveStrings(const QStringList& AStrings, const QString& sSubPath, const QString& sFileName);
    void OpenFile(QByteArray& Stream, const QString& sSubPath, const QString& sFileName);
    void OpenFile(QByteArray& Stream, const QString& sSubPathAndFileName);
    void OpenStrings(QStringList& AStrings, const QString& sSubPath, const QString& sFileName);
    bool RenameFile(const QString& sSubPath, const QString& sFileName, const QString& sNewFileName);
    void DeleteFile(const QString& sSubPath, const QString& sFileName);

    bool TableExists(const QString& sTableName) const;
    bool TableExists(const QString& sSubPath, const QString& sTableName) const;
    bool FileExists2(const QString& sFileName) const;
    bool FileExistsInSubPath(const QString& sSubPath, const QString& sFileName) const;
    bool FileExistsInSubPath(const QString& sSubPathAndFileName) const;
    TDateTime GetFileDate(const QString& sSubPath, const QString& sFileName);
    QStringList GetFilesWithExtension(const QString& sSubPath, const QString& sExt) const;
    QStringList GetFilesWithExtensionRecursive(const QString& sSubPath, const QString& sExt) const;
    QStringList GetFilesWithPrefix(const QString& sSubPath, const QString& sPrefix) const;

    // Tables: client datasets stored as files of the set. A TKVClientDataSet
    // also keeps the date, sub path and name of the file it came from.
    void OpenTable(TMemDataSet& cds, const QString& ASubPath, const QString& sFileName, bool swCloseIfNotExists);
    void OpenTable(TMemDataSet& cds, const QString& sFileName, bool swCloseIfNotExists);
    void ReOpenTable(TMemDataSet& cds, bool swCloseIfNotExists);
    std::unique_ptr<TKVClientDataSet> CreateCDSForTable(const QString& sFileName);
    void SetTable(TMemDataSet& cds, const QString& ASubPath, const QString& sFileName);
    void SetTable(TMemDataSet& cds, const QString& sFileName);
    void SaveTable(TMemDataSet& cds, const QString& sSubPath, const QString& sFileName);
    void SaveTable(TMemDataSet& cds);
    bool FileChangedFromLastOpen(TMemDataSet& cds);
    void SaveTableValuta(TKVClientDataSet& cds, const QString& sFileName);
    void OpenTableValuta(TKVClientDataSet& cds, const QString& sFileName);

    bool ValutaLocala() const { return FValutaLocal && !FValutaAscunsa; }

    const QString& Folder() const { return FFolder; }
    const QString& ContainerName() const { return FContainerName; }
    void SetContainerName(const QString& value) { FContainerName = value; }
    const QString& ArhivaPXFile() const { return FArhivaPXFile; }
    TArhivaPX* ArhivaPX() const { return FArhivaPX.get(); }
    bool ValutaLocal() const { return FValutaLocal; }
    void SetValutaLocal(bool value) { FValutaLocal = value; }
    bool ValutaAscunsa() const { return FValutaAscunsa; }
    void SetValutaAscunsa(bool value) { FValutaAscunsa = value; }

    // The archive a folder holds now: the one "currentDBFile" names, else the
    // first "*.px17b"; empty when none.
    static QString CurrentArchiveOf(const QString& folder);

private:
    // The entry of an existing file, created on first use; nullptr when the file is gone.
    TFolderFile* FindFile(const QString& sSubPath, const QString& sFileName);
    TFolderFile* CachedEntry(const QString& sSubPath, const QString& sFileName) const;
    void FollowReplacedArchive();
    // The dataset closed, with the bookkeeping of a table that is not there.
    void MarkTableMissing(TMemDataSet& cds, const QString& sFileName);
    QString NormalSub(const QString& sSubPath) const;

    QString FFolder; // ends with '/'
    QString FPXRootFolder;
    QString FContainerName;
    IGenericGestiuneContainere* FGestContainere;
    std::vector<std::unique_ptr<TFolderFile>> FList;
    QString FArhivaPXFile;
    std::unique_ptr<TArhivaPX> FArhivaPX;
    QChar FInvPathDelim = u'/';
    bool FValutaLocal = false;
    bool FValutaAscunsa = false;
    std::uint8_t FLastRequestedVer = 0;
    QString FLastArhivaPXFile;
};

} // namespace vitralo
