#include "shared/folder/FolderCache.h"

#include "platform/errors/Exception.h"
#include "shared/archive/AsciiText.h"
#include "shared/data/KVClientDataSet.h"
#include "shared/utils/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vitralo {

namespace {

QString RootFileOf(const QString& root, const QString& name) { return QDir(root).filePath(name); }

} // namespace

void TFolderCache::MarkTableMissing(TMemDataSet& cds, const QString& sFileName)
{
    cds.Close();
    if (auto* kv = dynamic_cast<TKVClientDataSet*>(&cds)) {
        kv->SetCache_FileDate(0);
        kv->SetCache_SubPath(QString());
        kv->SetCache_FileName(FArhivaPX ? sFileName : FFolder + sFileName);
    }
}

void TFolderCache::OpenTable(
    TMemDataSet& cds, const QString& ASubPath, const QString& sFileName, bool swCloseIfNotExists)
{
    TFolderFile* entry = FindFile(ASubPath, sFileName);
    if (!entry) {
        if (!swCloseIfNotExists)
            throw Exception((FArhivaPX ? FArhivaPXFile + u'/' + sFileName : FFolder + sFileName) +
                QStringLiteral("\r\nFile not found!"));
        MarkTableMissing(cds, sFileName);
        return;
    }
    auto* kv = dynamic_cast<TKVClientDataSet*>(&cds);
    if (kv && kv->Active() && kv->Cache_FileDate() == entry->FileDate() &&
        SameTextAscii(kv->Cache_SubPath(), entry->SubPath()) && SameTextAscii(kv->Cache_FileName(), entry->FileName()))
        return;
    cds.SetFileName(QString());
    cds.Close();
    try {
        cds.LoadFromBytes(entry->GetStream());
    } catch (const std::exception& e) {
        if (kv)
            kv->SetCache_FileDate(0);
        if (FArhivaPX)
            FArhivaPX->MarcheazaBazaCaDefecta();
        throw Exception(
            QStringLiteral("Error loading ") + sFileName + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    if (kv) {
        kv->SetCache_FileDate(entry->FileDate());
        kv->SetCache_SubPath(entry->SubPath());
        kv->SetCache_FileName(entry->FileName());
    }
}

void TFolderCache::OpenTable(TMemDataSet& cds, const QString& sFileName, bool swCloseIfNotExists)
{
    OpenTable(cds, QString(), sFileName, swCloseIfNotExists);
}

void TFolderCache::ReOpenTable(TMemDataSet& cds, bool swCloseIfNotExists)
{
    auto* kv = dynamic_cast<TKVClientDataSet*>(&cds);
    if (kv && !kv->Cache_FileName().isEmpty())
        OpenTable(cds, kv->Cache_SubPath(), FileNameOf(kv->Cache_FileName()), swCloseIfNotExists);
}

std::unique_ptr<TKVClientDataSet> TFolderCache::CreateCDSForTable(const QString& sFileName)
{
    auto cds = std::make_unique<TKVClientDataSet>();
    OpenTable(*cds, sFileName, false);
    return cds;
}

void TFolderCache::SetTable(TMemDataSet& cds, const QString& ASubPath, const QString& sFileName)
{
    const TFolderFile* entry = FindFile(ASubPath, sFileName);
    if (!entry) {
        MarkTableMissing(cds, sFileName);
        return;
    }
    cds.SetFileName(QString());
    if (auto* kv = dynamic_cast<TKVClientDataSet*>(&cds)) {
        kv->SetCache_SubPath(entry->SubPath());
        kv->SetCache_FileName(entry->FileName());
    }
}

void TFolderCache::SetTable(TMemDataSet& cds, const QString& sFileName) { SetTable(cds, QString(), sFileName); }

void TFolderCache::SaveTable(TMemDataSet& cds, const QString& sSubPath, const QString& sFileName)
{
    if (auto* kv = dynamic_cast<TKVClientDataSet*>(&cds)) {
        kv->SetCache_SubPath(NormalSub(sSubPath));
        kv->SetCache_FileName(sFileName);
    }
    SaveFile(cds.SaveToBytes(), sSubPath, sFileName, false);
}

void TFolderCache::SaveTable(TMemDataSet& cds)
{
    auto* kv = dynamic_cast<TKVClientDataSet*>(&cds);
    if (!kv || !kv->Active())
        return;
    if (TFolderFile* entry = FindFile(kv->Cache_SubPath(), FileNameOf(kv->Cache_FileName())))
        entry->LoadAndSaveToStream(cds);
}

bool TFolderCache::FileChangedFromLastOpen(TMemDataSet& cds)
{
    auto* kv = dynamic_cast<TKVClientDataSet*>(&cds);
    if (!kv)
        return true;
    const TFolderFile* entry = FindFile(kv->Cache_SubPath(), FileNameOf(kv->Cache_FileName()));
    return !(entry && kv->Active() && kv->Cache_FileDate() == entry->FileDate() &&
        SameTextAscii(kv->Cache_FileName(), entry->FileName()));
}

void TFolderCache::SaveTableValuta(TKVClientDataSet& cds, const QString& sFileName)
{
    if (ValutaLocala())
        cds.SaveToFileByStream(RootFileOf(FPXRootFolder, sFileName));
    else
        SaveTable(cds, QString(), sFileName);
}

void TFolderCache::OpenTableValuta(TKVClientDataSet& cds, const QString& sFileName)
{
    if (!ValutaLocala()) {
        OpenTable(cds, sFileName, true);
        return;
    }
    const QString path = RootFileOf(FPXRootFolder, sFileName);
    if (QFileInfo::exists(path)) {
        cds.LoadFromFileMsgPlus(path);
        if (cds.FindField(QStringLiteral("Ordine")) && cds.FindField(QStringLiteral("Valoare")))
            return;
        cds.Close();
        QFile::remove(path);
    }
    // The local copy starts as the data set's own table.
    {
        TKVClientDataSet source;
        OpenTable(source, sFileName, true);
        source.SaveToFileByStream(path);
    }
    cds.LoadFromFileMsgPlus(path);
}

} // namespace vitralo
