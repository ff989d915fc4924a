#include "platform/dataset/MemDataSet.h"

#include "platform/dataset/ClientDataSetFormat.h"
#include "platform/dataset/DataSetError.h"
#include "platform/files/FileErrorText.h"
#include "platform/files/SaveFile.h"

#include <QSaveFile>

namespace vitralo {

namespace {

bool IsUnique(const TIndexDef& index) { return (index.Options & (ixUnique | ixPrimary)) != 0; }

QString KeyText(const QVariant& value, bool caseInsensitive)
{
    if (!value.isValid())
        return QStringLiteral("\x01");
    switch (value.typeId()) {
    case QMetaType::QString:
        return QLatin1Char('s') + (caseInsensitive ? value.toString().toCaseFolded() : value.toString());
    case QMetaType::Double:
        return QLatin1Char('n') + QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QDateTime:
        return QLatin1Char('d') + value.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QTime:
        return QLatin1Char('t') + value.toTime().toString(Qt::ISODateWithMs);
    case QMetaType::QByteArray:
        return QLatin1Char('b') + QString::fromLatin1(value.toByteArray().toHex());
    default:
        return QLatin1Char('v') + FieldValueText(value);
    }
}

} // namespace

TMemDataSet::TMemDataSet(const QString& name) : TDataSet(name) { }

void TMemDataSet::CreateDataSet()
{
    Close();
    if (FieldDefs().Count() == 0)
        throw EDatabaseError(QStringLiteral("Cannot create a dataset without fields"));
    FPending = std::vector<TRecordValues>();
    FChangeCount = 0;
    Open();
}

void TMemDataSet::EmptyDataSet()
{
    CheckActive();
    Cancel();
    ClearStoredRecords();
    FUniqueKeys.clear();
    FAutoIncKnown.clear();
    FChangeCount = 0;
    Notify(TDataEvent::DataSetChange);
}

void TMemDataSet::InternalOpen()
{
    if (!FPending) {
        if (FFileName.isEmpty())
            throw EDatabaseError(QStringLiteral("%1: Cannot open a dataset without data; create it or load a file")
                                     .arg(Name().isEmpty() ? QStringLiteral("Dataset") : Name()));
        UsePacket(ReadDataPacketFile(FFileName));
    }
    std::vector<TRecordValues> records = std::move(*FPending);
    FPending.reset();
    ReserveStoredRecords(static_cast<int>(records.size()));
    for (TRecordValues& record : records)
        AppendStoredRecord(std::move(record));
    FUniqueKeys.clear();
    FAutoIncKnown.clear();
}

void TMemDataSet::InternalClose()
{
    FUniqueKeys.clear();
    FPending.reset();
}

void TMemDataSet::UsePacket(TDataPacket packet)
{
    FieldDefs() = packet.Fields;
    FIndexDefs = std::move(packet.Indexes);
    if (!FIndexName.isEmpty() && !FindIndexDef(FIndexName))
        FIndexName.clear();
    FPending = std::move(packet.Records);
    FChangeCount = 0;
}

void TMemDataSet::LoadFromBytes(const QByteArray& data) { LoadPacket(ReadDataPacket(data)); }

void TMemDataSet::LoadFromFile(const QString& fileName) { LoadPacket(ReadDataPacketFile(fileName)); }

void TMemDataSet::LoadPacket(TDataPacket packet)
{
    // Read before closing: a damaged packet leaves the table as it was.
    Close();
    UsePacket(std::move(packet));
    Open();
}

QByteArray TMemDataSet::SaveToBytes()
{
    CheckActive();
    CheckBrowseMode();
    return WriteDataPacket(FieldDefs(), FIndexDefs, StoredRecordCount(),
        [this](int i) -> const std::vector<QVariant>& { return StoredRecord(i); });
}

void TMemDataSet::SaveToFile(const QString& fileName)
{
    CheckActive();
    CheckBrowseMode();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EDatabaseError(FileErrorMessage(TFileAction::Create, file));
    // Written piece by piece: the whole packet is never held in memory. A
    // failure leaves the old file as it was (the save file is not committed).
    WriteDataPacket(FieldDefs(), FIndexDefs, StoredRecordCount(),
        [this](int i) -> const std::vector<QVariant>& { return StoredRecord(i); },
        [&](QByteArrayView piece) {
            if (file.write(piece.data(), piece.size()) != piece.size())
                throw EDatabaseError(FileErrorMessage(TFileAction::Write, file));
        });
    if (!CommitWhole(file))
        throw EDatabaseError(FileErrorMessage(TFileAction::Write, file));
}

const TIndexDef* TMemDataSet::FindIndexDef(const QString& name) const
{
    for (const TIndexDef& index : FIndexDefs)
        if (index.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &index;
    return nullptr;
}

void TMemDataSet::AddIndex(const QString& name, const QString& fields, TIndexOptions options, const QString& descFields,
    const QString& caseInsFields, int groupingLevel)
{
    if (name.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Index name missing"));
    if (FindIndexDef(name))
        throw EDatabaseError(QStringLiteral("Duplicate index name '%1'").arg(name));
    const TIndexDef index {name, fields, options, descFields, caseInsFields, groupingLevel};
    if (FieldDefs().Count() > 0 && FieldIndexes(fields).empty())
        throw EDatabaseError(QStringLiteral("Index '%1' has no fields").arg(name));
    if (FieldDefs().Count() > 0)
        IndexSortKeys(index); // raises for a missing field
    FIndexDefs.push_back(index);
    FUniqueKeys.clear();
    if (Active() && IsUnique(index)) {
        try {
            UniqueKeys(FIndexDefs.size() - 1);
        } catch (...) {
            FIndexDefs.pop_back();
            FUniqueKeys.clear();
            throw;
        }
    }
}

void TMemDataSet::DeleteIndex(const QString& name)
{
    const TIndexDef* index = FindIndexDef(name);
    if (!index)
        throw EDatabaseError(QStringLiteral("Index '%1' not found").arg(name));
    const bool current = FIndexName.compare(name, Qt::CaseInsensitive) == 0;
    FIndexDefs.erase(FIndexDefs.begin() + (index - FIndexDefs.data()));
    FUniqueKeys.clear();
    if (current)
        SetIndexName(QString());
}

void TMemDataSet::SetIndexName(const QString& name)
{
    if (!name.isEmpty() && !FindIndexDef(name))
        throw EDatabaseError(QStringLiteral("Index '%1' not found").arg(name));
    FIndexName = name;
    TDataSet::SetIndexFieldNames(QString());
}

void TMemDataSet::SetIndexFieldNames(const QString& fieldNames)
{
    FIndexName.clear();
    TDataSet::SetIndexFieldNames(fieldNames);
}

std::vector<TSortKey> TMemDataSet::IndexSortKeys(const TIndexDef& index) const
{
    const std::vector<int> descending = FieldIndexes(index.DescFields);
    const std::vector<int> caseInsensitive = FieldIndexes(index.CaseInsFields);
    std::vector<TSortKey> keys;
    for (int field : FieldIndexes(index.Fields)) {
        TSortKey key {field, (index.Options & ixDescending) != 0, (index.Options & ixCaseInsensitive) != 0};
        key.Descending = key.Descending || std::find(descending.begin(), descending.end(), field) != descending.end();
        key.CaseInsensitive = key.CaseInsensitive ||
            std::find(caseInsensitive.begin(), caseInsensitive.end(), field) != caseInsensitive.end();
        keys.push_back(key);
    }
    return keys;
}

std::vector<TSortKey> TMemDataSet::CurrentSortKeys() const
{
    if (!FIndexName.isEmpty())
        if (const TIndexDef* index = FindIndexDef(FIndexName))
            return IndexSortKeys(*index);
    return TDataSet::CurrentSortKeys();
}

QString TMemDataSet::UniqueKey(const TIndexDef& index, const TRecordValues& values) const
{
    QString key;
    for (const TSortKey& part : IndexSortKeys(index)) {
        key += KeyText(values[static_cast<size_t>(part.Field)], part.CaseInsensitive);
        key += QChar(0x1F);
    }
    return key;
}

QHash<QString, int>& TMemDataSet::UniqueKeys(size_t index)
{
    if (FUniqueKeys.size() != FIndexDefs.size())
        FUniqueKeys.assign(FIndexDefs.size(), std::nullopt);
    auto& keys = FUniqueKeys[index];
    if (!keys) {
        QHash<QString, int> built;
        built.reserve(StoredRecordCount());
        for (int i = 0; i < StoredRecordCount(); ++i) {
            int& count = built[UniqueKey(FIndexDefs[index], StoredRecord(i))];
            if (++count > 1)
                throw EKeyViolation();
        }
        keys = std::move(built);
    }
    return *keys;
}

void TMemDataSet::InternalPost(bool inserting, TRecordValues& values, const TRecordValues& oldValues)
{
    for (int f = 0; f < FieldDefs().Count(); ++f) {
        if (FieldDefs()[f].DataType != ftAutoInc)
            continue;
        QVariant& value = values[static_cast<size_t>(f)];
        int& highest = FAutoIncHighest[f];
        if (!FAutoIncKnown.contains(f)) {
            highest = 0;
            for (int i = 0; i < StoredRecordCount(); ++i) {
                const QVariant& existing = StoredRecord(i)[static_cast<size_t>(f)];
                if (existing.isValid())
                    highest = std::max(highest, existing.toInt());
            }
            FAutoIncKnown.insert(f);
        }
        if (!value.isValid())
            value = highest + 1;
        highest = std::max(highest, value.toInt());
    }
    std::vector<std::pair<size_t, QString>> added, removed;
    for (size_t i = 0; i < FIndexDefs.size(); ++i) {
        if (!IsUnique(FIndexDefs[i]))
            continue;
        const QString key = UniqueKey(FIndexDefs[i], values);
        QString oldKey;
        if (!inserting) {
            oldKey = UniqueKey(FIndexDefs[i], oldValues);
            if (oldKey == key)
                continue;
        }
        if (UniqueKeys(i).value(key) > 0)
            throw EKeyViolation();
        added.emplace_back(i, key);
        if (!inserting)
            removed.emplace_back(i, oldKey);
    }
    for (const auto& [i, key] : removed)
        if (--UniqueKeys(i)[key] <= 0)
            UniqueKeys(i).remove(key);
    for (const auto& [i, key] : added)
        ++UniqueKeys(i)[key];
    if (FLogChanges)
        ++FChangeCount;
}

void TMemDataSet::InternalDelete(const TRecordValues& values)
{
    for (size_t i = 0; i < FIndexDefs.size() && i < FUniqueKeys.size(); ++i) {
        if (!IsUnique(FIndexDefs[i]) || !FUniqueKeys[i])
            continue;
        const QString key = UniqueKey(FIndexDefs[i], values);
        if (--(*FUniqueKeys[i])[key] <= 0)
            FUniqueKeys[i]->remove(key);
    }
    if (FLogChanges)
        ++FChangeCount;
}

} // namespace vitralo
