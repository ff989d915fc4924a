#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/dataset/IndexDef.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace vitralo {

struct TDataPacket;

// The in-memory table: records kept in the dataset itself, loaded from and
// saved to client-dataset files (ClientDataSetFormat.h), with named indexes
// (unique, descending, case-insensitive fields), key search and a change count.
class TMemDataSet : public TDataSet {
public:
    explicit TMemDataSet(const QString& name = {});

    // Makes an empty table from FieldDefs and opens it.
    void CreateDataSet();
    // Removes every record (the dataset stays open).
    void EmptyDataSet();

    // Open() of a closed table loads this file when no data is held.
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& fileName) { FFileName = fileName; }
    // Replace structure, indexes and records by the file's and open; raises
    // EDatabaseError for a missing, unreadable or damaged file.
    void LoadFromFile(const QString& fileName);
    void LoadFromBytes(const QByteArray& data);
    // All records (filtered or not) with the field and index definitions.
    // The file is written whole and then renamed over the old one.
    void SaveToFile(const QString& fileName);
    QByteArray SaveToBytes();

    // Named indexes. IndexName selects one as the sort order; setting it
    // clears IndexFieldNames and the other way round.
    const std::vector<TIndexDef>& IndexDefs() const { return FIndexDefs; }
    void AddIndex(const QString& name, const QString& fields, TIndexOptions options = 0, const QString& descFields = {},
        const QString& caseInsFields = {}, int groupingLevel = 0);
    void DeleteIndex(const QString& name);
    const QString& IndexName() const { return FIndexName; }
    void SetIndexName(const QString& name);
    void SetIndexFieldNames(const QString& fieldNames) override;

    // The master table's fields a detail table is linked by, kept as given:
    // the table has no master source of its own to follow.
    const QString& MasterFields() const { return FMasterFields; }
    void SetMasterFields(const QString& fields) { FMasterFields = fields; }

    // Change log: while LogChanges is on, every post and delete counts as a
    // change until MergeChangeLog accepts them.
    bool LogChanges() const { return FLogChanges; }
    void SetLogChanges(bool logChanges) { FLogChanges = logChanges; }
    int ChangeCount() const { return FChangeCount; }
    void MergeChangeLog() { FChangeCount = 0; }

protected:
    void InternalOpen() override;
    void InternalClose() override;
    void InternalPost(bool inserting, TRecordValues& values, const TRecordValues& oldValues) override;
    void InternalDelete(const TRecordValues& values) override;
    std::vector<TSortKey> CurrentSortKeys() const override;

private:
    std::vector<TSortKey> IndexSortKeys(const TIndexDef& index) const;
    QString UniqueKey(const TIndexDef& index, const TRecordValues& values) const;
    QHash<QString, int>& UniqueKeys(size_t index);
    void LoadPacket(TDataPacket packet);
    void UsePacket(TDataPacket packet);
    const TIndexDef* FindIndexDef(const QString& name) const;

    QString FFileName;
    std::vector<TIndexDef> FIndexDefs;
    QString FIndexName;
    QString FMasterFields;
    bool FLogChanges = true;
    int FChangeCount = 0;

    // Records waiting for the next InternalOpen (a created or loaded table).
    std::optional<std::vector<TRecordValues>> FPending;
    // Per index: key -> records holding it, for unique indexes; built on demand.
    std::vector<std::optional<QHash<QString, int>>> FUniqueKeys;
    // Per autoinc field: the highest number given, once known.
    QHash<int, int> FAutoIncHighest;
    QSet<int> FAutoIncKnown;
};

} // namespace vitralo
