#include "shared/folder/FolderCache.h"

#include "platform/clock/Clock.h"
#include "platform/errors/Exception.h"
#include "platform/files/FileErrorText.h"
#include "platform/files/SaveFile.h"
#include "shared/archive/AsciiText.h"
#include "shared/archive/EntryNames.h"
#include "shared/utils/FileUtils.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace vitralo {

namespace {

const QString kCurrentDBFile = QStringLiteral("currentDBFile");
const QString kReloadDB = QStringLiteral("ReloadDB");

QString WithSlash(QString folder)
{
    folder.replace(u'\\', u'/');
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

Exception NotFound(const QString& where) { return Exception(where + QStringLiteral("\r\nFile not found!")); }

// A name read from "currentDBFile" must name a file of that folder itself.
bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && IsSafeEntryName(name);
}

} // namespace

TFolderCache::TFolderCache(const QString& AFolder, const QString& AContainerName, const QString& APXRootFolder,
    IGenericGestiuneContainere* AGestContainere)
    : FFolder(WithSlash(AFolder)),
      FPXRootFolder(APXRootFolder),
      FContainerName(AContainerName),
      FGestContainere(AGestContainere)
{
}

TFolderCache::~TFolderCache()
{
    ClearCache();
    if (!FArhivaPX)
        return;
    try {
        if (FArhivaPX->Modified())
            FArhivaPX->SaveMemoryArchive();
    } catch (...) {
        // A destructor cannot report; the archive file keeps its last saved state.
    }
    FArhivaPX.reset();
    if (FGestContainere)
        FGestContainere->ContainerClosed(FContainerName);
}

QString TFolderCache::NormalSub(const QString& sSubPath) const
{
    QString sub = sSubPath;
    sub.replace(FInvPathDelim, u'\\');
    return sub;
}

TTipEroareDeschidereArhivaPX TFolderCache::SetArhivaPXFile(
    const QString& Value, std::uint8_t RequestedVer, QString& AExceptionMsg)
{
    FArhivaPXFile = Value;
    FArhivaPX.reset();
    ClearCache();
    TTipEroareDeschidereArhivaPX result = TTipEroareDeschidereArhivaPX::tefcNo;
    if (!Value.isEmpty() && QFileInfo(FFolder + Value).isFile()) {
        FLastRequestedVer = RequestedVer;
        FLastArhivaPXFile = Value;
        try {
            auto archive = std::make_unique<TArhivaPX>(RequestedVer);
            result = archive->LoadFromFile(FFolder + Value, AExceptionMsg);
            if (result == TTipEroareDeschidereArhivaPX::tefcNo)
                FArhivaPX = std::move(archive);
            else
                FArhivaPXFile.clear();
        } catch (const std::exception& e) {
            FArhivaPXFile.clear();
            AExceptionMsg = QString::fromUtf8(e.what());
            result = TTipEroareDeschidereArhivaPX::tefcOther;
        }
    } else {
        FArhivaPXFile.clear();
    }
    if (FGestContainere) {
        if (ArhivaPX_Active())
            FGestContainere->ContainerOpened(FContainerName);
        else
            FGestContainere->ContainerClosed(FContainerName);
    }
    return result;
}

void TFolderCache::CloseWithoutSave()
{
    QString message;
    SetArhivaPXFile(QString(), FLastRequestedVer, message);
}

QString TFolderCache::ArhivaPXFileName() const { return FFolder + FArhivaPXFile; }

bool TFolderCache::ArhivaPX_Active() const { return FArhivaPX && !FArhivaPXFile.isEmpty(); }

void TFolderCache::ArhivaPX_SaveMemoryArchive()
{
    if (FArhivaPX)
        FArhivaPX->SaveMemoryArchive();
}

int TFolderCache::ArhivaPX_ExtractAll(const QString& AFolder, QStringList* AErrList)
{
    return FArhivaPX ? FArhivaPX->ExtractAll(AFolder, AErrList) : 0;
}

bool TFolderCache::ArhivaPX_ExtractSubPath(const QString& sSubPath, const QString& outPath, bool OnlyIfNotExists)
{
    return FArhivaPX ? FArhivaPX->ExtractSubPath(sSubPath, outPath, OnlyIfNotExists) : true;
}

bool TFolderCache::TestArhivaPX_CRC() const { return FArhivaPX && FArhivaPX->TestCRC(); }

bool TFolderCache::TestArhivaPX_Complet(QStringList* AErrList)
{
    if (!FArhivaPX || !FArhivaPX->TestCRC())
        return false;
    return FArhivaPX->TestAll(AErrList);
}

TDateTime TFolderCache::DataCelMaiRecentFisier() const
{
    if (!ArhivaPX_Active())
        return 0;
    TDateTime latest = 0;
    for (const TArhFileInfo& info : FArhivaPX->FilesInfo())
        latest = std::max(latest, info.Modified);
    return latest;
}

bool TFolderCache::ArhivaMarcataCuReloadBD() const { return FileExists_LangaArhiva(kReloadDB); }

void TFolderCache::StergeMarcajReloadBD() { QFile::remove(FFolder + kReloadDB); }

bool TFolderCache::FileExists_LangaArhiva(const QString& sFileName) const
{
    return QFileInfo(FFolder + sFileName).isFile();
}

void TFolderCache::ClearCache() { FList.clear(); }

QString TFolderCache::CurrentArchiveOf(const QString& folder)
{
    const QString base = WithSlash(folder);
    if (QFileInfo(base + kCurrentDBFile).isFile()) {
        QString name;
        for (int attempt = 1;; ++attempt) {
            try {
                name = ReadTextFile(base + kCurrentDBFile, true);
                break;
            } catch (const Exception&) {
                if (attempt == 4)
                    throw;
                CurrentClock().Sleep(1000);
            }
        }
        if (IsPlainFileName(name) && QFileInfo(base + name).isFile())
            return name;
    }
    const QStringList archives = QDir(base).entryList({QStringLiteral("*.px17b")}, QDir::Files, QDir::Name);
    return archives.isEmpty() ? QString() : archives.first();
}

void TFolderCache::FollowReplacedArchive()
{
    if (!FArhivaPX || QFileInfo(ArhivaPXFileName()).isFile())
        return;
    const std::uint8_t version = FArhivaPX->Ver();
    QString message;
    SetArhivaPXFile(CurrentArchiveOf(FFolder), version, message);
    if (FArhivaPX && !FArhivaPX->TestCRC())
        FArhivaPX->MarcheazaBazaCaDefecta();
}

TFolderFile* TFolderCache::CachedEntry(const QString& sSubPath, const QString& sFileName) const
{
    const QString sub = NormalSub(sSubPath);
    for (const auto& entry : FList)
        if (SameTextAscii(entry->SubPath(), sub) && SameTextAscii(entry->FileName(), sFileName))
            return entry.get();
    return nullptr;
}

TFolderFile* TFolderCache::FindFile(const QString& sSubPath, const QString& sFileName)
{
    FollowReplacedArchive();
    if (TFolderFile* entry = CachedEntry(sSubPath, sFileName))
        return entry->FileIsOK() ? entry : nullptr;
    const QString sub = NormalSub(sSubPath);
    ClearCacheIfScarceMemory();
    if (FArhivaPX) {
        const int index = FArhivaPX->FileIndex(sub, sFileName);
        if (index < 0)
            return nullptr;
        // The entry carries the member's own spelling of its names.
        const TArhFileInfo& info = FArhivaPX->FilesInfo()[std::size_t(index)];
        FList.push_back(std::make_unique<TFolderFile>(info.SubPath, FArhivaPX.get(), QString(), info.FileName));
    } else {
        if (!QFileInfo(DiskPath(FFolder, sub, sFileName)).isFile())
            return nullptr;
        FList.push_back(std::make_unique<TFolderFile>(sub, nullptr, DiskPath(FFolder, sub, QString()), sFileName));
    }
    return FList.back().get();
}

void TFolderCache::SaveFile(
    const QByteArray& MStream, const QString& sSubPath, const QString& sFileName, bool AUnCompressed)
{
    const QString sub = NormalSub(sSubPath);
    if (FArhivaPX) {
        if (TFolderFile* entry = FindFile(sub, sFileName)) {
            entry->LoadAndSaveToStream(MStream, AUnCompressed);
        } else {
            QBuffer buffer;
            buffer.setData(MStream);
            buffer.open(QIODevice::ReadOnly);
            FArhivaPX->AddFile(buffer, sub, sFileName, AUnCompressed);
        }
        return;
    }
    // A cached entry takes the new content along with the file.
    if (TFolderFile* entry = CachedEntry(sub, sFileName)) {
        entry->LoadAndSaveToStream(MStream, AUnCompressed);
        return;
    }
    const QString target = DiskPath(FFolder, sub, sFileName);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(MStream) != MStream.size() || !CommitWhole(file))
        throw Exception(FileErrorMessage(TFileAction::Create, file));
}

void TFolderCache::SaveStrings(const QStringList& AStrings, const QString& sSubPath, const QString& sFileName)
{
    QByteArray text("\xEF\xBB\xBF");
    for (const QString& line : AStrings)
        text += line.toUtf8() + "\r\n";
    SaveFile(text, sSubPath, sFileName, false);
}

void TFolderCache::OpenFile(QByteArray& Stream, const QString& sSubPath, const QString& sFileName)
{
    Stream.clear();
    const QString sub = NormalSub(sSubPath);
    TFolderFile* entry = FindFile(sub, sFileName);
    if (!entry) {
        if (FArhivaPX)
            throw NotFound(FArhivaPXFile + u'\\' + sub + sFileName);
        throw NotFound(FFolder + sFileName);
    }
    Stream = entry->GetStream();
    ClearBigCacheFiles();
}

void TFolderCache::OpenFile(QByteArray& Stream, const QString& sSubPathAndFileName)
{
    OpenFile(Stream, vitralo::SubPathOf(sSubPathAndFileName), FileNameOf(sSubPathAndFileName));
}

void TFolderCache::OpenStrings(QStringList& AStrings, const QString& sSubPath, const QString& sFileName)
{
    QByteArray data;
    OpenFile(data, sSubPath, sFileName);
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    AStrings = QString::fromUtf8(data).split(lineBreak);
    if (!AStrings.isEmpty() && AStrings.last().isEmpty())
        AStrings.removeLast();
}

bool TFolderCache::RenameFile(const QString& sSubPath, const QString& sFileName, const QString& sNewFileName)
{
    if (FArhivaPX)
        return false;
    const QString sub = NormalSub(sSubPath);
    return QFile::rename(DiskPath(FFolder, sub, sFileName), DiskPath(FFolder, sub, sNewFileName));
}

void TFolderCache::DeleteFile(const QString& sSubPath, const QString& sFileName)
{
    const QString sub = NormalSub(sSubPath);
    if (FArhivaPX)
        FArhivaPX->DeleteFile(FArhivaPX->FileIndex(sub, sFileName));
    else
        QFile::remove(DiskPath(FFolder, sub, sFileName));
}

bool TFolderCache::TableExists(const QString& sTableName) const { return FileExists2(sTableName + ".cds"); }

bool TFolderCache::TableExists(const QString& sSubPath, const QString& sTableName) const
{
    return FileExistsInSubPath(sSubPath, sTableName + ".cds");
}

bool TFolderCache::FileExists2(const QString& sFileName) const
{
    if (FArhivaPX)
        return FArhivaPX->FileIndex(sFileName) >= 0;
    return QFileInfo(FFolder + sFileName).isFile();
}

bool TFolderCache::FileExistsInSubPath(const QString& sSubPath, const QString& sFileName) const
{
    const QString sub = NormalSub(sSubPath);
    if (FArhivaPX)
        return FArhivaPX->FileIndex(sub, sFileName) >= 0;
    return QFileInfo(DiskPath(FFolder, sub, sFileName)).isFile();
}

bool TFolderCache::FileExistsInSubPath(const QString& sSubPathAndFileName) const
{
    return FileExistsInSubPath(vitralo::SubPathOf(sSubPathAndFileName), FileNameOf(sSubPathAndFileName));
}

TDateTime TFolderCache::GetFileDate(const QString& sSubPath, const QString& sFileName)
{
    const TFolderFile* entry = FindFile(sSubPath, sFileName);
    return entry ? entry->FileDate() : 0;
}

QStringList TFolderCache::GetFilesWithExtension(const QString& sSubPath, const QString& sExt) const
{
    if (FArhivaPX)
        return FArhivaPX->GetFilesWithExtension(sSubPath, sExt);
    return QDir(DiskPath(FFolder, NormalSub(sSubPath), QString()))
        .entryList({QStringLiteral("*") + sExt}, QDir::Files | QDir::Hidden, QDir::Name);
}

QStringList TFolderCache::GetFilesWithExtensionRecursive(const QString& sSubPath, const QString& sExt) const
{
    if (FArhivaPX)
        return FArhivaPX->GetFilesWithExtensionRecursive(sSubPath, sExt);
    const QString folder = DiskPath(FFolder, NormalSub(sSubPath), QString());
    QStringList names;
    if (!QFileInfo(folder).isDir())
        return names;
    const QDir base(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        const qsizetype dot = name.lastIndexOf(u'.');
        if (SameTextAscii(dot < 0 ? QString() : name.mid(dot), sExt))
            names << base.relativeFilePath(path).replace(u'/', u'\\');
    }
    names.sort();
    return names;
}

QStringList TFolderCache::GetFilesWithPrefix(const QString& sSubPath, const QString& sPrefix) const
{
    if (FArhivaPX)
        return FArhivaPX->GetFilesWithPrefix(sSubPath, sPrefix);
    return QDir(DiskPath(FFolder, NormalSub(sSubPath), QString()))
        .entryList({sPrefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace vitralo
