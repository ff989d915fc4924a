#include "shared/folder/FolderFile.h"

#include "platform/clock/Clock.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/errors/Exception.h"
#include "platform/files/FileErrorText.h"
#include "platform/files/SaveFile.h"
#include "shared/archive/ArhivaPX.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vitralo {

TFolderFile::TFolderFile(const QString& sSubPath, TArhivaPX* Arhiva, const QString& sFullPath, const QString& sFile)
    : FSubPath(sSubPath), FFileName(sFile), FFullPath(sFullPath), FArhivaPX(Arhiva)
{
    FFileDate = CurrentDate().value_or(0);
}

int TFolderFile::MemberIndex() const { return FArhivaPX->FileIndex(FSubPath, FFileName); }

QString TFolderFile::DiskFile() const { return QDir(FFullPath).filePath(FFileName); }

std::optional<TDateTime> TFolderFile::CurrentDate() const
{
    if (FArhivaPX) {
        const int index = MemberIndex();
        if (index < 0)
            return std::nullopt;
        return FArhivaPX->FilesInfo()[std::size_t(index)].Modified;
    }
    const QFileInfo info(DiskFile());
    if (!info.isFile())
        return std::nullopt;
    return QDateTimeToDateTime(info.lastModified());
}

bool TFolderFile::FileIsOK()
{
    const std::optional<TDateTime> date = CurrentDate();
    if (!date)
        return false;
    if (*date != FFileDate) {
        FContent.reset();
        FFileDate = *date;
    }
    return true;
}

namespace {

QByteArray ReadWholeFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(FileErrorMessage(TFileAction::Open, file));
    return file.readAll();
}

void WriteWholeFile(const QString& fileName, const QByteArray& data)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !CommitWhole(file))
        throw Exception(FileErrorMessage(TFileAction::Create, file));
}

} // namespace

QByteArray TFolderFile::GetStream()
{
    if (FContent)
        return *FContent;
    QByteArray data;
    bool whole = true;
    if (FArhivaPX) {
        const int index = MemberIndex();
        if (index >= 0)
            whole = FArhivaPX->ExtractFile(index, data); // a damaged member raises
    } else {
        try {
            data = ReadWholeFile(DiskFile());
        } catch (const Exception&) {
            CurrentClock().Sleep(1000);
            data = ReadWholeFile(DiskFile());
        }
    }
    if (whole && data.size() <= kMaxCachedSize)
        FContent = data;
    return data;
}

void TFolderFile::LoadAndSaveToStream(const QByteArray& AStream, bool AUnCompressed)
{
    FContent.reset();
    if (FArhivaPX) {
        QBuffer buffer;
        buffer.setData(AStream);
        buffer.open(QIODevice::ReadOnly);
        FArhivaPX->AddFile(buffer, FSubPath, FFileName, AUnCompressed);
        FFileDate = CurrentDate().value_or(0);
        return;
    }
    try {
        WriteWholeFile(DiskFile(), AStream);
    } catch (const Exception&) {
        CurrentClock().Sleep(2000);
        WriteWholeFile(DiskFile(), AStream);
    }
    FFileDate = CurrentDate().value_or(0);
}

void TFolderFile::LoadAndSaveToStream(TMemDataSet& cds)
{
    if (cds.State() == dsEdit || cds.State() == dsInsert)
        cds.Post();
    if (cds.LogChanges() && cds.ChangeCount() > 0)
        cds.MergeChangeLog();
    LoadAndSaveToStream(cds.SaveToBytes(), false);
}

void TFolderFile::Delete()
{
    FContent.reset();
    if (FArhivaPX)
        FArhivaPX->DeleteFile(MemberIndex());
    else
        QFile::remove(DiskFile());
}

bool TFolderFile::Rename(const QString& NewName)
{
    if (FArhivaPX || NewName.isEmpty() || NewName.contains(u'/') || NewName.contains(u'\\'))
        return false;
    const QString target = QDir(FFullPath).filePath(NewName);
    if (QFileInfo::exists(target) || !QFile::rename(DiskFile(), target))
        return false;
    FFileName = NewName;
    return true;
}

} // namespace vitralo
