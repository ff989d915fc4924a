#include "shared/data/KVClientDataSet.h"

#include "platform/clock/Clock.h"
#include "platform/dataset/DataSetError.h"
#include "platform/files/FileErrorText.h"
#include "platform/files/SaveFile.h"

#include <QSaveFile>

namespace vitralo {

namespace {

constexpr int loadAttempts = 5;
constexpr int loadPauseMs = 1000;
constexpr int saveRetryPauseMs = 2000;
constexpr int maxKeySearchValues = 6;

void WriteWholeFile(const QString& fileName, const QByteArray& data)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EDatabaseError(FileErrorMessage(TFileAction::Create, file));
    if (file.write(data) != data.size() || !CommitWhole(file))
        throw EDatabaseError(FileErrorMessage(TFileAction::Write, file));
}

} // namespace

TKVClientDataSet::TKVClientDataSet(const QString& name) : TMemDataSet(name) { }

int TKVClientDataSet::RecordCount() const { return Active() ? TMemDataSet::RecordCount() : -1; }

int TKVClientDataSet::RecordIndex() const { return Active() ? RecNo() - 1 : -1; }

void TKVClientDataSet::SetRecordIndex(int index)
{
    if (Active())
        SetRecNo(index + 1);
}

bool TKVClientDataSet::Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options)
{
    if (!IndexFieldNames().isEmpty() && keyFields.compare(IndexFieldNames(), Qt::CaseInsensitive) == 0) {
        if (keyValues.typeId() != QMetaType::QVariantList)
            return FindKey({keyValues});
        const QVariantList values = keyValues.toList();
        if (!values.isEmpty() && values.size() <= maxKeySearchValues)
            return FindKey(values);
    }
    return TMemDataSet::Locate(keyFields, keyValues, options);
}

void TKVClientDataSet::LoadFromFileMsgPlus(const QString& fileName)
{
    const QString name = fileName.isEmpty() ? FileName() : fileName;
    IClock& clock = CurrentClock();
    for (int attempt = 0; attempt < loadAttempts; ++attempt) {
        try {
            LoadFromFile(name);
            return;
        } catch (...) {
            clock.Sleep(loadPauseMs);
        }
    }
    clock.Sleep(loadPauseMs);
    try {
        LoadFromFile(name);
    } catch (const std::exception& error) {
        throw Exception(ExceptionMessage(error) + QStringLiteral("\r\n\r\n") + name);
    }
}

void TKVClientDataSet::SaveToFileByStream(const QString& fileName)
{
    const QByteArray data = SaveToBytes();
    try {
        WriteWholeFile(fileName, data);
    } catch (const std::exception&) {
        CurrentClock().Sleep(saveRetryPauseMs);
        WriteWholeFile(fileName, data);
    }
}

void TKVClientDataSet::KV_AddIndex(const QString& Name, const QString& Fields, TIndexOptions Options,
    const QString& DescFields, const QString& CaseInsFields, int GroupingLevel)
{
    AddIndex(Name, Fields, Options, DescFields, CaseInsFields, GroupingLevel);
    FKVClientDataSet_AddIndex.push_back({Name, Fields, Options, DescFields, CaseInsFields, GroupingLevel});
}

TKVClientDataSet_AddIndex TKVClientDataSet::KVClientDataSet_AddIndex(const QString& name) const
{
    for (const auto& index : FKVClientDataSet_AddIndex)
        if (index.Name == name)
            return index;
    return {};
}

QString TKVClientDataSet::FileOrTableName() const
{
    if (!FCache_FileName.isEmpty())
        return FCache_FileName;
    if (!FileName().isEmpty())
        return FileName();
    return Name();
}

void TKVClientDataSet::ClearTableInfo()
{
    FCache_FileDate = 0;
    FCache_SubPath.clear();
    FCache_FileName.clear();
}

bool TKVClientDataSet::AreNumeSiData(const QString& fileName, TDateTime fileDate) const
{
    return fileName == FCache_FileName && fileDate == FCache_FileDate;
}

void TKVClientDataSet::AppendEmptyRec()
{
    Append();
    Post();
}

void TKVClientDataSet::InsertEmptyRec()
{
    Insert();
    Post();
}

} // namespace vitralo
